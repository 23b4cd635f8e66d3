/*
 * Covers reading and writing grids stored as bare numbers with no header. The file says nothing
 * about its size, so the grid must have its geometry before the read, and the number of values is
 * checked against its nodes. Values run with j fastest, then i, then k.
 */
#include "kernel/foundation/grids/AsciiGridFile.h"

#include <gtest/gtest.h>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

#include "support/GridTestSupport.h"
namespace ravol {
namespace {

using test::valueAt;

using test::TempDir;

using test::GRID_FIXTURES;

// The fixture's numbers go up in file order, so 1 and 2 landing on j = 0 and j = 1 of the same i
// proves the order.
TEST(AsciiGridFileTest, ReadsJFastest) {
    GridReal grid(GridParams(1, 1, 3, 2, 0, 0));
    ASSERT_TRUE(grid.read_file(GRID_FIXTURES + "grid3x2.asc")) << grid.get_last_error();
    EXPECT_EQ(valueAt(grid, 0, 0), 1);
    EXPECT_EQ(valueAt(grid, 0, 1), 2);
    EXPECT_EQ(valueAt(grid, 1, 0), 3);
    EXPECT_EQ(valueAt(grid, 1, 1), 4);
    EXPECT_EQ(valueAt(grid, 2, 0), 5);
    EXPECT_EQ(valueAt(grid, 2, 1), 6);
}

TEST(AsciiGridFileTest, WritesJFastestAndRoundTrips) {
    TempDir dir;
    GridReal grid;
    grid.init_3d(1, 1, 1, 2, 2, 2, 0, 0, 0, 0.0);
    // Each node holds 4i + 2j + k. Stepping j first therefore writes 0, 2, then 4, 6 for the next
    // i, and the odd values follow with k = 1. The cell order passed to write_file does not change
    // this.
    for (int32_t n = 0; n < 8; ++n) grid.set_value(n / 4, (n / 2) % 2, n % 2, n);
    Tracer log;
    test::ProgressDouble progress;
    progress.attach(log);
    // Any code but 0 to 3 writes plain values.
    ASSERT_TRUE(grid.write_file(dir.file("g.txt"), &log, -1, "+X +Y +Z"));
    EXPECT_EQ(TempDir::read(dir.file("g.txt")), "0\n2\n4\n6\n1\n3\n5\n7\n");
    EXPECT_EQ(progress.steps(), (std::vector<int32_t>{-2, 1, 1}));
    GridReal back(grid);
    // The copy already holds the right values, so they are wiped first; otherwise a read that
    // stored nothing would still pass.
    back.fill(1e30);
    ASSERT_TRUE(back.read_ascii(dir.file("g.txt"))) << back.get_last_error();
    for (int32_t n = 0; n < 8; ++n) EXPECT_EQ(valueAt(back, n / 4, (n / 2) % 2, n % 2), n);
}

TEST(AsciiGridFileTest, CountsAndExtraNumbers) {
    const std::string message =
        "Error while reading data from the input data ASCII file(no CPS3, GSLIB or KVX format detected).\nWe "
        "read ";
    struct Case {
        std::string content;
        bool ok;
        std::string error;
    };
    // The grid has six nodes. Line breaks carry no meaning, and the last number needs no newline
    // after it. A seventh number is refused, not ignored, and the word NA is an error because this
    // format has no mark for an undefined node.
    const Case cases[] = {
        {"1 2 3 4 5\n", false, message + "5 values (6 expected)."},
        {"1 2 3 4 5", false, message + "5 values (6 expected)."},
        {"1 2 3 4 5 6 7 8\n", false,
         message.substr(0, message.find("We read")) + "Value '7' at line 1 after the last node"},
        {"1\r\n2 3\r\n4 5 6", true, ""},
        {"1 2 NA 4 5 6\n", false,
         "Invalid plain ASCII grid: Wrong value 'NA' at line 1: an undefined value, which a plain ASCII grid "
         "cannot hold (every node is a number)"},
        {"", false, message + "0 values (6 expected)."},
    };
    for (const Case& c : cases) {
        TempDir dir;
        GridReal grid(GridParams(1, 1, 3, 2, 0, 0));
        EXPECT_EQ(grid.read_ascii(dir.write("g.txt", c.content)), c.ok) << c.content;
        if (!c.ok) {
            EXPECT_EQ(grid.get_last_error(), c.error) << c.content;
        }
    }
}

TEST(AsciiGridFileTest, NoGeometryReadsNothing) {
    GridReal grid;
    // Without nodes there is nothing to fill, and the read counts as a success.
    EXPECT_TRUE(grid.read_ascii(GRID_FIXTURES + "grid3x2.asc"));
    EXPECT_FALSE(grid.has_values());
}

}  // namespace
}  // namespace ravol
