/*
 * Reads small journals through JournalReader and checks the value, the failure flag, the line
 * count and the messages that come out. Most of the checks are rows of a table: a journal text and
 * the reads to make on it in order, run through take() and expectSteps() with line feeds, with
 * carriage returns and under a comma locale. Separate tests cover opening, line ends at the edge
 * of a chunk, the look-ahead for a label, the size limit and the wording of refusals. The open and
 * read methods return true on failure, so success is asserted as false throughout.
 */
#include "gui/project/JournalReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ProjectTest.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/RGBColor.h"
#include "support/CommaLocale.h"
#include "support/NonRegularFiles.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

// Selects the reader method that take() calls, one enumerator per method.
enum class Read { Bool, Int, Unsigned, Double, Vector, Word, Line };

/// One read: its kind, whether it fails, and its target afterwards as text. Every target starts as
/// 7 (numbers), "0.10 0.20 0.30" (colour) or "kept" (texts); a boolean shows "true" or "false" on
/// success and the word it hands back in brackets on failure.
struct Step {
    Read read;
    // Compared with the return value of the read. It is false both for a value read and for a "*"
    // that keeps the target, so only `target` tells those two apart.
    bool fails;
    std::string target;
};

// The steps run on one reader from the top of the journal, so each step starts where the one
// before stopped. Adding or dropping a line shifts the reads after it.
struct Case {
    const char* name;
    std::string journal;
    std::vector<Step> steps;

