// Every line of a batch file acts where it stands or stops the batch at load: random edits of valid
// batch files, as users make them, either give the run of the file as written or are refused before
// anything runs or is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BatchLoading.h"
#include "interface/RunStatus.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "support/PropertyCases.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using test::CheckedRunner;
using test::ERROR;
using Random = std::mt19937_64;

/// One line of a batch file in its parts: an edit changes a part and the line is written again.
/// A keyword line is lead, key, gap, separator, space, value, trail and comment; a header line is
/// lead, key (the header), trail and comment; any other line (blank, comment) is its key alone.
struct Line {
    enum Kind { HEADER, NUMBER, TEXT, OTHER };
    Kind kind = OTHER;
    std::string lead;
    std::string key;
    std::string gap = " ";
    std::string separator = "=";
    std::string space = " ";
    std::string value;
    std::string trail;
    std::string comment;

    bool isKeyword() const { return kind == NUMBER || kind == TEXT; }
    std::string text() const {
        if (kind == OTHER) return key;
        if (kind == HEADER) return lead + key + trail + comment;
        return lead + key + gap + separator + space + value + trail + comment;
    }
};
using Lines = std::vector<Line>;

Lines linesOf(const std::string& text) {
    Lines lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        const std::string written = text.substr(start, end - start);
        start = end + 1;
        Line line;
        if (written.front() == '[') {
            line.kind = Line::HEADER;
            line.key = written;
        } else {
            const size_t separator = written.find(" = ");
            line.key = written.substr(0, separator);
            line.value = written.substr(separator + 3);
            double number = 0.0;
            line.kind = parseRealValue(line.value, number) ? Line::NUMBER : Line::TEXT;
        }
        lines.push_back(line);
    }
    return lines;
}

// Valid batch files, with text values that hold "=" and several sequences.
const std::string FLUVIAL =
    "[GLOBAL]\nTOPO_FILE = @topo.kvx\nSTATS_IT = 1\nSTATS_FILE = @stats=1.csv\n"
    "[NEW_SEQ]\nSIM_SEED = 7\nDOMAIN_NX = 24\nDOMAIN_NY = 20\nCHNL_WIDTH = 30\nLAUNCH_IT = 2\n"
    "[NEW_SEQ]\nCHNL_WIDTH = 32\nLAUNCH_IT = 1\nSNAP_SAVE_DIR = @snap=1\n";
const std::string TURBIDITE =
    "[GLOBAL]\nUSE_TURBIDITE = 1\nKVX_DZ = 0.5\nKVX_FACIES = 1\nKVX_FILE = @block.kvx\n"
    "[NEW_SEQ]\nSIM_SEED = 11\nDOMAIN_NX = 20\nDOMAIN_NY = 24\nLAUNCH_IT = 2\n";

template <class T>
const T& pick(const std::vector<T>& items, Random& random) {
    return items[random() % items.size()];
}

std::string blanks(Random& random) {
    return pick<std::string>({"", " ", "  ", "\t", " \t", "\t "}, random);
}

std::string someBlanks(Random& random) {
    return pick<std::string>({" ", "  ", "\t", " \t"}, random);
}

std::string commentText(Random& random) {
    return "#" +
           pick<std::string>(
               {"", " note", " default = 30", "[NEW_SEQ]", " LAUNCH_IT = 9", " \xC3\xA9t\xC3\xA9"}, random);
}

/// A random line whose kind `wanted` takes, -1 when there is none.
int pickLine(const Lines& lines, const std::function<bool(const Line&)>& wanted, Random& random) {
    std::vector<int> found;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (wanted(lines[k])) found.push_back(static_cast<int>(k));
    }
    return found.empty() ? -1 : pick(found, random);
}

bool isHeader(const Line& line) {
    return line.kind == Line::HEADER;
}
bool isKeyword(const Line& line) {
    return line.isKeyword();
}
bool isNumber(const Line& line) {
    return line.kind == Line::NUMBER;
}
/// A line of a whole number that its keyword's field bounds below 2147483647.
bool isCount(const Line& line) {
    static const std::vector<std::string> counts = {"STATS_IT", "USE_TURBIDITE", "DOMAIN_NX", "DOMAIN_NY",
                                                    "LAUNCH_IT"};
    return std::find(counts.begin(), counts.end(), line.key) != counts.end();
}

