/*
 * Checks the line handling shared by readers of text data files: trimming, comments, keys with
 * values, section heads and reading lines up to a fixed length. Lines come from a bounded read
 * that accepts several kinds of line end, and the parsing methods then take one line at a time.
 * The file object is built from a name alone here, and no file is opened for it.
 */
#include "kernel/foundation/base/BaseDataFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "support/TempDir.h"

namespace ravol {
namespace {

TEST(TrimTest, RemovesOnlyCharactersOfTheSet) {
    struct Case {
        const char* text;
        const char* both;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"", "", "", ""},
        {" \t\r\n", "", "", ""},
        {"  a b \r\n", "a b", "a b \r\n", "  a b"},
        {"x", "x", "x", "x"},
        {"\tx=1\r", "x=1", "x=1\r", "\tx=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim(c.text, DATA_FILE_TRIM_SET), c.both) << c.text;
        EXPECT_EQ(trimLeft(c.text, DATA_FILE_TRIM_SET), c.left) << c.text;
        EXPECT_EQ(trimRight(c.text, DATA_FILE_TRIM_SET), c.right) << c.text;
    }
    // The set is given by the caller, and the same characters would stay in place between others,
    // as the blank in "a b" does above.
    EXPECT_EQ(trim("xxaxx", "x"), "a");
}

TEST(BaseDataFileTest, CommentNeedsTheCommentCharacterFirst) {
    BaseDataFile file("f");
    // Blanks before the comment character are skipped, but one after other text belongs to that
    // text, and a blank line is no comment.
    EXPECT_TRUE(file.isComment("  # a=1"));
    EXPECT_FALSE(file.isComment("a=1 # note"));
    EXPECT_FALSE(file.isComment("   "));
}

TEST(BaseDataFileTest, KeyLineSplitsAtTheFirstSeparator) {
    struct Case {
        const char* line;
        const char* key;
        bool found;
        const char* value;  // value after the call, starting from "old"
    };
    // The key must match whole and in case, and further separators belong to the value. When
    // nothing follows the separator, "NX=" counts as found and leaves the caller's value alone,
    // while "NX =" empties it.
    const Case cases[] = {
        {"NX = 12 ", "NX", true, "12"}, {"  NX=a=b\r", "NX", true, "a=b"}, {"NX=", "NX", true, "old"},
        {"NX =", "NX", true, ""},       {"nx=12", "NX", false, "old"},     {"NXY=12", "NX", false, "old"},
        {"NX 12", "NX", false, "old"},  {"", "NX", false, "old"},          {"A B = c d", "A B", true, "c d"},
    };
    BaseDataFile file("f");
    for (const auto& c : cases) {
        // Set anew for each case, so that a value left untouched can be told from one set to
        // empty.
        std::string value = "old";
        EXPECT_EQ(file.parseKeyLine(c.line, c.key, value), c.found) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(BaseDataFileTest, NoSeparatorMatchesTheFirstCharacters) {
    BaseDataFile file("f");
    // With a null character as separator the key is compared with the start of the line, and the
    // trimmed rest is the value. A line shorter than the key, such as FSA, does not match.
    file.setSeparator('\0');
    EXPECT_EQ(file.getSeparator(), '\0');
    std::string value;
    EXPECT_TRUE(file.parseKeyLine("FSASCI 0 1 COMPUTED", "FSASCI", value));
    EXPECT_EQ(value, "0 1 COMPUTED");
    EXPECT_FALSE(file.parseKeyLine("FSLIMI 0 1", "FSASCI", value));
    EXPECT_FALSE(file.parseKeyLine("FSA", "FSASCI", value));
}

TEST(BaseDataFileTest, SectionIsACaseSensitivePrefix) {
    BaseDataFile file("f");
    EXPECT_TRUE(file.isSection("~Ascii", "Ascii"));
    // Text after the name is allowed, as only the start is compared; the leading ~ is required.
    EXPECT_TRUE(file.isSection(" ~Ascii data follow\r", "Ascii"));
    EXPECT_FALSE(file.isSection("~ascii", "Ascii"));
    EXPECT_FALSE(file.isSection("~Asc", "Ascii"));
    EXPECT_FALSE(file.isSection("Ascii", "Ascii"));
    EXPECT_EQ(file.getFileName(), "f");
}

TEST(BoundedLineTest, ReadsLinesUpToTheBoundAndRefusesLonger) {
    const std::string bound(MAX_LINE_LENGTH, 'x');
    struct Case {
        std::string name;
        std::string text;
        std::vector<std::string> lines;  // read before the last call
        LineRead last;
    };
    // A carriage return with its line feed ends one line, while a line feed followed by a carriage
    // return ends two: "a\n\rb" gives a, an empty line and b. A line end at the very end of the
    // text adds no further empty line.
    const Case cases[] = {
        {"empty", "", {}, LineRead::End},
        {"one unterminated line", "a", {"a"}, LineRead::End},
        {"blank lines kept", "\n\r\nb\n", {"", "", "b"}, LineRead::End},
        {"lone carriage returns", "a\rb\r\rc", {"a", "b", "", "c"}, LineRead::End},
        {"carriage returns and line feeds", "a\r\nb\r\n\r\n", {"a", "b", ""}, LineRead::End},
        {"a lone carriage return after a line feed", "a\n\rb", {"a", "", "b"}, LineRead::End},
        {"a line at the bound", bound + "\nc", {bound, "c"}, LineRead::End},
        {"an unterminated line at the bound", bound, {bound}, LineRead::End},
        {"one character more", "a\n" + bound + "y\nb\n", {"a"}, LineRead::TooLong},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::string line;
        for (const std::string& expected : c.lines) {
            // The read must succeed before the text is compared, since a failed one would leave
            // nothing meaningful to check.
            ASSERT_EQ(readBoundedLine(in, line), LineRead::Line) << c.name;
            EXPECT_EQ(line, expected) << c.name;
        }
        EXPECT_EQ(readBoundedLine(in, line), c.last) << c.name;
        // The stream has failed after a line that is too long just as at the end, so a loop on the
        // stream stops there and the line b after it is not read.
        EXPECT_TRUE(in.fail()) << c.name;
    }
}

TEST(BoundedLineTest, SaysWhyAFileIsNotReadableText) {
    test::TempDir dir;
    struct Case {
        std::string name;
        std::string content;
        std::string problem;
    };
    // The two cases that are not text hold null bytes, so their lengths are given explicitly; a
    // plain literal would be cut at the first one. The last case is one character beyond the
    // bound. An empty problem text means that the file can be read.
    const Case cases[] = {
        {"text", "a=1\r\n~A\n", ""},
        {"empty", "", ""},
        {"UTF-16", std::string("\xff\xfe~\0A\0\n\0", 8), "not a text file"},
        {"binary", std::string("\x01\x00\x00\x00", 4), "not a text file"},
        {"one endless line", std::string(MAX_LINE_LENGTH + 1, '7'), "line longer than 1048576 characters"},
    };
    for (const Case& c : cases) EXPECT_EQ(textFileProblem(dir.write("f", c.content)), c.problem) << c.name;
    EXPECT_EQ(textFileProblem(dir.file("missing")), "cannot be opened");
    EXPECT_EQ(lineTooLongMessage("a/b.txt"), "Error: line longer than 1048576 characters in file a/b.txt");
}

}  // namespace
}  // namespace ravol
