#pragma once
// Random LAS 2.0 files as logging programs write them, each with what a reader must make of it.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace ravol::test {

/// A LAS file and what the reader must make of it: the well's extent and sample texts, or a refusal.
struct LasFileCase {
    std::string text;
    /// What was drawn, for the message of a failing case.
    std::string drawn;
    /// The trajectory the well is read with: vertical, z minus MD, from MD 0 down to its end.
    std::string trajectory;
    /// The starts of the messages the file may be refused with; empty when it must be read.
    std::vector<std::string> refusals;
    /// Measured depth [m] of the head, and of each sample's bottom, from the top down.
    double head = 0.0;
    std::vector<double> bottoms;
    /// "label/attribute" of each sample.
    std::vector<std::string> texts;
};

/// Draws LAS files over what LAS 2.0 allows: depth units (metres, feet, tenths of an inch, in their
/// spellings), STEP given, 0 or absent, NULL rows anywhere, delimiters, optional ~P and ~O sections
/// before or after ~Well and ~Curve, holding items of the other sections that must not be read there,
/// section titles, index names, item layouts (blanks before the dot, units after it), comments, rows
/// closed by their delimiter or ending in a comment, line ends and a byte-order mark; rows that may start
/// above MD 0 and a trajectory that may end above the last row. One case in four holds a fault a reader must
/// refuse: a STOP off the last row, a unit that is no length or that differs, a time index, an index that is
/// no depth, wrapped lines, two attribute curves, decreasing depths, LAS 3.0, a row with a value more or less
/// than the curves, or a section line in lower case.
class LasFileGenerator {
public:
    explicit LasFileGenerator(uint64_t seed) : _random(seed) {}

    LasFileCase next() {
        _case = LasFileCase();
        drawLayout();
        drawRows();
        drawFault();
        write();
        expect();
        return _case;
    }

private:
    struct Unit {
        const char* text;
        int group;  // 0 metres, 1 feet, 2 tenths of an inch
    };
    static constexpr Unit UNITS[] = {{"M", 0},  {"m", 0},  {"", 0},     {"METERS", 0}, {"F", 1},
                                     {"FT", 1}, {"ft", 1}, {"FEET", 1}, {"feet", 1},   {".1IN", 2}};
    static constexpr double METRES[] = {1.0, 0.3048, 0.00254};

    enum class Fault {
        NONE,
        STOP_BELOW,
        STOP_ABOVE,
        NO_LENGTH,
        UNITS_DIFFER,
        TIME_INDEX,
        OTHER_INDEX,
        WRAPPED,
        TWO_ATTRIBUTES,
        DECREASING,
        VERSION_3,
        EXTRA_VALUE,
        MISSING_VALUE,
        LOWER_CASE
    };
    static constexpr size_t FAULTS = 13;
    /// Where the optional sections stand: before ~Version, before ~Well, before ~Curve, before ~Ascii.
    static constexpr size_t PLACES = 4;
    enum class Step { GIVEN, ZERO, ABSENT };

    struct Row {
        double md = 0.0;
        std::string mdText;
        std::string value;
        bool defined = true;
    };

