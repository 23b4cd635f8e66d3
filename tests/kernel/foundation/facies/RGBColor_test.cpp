#include "kernel/foundation/facies/RGBColor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <locale>
#include <sstream>

#include "kernel/foundation/base/OutDataFile.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

TEST(RGBColorTest, TextHasTwoFixedDecimals) {
    const struct Case {
        RGBColor color;
        const char* text;
    } cases[] = {
        {{1, 0.5, 0}, "1.00 0.50 0.00"},
        {{0.5, 0.25, 1}, "0.50 0.25 1.00"},
        {{0.333333, 0.666666, 0.005}, "0.33 0.67 0.01"},
        {{}, "0.00 0.00 0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.to_string(), c.text);
        std::ostringstream out;
        out << c.color;
        EXPECT_EQ(out.str(), c.text);
    }
}

TEST(RGBColorTest, ReadsThreeReals) {
    std::istringstream in("0.50 1.00\n 0.25 rest");
    RGBColor color;
    EXPECT_TRUE(in >> color);
    EXPECT_EQ(color._red, 0.5);
    EXPECT_EQ(color._green, 1.0);
    EXPECT_EQ(color._blue, 0.25);
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "rest");
}

TEST(RGBColorTest, ShortOrBadInputFailsTheStream) {
    for (const char* text : {"0.5 0.5", "", "red green blue", "0.5 x 0.5"}) {
        std::istringstream in(text);
        RGBColor color;
        EXPECT_FALSE(in >> color) << text;
    }
}

// A decimal comma, as some user locales have it.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(RGBColorTest, ReadingIgnoresTheStreamLocale) {
    const std::locale comma(std::locale::classic(), new CommaPunct);
    std::istringstream in("0.50 0.25 1.00");
    in.imbue(comma);
    RGBColor color;
    EXPECT_TRUE(in >> color);
    EXPECT_EQ(color._green, 0.25);
    EXPECT_EQ(in.getloc().name(), comma.name());  // the caller's locale is given back
    std::ostringstream out;
    out.imbue(comma);
    out << color;
    EXPECT_EQ(out.str(), "0.50 0.25 1.00");
}

TEST(RGBColorTest, ColourLinesOfAKeywordFile) {
    test::TempDir dir;
    const std::string path = (dir.path() / "colors.txt").string();
    {
        OutDataFile file(path);
        file.writeComment("facies colours");
        writeColor(file, RGBColor{1, 0.5, 0});
        writeColor(file, RGBColor{0.125, 0.875, 1});
    }
    std::ifstream in(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "# facies colours\n1.00 0.50 0.00\n0.12 0.88 1.00\n");
}

}  // namespace
}  // namespace ravol
