#include "kernel/foundation/base/InDataFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "support/TempDir.h"

namespace ravol {
namespace {

class InDataFileTest : public ::testing::Test {
protected:
    // The file name is fixed, so every call in a test overwrites the previous content; a reader
    // must be made after the write it is meant to see.
    std::string write(const std::string& content) { return dir.write("in.txt", content); }
    static void expectFailedReads(const std::string& path);

    test::TempDir dir;
};

TEST_F(InDataFileTest, UnreadablePathFailsEveryRead) {
    // A folder is tried as well as an absent file, because on some systems a folder opens as a
    // stream and fails first on reading.
    for (const std::string& path : {dir.file("absent.txt"), dir.path().string()}) {
        SCOPED_TRACE(path);
        expectFailedReads(path);
    }
}

void InDataFileTest::expectFailedReads(const std::string& path) {
    InDataFile in(path);
    EXPECT_FALSE(in.good());
    std::string line;
    int32_t i = 0;
    EXPECT_FALSE(in.readLine(line));
    EXPECT_FALSE(in.hasKey("A"));
    EXPECT_FALSE(in.findSection("Ascii"));
    EXPECT_FALSE(in.getInt("A", i));
    // The output is overwritten even though no file was open, so a caller cannot rely on a default
    // it stored there beforehand.
    EXPECT_EQ(i, INT_MAX);
    EXPECT_FALSE(in.good());
}

TEST_F(InDataFileTest, CommentsAndBlankLinesOnly) {
    InDataFile in(write("# a=1\n\n   \r\n\t# b=2\r\n"));
    ASSERT_TRUE(in.good());
    // Starts non-empty to show that a failed readLine clears its output.
    std::string line = "x";
    EXPECT_FALSE(in.readLine(line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(in.hasKey("a"));
    EXPECT_FALSE(in.hasKey("b"));
}

TEST_F(InDataFileTest, ReadLineTrimsAndKeepsTheLastUnterminatedLine) {
    InDataFile in(write("  first line \r\n# note\n\nsecond\r\nlast"));
    std::string line;
    EXPECT_EQ(in.currentLine(), "");
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line, "first line");
    // Passes over the comment and the blank line as well, so one skip ends on "second".
    EXPECT_TRUE(in.skipLine());
    EXPECT_EQ(in.currentLine(), "second");
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(in.readLine(line));
    EXPECT_EQ(in.currentLine(), "");
}

TEST_F(InDataFileTest, AByteOrderMarkOpensTheFileAndLinesMayEndInCarriageReturns) {
    // As editors on other systems write the file: a UTF-8 mark first, old Mac line ends.
    InDataFile in(
        write("\xEF\xBB\xBF~Version\rA = 1\r~Ascii\r\xEF\xBB\xBF"
              "2 3\r"));
    // The mark stands before "~Version", so the section is recognised just when the mark has been
    // taken off the first line.
    EXPECT_TRUE(in.findSection("Version"));
    int32_t v = 0;
    ASSERT_TRUE(in.getInt("A", v));
    EXPECT_EQ(v, 1);
    ASSERT_TRUE(in.findSection("Ascii")) << "the mark is dropped again after each rewind";
    std::string line;
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line,
              "\xEF\xBB\xBF"
              "2 3")
        << "only the first line may hold the mark";
    EXPECT_FALSE(in.readLine(line));
}

TEST_F(InDataFileTest, KeyLookupTakesTheFirstMatchAnywhereInTheFile) {
    InDataFile in(write("# A=0\nA = 1\r\nb=5\n~Ascii\nA=2\nC=7\n1 2 3\n"));
    int32_t v = 0;
    ASSERT_TRUE(in.getInt("A", v));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(in.currentLine(), "A = 1");
    // The file does hold "b=5"; a lookup that ignored case would return 5 here.
    EXPECT_FALSE(in.getInt("B", v)) << "keys are case-sensitive";
    ASSERT_TRUE(in.getInt("C", v)) << "a key after a section is found";
    EXPECT_EQ(v, 7);
    std::string line;
    ASSERT_TRUE(in.readLine(line)) << "reading goes on after the matched line";
    EXPECT_EQ(line, "1 2 3");
    EXPECT_FALSE(in.hasKey("Z"));
    ASSERT_TRUE(in.readLine(line)) << "a failed lookup goes back to the beginning";
    EXPECT_EQ(line, "A = 1");
}

TEST_F(InDataFileTest, KeyLookupInOneSectionSeesNoOther) {
    InDataFile in(write("A=0\n~Param\nA=1\nB=2\n~Well\nB=3\n~Pad\nA=4\n~Well again\nA=5\n"));
    struct Case {
        std::string section;
        std::string key;
        int32_t value;  // INT_MAX when the key is not found there
    };
    // An empty section searches the whole file. Section names match by prefix: "Well" covers both
    // "~Well" and "~Well again", so A is found as 5 in the second, and "P" meets "~Param" before
    // "~Pad", giving 1. B stands in other sections but not in "~Pad", so that row fails.
    const Case cases[] = {
        {"", "A", 0},     {"", "B", 2},  {"Param", "A", 1}, {"Param", "B", 2},     {"Well", "B", 3},
        {"Well", "A", 5}, {"P", "A", 1}, {"Pad", "A", 4},   {"Pad", "B", INT_MAX}, {"Casing", "A", INT_MAX},
    };
    for (const Case& c : cases) {
        // The chosen section stays in force for later key lookups until it is set again.
        in.setKeySection(c.section);
        int32_t v = 0;
        EXPECT_EQ(in.getInt(c.key, v), c.value != INT_MAX) << c.section << " " << c.key;
        EXPECT_EQ(v, c.value) << c.section << " " << c.key;
    }
    in.setKeySection("Well");
    EXPECT_TRUE(in.findSection("Param")) << "sections are found anywhere";
}

TEST_F(InDataFileTest, FieldsOfTheCurrentLineAreCounted) {
    InDataFile in(write("1.5  2\t3\n1,2,\n,\n7\n"));
    // One row for each line of the file, in order. '\0' splits at runs of blanks, so the first
    // line has 3 fields. Any other delimiter counts one more than its occurrences: "1,2," gives 3
    // because the end after the last comma is an empty field, and a delimiter that does not occur
    // gives 1.
    const std::pair<char, int> counts[][4] = {{{'\0', 3}, {',', 1}, {'\t', 2}, {';', 1}},
                                              {{'\0', 1}, {',', 3}, {'\t', 1}, {';', 1}},
                                              {{'\0', 1}, {',', 2}, {'\t', 1}, {';', 1}},
                                              {{'\0', 1}, {',', 1}, {'\t', 1}, {';', 1}}};
    for (const auto& line : counts) {
        ASSERT_TRUE(in.skipLine());
        for (const auto& [delimiter, count] : line)
            EXPECT_EQ(in.columnCount(delimiter), count) << in.currentLine() << " by '" << delimiter << "'";
    }
}

TEST_F(InDataFileTest, EmptyValueIsFoundButNotRead) {
    InDataFile in(write("N=\nS =  \n"));
    // hasKey tells that the key is there, not that it has a usable value; the typed reads below
    // all fail on the same line.
    EXPECT_TRUE(in.hasKey("N"));
    int32_t i = 0;
    uint32_t u = 0;
    double d = 0;
    std::string s;
    EXPECT_FALSE(in.getInt("N", i));
    EXPECT_EQ(i, INT_MAX);
    EXPECT_FALSE(in.getUInt("N", u));
    // The unsigned marker is the signed maximum, not 4294967295, so it is also a number a file may
    // hold. Only the returned bool tells the two apart.
    EXPECT_EQ(u, 2147483647u);
    EXPECT_FALSE(in.getDouble("S", d));
    EXPECT_EQ(d, 1e30);
    EXPECT_FALSE(in.getString("N", s));
    EXPECT_EQ(s, "??");
}

TEST_F(InDataFileTest, TypedValuesReadLikeStreamExtraction) {
    InDataFile in(write("I=12abc\nU=+7\nNEG=-3\nD=1.0E30\nH=0.5 # half\nX=abc\nBIG=99999999999\n"));
    int32_t i = 0;
    uint32_t u = 0;
    double d = 0;
    EXPECT_FALSE(in.getInt("I", i)) << "a whole number is the whole value";
    EXPECT_EQ(i, INT_MAX);
    ASSERT_TRUE(in.getUInt("U", u));
    EXPECT_EQ(u, 7u);
    // Plain stream extraction into an unsigned would accept "-3" and wrap it round to 4294967293;
    // here it is refused.
    EXPECT_FALSE(in.getUInt("NEG", u));
    ASSERT_TRUE(in.getInt("NEG", i));
    EXPECT_EQ(i, -3);
    // The value equals the marker for a failed double, so success has to be judged by the return
    // value.
    ASSERT_TRUE(in.getDouble("D", d));
    EXPECT_EQ(d, 1e30);
    ASSERT_TRUE(in.getDouble("H", d)) << "a comment after a number still reads";
    EXPECT_EQ(d, 0.5);
    EXPECT_FALSE(in.getDouble("X", d));
    EXPECT_FALSE(in.getInt("BIG", i));
}

TEST_F(InDataFileTest, NumbersAreTheWholeValueOrRefusedNamingKeyAndValue) {
    // Each row gives a value and what the three readers make of it; where a reads flag is false,
    // the number beside it is unused and the marker is expected instead. A "#" starts a comment
    // only after a blank: "5   # a comment" reads as 5, "5#6" is refused. Whole numbers take no
    // exponent or point, so "1e3" and "5.0" read just as reals, and 2147483648 fits the unsigned
    // reader but not the signed one.
    const struct {
        const char* value;
        bool readsInt;
        int32_t integer;
        bool readsUInt;
        uint32_t unsignedInteger;
        bool readsReal;
        double real;
    } cases[] = {
        {"5", true, 5, true, 5u, true, 5.0},
        {"+7", true, 7, true, 7u, true, 7.0},
        {"-3", true, -3, false, 0u, true, -3.0},
        {"5   # a comment", true, 5, true, 5u, true, 5.0},
        {"5\t# a comment", true, 5, true, 5u, true, 5.0},
        {"4294967295", false, 0, true, 4294967295u, true, 4294967295.0},
        {"1e308", false, 0, false, 0u, true, 1e308},
        {"1e3", false, 0, false, 0u, true, 1000.0},
        {"-0.5", false, 0, false, 0u, true, -0.5},
        {"0x10", false, 0, false, 0u, false, 0.0},
        {"5.0", false, 0, false, 0u, true, 5.0},
        {"5 6", false, 0, false, 0u, false, 0.0},
        {"5#6", false, 0, false, 0u, false, 0.0},
        {"12abc", false, 0, false, 0u, false, 0.0},
        {"0.5abc", false, 0, false, 0u, false, 0.0},
        {"45,5", false, 0, false, 0u, false, 0.0},
        {"nan", false, 0, false, 0u, false, 0.0},
        {"inf", false, 0, false, 0u, false, 0.0},
        {"-inf", false, 0, false, 0u, false, 0.0},
        {"1e400", false, 0, false, 0u, false, 0.0},
        {"abc", false, 0, false, 0u, false, 0.0},
        {"2147483648", false, 0, true, 2147483648u, true, 2147483648.0},
        {"99999999999", false, 0, false, 0u, true, 99999999999.0},
    };
    const auto fileWith = [&](const char* value) {
        return write(std::string("TAU_CUT_AGE = ") + value + "\n");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string written = std::string("TAU_CUT_AGE = ") + c.value;
        // Each type gets a new reader, since the first refusal stays: with "1e3", the refusal from
        // getInt would otherwise still be there when getDouble succeeds.
        InDataFile in(fileWith(c.value));
        int32_t i = 0;
        uint32_t u = 0;
        double d = 0.0;
        EXPECT_EQ(in.getInt("TAU_CUT_AGE", i), c.readsInt);
        EXPECT_EQ(i, c.readsInt ? c.integer : INT_MAX);
        EXPECT_EQ(in.valueRefusal().empty(), c.readsInt);
        if (!c.readsInt) {
            EXPECT_EQ(in.valueRefusal(), written + " is not a whole number from -2147483648 to 2147483647");
        }
        InDataFile again(fileWith(c.value));
        EXPECT_EQ(again.getUInt("TAU_CUT_AGE", u), c.readsUInt);
        EXPECT_EQ(u, c.readsUInt ? c.unsignedInteger : 2147483647u);
        EXPECT_EQ(again.valueRefusal().empty(), c.readsUInt);
        InDataFile real(fileWith(c.value));
        EXPECT_EQ(real.getDouble("TAU_CUT_AGE", d), c.readsReal);
        EXPECT_EQ(d, c.readsReal ? c.real : 1e30);
        EXPECT_EQ(real.valueRefusal(), c.readsReal ? "" : written + " is not a finite number");
    }
    // The first refusal stays; a missing key or an empty value is none.
    InDataFile in(write("E =\nA = 1.5\nB = 2e3\nC = 7\n"));
    int32_t i = 0;
    EXPECT_FALSE(in.getInt("MISSING", i));
    EXPECT_FALSE(in.getInt("E", i));
    EXPECT_EQ(in.valueRefusal(), "");
    EXPECT_FALSE(in.getInt("A", i));
    EXPECT_FALSE(in.getInt("B", i));
    // A successful read does not clear the earlier refusal, and B's refusal did not replace A's.
    EXPECT_TRUE(in.getInt("C", i));
    EXPECT_EQ(in.valueRefusal(), "A = 1.5 is not a whole number from -2147483648 to 2147483647");
}

TEST_F(InDataFileTest, NumberColumnsAreTheWholeField) {
    // " -5 " reads, so blanks around a delimited field do not count, while a blank inside, as in
    // "5 6", spoils it.
    const struct {
        const char* field;
        bool readsReal;
        bool readsInt;
    } cases[] = {
        {"5", true, true},      {" -5 ", true, true},     {"2.5", true, false},    {"1e3", true, false},
        {"45,5", false, false}, {"0.5abc", false, false}, {"5 6", false, false},   {"", false, false},
        {"nan", false, false},  {"inf", false, false},    {"1e400", false, false}, {"12abc", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Between delimiters, and as a word of a line split at blanks when it is one.
        InDataFile in(write(std::string("1;") + c.field + ";3\n1 " + c.field + " 3\n"));
        double d = 0.0;
        int32_t i = 0;
        uint32_t u = 0;
        ASSERT_TRUE(in.skipLine());
        EXPECT_EQ(in.getColumnDouble(2, d, ';'), c.readsReal);
        EXPECT_EQ(in.getColumnInt(2, i, ';'), c.readsInt);
        // The unsigned reader takes the same fields as the signed one except those with a minus
        // sign.
        EXPECT_EQ(in.getColumnUInt(2, u, ';'),
                  c.readsInt && std::string(c.field).find('-') == std::string::npos);
        ASSERT_TRUE(in.skipLine());
        // Such fields are not one word when the line is split at blanks: with "5 6" column 2 would
        // be 5, and with an empty field it would be 3.
        if (std::string(c.field).find_first_of(" ") != std::string::npos || std::string(c.field).empty())
            continue;
        EXPECT_EQ(in.getColumnDouble(2, d), c.readsReal);
        EXPECT_EQ(in.getColumnInt(2, i), c.readsInt);
    }
}

TEST_F(InDataFileTest, TextValueIsOneWordOfNameCharacters) {
    InDataFile in(
        write("F=my file.txt\nP=C:\\data\\x.txt\nN=Well_1-a.(b)[c]{d}+&/e # note\nQ=\"quoted\"\nE=;x\n"));
    std::string s;
    ASSERT_TRUE(in.getString("F", s));
    // Without quotes the value ends at the first character that is no name character: here the
    // blank, in P the colon after "C".
    EXPECT_EQ(s, "my");
    ASSERT_TRUE(in.getString("P", s));
    EXPECT_EQ(s, "C");
    ASSERT_TRUE(in.getString("N", s));
    EXPECT_EQ(s, "Well_1-a.(b)[c]{d}+&/e");
    // The value opens with a quote, which is no name character, so no word starts there. Passing
    // true below skips ahead to the first character that fits.
    EXPECT_FALSE(in.getString("Q", s));
    EXPECT_EQ(s, "??");
    ASSERT_TRUE(in.getString("Q", s, true));
    EXPECT_EQ(s, "quoted");
    EXPECT_FALSE(in.getString("E", s));
}

TEST_F(InDataFileTest, SkipLeadingDropsCharactersOutsideTheTypeSet) {
    InDataFile in(write("STRT.M     1520.5\nNONE= :;,\nCNT.   n=42\n"));
    in.setSeparator('.');
    double d = 0;
    int32_t i = 0;
    // With '.' as separator the value is "M     1520.5", which does not start with a number.
    // Skipping drops the unit and the blanks and leaves 1520.5.
    EXPECT_FALSE(in.getDouble("STRT", d));
    ASSERT_TRUE(in.getDouble("STRT", d, true));
    EXPECT_EQ(d, 1520.5);
    ASSERT_TRUE(in.getInt("CNT", i, true));
    EXPECT_EQ(i, 42);
    in.setSeparator('=');
    // Skipping runs through ":;," without meeting a character of a number, so the read fails as
    // for an empty value.
    EXPECT_FALSE(in.getDouble("NONE", d, true));
    EXPECT_EQ(d, 1e30);
}

TEST_F(InDataFileTest, SectionsMatchByCaseSensitivePrefix) {
    InDataFile in(write("~ascii\nlower\n~Ascii data follow\n1 2\n"));
    std::string line;
    // Neither "~ascii" nor "~Ascii" matches, as case counts.
    EXPECT_FALSE(in.findSection("ASCII"));
    ASSERT_TRUE(in.readLine(line)) << "a failed search goes back to the beginning";
    EXPECT_EQ(line, "~ascii");
    // Passes "~ascii" and stops at "~Ascii data follow", since the name needs to match just the
    // start of the section line.
    ASSERT_TRUE(in.findSection("Ascii"));
    ASSERT_TRUE(in.readLine(line));
    EXPECT_EQ(line, "1 2");
}

TEST_F(InDataFileTest, ColumnsOfTheCurrentLine) {
    InDataFile in(write("1.5 2\n10 20 30\na; b c ;;-4\n"));
    double d = 0;
    int32_t i = 0;
    uint32_t u = 0;
    std::string s;
    ASSERT_TRUE(in.skipLine());
    EXPECT_FALSE(in.getColumnDouble(3, d));
    // Columns count from 1, so 0 is refused just like a number past the last column.
    EXPECT_FALSE(in.getColumnDouble(0, d));
    ASSERT_TRUE(in.getColumnDouble(1, d));
    EXPECT_EQ(d, 1.5);
    ASSERT_TRUE(in.skipLine());
    ASSERT_TRUE(in.getColumnDouble(3, d));
    EXPECT_EQ(d, 30.0);
    ASSERT_TRUE(in.getColumnUInt(2, u)) << "the current line is not consumed";
    EXPECT_EQ(u, 20u);
    ASSERT_TRUE(in.getColumnString(3, s));
    EXPECT_EQ(s, "30");
    ASSERT_TRUE(in.skipLine());
    // The field is " b c "; a text column gives its first word, as a text value does.
    ASSERT_TRUE(in.getColumnString(2, s, ';'));
    EXPECT_EQ(s, "b");
    EXPECT_FALSE(in.getColumnString(3, s, ';')) << "two delimiters in a row give an empty field";
    ASSERT_TRUE(in.getColumnInt(4, i, ';'));
    EXPECT_EQ(i, -4);
    EXPECT_FALSE(in.getColumnUInt(4, u, ';'));
    EXPECT_FALSE(in.getColumnInt(5, i, ';'));
}

TEST_F(InDataFileTest, ColumnsOfAKeywordLineWithoutSeparator) {
    InDataFile in(write("FSNROW 3 4\nFSXINC 10.0 20.0\n"));
    // '\0' lets a key end at a blank instead of at a separator.
    in.setSeparator('\0');
    ASSERT_TRUE(in.hasKey("FSXINC"));
    double dy = 0;
    // The key itself is column 1 of its line, so the second number, 20.0, is column 3.
    ASSERT_TRUE(in.getColumnDouble(3, dy));
    EXPECT_EQ(dy, 20.0);
}

TEST_F(InDataFileTest, AnOverlongLineFailsEveryLaterRead) {
    // One character more than MAX_LINE_LENGTH, the smallest length shown here to be refused.
    const std::string path = write("A=1\n" + std::string(MAX_LINE_LENGTH + 1, 'z') + "\nB=2\n");
    InDataFile in(path);
    std::string line;
    ASSERT_TRUE(in.readLine(line));
    EXPECT_FALSE(in.hasLongLine());
    EXPECT_FALSE(in.readLine(line));
    EXPECT_TRUE(in.hasLongLine());
    EXPECT_FALSE(in.hasKey("A")) << "a key before the long line is not found either";
    EXPECT_FALSE(in.hasKey("B"));
    std::string message = "before";
    // The caller's true becomes false and its message is replaced, so a result gathered before the
    // long line cannot pass as complete.
    EXPECT_FALSE(in.finish(true, message));
    EXPECT_EQ(message, lineTooLongMessage(path));
}

TEST_F(InDataFileTest, FinishKeepsTheReadersResultWithoutAnOverlongLine) {
    InDataFile in(write("A=1\n"));
    EXPECT_TRUE(in.hasKey("A"));
    std::string message = "reason";
    // Without a long line, finish hands back the given result and leaves the message alone,
    // whether that result is true or false.
    EXPECT_TRUE(in.finish(true, message));
    EXPECT_FALSE(in.finish(false, message));
    EXPECT_EQ(message, "reason");
}

}  // namespace
}  // namespace ravol