/// `text` with one of its capital letters, if any is left, in small letters.
void lowerOneLetter(std::string& text, Random& random) {
    std::vector<size_t> capitals;
    for (size_t k = 0; k < text.size(); ++k) {
        if (std::isupper(static_cast<unsigned char>(text[k]))) capitals.push_back(k);
    }
    if (capitals.empty()) return;
    const size_t at = pick(capitals, random);
    text[at] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
}

/// An edit of one line, or of the list of lines; false when the file has no line it applies to.
struct Edit {
    const char* name;
    bool stops;  // the file is refused once the edit is made
    std::function<bool(Lines&, Random&)> apply;
};

/// Applies `change` to a random line that `wanted` takes.
std::function<bool(Lines&, Random&)> onLine(bool (*wanted)(const Line&),
                                            std::function<void(Line&, Random&)> change) {
    return [wanted, change](Lines& lines, Random& random) {
        const int at = pickLine(lines, wanted, random);
        if (at >= 0) change(lines[static_cast<size_t>(at)], random);
        return at >= 0;
    };
}

/// Inserts the line `make` gives at a random place from `first` on.
std::function<bool(Lines&, Random&)> inserted(size_t first, std::function<Line(Random&)> make) {
    return [first, make](Lines& lines, Random& random) {
        const size_t at = first + random() % (lines.size() + 1 - first);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), make(random));
        return true;
    };
}

Line other(const std::string& text) {
    Line line;
    line.key = text;
    return line;
}

Line keywordLine(const std::string& key, const std::string& value) {
    Line line;
    double number = 0.0;
    line.kind = parseRealValue(value, number) ? Line::NUMBER : Line::TEXT;
    line.key = key;
    line.value = value;
    return line;
}

/// The index of the first sequence header: global lines go before it, sequence lines after it.
/// The index of the first header `key`, or the count of lines when there is none.
size_t firstHeader(const Lines& lines, const std::string& key) {
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].kind == Line::HEADER && lines[k].key == key) return k;
    }
    return lines.size();
}

size_t firstSequence(const Lines& lines) {
    return firstHeader(lines, "[NEW_SEQ]");
}

bool gives(const Lines& lines, const std::string& key) {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& line) { return line.key == key; });
}

/// A keyword line that acts only beside a sibling keyword, in its section.
struct SiblingLine {
    bool global;
    std::string key;
    std::string value;
    std::vector<std::string> siblings;  // none of them in the file: the line acts on nothing
};

const std::vector<SiblingLine>& asking() {
    static const std::vector<SiblingLine> lines = {
        {true, "USER_CLASS_TYPE", "2", {"WELL_FILE"}},
        {true, "USER_CLASS_ATT", "sand", {"WELL_FILE"}},
        {true, "USER_CLASS_FAC_ID", "2", {"WELL_FILE"}},
        {true, "USER_CLASS_MIN_ITV", "0.5", {"WELL_FILE"}},
        {true, "WELL_NAME", "W1", {"WELL_FILE"}},
        {true, "STATS_COND_FILE", "@cond.csv", {"WELL_FILE"}},
        {true, "KVX_FACIES", "1", {"KVX_DZ"}},
        {true, "KVX_ORDER", "+Y +X +Z", {"KVX_DZ"}},
        {true, "KVX_FILE", "@other.kvx", {"KVX_DZ"}},
        {true, "HISTO_FILE", "@h.csv", {"HISTO_DZ", "HISTO_NZ"}},
        {true, "STATS_PROPS", "1", {"STATS_IT", "STATS_AV"}},
        {true, "STATS_CL_FILE", "@cl.csv", {"STATS_IT", "STATS_AV"}},
        {true, "SLICE_FILE", "@s.kvx", {"SLICE_Z"}},
        {true, "BASEMENT_FACIES", "2", {"BASEMENT_TOPO"}},
        {false, "EMAP_CONVERT", "1", {"EMAP_FILE"}},
        {false, "EMAP_OFFSET", "0", {"EMAP_FILE"}},
        {false, "NEW_TOPO_MODE", "2", {"NEW_TOPO"}},
        {false, "NEW_TOPO_FACIES", "3", {"NEW_TOPO"}},
        {false, "ZUL_TYPE", "2", {"ZUL_TOPO", "ZUL_FILE"}},
        {false, "COND_WELL_STOP_HONORED", "1", {"WELL_FILE"}},
    };
    return lines;
}

