/*
 * Writes small files with OutDataFile and compares their whole text, covering NAME=value lines,
 * comments, sections and aligned fields. Each writer lives in an inner block, because the file
 * must be closed, and its buffer flushed, before it is read back. The locale tests share
 * expectLocaleFreeRoundTrip, which also reads the numbers again through InDataFile.
 */
#include "kernel/foundation/base/OutDataFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <sstream>

#include "kernel/foundation/base/InDataFile.h"

#include "support/CommaLocale.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

TEST(OutDataFileTest, LineFormsAndNumbers) {
    test::TempDir dir;
    const std::string path = dir.file("out.txt");
    {
        OutDataFile out(path);
        ASSERT_TRUE(out.good());
        out.writeComment("Ravol parameters");
        out.writeSeparator();
        out.writeString("NAME", "a b");
        out.writeInt("NX", -12);
        out.writeUInt("NY", 4000000000u);
        // Without a precision the number takes as many digits as it needs, so one third is written
        // with sixteen. With a precision it has that many decimals, so 0.5 with 4 becomes 0.5000.
        out.writeDouble("BIG", 1e30);
        out.writeDouble("HALF", 0.5, 4);
        out.writeDouble("QUARTER", 0.25);
        out.writeDouble("THIRD", 1.0 / 3.0);
        out.writeDouble("SMALL", 4e-08);
        out.writeSection("Ascii");
        out.writeLine("1 2 3");
    }
    EXPECT_EQ(
        test::TempDir::read(path),
        "# Ravol parameters\n"
        "# =====================================================================\n"
        "NAME=a b\nNX=-12\nNY=4000000000\nBIG=1e+30\nHALF=0.5000\nQUARTER=0.25\nTHIRD=0.3333333333333333\n"
        "SMALL=4e-08\n~Ascii\n1 2 3\n");
    const std::string separator = "# " + std::string(69, '=');
    EXPECT_EQ(separator.size(), 71u);
}

TEST(OutDataFileTest, FieldsAndValuesWithoutLineEnd) {
    test::TempDir dir;
    const std::string path = dir.file("table.txt");
    {
        OutDataFile out(path);
        // A field is padded on the left to its width and followed by one space: "CL" in width 4
        // gives two spaces, CL and a space. Width 0 adds no padding.
        out.writeText("CL", 4);
        out.writeText("PB", 0);
        // Precision 0 means leaving the number format as it stands, not printing zero decimals.
        // This value therefore reads 0.5, and the same call with 2.0 after the precision of 3
        // reads 2.000.
        out.writeValue(0.5, 0, 0);
        out.writeValue(0.5, 8, 3);
        out.writeValue(2.0, 0, 0);  // fixed notation and precision stay in force
        out.writeValue(1.25, 6, 0);
        out.writeLine("");
    }
    EXPECT_EQ(test::TempDir::read(path), "  CL PB 0.5    0.500 2.000  1.250 \n");
}

// Some rows are wider than their field, such as 1e30 in width 12, and must be written in full
// rather than cut. 2.675 is stored slightly below its decimal value, so two decimals give 2.67.
TEST(OutDataFileTest, AlignedValuesReadAsPrintfFixed) {
    const struct {
        double value;
        int width;
        int precision;
    } cases[] = {
        {0.0, 12, 8}, {-0.0, 12, 3}, {2.675, 12, 2},      {0.0005, 12, 3},        {1.0 / 3.0, 12, 8},
        {-1.5, 4, 3}, {1e30, 12, 3}, {-123456.789, 6, 1}, {99.9999999999, 12, 8}, {0.125, 3, 2},
    };
    test::TempDir dir;
    const std::string path = dir.file("values.txt");
    std::string expected;
    {
        OutDataFile out(path);
        for (const auto& c : cases) {
            out.writeValue(c.value, c.width, c.precision);
            char field[128];
            std::snprintf(field, sizeof field, "%*.*f ", c.width, c.precision, c.value);
            expected += field;
        }
    }
    EXPECT_EQ(test::TempDir::read(path), expected);
}

TEST(OutDataFileTest, UncreatableFileLeavesTheStreamFailed) {
    test::TempDir dir;
    // The folder "missing" does not exist and is not created by the writer, so opening fails.
    OutDataFile out(dir.file("missing/out.txt"));
    EXPECT_FALSE(out.good());
    // Writing after a failed opening must be harmless and must not bring the stream back to a good
    // state.
    out.writeInt("A", 1);
    EXPECT_FALSE(out.good());
}

/// Installs a global C++ locale whose decimal point is ',' (and restores the old one).
class CommaLocale {
public:
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The old locale is saved in the same step that installs the new one. The locale object owns
    // the CommaPoint and frees it.
    CommaLocale() : _saved(std::locale::global(std::locale(std::locale::classic(), new CommaPoint))) {}
    ~CommaLocale() { std::locale::global(_saved); }
    // A copy would put the old locale back when it is destroyed, while the first object is still
    // meant to hold the comma in force.
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

private:
    std::locale _saved;
};

// Writes numbers in every form, reads them back, and checks the exact text.
void expectLocaleFreeRoundTrip(const test::TempDir& dir) {
    const std::string path = dir.file("numbers.txt");
    {
        OutDataFile out(path);
        out.writeDouble("A", 0.5);
        out.writeDouble("B", 0.5, 2);
        out.writeValue(0.5, 0, 0);
        out.writeValue(0.5, 6, 1);
        out.writeLine("");
    }
    EXPECT_EQ(test::TempDir::read(path), "A=0.5\nB=0.50\n0.5    0.5 \n");
    InDataFile in(path);
    double a = 0, b = 0, c = 0;
    ASSERT_TRUE(in.getDouble("A", a));
    ASSERT_TRUE(in.getDouble("B", b));
    // The third line holds bare values without a name, so it is read by column and not with
    // getDouble.
    ASSERT_TRUE(in.skipLine());
    ASSERT_TRUE(in.getColumnDouble(2, c));
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 0.5);
    EXPECT_EQ(c, 0.5);
}

TEST(OutDataFileTest, CommaDecimalGlobalLocaleChangesNothing) {
    test::TempDir dir;
    // The unqualified name means the class defined above in this file; the next test takes the one
    // from namespace test.
    CommaLocale comma;
    // A stream takes the global locale when it is constructed, so this one must come after the
    // comma locale is installed.
    std::ostringstream check;
    check << 0.5;
    // Without this check the test could pass with the ordinary decimal point still in force and
    // prove nothing.
    ASSERT_EQ(check.str(), "0,5") << "the comma locale is in force";
    expectLocaleFreeRoundTrip(dir);
}

TEST(OutDataFileTest, CommaDecimalCLocaleChangesNothing) {
    const test::CommaLocale comma;
    test::TempDir dir;
    expectLocaleFreeRoundTrip(dir);
}

}  // namespace
}  // namespace ravol