    size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(_random); }
    template <typename T, size_t N>
    const T& pick(const T (&items)[N]) {
        return items[pick(N)];
    }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(_random) < p; }
    std::string blanks(size_t most, size_t least = 0) {
        return std::string(least + pick(most - least + 1), ' ');
    }

    static std::string format(const char* layout, double value) {
        char text[64];
        std::snprintf(text, sizeof text, layout, value);
        return text;
    }

    /// A unit of `group` in one of its spellings.
    std::string spelling(int group) {
        std::vector<std::string> texts;
        for (const Unit& unit : UNITS) {
            if (unit.group == group) texts.push_back(unit.text);
        }
        return texts[pick(texts.size())];
    }

    void drawLayout() {
        const Unit& unit = pick(UNITS);
        _group = unit.group;
        _strtUnit = unit.text;
        _stopUnit = spelling(_group);
        _stepUnit = spelling(_group);
        _curveUnit = spelling(_group);
        _stepMode = static_cast<Step>(pick(3));
        _delimiter = pick(4);  // none, SPACE, TAB, COMMA
        _indexName = pick({"DEPT", "DEPTH", "DEPT", "Dept", "INDEX", "MD"});
        _attributeName = pick({"GR", "FACIES", "LITH", "SAND_FLAG"});
        _withXY = chance(0.2);
        _null = pick({"-999.25", "-9999", "-9999.25", "-999.2500"});
        _nullValue = std::stod(_null);
        _lineEnd = pick({"\n", "\r\n", "\r"});
        _fault = chance(0.75) ? Fault::NONE : static_cast<Fault>(1 + pick(FAULTS));
        _optionalPlace = pick(PLACES);
    }

    void drawRows() {
        static constexpr double STEPS[][4] = {{0.1, 0.125, 0.5, 1.0}, {0.25, 0.5, 1.0, 2.0}, {5, 6, 12, 60}};
        _step = STEPS[_group][pick(4)];
        // Now and then the log starts above the trajectory's first MD.
        const double start = chance(0.1) ? -_step * static_cast<double>(1 + pick(30))
                                         : _step * static_cast<double>(pick(_group == 2 ? 200000 : 20000));
        const size_t count = 1 + pick(14);
        const bool integers = chance(0.5);
        const char* layout = _group == 2 ? pick({"%.1f", "%.0f"}) : pick({"%.4f", "%.3f"});
        double md = start;
        _rows.clear();
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) md += _stepMode == Step::GIVEN ? _step : _step * static_cast<double>(pick(4));
            Row row;
            row.mdText = format(layout, md);
            row.md = std::stod(row.mdText);
            row.defined = !chance(0.2);
            row.value = !row.defined ? pick({_null.c_str(), "-999.25"})
                        : integers   ? std::to_string(1 + pick(4))
                                     : format("%.3f", 150.0 * static_cast<double>(pick(100000)) / 1e5);
            if (!row.defined && std::stod(row.value) != _nullValue) row.value = _null;
            _rows.push_back(row);
        }
        _strtText = _rows.front().mdText;
        _stopText = _rows.back().mdText;
        _stepText = _stepMode == Step::GIVEN ? format(layout, _step) : format("%.1f", 0.0);
    }

    void drawFault() {
        switch (_fault) {
            case Fault::STOP_BELOW:
            case Fault::STOP_ABOVE: {
                // Off by a step or a typed digit: more than a millimetre.
                const double off = (_fault == Fault::STOP_BELOW ? 1.0 : -1.0) * (chance(0.5) ? _step : 10.0);
                _stopText = format("%.4f", _rows.back().md + off);
                break;
            }
            case Fault::NO_LENGTH:
                *givenUnit(true) = pick({"CM", "IN", "S", "KM", "YD"});
                break;
            case Fault::UNITS_DIFFER:
                *givenUnit(false) = spelling((_group + 1 + static_cast<int>(pick(2))) % 3);
                break;
            case Fault::TIME_INDEX:
                // A log against time: its index and its items in seconds.
                _indexName = pick({"TIME", "ETIM"});
                _strtUnit = _stopUnit = _stepUnit = _curveUnit = "S";
                break;
            case Fault::OTHER_INDEX:
                _indexName = pick({"D", "TDEP", "DEPTH_M"});
                break;
            case Fault::DECREASING:
                if (_rows.front().md == _rows.back().md) {
                    _fault = Fault::NONE;
                    break;
                }
                std::reverse(_rows.begin(), _rows.end());
                std::swap(_strtText, _stopText);
                if (_stepMode == Step::GIVEN) _stepText = "-" + _stepText;
                break;
            default:
                break;
        }
    }

    /// The unit of STRT (when `strt`), STOP, STEP (when given) or the depth curve, at random.
    std::string* givenUnit(bool strt) {
        std::vector<std::string*> units = {&_stopUnit, &_curveUnit};
        if (strt) units.push_back(&_strtUnit);
        if (_stepMode != Step::ABSENT) units.push_back(&_stepUnit);
        return units[pick(units.size())];
    }

    std::string item(const std::string& mnemonic, const std::string& unit, const std::string& value,
                     const std::string& description) {
        return blanks(1) + mnemonic + blanks(3) + "." + unit + blanks(6, 1) + value + blanks(4) + ":" +
               blanks(1) + description;
    }

    std::string section(const char* const (&titles)[3]) {
        std::string text = std::string("~") + pick(titles);
        if (chance(0.3))
            text +=
                _lineEnd + "#MNEM.UNIT      DATA           DESCRIPTION" + _lineEnd + "#----- ----- ---------";
        return text;
    }

    void line(const std::string& text) { _lines.push_back(text); }

    void writeVersion() {
        line(section({"Version Information Section", "VERSION INFORMATION", "V"}));
        line(item("VERS", "", _fault == Fault::VERSION_3 ? "3.0" : pick({"2.0", "1.2", "2.00"}),
                  "CWLS LOG ASCII STANDARD - VERSION 2.0"));
        line(item("WRAP", "", _fault == Fault::WRAPPED ? "YES" : pick({"NO", "no"}),
                  "One line per depth step"));
        static const char* const DLM[] = {"", "SPACE", "TAB", "COMMA"};
        if (_delimiter != 0) line(item("DLM", "", DLM[_delimiter], "delimiting character"));
    }

    void writeWell() {
        line(section({"Well Information Section", "WELL INFORMATION BLOCK", "W"}));
        line(item("STRT", _strtUnit, _strtText, "START DEPTH"));
        line(item("STOP", _stopUnit, _stopText, "STOP DEPTH"));
        if (_stepMode != Step::ABSENT) line(item("STEP", _stepUnit, _stepText, "STEP"));
        line(item("NULL", "", _null, "NULL VALUE"));
        std::vector<std::string> others = {
            item("COMP", "", "ANY OIL COMPANY INC.", "COMPANY"),
            item("WELL", "", pick({"W-12", "ANY ET AL 12-34-12-34", "FJORD_3"}), "WELL"),
            item("FLD", "", "WILDCAT", "FIELD"), item("DATE", "", "13-DEC-86", "LOG DATE"),
            item("UWI", "", "100123401234W500", "UNIQUE WELL ID")};
        if (chance(0.3)) others.push_back(item("ELEV", spelling(pick(2)), "566.97", "KB elevation"));
        std::shuffle(others.begin(), others.end(), _random);
        for (const std::string& other : others) line(other);
    }

    void writeCurves() {
        line(section({"Curve Information Section", "CURVE INFORMATION", "C"}));
        line(item(_indexName, _curveUnit, pick({"", "00 001 00 00"}), "1 DEPTH"));
        std::vector<std::string> curves = {item(_attributeName, pick({"GAPI", "", "API"}), "", "GAMMA RAY")};
        if (_withXY) {
            curves.push_back(item("X", "M", "", "easting"));
            curves.push_back(item("Y", "M", "", "northing"));
        }
        if (_fault == Fault::TWO_ATTRIBUTES)
            curves.push_back(item("RHOB", "K/M3", "45 350 01 00", "BULK DENSITY"));
        _attributeColumns.clear();
        for (const std::string& curve : curves) {
            _attributeColumns.push_back(curve.find(_attributeName + " ") != std::string::npos ||
                                        curve.find(_attributeName + ".") != std::string::npos);
            line(curve);
        }
    }

    /// Items of ~Version and ~Well written in another section, now and then: read there, each would
    /// change the well or refuse it (a NULL that is a row's value, another STEP, STRT or STOP).
    void writeStrangers() {
        const std::string null = _rows[pick(_rows.size())].value;
        const std::string strangers[] = {
            item("NULL", "", std::stod(null) == _nullValue ? "2" : null, "tool null"),
            item("STEP", _stepUnit, "0.25", "tool step"),
            item("STRT", _strtUnit, "1.0", "tool start"),
            item("STOP", _stopUnit, "2.0", "tool stop"),
            item("WRAP", "", "YES", "tool wrap"),
            item("VERS", "", "3.0", "tool version"),
            item("DLM", "", "COMMA", "tool delimiter"),
            item("DEPTH_TYPE", "", "TVD", "tool depths"),
            item("ELEV", "CM", "12", "tool elevation")};
        for (const std::string& stranger : strangers) {
            if (chance(0.3)) line(stranger);
        }
    }

    void writeOptional() {
        if (chance(0.3)) {
            line(section({"Parameter Information Section", "PARAMETER INFORMATION", "P"}));
            line(item("BHT", "DEGC", "114.0000", "Bottom Hole Temperature"));
            line(item("MUD", "", "GEL CHEM", "Mud type"));
            if (chance(0.5)) {
                line(item("XWELL", "M", "500123.5", "x of the well"));
                line(item("YWELL", "M", "4000123.5", "y of the well"));
            }
            writeStrangers();
        }
        if (chance(0.3)) {
            line(section({"Other Information", "OTHER", "O"}));
            line("The log digits were hand digitized from poor half scale prints. Checked: J. Doe, 1990.");
            writeStrangers();
        }
    }

    std::string separator() {
        switch (_delimiter) {
            case 0:
                return pick({" ", "  ", "\t", " \t "});
            case 1:
                return blanks(4, 1);
            case 2:
                return "\t";
            default:
                return pick({",", ", ", " , "});
        }
    }

    /// What may follow a row's last value: its delimiter, as writers that close every value leave it,
    /// and a comment after a blank and "#", which may hold the delimiter, a "#" or a number.
    std::string rowEnd() {
        std::string end;
        if (chance(0.2)) end += _delimiter == 2 ? "\t" : _delimiter == 3 ? pick({",", " ,", ", "}) : " ";
        if (chance(0.2)) {
            end += pick({" ", "  ", "\t", " \t"});
            end += pick({"# top of the sand", "#", "#2, 3\t4", "## shale, 12 ft", "# 7 # again"});
        }
        return end;
    }

    void writeRows() {
        std::string title = pick({"~A", "~ASCII Log Data", "~Ascii"});
        if (chance(0.3)) title = "~A  " + _indexName + "  " + _attributeName;
        line(title);
        const size_t faulty = pick(_rows.size());
        for (size_t i = 0; i < _rows.size(); ++i) {
            std::string text = blanks(3) + _rows[i].mdText;
            const size_t values =
                _attributeColumns.size() - (i == faulty && _fault == Fault::MISSING_VALUE ? 1 : 0);
            for (size_t k = 0; k < values; ++k)
                text += separator() + (_attributeColumns[k] ? _rows[i].value : "45.5");
            if (i == faulty && _fault == Fault::EXTRA_VALUE) text += separator() + "7";
            line(text + rowEnd());
        }
    }

    /// One section line, any, in lower case.
    void lowerOneSection() {
        std::vector<std::string*> titles;
        for (std::string& text : _lines) {
            if (text.front() == '~') titles.push_back(&text);
        }
        std::string& title = *titles[pick(titles.size())];
        for (char& c : title) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }

    void write() {
        _lines.clear();
        if (_optionalPlace == 0) writeOptional();
        writeVersion();
        if (_optionalPlace == 1) writeOptional();
        writeWell();
        if (_optionalPlace == 2) writeOptional();
        writeCurves();
        if (_optionalPlace == 3) writeOptional();
        writeRows();
        if (_fault == Fault::LOWER_CASE) lowerOneSection();
        std::string text = chance(0.1) ? "\xEF\xBB\xBF" : "";
        for (size_t i = 0; i < _lines.size(); ++i) {
            text += _lines[i];
            if (i + 1 < _lines.size() || chance(0.7)) text += _lineEnd;
        }
        _case.text = text;
        _case.drawn = std::string("unit ") + (_strtUnit.empty() ? "none" : _strtUnit) + ", step mode " +
                      std::to_string(static_cast<int>(_stepMode)) + ", delimiter " +
                      std::to_string(_delimiter) + ", fault " + std::to_string(static_cast<int>(_fault)) +
                      ", " + std::to_string(_rows.size()) + " rows, optional sections at place " +
                      std::to_string(_optionalPlace);
    }

    /// Bottom of row `j` in the file's unit: halfway to the next row, or a half step below it, or STOP.
    double bottom(size_t j) const {
        if (j + 1 == _rows.size()) return std::stod(_stopText);
        return _stepMode == Step::GIVEN ? _rows[j].md + 0.5 * std::stod(_stepText)
                                        : 0.5 * (_rows[j].md + _rows[j + 1].md);
    }

    void expectRefusal() {
        switch (_fault) {
            case Fault::STOP_BELOW:
                _case.refusals = {"Error: last measured depth (MD) "};
                break;
            case Fault::STOP_ABOVE:
                _case.refusals = {"Error: last measured depth (MD) ",
                                  "Error: sample bottom elevation is below",
                                  "Error: decreasing depths (STRT > STOP)"};
                break;
            case Fault::NO_LENGTH:
                _case.refusals = {"Error: unknown length unit in "};
                break;
            case Fault::UNITS_DIFFER:
                _case.refusals = {"Error: depth units differ: "};
                break;
            case Fault::TIME_INDEX:
                _case.refusals = {"Error: the index curve " + upper(_indexName) + " is a time"};
                break;
            case Fault::OTHER_INDEX:
                _case.refusals = {"Error: the index curve " + upper(_indexName) + " is not a depth"};
                break;
            case Fault::WRAPPED:
                _case.refusals = {"Error: WRAP must be NO"};
                break;
            case Fault::TWO_ATTRIBUTES:
                _case.refusals = {"Error: Only one <attribute> column is authorized"};
                break;
            case Fault::DECREASING:
                _case.refusals = {"Error: decreasing depths (STRT > STOP)"};
                break;
            case Fault::VERSION_3:
                _case.refusals = {"Unknown well file format in file "};
                break;
            case Fault::EXTRA_VALUE:
            case Fault::MISSING_VALUE:
                _case.refusals = {"Error: a row holds "};
                break;
            case Fault::LOWER_CASE:
                _case.refusals = {"Unknown well file format in file ", "Error: the section line "};
                break;
            case Fault::NONE:
                break;
        }
    }

    static std::string upper(std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    void expect() {
        _case.trajectory = "MD X Y Z\n~A\n0 0 0 0\n1000000 0 0 -1000000\n";
        expectRefusal();
        if (!_case.refusals.empty()) return;
        const auto defined = [](const Row& row) { return row.defined; };
        const auto first = std::find_if(_rows.begin(), _rows.end(), defined);
        if (first == _rows.end()) {
            _case.refusals = {"Error: no defined sample in well "};
            return;
        }
        const size_t f = static_cast<size_t>(first - _rows.begin());
        const size_t l =
            static_cast<size_t>(std::find_if(_rows.rbegin(), _rows.rend(), defined).base() - _rows.begin()) -
            1;
        const double metres = METRES[_group];
        _case.head = (f == 0 ? std::stod(_strtText) : bottom(f - 1)) * metres;
        for (size_t j = f; j <= l; ++j) {
            _case.bottoms.push_back(bottom(j) * metres);
            _case.texts.push_back(_rows[j].defined ? _rows[j].value + "/" + _rows[j].value : "Undefined/UDF");
        }
        drawTrajectory();
    }

    /// A vertical trajectory from MD 0, z minus MD: past the well, or now and then ending above its last
    /// bottom (a centimetre above it, or short of a well of one row). A well that starts or ends more
    /// than a millimetre beyond the trajectory has rows it does not reach.
    void drawTrajectory() {
        const double last = _case.bottoms.empty() ? _case.head : _case.bottoms.back();
        double end = 1e6;
        if (chance(0.1) && last > 0.02)
            end = std::max(0.0, _case.head) + (last - 0.01 - std::max(0.0, _case.head)) * pickShare();
        _case.trajectory =
            "MD X Y Z\n~A\n0 0 0 0\n" + format("%.17g", end) + " 0 0 " + format("%.17g", -end) + "\n";
        if (_case.head < -0.001 || last > end + 0.001) {
            _case.refusals = {"Error: Not enough trajectory data in file "};
            return;
        }
        // Within that millimetre the well stands at the trajectory's end.
        _case.head = std::clamp(_case.head, 0.0, end);
        for (double& bottom : _case.bottoms) bottom = std::clamp(bottom, 0.0, end);
    }

    double pickShare() { return std::uniform_real_distribution<double>(0.0, 1.0)(_random); }

    std::mt19937_64 _random;
    LasFileCase _case;
    int _group = 0;
    std::string _strtUnit, _stopUnit, _stepUnit, _curveUnit;
    Step _stepMode = Step::GIVEN;
    size_t _delimiter = 0;
    std::string _indexName, _attributeName;
    bool _withXY = false;
    std::string _null;
    double _nullValue = 0.0;
    std::string _lineEnd;
    Fault _fault = Fault::NONE;
    size_t _optionalPlace = 0;
    double _step = 1.0;
    std::vector<Row> _rows;
    std::string _strtText, _stopText, _stepText;
    /// Per curve after the index, whether it is the attribute.
    std::vector<bool> _attributeColumns;
    std::vector<std::string> _lines;
};

}  // namespace ravol::test