/// Lines of the same keywords that change nothing in the run of either file: set to what asks for
/// nothing, or given beside their sibling as the file already says.
const std::vector<SiblingLine>& silent() {
    static const std::vector<SiblingLine> lines = {
        {true, "USER_CLASS_TYPE", "1", {}},
        {true, "STATS_PROPS", "0", {}},
        {true, "STATS_CL", "0", {}},
        {true, "BASEMENT_FACIES", "0", {}},
        {false, "EMAP_CONVERT", "0", {}},
        {false, "COND_WELL_STOP_HONORED", "0", {}},
        {true, "KVX_ORDER", "+Y +X +Z", {"KVX_DZ"}},
        {true, "KVX_FACIES", "1", {"KVX_DZ"}},
        {true, "STATS_FILE", "@stats=1.csv", {"STATS_IT"}},
    };
    return lines;
}

/// Inserts a line drawn from `table` in its section, of those that `fits` takes for the file.
std::function<bool(Lines&, Random&)> siblingLine(const std::vector<SiblingLine>& (*table)(),
                                                 bool (*fits)(const SiblingLine&, const Lines&)) {
    return [table, fits](Lines& lines, Random& random) {
        std::vector<SiblingLine> found;
        // A keyword the file already gives is left out: of two lines of one key, the later acts.
        for (const SiblingLine& line : table()) {
            if (!gives(lines, line.key) && fits(line, lines)) found.push_back(line);
        }
        if (found.empty()) return false;
        const SiblingLine& made = pick(found, random);
        const size_t split = firstSequence(lines);
        // Earlier edits may have put lines before the global header, or left no header to place it by.
        const size_t global = firstHeader(lines, "[GLOBAL]");
        if (global >= split || split == lines.size()) return false;
        const size_t at = made.global ? global + 1 + random() % (split - global)
                                      : split + 1 + random() % (lines.size() - split);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), keywordLine(made.key, made.value));
        return true;
    };
}

bool withoutSibling(const SiblingLine& line, const Lines& lines) {
    return std::none_of(line.siblings.begin(), line.siblings.end(),
                        [&](const std::string& key) { return gives(lines, key); });
}

bool withSiblings(const SiblingLine& line, const Lines& lines) {
    return std::all_of(line.siblings.begin(), line.siblings.end(),
                       [&](const std::string& key) { return gives(lines, key); });
}

bool isTextValue(const Line& line) {
    return line.kind == Line::TEXT;
}

/// A line of this keyword, if the file has one, given `value`.
std::function<bool(Lines&, Random&)> settingValue(const std::string& key, const std::string& value) {
    return [key, value](Lines& lines, Random& random) {
        const int at = pickLine(
            lines, [&](const Line& line) { return line.key == key; }, random);
        if (at >= 0) lines[static_cast<size_t>(at)].value = value;
        return at >= 0;
    };
}

