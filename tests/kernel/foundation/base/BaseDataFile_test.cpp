#include "kernel/foundation/base/BaseDataFile.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(trim("xxaxx", "x"), "a");
}

TEST(BaseDataFileTest, CommentNeedsTheCommentCharacterFirst) {
    BaseDataFile file("f");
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
    const Case cases[] = {
        {"NX = 12 ", "NX", true, "12"}, {"  NX=a=b\r", "NX", true, "a=b"}, {"NX=", "NX", true, "old"},
        {"NX =", "NX", true, ""},       {"nx=12", "NX", false, "old"},     {"NXY=12", "NX", false, "old"},
        {"NX 12", "NX", false, "old"},  {"", "NX", false, "old"},          {"A B = c d", "A B", true, "c d"},
    };
    BaseDataFile file("f");
    for (const auto& c : cases) {
        std::string value = "old";
        EXPECT_EQ(file.parseKeyLine(c.line, c.key, value), c.found) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(BaseDataFileTest, NoSeparatorMatchesTheFirstCharacters) {
    BaseDataFile file("f");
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
    EXPECT_TRUE(file.isSection(" ~Ascii data follow\r", "Ascii"));
    EXPECT_FALSE(file.isSection("~ascii", "Ascii"));
    EXPECT_FALSE(file.isSection("~Asc", "Ascii"));
    EXPECT_FALSE(file.isSection("Ascii", "Ascii"));
    EXPECT_EQ(file.getFileName(), "f");
}

}  // namespace
}  // namespace ravol