    // GoogleTest finds this by argument-dependent lookup and prints the name. Without it a
    // parameter would be shown through the generic printer, although some journals run to tens of
    // thousands of characters.
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

// Makes one read into new targets and returns the target as text, so that steps of different types
// compare alike. The reader comes by reference and keeps its place between calls; `failed`
// receives what the read returned.
std::string take(JournalReader& reader, Read read, bool& failed) {
    // The starting values differ from what a failed conversion might leave, such as 0 or an empty
    // text. A target still at 7 or "kept" therefore shows that the read did not write to it.
    int32_t integer = 7;
    double real = 7.0;
    RGBColor colour{0.1, 0.2, 0.3};
    std::string text = "kept";
    bool flag = false;
    switch (read) {
        case Read::Bool:
            // Cleared so that the brackets show only what readBool hands back: "<yes>" for a
            // refused word, "<>" when there is none, as with "*" or at the end of the file.
            text.clear();
            failed = reader.readBool(flag, &text);
            return failed ? "<" + text + ">" : (flag ? "true" : "false");
        case Read::Int:
            failed = reader.readInt(integer);
            return NumberText::integer(integer);
        case Read::Unsigned:
            // The target is a signed 32-bit integer here as well, which is why 2147483647 is read
            // and 2147483648 is refused.
            failed = reader.readUnsigned(integer);
            return NumberText::integer(integer);
        case Read::Double:
            failed = reader.readDouble(real);
            return NumberText::general(real);
        case Read::Vector:
            failed = reader.readVector(colour);
            // The colour's text has two decimals, so ".5" shows as "0.50" and differences beyond
            // the second decimal do not show in these cases.
            return colour.to_string();
        case Read::Word:
            failed = reader.readWord(text);
            return text;
        case Read::Line:
            failed = reader.readLine(text);
            return text;
    }
    // Reached for no enumerator, as each case returns. It gives the function a value on the path
    // after the switch.
    return {};
}

// Has to stay above CASES, as does the long line below: objects with dynamic initialisation in one
// source file are initialised in the order of their definitions, and the table copies both.
const std::string LONG_255(255, 'x');
/// Far beyond a line buffer, and beyond a chunk of the file.
const std::string LONG_LINE(70000, 'y');

// A refused value uses up its line, so "5abc" followed by "1e3" gives two refusals and not a
// second try at "abc". Spaces may precede the "#" of a comment line, but a tab makes it a value.
// The end of the file comes in two stages: after the last value one more read returns false and
// keeps its target, and only the read after that fails. In EndOfTheFile this gives 5, then 7
// without failure, then 7 with failure.
const std::vector<Case> CASES = {
    // A whole number is a whole word: the word refused, the next read goes on with the next line.
    {"WholeNumbersAreWholeWords",
     "5abc # n\n1e3 # n\n0x10 # n\n5.0 # n\n-0 # n\n+12 # n\n5.0 # u\n1e3 # u\n-1 # u\n2147483648 # u\n"
     "-2147483648 # n\n-2147483649 # n\n8 # n\n",
     {{Read::Int, true, "7"},
      {Read::Int, true, "7"},
      {Read::Int, true, "7"},
      {Read::Int, true, "7"},
      {Read::Int, false, "0"},
      {Read::Int, false, "12"},
      {Read::Unsigned, true, "7"},
      {Read::Unsigned, true, "7"},
      {Read::Unsigned, true, "7"},
      {Read::Unsigned, true, "7"},
      {Read::Int, false, "-2147483648"},
      {Read::Int, true, "7"},
      {Read::Int, false, "8"}}},
    {"KeepSignForEveryValue",
     "  * # a\n  * # b\n  * # c\n  * # d\n  * # e\n  * # f\n",
     {{Read::Int, false, "7"},
      {Read::Unsigned, false, "7"},
      {Read::Double, false, "7"},
      {Read::Vector, false, "0.10 0.20 0.30"},
      {Read::Word, false, "kept"},
      {Read::Line, false, "kept"}}},
    {"BooleanWords",
     "* # b\nyes # b\ntRue # b\nTRUE # b\nF # b\n0 # b\n",
     {{Read::Bool, true, "<>"},
      {Read::Bool, true, "<yes>"},
      {Read::Bool, true, "<tRue>"},
      {Read::Bool, false, "true"},
      {Read::Bool, false, "false"},
      {Read::Bool, false, "false"}}},
    {"CommentLinesBeforeAValue", "# a\n  # b\n#c\n5 # n\n", {{Read::Int, false, "5"}}},
    {"TabBeforeTheCommentSign",
     "\t# not a comment\n5 # n\n",
     {{Read::Int, true, "7"}, {Read::Int, false, "5"}}},
    {"TabBeforeTheCommentSignReadAsAReal",
     "\t# not a comment\n5 # n\n",
     {{Read::Double, true, "7"}, {Read::Double, false, "5"}}},
    // A real is the whole value before the comment: anything else is refused at once, the target kept.
    {"RealsAreWholeValues",
     "abc # r\n45,5 # r\n0.5abc # r\n5 6 # r\nnan # r\n1e999 # r\n+2.5# r\n-0.5e1 # r\n",
     {{Read::Double, true, "7"},
      {Read::Double, true, "7"},
      {Read::Double, true, "7"},
      {Read::Double, true, "7"},
      {Read::Double, true, "7"},
      {Read::Double, true, "7"},
      {Read::Double, false, "2.5"},
      {Read::Double, false, "-5"}}},
    // So is a colour: three finite reals and nothing else before the comment.
    {"ColoursAreWholeValues",
     "45,5 0 0 # c\n0.5abc 0 0 # c\n0.5 0.5 # c\n1 0 0 0 # c\nnan 0 0 # c\n0 0 1e400 # c\n0x10 0 0 # c\n"
     "\t 0.25 +1 .5  # c\n",
     {{Read::Vector, true, "0.10 0.20 0.30"},
      {Read::Vector, true, "0.10 0.20 0.30"},
      {Read::Vector, true, "0.10 0.20 0.30"},
      {Read::Vector, true, "0.10 0.20 0.30"},
      {Read::Vector, true, "0.10 0.20 0.30"},
      {Read::Vector, true, "0.10 0.20 0.30"},
      {Read::Vector, true, "0.10 0.20 0.30"},
      {Read::Vector, false, "0.25 1.00 0.50"}}},
    {"EmptyLineBeforeANumber", "\n5 # n\n", {{Read::Int, false, "5"}}},
    {"EmptyLineBeforeAComment", "\n# comment\n5 # n\n", {{Read::Int, true, "7"}, {Read::Int, false, "5"}}},
    {"EmptyLineBeforeAText", "\nname # f\n", {{Read::Line, false, ""}, {Read::Line, false, "name"}}},
    {"ValueLineOfBlanksOnly", "     \n5 # n\n", {{Read::Int, false, "5"}}},
    {"ItemWithAnEmptyText", "               # Domain / File\nname # f\n", {{Read::Line, false, "name"}}},
    {"TextsWithBlanksAndCommentSigns",
     "my surface.txt   # f\n a#b # f\nword rest # w\n",
     {{Read::Line, false, "my surface.txt"}, {Read::Line, false, "a"}, {Read::Word, false, "word"}}},
    {"UnsignedRange",
     "3000000000 # s\n-5 # s\n2147483647 # s\n0 # s\n",
     {{Read::Unsigned, true, "7"},
      {Read::Unsigned, true, "7"},
      {Read::Unsigned, false, "2147483647"},
      {Read::Unsigned, false, "0"}}},
    {"ColourAndReals",
     "1 0.5 0 # c\n1.79769e+308 # r\n-1.79769e+308 # r\n2.22507e-308 # r\n2.5e-05 # r\n",
     {{Read::Vector, false, "1.00 0.50 0.00"},
      {Read::Double, false, "1.79769e+308"},
      {Read::Double, false, "-1.79769e+308"},
      {Read::Double, false, "2.22507e-308"},
      {Read::Double, false, "2.5e-05"}}},
    {"EndOfTheFile",
     "5 # n\n",
     {{Read::Int, false, "5"}, {Read::Int, false, "7"}, {Read::Int, true, "7"}, {Read::Bool, true, "<>"}}},
    {"EndOfTheFileReadAsAReal",
     "2.5 # r\n",
     {{Read::Double, false, "2.5"}, {Read::Double, false, "7"}, {Read::Double, true, "7"}}},
    {"CommentWithoutAValue", "# only a comment\n", {{Read::Line, false, "kept"}, {Read::Word, true, "kept"}}},
    // Lines of any length: a long rest after a value, a long comment line, a long text.
    {"RemainderOf255Characters",
     "5 #" + LONG_255 + "\n7 # n\n",
     {{Read::Int, false, "5"}, {Read::Int, false, "7"}}},
    {"RemainderBeyond255Characters",
     "5 #" + LONG_LINE + "\n7 # n\n",
     {{Read::Int, false, "5"}, {Read::Int, false, "7"}}},
    {"CommentLineBeyond255Characters",
     "#" + LONG_LINE + "\n8 # n\n",
     {{Read::Int, false, "8"}, {Read::Int, false, "7"}}},
    {"CommentLinesOfEveryLengthBeforeAValue",
     "#" + LONG_255 + "\n#" + std::string(256, 'c') + "\n#" + std::string(999, 'c') + "\n#" + LONG_LINE +
         "\n9 # n\n",
     {{Read::Int, false, "9"}}},
    {"TextBeyond255Characters",
     LONG_LINE + " # f\n" + LONG_LINE + "\n8 # n\n",
     {{Read::Line, false, LONG_LINE}, {Read::Line, false, LONG_LINE}, {Read::Int, false, "8"}}},
};

std::string withCarriageReturns(const std::string& text) {
    std::string result;
    // Each line feed becomes two characters, so "5 # n\n" turns into "5 # n\r\n". The other
    // characters pass unchanged, so the steps expected of a case stay the same.
    for (char c : text) result += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return result;
}

// Runs the steps of a case on the given text, which may differ from c.journal in its line ends.
// `variant` tells in a message which form was being read.
void expectSteps(const Case& c, const std::string& journal, const std::string& variant) {
    // Declared before the reader and so destroyed after it: the reader is gone by the time the
    // directory object ends.
    test::TempDir dir;
    JournalReader reader(dir.write("journal.txt", journal));
    // A fatal assertion leaves only this function. The test that called it goes on with its next
    // variant.
    ASSERT_FALSE(reader.open());
    for (size_t i = 0; i < c.steps.size(); ++i) {
        bool failed = false;
        // The checks below do not stop the loop, so the later steps are still read and reported.
        // After one wrong step the following ones may differ simply because the reader stands on
        // another line.
        const std::string target = take(reader, c.steps[i].read, failed);
        EXPECT_EQ(failed, c.steps[i].fails) << variant << ", read " << i;
        EXPECT_EQ(target, c.steps[i].target) << variant << ", read " << i;
    }
}

// Holds nothing of its own: each case makes its own directory and reader in expectSteps, so no
// state passes from one case to the next.
class JournalReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(JournalReaderCases, ReadsTheSameWithLineFeedsOrCarriageReturnsAndUnderACommaLocale) {
    const Case& c = GetParam();
    expectSteps(c, c.journal, "line feeds");
    expectSteps(c, withCarriageReturns(c.journal), "carriage returns");
    // Comes after the first two variants, which run under the locale found at the start, and stays
    // in force until the end of the test. Under a decimal comma, a conversion that follows the
    // locale would stop at the point of "0.5".
    test::CommaLocale comma;
    // Without this check a system lacking such a locale would repeat the first variant and seem to
    // prove the point.
    ASSERT_TRUE(comma.installed());
    expectSteps(c, c.journal, "comma locale");
}

// The case names become part of the test names, so they must be unique and hold only characters
// that GoogleTest allows there. That is why they are written without blanks.
INSTANTIATE_TEST_SUITE_P(Journal, JournalReaderCases, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Reads two values, opens the same reader again without closing it and expects the first value
// once more.
TEST(JournalReader, StartsAgainFromTheTopAtEveryOpen) {
    test::TempDir dir;
    JournalReader reader(dir.write("journal.txt", "1 # a\n2 # b\n"));
    int32_t value = 0;
    ASSERT_FALSE(reader.open());
    // Fatal, as are the other reads here, because the values checked later mean something only if
    // the reader stands where the test assumes.
    ASSERT_FALSE(reader.readInt(value));
    ASSERT_FALSE(reader.readInt(value));
    EXPECT_EQ(value, 2);
    ASSERT_FALSE(reader.open());
    ASSERT_FALSE(reader.readInt(value));
    EXPECT_EQ(value, 1);
    reader.close();
    EXPECT_FALSE(reader.isOpen());
}

using JournalReaderOpen = test::ProjectTest;

// Each path must leave the reader closed and log exactly one error that gives the reason. The
// paths made here cover a missing file, a missing directory, a file used as a directory and a link
// to a pipe; the helper's entries add further kinds.
TEST_F(JournalReaderOpen, FailsToOpenAMissingFileOrWhatIsNotARegularFileAndSaysWhy) {
    const std::string linked = test::NonRegularFiles::linkToPipe(_dir, "to-pipe");
    // A regular file on purpose: the path "plain/journal.txt" then fails because a component is
    // not a directory, which the system words differently from a missing file.
    const std::string plain = _dir.write("plain", "1 # a\n");
    std::vector<std::pair<std::string, std::string>> cases = {
        {_dir.file("missing.txt"), _dir.file("missing.txt") + ": No such file or directory"},
        {_dir.file("gone/journal.txt"), _dir.file("gone/journal.txt") + ": No such file or directory"},
        {plain + "/journal.txt", plain + "/journal.txt: Not a directory"},
        {linked, linked + " is a named pipe, not a regular file"},
    };
    // Lives outside the loop so that the entries still exist while their paths are opened, and for
    // the question put to it at the end.
    const test::NonRegularFiles files;
    for (const auto& entry : files.entries()) cases.emplace_back(entry.path, entry.refusal());
    for (const auto& [path, why] : cases) {
        // The log is compared as a whole, so the message of the previous path must be gone first.
        _sink.clear();
        JournalReader reader(path);
        EXPECT_TRUE(reader.open()) << path;
        EXPECT_FALSE(reader.isOpen()) << path;
        EXPECT_EQ(_sink.logged(test::ERROR), std::vector<std::string>{"Cannot open the journal: " + why});
    }
    // Asked after the last path, so that it covers what the attempts to open may have done to the
    // entries.
    EXPECT_TRUE(files.untouched());
}

TEST(JournalReader, TakesALineEndSplitBetweenTwoChunksAsOneAndCountsTheLines) {
    // The reader takes the file 65536 bytes at a time: a "\r\n" lands on each side of that edge.
    constexpr size_t CHUNK = 65536;
    // Four places for the "\r", counted from 0: 65534 to 65537. At 65534 the pair ends the first
    // chunk, at 65535 the "\r" is its last byte and the "\n" opens the second chunk, at 65536 the
    // pair opens the second chunk, and at 65537 one digit or more has already crossed the edge.
    for (size_t returnAt = CHUNK - 2; returnAt <= CHUNK + 1; ++returnAt) {
        const std::string value = "12345";
        std::string text;
        int64_t lines = 0;
        // Comment lines up to where the value's line must begin for its "\r" to stand at `returnAt`.
        while (text.size() + value.size() < returnAt) {
            // Bytes still missing before the value. For a "\r" at 65534 the value begins at 65529:
            // 322 comment lines of 203 bytes fill 65366 bytes, and the remaining 163 become blanks
            // in front of the number.
            const size_t room = returnAt - value.size() - text.size();
            text += room > 202 ? "#" + std::string(200, 'c') + "\r\n" : std::string(room, ' ');
            // Only comment lines count. The blanks stand on the value's own line and add none.
            lines += room > 202 ? 1 : 0;
        }
        text += value + "\r\n7\r\n";
        // Checks the construction before the reader is tried. The search starts at the last digit,
        // so it finds the "\r" exactly at the intended place or the test stops.
        ASSERT_EQ(text.find('\r', returnAt - 1), returnAt);
        test::TempDir dir;
        JournalReader reader(dir.write("journal.txt", text));
        ASSERT_FALSE(reader.open());
        int32_t first = 0;
        std::string line;
        EXPECT_FALSE(reader.readUnsigned(first)) << returnAt;
        EXPECT_EQ(first, 12345) << returnAt;
        // The count includes the comment lines passed over. A "\r\n" taken as two line ends would
        // make this number, or the one after the next read, too high.
        EXPECT_EQ(reader.line(), lines + 1) << returnAt;
        EXPECT_FALSE(reader.readLine(line)) << returnAt;
        EXPECT_EQ(line, "7") << returnAt;
        EXPECT_EQ(reader.line(), lines + 2) << returnAt;
    }
}

TEST(JournalReader, TellsTheNextLabelWithoutTakingItWhereverTheChunksEnd) {
    // The label's line straddles the edge of the first chunk at every place, "\r\n" included.
    constexpr size_t CHUNK = 65536;
    // Twenty bytes with its line end. The loop below therefore starts at 65516, where the line
    // just fits into the first chunk, and ends at 65536, where it lies wholly in the second.
    const std::string item = "42   # Part / Item\r\n";
    for (size_t start = CHUNK - item.size(); start <= CHUNK; ++start) {
        std::string text = "1 # First\r\n";
        int64_t lines = 1;
        // Stops while at least one byte is left before `start`, which the line feed of the padding
        // line needs. Otherwise the subtraction below, in an unsigned type, would wrap round.
        while (text.size() + 203 < start) {
            text += "#" + std::string(200, 'c') + "\r\n";
            ++lines;
        }
        // A line of blanks brings the item exactly to `start`. For 65516 the text so far has 11 +
        // 322 * 203 = 65377 bytes, so 138 blanks and one line feed follow. The line counts,
        // although it holds no value.
        text += std::string(start - text.size() - 1, ' ') + "\n" + item;
        ++lines;
        test::TempDir dir;
        JournalReader reader(dir.write("journal.txt", text));
        ASSERT_FALSE(reader.open());
        int32_t value = 0;
        ASSERT_FALSE(reader.readInt(value));
        EXPECT_EQ(reader.nextLabel(), "Part / Item") << start;
        // Asked twice on purpose: the second answer matches only if the first left the line in
        // place. The read after it must still get 42 from that same line.
        EXPECT_EQ(reader.nextLabel(), "Part / Item") << start;
        EXPECT_FALSE(reader.readInt(value)) << start;
        EXPECT_EQ(value, 42) << start;
        // Looking ahead must not upset the count either: once the item is read, the reader stands
        // on its line, one after those counted while building the text.
        EXPECT_EQ(reader.line(), lines + 1) << start;
        // The end of the file has no label, and the next read still tells the end.
        EXPECT_EQ(reader.nextLabel(), "") << start;
        // The first read at the end returns false and leaves the value alone, so its result looks
        // like a success. endedBeforeValue() is what tells the two apart.
        EXPECT_FALSE(reader.readInt(value)) << start;
        EXPECT_TRUE(reader.endedBeforeValue()) << start;
    }
}

using JournalReaderLimit = test::ProjectTest;

// A file over the limit must be turned down by open() itself, with both sizes in the message, and
// not at some later read.
TEST_F(JournalReaderLimit, RefusesAFileLargerThanItsLimitAndSaysWhy) {
    struct Case {
        const char* what;
        uint64_t limit;
        std::string content;
        // Given apart from the content so that a large file needs no large text: the first case is
        // empty and is stretched to 1048576 bytes, the second already has its 6.
        uintmax_t size;  // the file's size, made sparse beyond its content
    };
    const std::vector<Case> cases = {
        {"sparse file of NULs", 4096, "", 1 << 20},
        {"a journal one byte too long", 5, "1 # a\n", 6},
    };
    for (const Case& c : cases) {
        const std::string path = _dir.write("big.jnl", c.content);
        // Growing a file this way fills it with zero bytes, as the standard library specifies.
        std::filesystem::resize_file(path, c.size);
        _sink.clear();
        JournalReader reader(path);
        // Set before open(), the call that compares the file with it.
        reader.setSizeLimit(c.limit);
        EXPECT_TRUE(reader.open()) << c.what;
        EXPECT_FALSE(reader.isOpen()) << c.what;
        EXPECT_EQ(_sink.logged(test::ERROR),
                  std::vector<std::string>{
                      "The journal " + path + " is not read: it holds " +
                      NumberText::integer(static_cast<int64_t>(c.size)) + " bytes, more than the " +
                      NumberText::integer(static_cast<int64_t>(c.limit)) + " a journal may hold"})
            << c.what;
    }
    // At the limit the journal is read.
    JournalReader reader(_dir.write("small.jnl", "1 # a\n"));
    // The text has exactly 6 bytes, so the limit is inclusive: 6 bytes pass here, while the same
    // text was refused with a limit of 5.
    reader.setSizeLimit(6);
    int32_t value = 0;
    ASSERT_FALSE(reader.open());
    EXPECT_FALSE(reader.readInt(value));
    EXPECT_EQ(value, 1);
}

using JournalReaderRefusals = test::ProjectTest;

TEST_F(JournalReaderRefusals, NameTheLineTheItemAndTheWordOfARefusedWholeNumber) {
    const std::string path = _dir.write("refused.jnl",
                                        "# a comment\n5.0             # Wells / Count\n-3 # Avulsions / "
                                        "Regional / Period\n1e3\n12x # Seed Value\n");
    JournalReader reader(path);
    ASSERT_FALSE(reader.open());
    int32_t value = 7;
    std::string word;
    EXPECT_TRUE(reader.readInt(value));
    EXPECT_TRUE(reader.readUnsigned(value));
    EXPECT_TRUE(reader.readUnsigned(value));
    // Passing a text for the word changes who reports: the reader hands back "12x" and logs
    // nothing, so the log below holds three messages for four refusals.
    EXPECT_TRUE(reader.readUnsigned(value, &word));
    EXPECT_EQ(word, "12x") << "a word handed back is the caller's to tell";
    // One target serves the four reads, so 7 at the end shows that not one of them wrote to it.
    EXPECT_EQ(value, 7);
    EXPECT_EQ(_sink.logged(test::ERROR),
              (std::vector<std::string>{"Refused Wells / Count on line 2 of " + path +
                                            ": 5.0 (a whole number from -2147483648 to 2147483647 is needed)",
                                        "Refused Avulsions / Regional / Period on line 3 of " + path +
                                            ": -3 (a whole number from 0 to 2147483647 is needed)",
                                        "Refused value on line 4 of " + path +
                                            ": 1e3 (a whole number from 0 to 2147483647 is needed)"}));
}

// A colour is refused as a whole: the message quotes the full value "0.5 0.5abc 1", not just the
// second number, and the first component, though readable, does not reach the target.
TEST_F(JournalReaderRefusals, NameTheLineTheItemAndTheValueOfARefusedColour) {
    const std::string path =
        _dir.write("colour.jnl", "Sand # Wells / Class / Name\n0.5 0.5abc 1 # Wells / Class / Color\n");
    JournalReader reader(path);
    ASSERT_FALSE(reader.open());
    std::string name;
    RGBColor colour{0.1, 0.2, 0.3};
    ASSERT_FALSE(reader.readLine(name));
    EXPECT_TRUE(reader.readVector(colour));
    EXPECT_EQ(colour.to_string(), "0.10 0.20 0.30");
    // The reason is asked of the reader itself here, not looked up in the log, and must still be
    // available after the refused read.
    EXPECT_TRUE(reader.stoppedOnValue());
    EXPECT_EQ(reader.stopReason(), "Refused Wells / Class / Color on line 2 of " + path +
                                       ": 0.5 0.5abc 1 (three real numbers are needed)");
}

}  // namespace
}  // namespace ravol