const std::vector<Edit>& edits() {
    static const std::vector<Edit> all = {
        // What users write that keeps the meaning.
        {"blank line", false, inserted(0, [](Random& r) { return other(blanks(r)); })},
        {"comment line", false, inserted(0, [](Random& r) { return other(blanks(r) + commentText(r)); })},
        {"blanks around key, '=' and value", false,
         onLine(isKeyword,
                [](Line& l, Random& r) {
                    l.lead = blanks(r);
                    l.gap = blanks(r);
                    l.space = blanks(r);
                    l.trail = blanks(r);
                })},
        {"comment after a number", false,
         onLine(isNumber, [](Line& l, Random& r) { l.comment = someBlanks(r) + commentText(r); })},
        {"comment after a header", false,
         onLine(isHeader, [](Line& l, Random& r) { l.comment = blanks(r) + commentText(r); })},
        {"blanks around a header", false,
         onLine(isHeader,
                [](Line& l, Random& r) {
                    l.lead = blanks(r);
                    l.trail = blanks(r);
                })},
        // Slips that change what a line says.
        {"keyword in small letters", true,
         onLine(isKeyword, [](Line& l, Random& r) { lowerOneLetter(l.key, r); })},
        {"header in small letters", true,
         onLine(isHeader, [](Line& l, Random& r) { lowerOneLetter(l.key, r); })},
        {"blank inside a header", true,
         onLine(isHeader,
                [](Line& l, Random& r) { l.key.insert(1 + r() % (l.key.size() - 1), someBlanks(r)); })},
        {"no '='", true,
         onLine(isKeyword,
                [](Line& l, Random& r) {
                    l.separator = pick<std::string>({"", " ", ":"}, r);
                })},
        {"'=' doubled", true,
         onLine(isKeyword,
                [](Line& l, Random& r) {
                    l.separator = pick<std::string>({"==", "= ="}, r);
                })},
        {"no value", true, onLine(isKeyword, [](Line& l, Random&) { l.value.clear(); })},
        {"count beyond what its keyword holds", true,
         onLine(isCount,
                [](Line& l, Random& r) {
                    l.value = pick<std::string>(
                        {"2147483647", "4294967296", "10000000000", "-2147483649", "99999999999999999999"},
                        r);
                })},
        {"no keyword", true, onLine(isKeyword, [](Line& l, Random&) { l.key.clear(); })},
        {"text after a header", true,
         onLine(isHeader,
                [](Line& l, Random& r) {
                    // Part of the header, so that a comment after it leaves it there.
                    l.key += someBlanks(r) + pick<std::string>({"x", "LAUNCH_IT = 5", "first"}, r);
                })},
        {"second [GLOBAL]", true,
         inserted(1,
                  [](Random&) {
                      Line line;
                      line.kind = Line::HEADER;
                      line.key = "[GLOBAL]";
                      return line;
                  })},
        {"keyword beside its sibling, or set off", false, siblingLine(silent, withSiblings)},
        // Lines that act on nothing, or cannot act.
        {"keyword without its sibling", true, siblingLine(asking, withoutSibling)},
        {"line of a stray control byte", true,
         inserted(1,
                  [](Random& r) {
                      return other(pick<std::string>({"\x1A", "\f", "\x1A\x1A", "\v"}, r));
                  })},
        {"control character in a file name", true,
         onLine(isTextValue,
                [](Line& l, Random& r) {
                    // A short value (one character, or none) takes it at its start.
                    const size_t back = std::min<size_t>(l.value.size(), 1 + r() % 2);
                    l.value.insert(l.value.size() - back, pick<std::string>({"\x01", "\x1B", "\b"}, r));
                })},
        {"no iteration", true, settingValue("LAUNCH_IT", "0")},
        {"empty last sequence", true,
         [](Lines& lines, Random&) {
             Line line;
             line.kind = Line::HEADER;
             line.key = "[NEW_SEQ]";
             lines.push_back(line);
             return true;
         }},
        {"block step below the smallest", true, settingValue("KVX_DZ", "1e-9")},
        {"more histogram classes than a histogram holds", true,
         siblingLine(
             []() -> const std::vector<SiblingLine>& {
                 static const std::vector<SiblingLine> lines = {{true, "HISTO_NZ", "100000000", {}}};
                 return lines;
             },
             withoutSibling)},
        {"byte-order mark inside the file", true,
         [](Lines& lines, Random& random) {
             // Part of the line's first word, so that blanks put before it leave it there.
             lines[1 + random() % (lines.size() - 1)].key.insert(0, BYTE_ORDER_MARK);
             return true;
         }},
    };
    return all;
}

