/*
 * Reads a CPS-3 text grid into a GridReal. The header reader goes through the keyword lines in
 * file order and fills a Cps3Header, and its first failure becomes the grid's last error. Only
 * once the header holds and the file is long enough for its node count is the grid sized, placed
 * and filled by the text scanner. The variant number in the header decides both which axis the
 * counts and lags belong to and the order of the values.
 */
#include "kernel/foundation/grids/Cps3GridFile.h"

#include <array>
#include <utility>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/GridTextScanner.h"

namespace ravol {

namespace {

using NumberText::general;
using NumberText::integer;

const std::string INVALID_CPS3 = "Invalid CPS3 file: ";

/// What the header of a CPS-3 file says.
struct Cps3Header {
    int32_t variant = 0;
    double nullValue = -1.0;
    bool is3d = false;
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0, zmin = 0.0, zmax = 0.0;
    // The third count and lag start as those of a 2-D grid, one level with an undefined vertical
    // lag, and stay so unless the limits line proves the grid 3-D.
    std::array<int32_t, 3> counts{0, 0, 1};
    std::array<double, 3> lags{0.0, 0.0, UNDEFINED_REAL};
};

/// Reads the header lines in order; the first failure keeps its message.
class Cps3HeaderReader {
public:
    explicit Cps3HeaderReader(InDataFile& file) : _file(file) { _file.setSeparator('\0'); }

    // The order of these calls matters: readLimits decides whether the grid is 3-D, which tells
    // readCounts and readLags how many words to expect, and both need the variant from
    // readVersion. The keyword tested last leaves the file where the values are then read.
    bool read(Cps3Header& header) {
        return readVersion(header) && (_file.hasKey("FSATTR") || fail("could not find FSATTR keyword")) &&
               readLimits(header) && readCounts(header) && readLags(header) &&
               (_file.hasKey("->MSMODL") || fail("keyword 'MSMODL' not found!"));
    }
    const std::string& error() const { return _error; }

private:
    // Always returns false, so that a caller can return it directly or chain it after ||. A line
    // that was too long takes the place of the given message; otherwise the first unreadable word
    // is added to it.
    bool fail(const std::string& text) {
        _error = _file.hasLongLine() ? _file.longLineMessage() : INVALID_CPS3 + text + _unread;
        return false;
    }

    // Word n of the current line read whole as a real; `value` is changed only when the word reads, and
    // a word written otherwise is named in the failure.
    bool word(int n, double& value) {
        double read = 0.0;
        if (!_file.getColumnDouble(n, read)) return unread(n, "a finite number");
        value = read;
        return true;
    }

    bool intWord(int n, int32_t& value) {
        int32_t read = 0;
        if (!_file.getColumnInt(n, read)) return unread(n, "a whole number");
        value = read;
        return true;
    }

    // Keeps only the first word that did not read, and only if there is one: a missing column
    // leaves the message without this detail.
    bool unread(int n, const char* expected) {
        std::string text;
        if (_unread.empty() && _file.getColumnString(n, text))
            _unread = "\n  '" + text + "' is not " + expected;
        return false;
    }

    // The variant is word 5 and is required. Word 6 may be missing, in which case the null value
    // stays -1.
    bool readVersion(Cps3Header& header) {
        if (!_file.hasKey("FSASCI")) return fail("could not find FSASCI keyword");
        if (!intWord(5, header.variant)) {
            return fail("could not determine version (number after COMPUTED)");
        }
        // The null value is optional, but one that is written must read.
        std::string written;
        if (_file.getColumnString(6, written) && !word(6, header.nullValue))
            return fail("wrong null value (number after the version)");
        return true;
    }

    bool readLimits(Cps3Header& header) {
        const bool found = _file.hasKey("FSLIMI");
        // Every limit is read, so that the message shows all those that could be.
        bool xy = found;
        for (const auto& [n, limit] :
             {std::pair{2, &header.xmin}, {3, &header.xmax}, {4, &header.ymin}, {5, &header.ymax}}) {
            // The word is read before the earlier result is tested; with xy placed ahead of it,
            // one bad limit would stop the reading of those after it.
            xy = found && word(n, *limit) && xy;
        }
        // Equal limits are refused too, since an axis needs some extent.
        if (!xy || header.xmin >= header.xmax || header.ymin >= header.ymax) {
            return fail("could not find X & Y consistent limits:\n  XMIN = " + general(header.xmin) +
                        "\n  XMAX = " + general(header.xmax) + "\n  YMIN = " + general(header.ymin) +
                        "\n  YMAX = " + general(header.ymax));
        }
        // Words 6 to 9 mean different things by their number. With four, "0 50 1 9" gives Z from 0
        // to 50 and values from 1 to 9, and the grid is 3-D. With only the first two, "1 9" is the
        // range of the values and the grid is 2-D.
        double first = 0.0, second = 0.0, vmin = 0.0, vmax = 0.0;
        const bool firstPair = word(6, first) && word(7, second);
        header.is3d = word(8, vmin) && word(9, vmax);
        bool values = header.is3d;
        if (header.is3d) {
            header.zmin = firstPair ? first : 0.0;
            header.zmax = firstPair ? second : 0.0;
            if (!firstPair || header.zmin >= header.zmax) {
                return fail("could not find Z consistent limits:\n  ZMIN = " + general(header.zmin) +
                            "\n  ZMAX = " + general(header.zmax));
            }
        } else if (firstPair) {
            vmin = first;
            vmax = second;
            values = true;
        }
        // The value range is checked for its order and then dropped: nodes are not compared with
        // it. Equal ends are accepted, as for a constant grid.
        if (values && vmin > vmax) {
            return fail("could not find Value consistent limits:\n  VMIN = " + general(vmin) +
                        "\n  VMAX = " + general(vmax));
        }
        return true;
    }

