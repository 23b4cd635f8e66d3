/*
 * Checks that a colour is written as three numbers with two decimals, both as text and as lines of
 * a data file.
 */
#include "kernel/foundation/facies/RGBColor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <locale>
#include <sstream>

#include "kernel/foundation/base/OutDataFile.h"
#include "support/CommaLocale.h"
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

TEST(RGBColorTest, ColourLinesOfAKeywordFile) {
    test::TempDir dir;
    const std::string path = (dir.path() / "colors.txt").string();
    {
        // The inner scope destroys the writer before the file is read back.
        OutDataFile file(path);
        file.writeComment("facies colours");
        writeColor(file, RGBColor{1, 0.5, 0});
        writeColor(file, RGBColor{0.125, 0.875, 1});
    }
    std::ifstream in(path, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 0.125 and 0.875 are exact ties in binary and round to the even digit, giving 0.12 and 0.88.
    EXPECT_EQ(content, "# facies colours\n1.00 0.50 0.00\n0.12 0.88 1.00\n");
}

}  // namespace
}  // namespace ravol