/// The file written with its line ends: all "\n", "\r\n" or "\r", or a mix, and maybe no last one.
std::string written(const Lines& lines, bool mark, Random& random, std::string& how) {
    const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
    const size_t style = random() % (ends.size() + 1);
    const bool lastEnd = random() % 4 != 0;
    how = std::string(mark ? "byte-order mark, " : "") +
          (style < ends.size() ? "line ends " + std::to_string(style) : "mixed line ends") +
          (lastEnd ? "" : ", no last line end");
    std::string text = mark ? std::string(BYTE_ORDER_MARK) : "";
    for (size_t k = 0; k < lines.size(); ++k) {
        text += lines[k].text();
        if (k + 1 < lines.size() || lastEnd) text += style < ends.size() ? ends[style] : pick(ends, random);
    }
    return text;
}

/// Shows the control characters and the mark of a written file.
std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) >= 0x80) {
            out += "\\x" + std::to_string(static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

class BatchLinesTest : public test::BatchLoading {
protected:
    /// Every file the run wrote in the folder, by relative path, with its bytes.
    std::map<std::string, std::string> outputs() const {
        std::map<std::string, std::string> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_dir.path())) {
            const std::string name = fs::relative(entry.path(), _dir.path()).string();
            if (name == "run.txt") continue;
            found[name] = entry.is_regular_file() ? test::TempDir::read(entry.path().string()) : "(folder)";
        }
        return found;
    }

    /// Runs `text` as "run.txt" in an emptied folder with a fresh simulator.
    int run(const std::string& text) {
        SetUp();
        _sink.clear();
        for (const std::string& name : test::TempDir::entries(_dir.path()))
            fs::remove_all(_dir.path() / name);
        return CheckedRunner::runFile(*_simulator, write("run.txt", text));
    }
};

TEST_F(BatchLinesTest, AnEditedBatchFileGivesTheSameRunOrStopsAtLoadWithNothingWritten) {
    const test::PropertyCases cases("batch lines", 100);
    Random random(cases.seed);
    const std::vector<std::string> bases = {FLUVIAL, TURBIDITE};
    std::vector<std::map<std::string, std::string>> expected;
    for (const std::string& base : bases) {
        ASSERT_EQ(run(base), RunStatusCode::SUCCESS) << log();
        expected.push_back(outputs());
        ASSERT_FALSE(expected.back().empty());
    }
    int refused = 0;
    for (int n = 0; n < cases.count; ++n) {
        const size_t which = random() % bases.size();
        Lines lines = linesOf(bases[which]);
        std::string made;
        bool stops = false;
        for (int count = 1 + static_cast<int>(random() % 3); count > 0; --count) {
            // Three edits in four keep the meaning, so that most cases are runs.
            const bool keeps = random() % 4 != 0;
            const Edit* edit = &pick(edits(), random);
            while (edit->stops == keeps) edit = &pick(edits(), random);
            if (!edit->apply(lines, random)) continue;
            made += std::string(edit->name) + "; ";
            stops = stops || edit->stops;
        }
        std::string how;
        const std::string text = written(lines, random() % 4 == 0, random, how);
        SCOPED_TRACE("case " + std::to_string(n) + " of seed " + std::to_string(cases.seed) + ": " + made +
                     how + "\n" + shown(text));
        const int code = run(text);
        if (!stops) {
            EXPECT_EQ(code, RunStatusCode::SUCCESS) << log();
            EXPECT_EQ(outputs(), expected[which]);
            continue;
        }
        ++refused;
        EXPECT_EQ(code, RunStatusCode::FAILURE) << log();
        EXPECT_TRUE(logged(ERROR, "Error loading batch file!")) << log();
        EXPECT_EQ(countLevel(ERROR), 2) << "one refusal, then the end of the batch\n" << log();
        EXPECT_TRUE(_sink.contains("batch file " + _dir.file("run.txt") + ", line '"))
            << "the refusal names the file and the line\n"
            << log();
        EXPECT_FALSE(_sink.contains(", line ''")) << "a line is quoted as it reads\n" << log();
        EXPECT_EQ(_simulator->getIteration(), 0u);
        EXPECT_TRUE(outputs().empty()) << "nothing written";
    }
    std::cout << "batch lines: " << refused << " of " << cases.count << " cases refused" << std::endl;
}

}  // namespace
}  // namespace ravol