    bool readCounts(Cps3Header& header) {
        const int dimensions = header.is3d ? 3 : 2;
        bool valid = _file.hasKey("FSNROW");
        std::array<int32_t, 3> words{0, 0, 1};
        for (int n = 0; valid && n < dimensions; ++n) valid = intWord(2 + n, words[static_cast<size_t>(n)]);
        // Variant 1 gives X before Y, any other variant Y before X. The words "30 20" make NX 30
        // and NY 20 in variant 1, but NX 20 and NY 30 otherwise. readLags swaps its words in the
        // same way, and the two must stay in step.
        header.counts = header.variant == 1 ? words : std::array<int32_t, 3>{words[1], words[0], words[2]};
        for (int n = 0; n < dimensions; ++n) {
            const int32_t count = header.counts[static_cast<size_t>(n)];
            valid = valid && count >= 2 && count <= GRID_MAX_NODES_PER_AXIS;
        }
        // The product is taken in 64 bits, and only once each count has passed the limit for one
        // axis. Counts that pass one by one can still give too many nodes together.
        const int64_t nodes =
            valid ? static_cast<int64_t>(header.counts[0]) * header.counts[1] * header.counts[2] : 0;
        if (valid && nodes <= GRID_MAX_NODES) return true;
        std::string text = "The grid size is not correct:\n  NX = " + integer(header.counts[0]) +
                           "\n  NY = " + integer(header.counts[1]);
        if (header.is3d) text += "\n  NZ = " + integer(header.counts[2]);
        if (valid) text += "\n  " + integer(nodes) + " nodes, more than " + integer(GRID_MAX_NODES);
        return fail(text);
    }

    bool readLags(Cps3Header& header) {
        const int dimensions = header.is3d ? 3 : 2;
        bool valid = _file.hasKey("FSXINC");
        std::array<double, 3> words{0.0, 0.0, UNDEFINED_REAL};
        // For a 3-D grid the vertical lag starts at zero instead of undefined, so a word that
        // cannot be read shows as 0 in the message.
        if (header.is3d) words[2] = 0.0;
        for (int n = 0; valid && n < dimensions; ++n) valid = word(2 + n, words[static_cast<size_t>(n)]);
        header.lags = header.variant == 1 ? words : std::array<double, 3>{words[1], words[0], words[2]};
        // Lags must be strictly positive; the direction of the rows comes from the cell order, not
        // from a negative lag.
        for (int n = 0; n < dimensions; ++n) valid = valid && header.lags[static_cast<size_t>(n)] > 0.0;
        if (valid) return true;
        std::string text =
            "Bad grid lags:\n  LAGX = " + general(header.lags[0]) + "\n  LAGY = " + general(header.lags[1]);
        if (header.is3d) text += "\n LAGZ = " + general(header.lags[2]);
        return fail(text);
    }

    InDataFile& _file;
    std::string _error;
    std::string _unread;
};

}  // namespace

bool Cps3GridFile::read(GridReal& grid, const std::string& path) {
    InDataFile file(path);
    if (!file.good()) {
        grid.set_last_error("Cannot read grid file " + path);
        return false;
    }
    Cps3Header header;
    Cps3HeaderReader reader(file);
    if (!reader.read(header)) {
        grid.set_last_error(reader.error());
        return false;
    }
    const int64_t nodes = static_cast<int64_t>(header.counts[0]) * header.counts[1] * header.counts[2];
    // Done before init_3d, so that a short file announcing a huge grid is refused before memory is
    // taken for its nodes.
    if (!GridTextScanner::fitsInFile(file, nodes)) {
        grid.set_last_error(INVALID_CPS3 + "wrong number of values!\nThe file is too short for " +
                            integer(nodes) + " values.");
        return false;
    }
    const auto& [nx, ny, nz] = header.counts;
    const auto& [dx, dy, dz] = header.lags;
    // The local origin stays at zero and the lower limits become the location. init_3d must come
    // before the values are read, as it sizes the storage and sets each node to undefined.
    grid.init_3d(dx, dy, dz, nx, ny, nz, 0.0, 0.0, 0.0, UNDEFINED_REAL);
    grid.set_location(header.xmin, header.ymin, header.zmin);
    // Variant 1 lists the grid column by column, any other variant row by row, both from the top row.
    CellOrder order;
    order.parse(header.variant == 1 ? "-Y +X +Z" : "+X -Y +Z");
    // The scanner goes on from where the header reader stopped, and gets the count of the lines
    // before that point.
    GridTextScanner scanner(file, GridTextScanner::linesBefore(file, file.tellg()));
    const int64_t count = scanner.readNodes(grid, order, header.nullValue);
    if (count != nodes) {
        grid.set_last_error(INVALID_CPS3 + "wrong number of values!\n" +
                            GridTextScanner::countMessage(count, nodes));
        return false;
    }
    // The right number of values is not enough: anything the scanner still finds after them makes
    // the file refused.
    if (scanner.endsHere()) return true;
    grid.set_last_error(INVALID_CPS3 + scanner.fault());
    return false;
}

}  // namespace ravol
