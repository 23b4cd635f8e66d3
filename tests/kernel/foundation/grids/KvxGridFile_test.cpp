/*
 * Pins the KVX text format from both sides, comparing written files, read values and error
 * messages with exact expectations. Reading tests mostly take a small valid file built by
 * header2d, damage one part of it, write it to a temporary directory and look at the result and
 * the grid's last error. Writing tests start from a grid with known node values and check the
 * bytes, the progress steps or the file left at the target. Line numbers in the expected errors
 * depend on the length of the header, so a line added to header2d shifts them.
 */
#include "kernel/foundation/grids/KvxGridFile.h"

#include <gtest/gtest.h>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

#include "support/GridTestSupport.h"
namespace ravol {
namespace {

using test::ERROR;
using test::Logged;

using test::TempDir;

using test::GRID_FIXTURES;

// 3 x 2 nodes, node (i, j) holds 10 * i + j + 1:
//   j = 1:   2  12  22
//   j = 0:   1  11  21
GridReal grid3x2() {
    // Steps 10 and 20, 3 x 2 nodes and origin 5, 10 all differ between x and y, so a swap of the
    // axes shows in the written header.
    GridReal grid(10, 20, 3, 2, 5, 10, 0.0);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 2; ++j) grid.set_value(i, j, 0, 10 * i + j + 1);
    return grid;
}

// Returns what follows the header. The keyword, its trailing space and the newline make 12
// characters; the keyword must be present, as the result of find is not checked.
std::string valueLines(const std::string& file) {
    return file.substr(file.find("KVX_VALUES \n") + 12);
}

std::string header2d(const std::string& nodes = "3 2", const std::string& extra = "") {
    return "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\nKVX_NB_NODES " +
           nodes +
           "\nKVX_LAGS 1 1\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Var\nKVX_UNDEFINED_1 "
           "NA\n" +
           extra + "KVX_VALUES \n";
}

TEST(KvxGridFileTest, WritesTheHeaderAndValueLinesInOrder) {
    TempDir dir;
    GridReal grid = grid3x2();
    grid.set_location(712345.6, 2000, 0);
    grid.set_rotation(30);
    grid.set_variable_name("Z");
    ASSERT_TRUE(grid.write_file(dir.file("g.kvx"), nullptr, GRID_FORMAT_KVX, "+X +Y +Z"))
        << grid.get_last_error();
    // With +X first, x runs fastest: the row j = 0 gives 1, 11, 21 and then j = 1 gives 2, 12, 22.
    EXPECT_EQ(TempDir::read(dir.file("g.kvx")),
              "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 712345.6 2000 0\nKVX_ROTATION 30\nKVX_ORIGIN 5 10\n"
              "KVX_NB_NODES 3 2\nKVX_LAGS 10 20\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Z\n"
              "KVX_UNDEFINED_1 NA\nKVX_VALUES \n1\n11\n21\n2\n12\n22\n");
    ASSERT_TRUE(grid.write_file(dir.file("y.kvx"), nullptr, GRID_FORMAT_KVX, "-Y +X +Z"));
    // Here y runs fastest and backwards, so each column gives j = 1 before j = 0: 2, 1, then 12,
    // 11, then 22, 21.
    EXPECT_EQ(valueLines(TempDir::read(dir.file("y.kvx"))), "2\n1\n12\n11\n22\n21\n");
    GridReal back;
    ASSERT_TRUE(back.read_file(dir.file("g.kvx"))) << back.get_last_error();
    // An exact comparison, so the written text must carry enough digits to give back the same
    // double.
    EXPECT_EQ(back.get_location().get_abscissa(), 712345.6);
}

TEST(KvxGridFileTest, EveryOrderReadsBackTheSameGrid) {
    for (const std::string order : {"+X +Y +Z", "-Y +X +Z", "+y -x +z", "+x +y +z", "-Z -X +Y"}) {
        TempDir dir;
        GridReal grid = grid3x2();
        // Only the writer is told the order; the reader has to take it from the KVX_ORDER line, in
        // either letter case. Z counts as an axis even though this grid has a single layer.
        ASSERT_TRUE(grid.write_file(dir.file("g.kvx"), nullptr, GRID_FORMAT_KVX, order));
        GridReal back;
        ASSERT_TRUE(back.read_file(dir.file("g.kvx"))) << order << ": " << back.get_last_error();
        ASSERT_EQ(back.node_count(), 6) << order;
        for (int32_t i = 0; i < 3; ++i)
            for (int32_t j = 0; j < 2; ++j) {
                // No node holds 0, so a get_value that left the variable untouched would fail the
                // check.
                double value = 0;
                back.get_value(i, j, 0, value);
                EXPECT_EQ(value, 10 * i + j + 1) << order << " " << i << "," << j;
            }
    }
}

TEST(KvxGridFileTest, ThreeDimensionalGridWithExtraVariablesRoundTrips) {
    TempDir dir;
    GridReal facies;
    facies.init_3d(2, 3, 0.5, 2, 2, 3, 1, 2, -4, 0.0);
    facies.set_location(100, 200, 50);
    facies.set_rotation(-30);
    facies.set_variable_name("Facies");
    // Changes the number that stands for undefined but not the printed mark, so node 5 is stored
    // as 255 and written as NA.
    facies.set_undefined_value(255);
    GridReal age(facies);
    age.set_variable_name("Age");
    age.set_undefined_text("-");
    for (int32_t n = 0; n < 12; ++n) {
        // Splits n into indexes so that n = i + 2 * j + 4 * k; n = 5 is node (1, 0, 1), the
        // undefined one. The age grid has its gap at n = 7, node (1, 1, 1), so each column is
        // tested with a number beside it.
        facies.set_value(n % 2, (n / 2) % 2, n / 4, n == 5 ? 255 : n);
        age.set_value(n % 2, (n / 2) % 2, n / 4, n == 7 ? 1e30 : 100 + n);
    }
    ASSERT_TRUE(facies.add_variable(&age));
    ASSERT_TRUE(facies.write_file(dir.file("b.kvx"), nullptr, GRID_FORMAT_KVX, "+Z +X +Y"));
    const std::string text = TempDir::read(dir.file("b.kvx"));
    // Z runs fastest, then x, so n goes 0, 4, 8 up the first column and 1, 5 up the next. Each
    // line carries the facies value and then the age.
    EXPECT_NE(text.find("KVX_NB_VARIABLES 2\nKVX_VARIABLE_1 Facies\nKVX_UNDEFINED_1 NA\nKVX_VARIABLE_2 Age\n"
                        "KVX_UNDEFINED_2 -\nKVX_VALUES \n0 100\n4 104\n8 108\n1 101\nNA 105\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n7 -\n"), std::string::npos);
    GridReal back;
    ASSERT_TRUE(back.read_file(dir.file("b.kvx"))) << back.get_last_error();
    EXPECT_TRUE(back.is_3d());
    EXPECT_TRUE(back.isCompatibleWith(facies, true, true));
    EXPECT_EQ(back.get_undefined_text(), "NA");
    // The file stores the mark but not the number behind it, so 255 does not survive: undefined
    // nodes come back as 1e30.
    EXPECT_EQ(back.get_undefined_value(), 1e30);
    for (int32_t n = 0; n < 12; ++n) {
        double value = 0;
        back.get_value(n % 2, (n / 2) % 2, n / 4, value);
        EXPECT_EQ(value, n == 5 ? 1e30 : n) << n;
    }
}

TEST(KvxGridFileTest, HeaderFailures) {
    // This text reads as a valid file; each case below damages one header line, so the expected
    // error can only come from that line.
    const std::string full = header2d() + "1\n2\n3\n4\n5\n6\n";
    // Removes the whole line that starts at the key, newline included. The key must occur in the
    // text.
    const auto without = [&](const std::string& key) {
        const size_t start = full.find(key);
        return full.substr(0, start) + full.substr(full.find('\n', start) + 1);
    };
    // Swaps one line for another but keeps the old newline, so the new line is passed without one.
    // It may hold a newline inside, as the case that adds KVX_VARIABLE_2 does to insert a further
    // line.
    const auto replaced = [&](const std::string& key, const std::string& line) {
        const size_t start = full.find(key);
        return full.substr(0, start) + line + full.substr(full.find('\n', start));
    };
    struct Case {
        std::string content;
        std::string error;
    };
    const std::string invalid = "Invalid KVX file: ";
    std::vector<Case> cases;
    // Each keyword is required: with just one gone, the error must name that one.
    for (const std::string key :
         {"KVX_DIM", "KVX_VERSION", "KVX_LOCATION", "KVX_ROTATION", "KVX_ORIGIN", "KVX_NB_NODES", "KVX_LAGS",
          "KVX_ORDER", "KVX_NB_VARIABLES", "KVX_VARIABLE_1", "KVX_UNDEFINED_1", "KVX_VALUES"}) {
        cases.push_back({without(key), invalid + "could not find " + key + " keyword"});
    }
    // Ends at NX so that a case only adds its own counts.
    const std::string nodes = invalid + "Wrong value for KVX_NB_NODES:\n  NX = ";
    // Some rules show across these cases. A word that cannot be read whole adds a line quoting it,
    // while a readable but refused number does not. A missing or unreadable count or lag is
    // reported as 0: '3.0 2' gives NX = 0 and '3' gives NY = 0. 1e400 overflows a double and so is
    // not finite. A count of 1 or 5001 nodes along X is refused. The order needs three different
    // axes, and each announced variable needs both its name line and its undefined line.
    cases.insert(
        cases.end(),
        {
            {replaced("KVX_DIM", "KVX_DIM 4"), invalid + "Wrong value for KVX_DIM (must be 2 or 3)"},
            {replaced("KVX_VERSION", "KVX_VERSION 2"), invalid + "Wrong value for KVX_VERSION (must be 1)"},
            {replaced("KVX_LOCATION", "KVX_LOCATION 1"), invalid + "Wrong values for KVX_LOCATION"},
            {replaced("KVX_ROTATION", "KVX_ROTATION east"),
             invalid + "Wrong value for KVX_ROTATION\n  'east' is not a finite number"},
            {replaced("KVX_ORIGIN", "KVX_ORIGIN 0 y"),
             invalid + "Wrong values for KVX_ORIGIN\n  'y' is not a finite number"},
            // Numbers are read whole, never by their leading characters.
            {replaced("KVX_DIM", "KVX_DIM 2abc"),
             invalid + "Wrong value for KVX_DIM (must be 2 or 3)\n  '2abc' is not a whole number"},
            {replaced("KVX_ROTATION", "KVX_ROTATION 12,5"),
             invalid + "Wrong value for KVX_ROTATION\n  '12,5' is not a finite number"},
            {replaced("KVX_LOCATION", "KVX_LOCATION 500123,37 0 0"),
             invalid + "Wrong values for KVX_LOCATION\n  '500123,37' is not a finite number"},
            {replaced("KVX_ORIGIN", "KVX_ORIGIN 0.5abc 0"),
             invalid + "Wrong values for KVX_ORIGIN\n  '0.5abc' is not a finite number"},
            {replaced("KVX_ROTATION", "KVX_ROTATION nan"),
             invalid + "Wrong value for KVX_ROTATION\n  'nan' is not a finite number"},
            {replaced("KVX_ROTATION", "KVX_ROTATION inf"),
             invalid + "Wrong value for KVX_ROTATION\n  'inf' is not a finite number"},
            {replaced("KVX_ROTATION", "KVX_ROTATION 1e400"),
             invalid + "Wrong value for KVX_ROTATION\n  '1e400' is not a finite number"},
            {replaced("KVX_ROTATION", "KVX_ROTATION"), invalid + "Wrong value for KVX_ROTATION"},
            {replaced("KVX_NB_NODES", "KVX_NB_NODES 3.0 2"),
             nodes + "0\n  NY = 2\n  '3.0' is not a whole number"},
            {replaced("KVX_LAGS", "KVX_LAGS 1,5 1"),
             invalid + "Wrong value for KVX_LAGS:\n  LAGX = 0\n  LAGY = 1\n  '1,5' is not a finite number"},
            {replaced("KVX_NB_NODES", "KVX_NB_NODES 1 10"), nodes + "1\n  NY = 10"},
            {replaced("KVX_NB_NODES", "KVX_NB_NODES 5001 10"), nodes + "5001\n  NY = 10"},
            {replaced("KVX_NB_NODES", "KVX_NB_NODES -3 2"), nodes + "-3\n  NY = 2"},
            {replaced("KVX_NB_NODES", "KVX_NB_NODES 3"), nodes + "3\n  NY = 0"},
            {replaced("KVX_LAGS", "KVX_LAGS 1 0"),
             invalid + "Wrong value for KVX_LAGS:\n  LAGX = 1\n  LAGY = 0"},
            {replaced("KVX_ORDER", "KVX_ORDER +X +Y"),
             invalid + "Wrong values for KVX_ORDER (All three axis must be defined even for 2D grids)"},
            {replaced("KVX_ORDER", "KVX_ORDER +X +X +Z"),
             invalid + "Wrong value for KVX_ORDER:\n  #1 = +X\n  #2 = +X\n  #3 = +Z"},
            {replaced("KVX_NB_VARIABLES", "KVX_NB_VARIABLES 4"),
             invalid + "Wrong value for KVX_NB_VARIABLES"},
            {replaced("KVX_NB_VARIABLES", "KVX_NB_VARIABLES 2"),
             invalid + "could not find KVX_VARIABLE_2 keyword"},
            {replaced("KVX_NB_VARIABLES", "KVX_NB_VARIABLES 2\nKVX_VARIABLE_2 b"),
             invalid + "could not find KVX_UNDEFINED_2 keyword"},
            {replaced("KVX_UNDEFINED_1", "KVX_UNDEFINED_1"), invalid + "Wrong value for KVX_UNDEFINED_1"},
        });
    for (const Case& c : cases) {
        TempDir dir;
        // Starts with 2 x 2 nodes where the file announces 3 x 2, so a later nx of 2 proves that
        // the header was not applied.
        GridReal grid(1, 1, 2, 2, 0, 0, 7.0);
        EXPECT_FALSE(grid.read_kvx(dir.write("g.kvx", c.content))) << c.content;
        EXPECT_EQ(grid.get_last_error(), c.error) << c.content;
        EXPECT_EQ(grid.get_nx(), 2) << "a header failure changes nothing";
    }
}

TEST(KvxGridFileTest, HostileNumbersAreRefusedByFileFieldAndValue) {
    const std::string full = header2d() + "1\n2\n3\n4\n5\n6\n";
    const auto replaced = [&](const std::string& key, const std::string& line) {
        const size_t start = full.find(key);
        return full.substr(0, start) + line + full.substr(full.find('\n', start));
    };
    // Cuts the final '6' and its newline, then puts the word there, so it becomes the sixth value.
    const auto withValue = [&](const std::string& word) {
        return full.substr(0, full.size() - 2) + word + "\n";
    };
    struct Case {
        std::string content;
        std::string error;
    };
    // These numbers are finite and pass as text, so it is their range that is refused. A lag can
    // be too small as well as too large.
    const Case cases[] = {
        {replaced("KVX_LOCATION", "KVX_LOCATION 1e300 0 0"), "location X = 1e+300"},
        {replaced("KVX_LOCATION", "KVX_LOCATION 0 -1e9 0"), "location Y = -1000000000"},
        {replaced("KVX_ROTATION", "KVX_ROTATION 1e308"), "rotation = 1e+308"},
        {replaced("KVX_ROTATION", "KVX_ROTATION -400"), "rotation = -400"},
        {replaced("KVX_ORIGIN", "KVX_ORIGIN -1e20 0"), "origin X = -1e+20"},
        {replaced("KVX_ORIGIN", "KVX_ORIGIN 0 1e30"), "origin Y = 1e+30"},
        {replaced("KVX_LAGS", "KVX_LAGS 1e300 1"), "lag along X = 1e+300"},
        {replaced("KVX_LAGS", "KVX_LAGS 1 1e-300"), "lag along Y = 1e-300"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir.write("g.kvx", c.content);
        GridReal grid(1, 1, 2, 2, 0, 0, 7.0);
        EXPECT_FALSE(grid.read_file(path)) << c.content;
        // Unlike the header errors, this one names the file and the field. The expected text stops
        // at the opening bracket, so the limits themselves are not fixed by this test.
        const std::string expected = "Invalid grid file " + path + ": " + c.error + " is out of [";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(grid.get_last_error().rfind(expected, 0), 0u) << grid.get_last_error();
    }
    // A value is refused where it is read, by its line: the last value line is line 18.
    for (const std::string word : {"1e308", "-1e308", "nan", "4.9e-324", "-1e21"}) {
        TempDir dir;
        GridReal grid(1, 1, 2, 2, 0, 0, 7.0);
        EXPECT_FALSE(grid.read_file(dir.write("g.kvx", withValue(word)))) << word;
        EXPECT_EQ(grid.get_last_error(), "Invalid KVX file: Wrong value '" + word + "' at line 18") << word;
    }
}

TEST(KvxGridFileTest, ValueCountsAndWords) {
    struct Case {
        std::string content;
        bool ok;
        std::string error;
    };
    const std::string count = "Invalid KVX file: Wrong number of values!\nWe read ";
    const Case cases[] = {
        {header2d() + "1\n2\n3\n4\n5\n", false, count + "5 values (6 expected)."},
        {header2d() + "1\n2\n3\n4\n5", false, count + "5 values (6 expected)."},
        {header2d() + "1\n2\n3\n4\n5\n6\n7\n8\n", false,
         "Invalid KVX file: Value '7' at line 19 after the last node"},
        {header2d() + "1 x\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", false,
         "Invalid KVX file: Wrong value line '1 x' (2 values where 1 is expected) at line 13"},
        {header2d() + "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n\r\n", true, ""},
        {header2d() + "1\n2\nabc\n4\n5\n6\n", false, "Invalid KVX file: Wrong value 'abc' at line 15"},
        {header2d() + "1\n2\n\n4\n5\n6\n", false, "Invalid KVX file: Wrong value '' at line 15"},
        {header2d() + "1\n2\n12abc\n4\n5\n6\n", false, "Invalid KVX file: Wrong value '12abc' at line 15"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        GridReal grid;
        EXPECT_EQ(grid.read_kvx(dir.write("g.kvx", c.content)), c.ok) << c.content;
        // The message is compared only for refused files; the accepted case checks just the return
        // value.
        if (!c.ok) {
            EXPECT_EQ(grid.get_last_error(), c.error) << c.content;
        }
    }
}

TEST(KvxGridFileTest, TwoVariablesReadOnlyTheFirstColumn) {
    TempDir dir;
    GridReal grid;
    const std::string vars = "KVX_VARIABLE_2 b\nKVX_UNDEFINED_2 NA\n";
    const std::string content = header2d("3 2", vars) + "1 9\n2 9\n3 9\nNA 9\n5 9\n6 9\n";
    // The header helper always announces one variable, so the text is cut at that line and joined
    // again from KVX_VARIABLE_1 with a count of 2 in between. Without this the second column would
    // be an error.
    ASSERT_TRUE(grid.read_kvx(dir.write("g.kvx", content.substr(0, content.find("KVX_NB_VARIABLES")) +
                                                     "KVX_NB_VARIABLES 2\n" +
                                                     content.substr(content.find("KVX_VARIABLE_1")))))
        << grid.get_last_error();
    double value = 0;
    // X runs fastest over 3 nodes, so node (0, 1) is on the fourth line, where NA becomes 1e30,
    // and node (2, 1) is on the sixth. The 9s of the second column must not appear.
    grid.get_value(0, 1, 0, value);
    EXPECT_EQ(value, 1e30);
    grid.get_value(2, 1, 0, value);
    EXPECT_EQ(value, 6);
}

TEST(KvxGridFileTest, LocationZOfATwoDimensionalFileIsZero) {
    GridReal grid;
    // Reads the fixture unchanged first, so a failure after the edit can only come from the edit.
    ASSERT_TRUE(grid.read_file(GRID_FIXTURES + "grid3x2.kvx")) << grid.get_last_error();
    TempDir dir;
    std::string text = TempDir::read(GRID_FIXTURES + "grid3x2.kvx");
    // The text replaced is 24 characters long and must stand in the fixture exactly like this, or
    // replace throws.
    text.replace(text.find("KVX_LOCATION 1000 2000 0"), 24, "KVX_LOCATION 1000 2000 7");
    ASSERT_TRUE(grid.read_file(dir.write("g.kvx", text)));
    // The 7 in the file is dropped because a 2-D grid has no height, while the other header fields
    // are still taken as written.
    EXPECT_EQ(grid.get_location().get_z(), 0);
    EXPECT_EQ(grid.get_location().get_ordinate(), 2000);
    EXPECT_EQ(grid.get_rotation(), 30);
    EXPECT_EQ(grid.get_ox(), 5);
    EXPECT_EQ(grid.get_dy(), 20);
    double value = 0;
    grid.get_value(0, 1, 0, value);
    EXPECT_EQ(value, 1e30);
}

TEST(KvxGridFileTest, LargeAnnouncedGridsAreRefusedBeforeAllocating) {
    TempDir dir;
    GridReal grid;
    // 5000 nodes along each axis are allowed and 25000000 is under the total limit, so only the
    // size of the file, which holds a single value, gives the grid away.
    EXPECT_FALSE(grid.read_kvx(dir.write("g.kvx", header2d("5000 5000") + "1\n")));
    EXPECT_EQ(grid.get_last_error(),
              "Invalid KVX file: Wrong number of values!\nThe file is too short for 25000000 values.");
    // The grid is still empty, so the refusal came before it was resized.
    EXPECT_EQ(grid.get_nx(), 0);
    // In 3-D the same axis counts multiply to 125000000000, over the limit of 100000000 nodes, so
    // the header alone is enough to refuse. The product does not fit in 32 bits.
    const std::string block =
        "KVX_DIM 3\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0 0\n"
        "KVX_NB_NODES 5000 5000 5000\nKVX_LAGS 1 1 1\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\n"
        "KVX_VARIABLE_1 V\nKVX_UNDEFINED_1 NA\nKVX_VALUES \n1\n";
    EXPECT_FALSE(grid.read_kvx(dir.write("b.kvx", block)));
    EXPECT_EQ(grid.get_last_error(),
              "Invalid KVX file: Wrong value for KVX_NB_NODES:\n  NX = 5000\n  NY = 5000\n"
              "  NZ = 5000\n  125000000000 nodes, more than 100000000");
}

TEST(KvxGridFileTest, WriteFailuresKeepTheTargetFile) {
    TempDir dir;
    GridReal grid = grid3x2();
    const std::string path = dir.write("g.kvx", "old content");
    // Only two axes are given, so the order is refused; the old file must keep its content and no
    // .part file may stay beside it.
    EXPECT_FALSE(grid.write_file(path, nullptr, GRID_FORMAT_KVX, "+X +Y"));
    EXPECT_EQ(grid.get_last_error(), "Order string is not valid!");
    EXPECT_EQ(TempDir::read(path), "old content");
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    // The directory 'none' was not created, so this write fails on the path and not on the order.
    EXPECT_FALSE(grid.write_file(dir.file("none/g.kvx"), nullptr, GRID_FORMAT_KVX, "+X +Y +Z"));
    EXPECT_EQ(grid.get_last_error(), "Cannot write grid file " + dir.file("none/g.kvx"));
}

TEST(KvxGridFileTest, ProgressStepsAndCancel) {
    TempDir dir;
    GridReal block;
    block.init_3d(1, 1, 1, 2, 2, 4, 0, 0, 0, 1.0);
    Tracer log;
    test::ProgressDouble progress;
    progress.attach(log);
    ASSERT_TRUE(block.write_file(dir.file("b.kvx"), &log, GRID_FORMAT_KVX, "+X +Y +Z"));
    // The first report is minus the number of steps along the slowest axis, here the 4 layers of
    // z, and each step then reports 1.
    EXPECT_EQ(progress.steps(), (std::vector<int32_t>{-4, 1, 1, 1, 1}));
    const std::string path = dir.write("c.kvx", "old content");
    test::ProgressDouble cancel;
    cancel.setCancelAt(1);
    cancel.attach(log);
    // X is now the slowest axis with 2 nodes, so the opening report is -2. The cancel at the first
    // step makes the write fail and leaves the earlier file as it was.
    EXPECT_FALSE(block.write_file(path, &log, GRID_FORMAT_KVX, "+Z +Y +X"));
    EXPECT_EQ(cancel.steps(), (std::vector<int32_t>{-2, 1}));
    EXPECT_EQ(TempDir::read(path), "old content");
}

TEST(KvxGridFileTest, RefusedWriteFormats) {
    TempDir dir;
    GridReal grid = grid3x2();
    Tracer log;
    test::RecordingSink sink;
    sink.attach(log);
    EXPECT_FALSE(grid.write_file(dir.file("g.cps"), &log, GRID_FORMAT_CPS3, ""));
    EXPECT_EQ(grid.get_last_error(), "Cannot export CPS3 file format yet!");
    EXPECT_FALSE(grid.write_file(dir.file("g.grdecl"), &log, GRID_FORMAT_GRDECL, ""));
    // The last error reads the same as after the CPS3 call, so the refusal of GRDECL has to be
    // looked for in the log.
    EXPECT_EQ(grid.get_last_error(), "Cannot export CPS3 file format yet!");
    // One entry for both calls: the CPS3 refusal returns its message through the grid and logs
    // nothing.
    EXPECT_EQ(sink.logged(), (std::vector<Logged>{{ERROR, "Writing GRDECL not supported yet!"}}));
}

}  // namespace
}  // namespace ravol
