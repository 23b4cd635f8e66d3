/*
 * Turns the statistics of a well, or of all wells together, into proportions and writes them out
 * as text or as a comma-separated report. The values form a table with one line per quantity and
 * one column each for data, simulation and match. normalize changes that table in place, whereas
 * toText and writeWellStatReport print whatever it holds at the time, so it has to run first if
 * proportions are wanted.
 */
#include "kernel/wells/WellStat.h"

#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/OutDataFile.h"

namespace ravol {

namespace {

// Text as long as the width or longer comes back whole. The test also keeps the unsigned
// subtraction from wrapping round. For example, "Data" in a width of 10 gets six leading spaces.
std::string rightAligned(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The rows of the file's blocks, in their column order.
constexpr WellStat::Row FILE_ROWS[] = {WellStat::Bottom, WellStat::Top,     WellStat::Length, WellStat::Sand,
                                       WellStat::MpHp,   WellStat::Channel, WellStat::Lv,     WellStat::Ob,
                                       WellStat::WlPl,   WellStat::Total};

constexpr int FILE_WIDTH = 8;
constexpr int FILE_DECIMALS = 3;

void writeSeparator(OutDataFile& file) {
    file.writeText(",", 0);
}

void writeValuesLine(OutDataFile& file, const WellStat& record, const std::string& label,
                     WellStat::Column column) {
    file.writeText(label, FILE_WIDTH);
    // The header words in writeWellStatReport follow this same order, so a row added or moved in
    // FILE_ROWS needs the same change there.
    for (WellStat::Row row : FILE_ROWS) {
        writeSeparator(file);
        file.writeValue(record.value(row, column), FILE_WIDTH, FILE_DECIMALS);
    }
    file.writeLine("");
}

}  // namespace

void WellStat::reset() {
    _values = {};
}

// Divides the rows from Sand to WlPl by the length of their column: a length of 20 with 5 of sand
// gives 0.25. The loop relies on the enumerators between those two being the rows to scale. A
// second call would divide again, so it must run once per set of sums.
void WellStat::normalize() {
    for (int c = 0; c < ColumnCount; ++c) {
        const double length = _values[Length][c];
        // A column without length keeps its values, which avoids a division by zero; its total is
        // still computed.
        if (length > 0) {
            for (int row = Sand; row <= WlPl; ++row) _values[row][c] /= length;
        }
        // Channel is left out of the sum, so the total covers five rows.
        _values[Total][c] =
            _values[Sand][c] + _values[MpHp][c] + _values[Lv][c] + _values[Ob][c] + _values[WlPl][c];
    }
}

std::string WellStat::toText() const {
    // Indexed by the row number, so the order must be that of the Row enumerators. Each label is 9
    // characters wide, which is the indent of the heading line.
    static const char* const LABELS[RowCount] = {
        "Bottom : ", "Top    : ", "Length : ", "Sand   : ", "Channel: ",
        "MP/HP  : ", "LV     : ", "OB     : ", "WL/PL  : ", "Total  : "};
    std::string text = isGlobal() ? _name
                                  : _name + " [" + NumberText::general(_worldPosition.get_abscissa()) + " " +
                                        NumberText::general(_worldPosition.get_ordinate()) + "] [" +
                                        NumberText::general(_gridIndex.get_abscissa()) + " " +
                                        NumberText::general(_gridIndex.get_ordinate()) + "]";
    text += "\n" + std::string(9, ' ') + rightAligned("Data", 10) + " | " + rightAligned("Simu", 10) + " | " +
            rightAligned("Match", 10) + "\n";
    for (int row = 0; row < RowCount; ++row) {
        text += LABELS[row];
        for (int c = 0; c < ColumnCount; ++c) {
            if (c > 0) text += " | ";
            text += rightAligned(NumberText::fixed(_values[row][c], 2), 10);
        }
        text += "\n";
    }
    return text;
}

void writeWellStatReport(bool turbidite, OutDataFile& file, const WellStat& record) {
    if (record.isGlobal()) {
        file.writeText("\n", FILE_WIDTH);
        file.writeText("Global", 7);
    } else {
        const Point2D& w = record._worldPosition;
        const Point2D& g = record._gridIndex;
        file.writeText(
            "Well name: " + record._name + "\nWell location: " + NumberText::general(w.get_abscissa()) + "-" +
                NumberText::general(w.get_ordinate()) + " [" + NumberText::general(g.get_abscissa()) + "-" +
                NumberText::general(g.get_ordinate()) + "]\n",
            FILE_WIDTH);
        file.writeText("Well", 7);
    }
    // The turbidite flag changes two of the words only; the values below them come from the same
    // rows in both cases.
    const char* const headers[] = {"Bottom",
                                   "Top",
                                   "Length",
                                   "Sand",
                                   turbidite ? "Hemipelagic Plug" : "Mud Plug",
                                   "Channel",
                                   "Levee",
                                   "Overbank",
                                   turbidite ? "Pelagic" : "Wetland",
                                   "Total"};
    for (const char* header : headers) {
        writeSeparator(file);
        file.writeText(header, FILE_WIDTH);
    }
    file.writeLine("");
    writeValuesLine(file, record, "Data", WellStat::Data);
    writeValuesLine(file, record, "Simu", WellStat::Simu);
    writeValuesLine(file, record, "Matching", WellStat::Match);
    file.writeLine("");
}

}  // namespace ravol
