/*
 * Writes a file in a temporary folder through OutDataFile and compares its whole content with a
 * literal. The writer stands in an inner block, so that it is destroyed before the file is read
 * back. The tests cover calls that end their own line, fields that share one line, and a path
 * whose folder does not exist.
 */
#include "kernel/foundation/OutDataFile.h"

#include <gtest/gtest.h>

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
        out.writeDouble("BIG", 1e30);
        // The precision of 4 holds for this call alone: the next value comes out as 0.25, not
        // 0.2500, and a third falls back to six digits.
        out.writeDouble("HALF", 0.5, 4);
        out.writeDouble("QUARTER", 0.25);
        out.writeDouble("THIRD", 1.0 / 3.0);
        out.writeDouble("SMALL", 4e-08);
        out.writeSection("Ascii");
        out.writeLine("1 2 3");
    }
    EXPECT_EQ(test::TempDir::read(path),
              "# Ravol parameters\n"
              "# =====================================================================\n"
              "NAME=a b\nNX=-12\nNY=4000000000\nBIG=1e+30\nHALF=0.5000\nQUARTER=0.25\nTHIRD=0.333333\n"
              "SMALL=4e-08\n~Ascii\n1 2 3\n");
    const std::string separator = "# " + std::string(69, '=');
    EXPECT_EQ(separator.size(), 71u);
}

TEST(OutDataFileTest, FieldsAndValuesWithoutLineEnd) {
    test::TempDir dir;
    const std::string path = dir.file("table.txt");
    {
        OutDataFile out(path);
        // Fields are padded on the left to their width and followed by one blank. CL at width 4
        // gives two blanks, CL and a blank, while width 0 pads nothing.
        out.writeText("CL", 4);
        out.writeText("PB", 0);
        out.writeValue(0.5, 0, 0);
        out.writeValue(0.5, 8, 3);
        out.writeValue(2.0, 0, 0);  // fixed notation and precision stay in force
        out.writeValue(1.25, 6, 0);
        out.writeLine("");
    }
    EXPECT_EQ(test::TempDir::read(path), "  CL PB 0.5    0.500 2.000  1.250 \n");
}

TEST(OutDataFileTest, UncreatableFileLeavesTheStreamFailed) {
    test::TempDir dir;
    OutDataFile out(dir.file("missing/out.txt"));
    EXPECT_FALSE(out.good());
    out.writeInt("A", 1);
    EXPECT_FALSE(out.good());
}

}  // namespace
}  // namespace ravol
