/*
 * Exports small synthetic blocks whose layers are known in advance and checks what lands on disk.
 * A fixture builds the columns, saveSimu writes them to a temporary folder, and the result is
 * either parsed again through GridReal or compared as raw text, so that both the values and the
 * header wording are pinned. Refused or failed exports are judged by the messages collected in
 * world.sink. A second fixture with more rows repeats one export under different pool sizes and
 * cancel points and compares the whole outcomes. The node limit is tested without a domain, by
 * calling BlockExporter::sizeRefusal on random sizes.
 */
#include "kernel/deposition/BlockExporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "DomainTestSupport.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/FaciesCodes.h"
#include "support/PropertyCases.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

using namespace ravol::test::codes;

// 2 by 2 columns, 10 by 20 m, at world (100, 200) turned by 30 degrees. Column (i, j) holds PB from
// 0 to a = 1 + 2 i + 4 j m, then OB up to 9 m; its PB has grain class 3, its OB grain class 5.
// Exported from 0 to 10 m in cells of 4 m, sampled at their nodes 2, 6 and 10 m (-- no deposit):
//
//   (0,1) a=5: PB OB --    (1,1) a=7: PB PB --
//   (0,0) a=1: OB OB --    (1,0) a=3: PB OB --
struct BlockExporterTest : ::testing::Test {
    DomainWorld world;
    TempDir dir;
    // Built by world, so world has to be declared before it: members are initialised in
    // declaration order and destroyed in reverse.
    std::unique_ptr<Domain> domain = world.make(2, 2, 10, 20, 0.0, Point2D(100, 200), 30);

    BlockExporterTest() {
        for (int32_t i = 0; i < 2; ++i) {
            for (int32_t j = 0; j < 2; ++j) {
                // Thickness in steps of 1 cm: column (1, 0) gets 300 steps of PB and 600 of OB. OB
                // takes the rest of 900, so each column ends at 9 m wherever its boundary lies.
                const int32_t a = 100 * (1 + 2 * i + 4 * j);
                setUnits(*domain->at(i, j), {{PB, a, 0, 3}, {OB, 900 - a, 2, 5}}, 0.0, 20);
            }
        }
    }

    /// The deposit of column (i, j) at elevation z: a unit's base belongs to it, the column's top not.
    static double faciesAt(int32_t i, int32_t j, double z) {
        if (z < 0 || z >= 9) return UNDEFINED;
        // The strict comparison gives the boundary to the upper unit: in column (1, 0), where PB
        // ends at 3 m, z = 2 gives PB and z = 3 gives OB.
        return z < 1 + 2 * i + 4 * j ? PB : OB;
    }

    // A failed read is reported with EXPECT, because the ASSERT macros return without a value and
    // do not compile in a function that returns one. The caller therefore goes on with whatever
    // grid it gets. Being static, it also serves tests of the other fixture.
    static GridReal readBack(const std::string& path) {
        GridReal grid;
        EXPECT_TRUE(grid.read_file(path)) << grid.get_last_error();
        return grid;
    }
};

TEST_F(BlockExporterTest, AKvxBlockReadsBackWithItsGeometryAndValues) {
    const std::string path = dir.file("block.kvx");
    // The three flags choose facies, grain size and age, in that order; the two numbers after them
    // are the lower and upper elevation.
    ASSERT_TRUE(domain->saveSimu(path, 4.0, true, false, false, 0, 10, "+Z +X +Y"));
    const GridReal grid = readBack(path);
    // 10 m / 4 m = 2.5 layers, rounded away from zero to 3. The cells therefore reach 12 m, and
    // the last node, at 10 m, lies above the deposit.
    EXPECT_EQ(grid.node_counts(), (std::array<int32_t, 3>{2, 2, 3}));
    EXPECT_EQ(grid.get_dx(), 10);
    EXPECT_EQ(grid.get_dy(), 20);
    EXPECT_EQ(grid.get_dz(), 4);
    EXPECT_EQ(grid.get_location().get_abscissa(), 100);
    EXPECT_EQ(grid.get_location().get_ordinate(), 200);
    EXPECT_EQ(grid.get_location().get_z(), 2);  // node 0 is the centre of the first cell
    EXPECT_EQ(grid.get_rotation(), 30);
    // One search over adjacent header lines checks the count, the name and the undefined text
    // together, and also that nothing is written between them. NA is what this shorter form of
    // saveSimu uses when no text is given.
    EXPECT_NE(TempDir::read(path).find("KVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Facies\nKVX_UNDEFINED_1 NA\n"),
              std::string::npos);
}

TEST_F(BlockExporterTest, EachNodeHoldsTheDepositAtTheElevationTheHeaderGivesIt) {
    // With 2 m cells the nodes 1, 3, 5 and 7 m fall on the PB-OB boundary of one column each (the
    // upper unit is sampled there), and 9 m on every column's top (no deposit).
    struct Case {
        double dz;
        int32_t nz;
    };
    // The 0.5 m cells put their nodes at 0.25, 0.75 and so on, clear of all the boundaries, while
    // the coarser steps reach the boundary and top cases.
    for (const Case& c : {Case{4.0, 3}, Case{2.0, 5}, Case{0.5, 20}}) {
        SCOPED_TRACE(c.dz);
        const std::string path = dir.file("nodes.kvx");
        ASSERT_TRUE(domain->saveSimu(path, c.dz, true, false, false, 0, 10, "+Z +X +Y"));
        const GridReal grid = readBack(path);
        ASSERT_EQ(grid.get_nz(), c.nz);
        for (int32_t i = 0; i < 2; ++i) {
            for (int32_t j = 0; j < 2; ++j) {
                for (int32_t k = 0; k < c.nz; ++k) {
                    // The elevation comes from the header read back, not from the bounds passed
                    // in, so a header shifted by half a cell fails even when the samples are
                    // right. With 4 m cells, k = 1 gives 6 m.
                    const double z = grid.get_location().get_z() + grid.get_oz() + k * grid.get_dz();
                    double value = 0;
                    ASSERT_TRUE(grid.get_value(i, j, k, value));
                    EXPECT_EQ(value, faciesAt(i, j, z)) << i << " " << j << " at " << z;
                }
            }
        }
    }
}

TEST_F(BlockExporterTest, VariablesComeInTheOrderFaciesGrainAge) {
    const std::string path = dir.file("grain_age.kvx");
    // Facies is switched off, so grain size moves up to variable 1: the numbers in the header
    // follow the variables written and are not fixed per kind.
    ASSERT_TRUE(domain->saveSimu(path, 4.0, false, true, true, 0, 10, "+X +Y +Z"));
    const std::string text = TempDir::read(path);
    EXPECT_NE(text.find("KVX_NB_VARIABLES 2\nKVX_VARIABLE_1 Grain Size\nKVX_UNDEFINED_1 NA\n"
                        "KVX_VARIABLE_2 Age\nKVX_UNDEFINED_2 NA\n"),
              std::string::npos)
        << text;
    const GridReal grid = readBack(path);
    double value = 0;
    // Without a variable index, get_value reads the first variable, here the grain size. Class 5
    // of the OB reads back as 0.375 and class 3 of the PB as 0.25.
    grid.get_value(1, 0, 1, value);
    EXPECT_EQ(value, 0.375);  // OB at 6 m
    grid.get_value(1, 1, 0, value);
    EXPECT_EQ(value, 0.25);  // PB at 2 m

    // Saving to the same path again replaces the earlier file; its header must now start with
    // Facies.
    ASSERT_TRUE(domain->saveSimu(path, 4.0, true, true, true, 0, 10, "+X +Y +Z"));
    EXPECT_NE(
        TempDir::read(path).find("KVX_VARIABLE_1 Facies\nKVX_UNDEFINED_1 NA\nKVX_VARIABLE_2 Grain Size\n"
                                 "KVX_UNDEFINED_2 NA\nKVX_VARIABLE_3 Age\n"),
        std::string::npos);
}

TEST_F(BlockExporterTest, LevelsAboveTheBlockAreWrittenUndefined) {
    // Levels 9.5 and 10.5 lie above every column: the undefined facies is written as the text given.
    const std::string path = dir.file("above.kvx");
    // The longer form adds the format, the column box as first and last i, then first and last j
    // (both ends included), and the text for undefined values. Two cells of 1 m span 9.5 to 11.5
    // m, with their centres at 10 and 11 m.
    ASSERT_TRUE(domain->saveSimu(path, GRID_FORMAT_KVX, 1.0, 0, 1, 0, 1, true, false, true, 9.5, 11.5,
                                 "+Z +Y +X", "-"));
    const GridReal grid = readBack(path);
    EXPECT_EQ(grid.node_counts(), (std::array<int32_t, 3>{2, 2, 2}));
    EXPECT_EQ(grid.get_undefined_text(), "-");
    for (int32_t k = 0; k < 2; ++k) {
        double value = 0;
        grid.get_value(1, 0, k, value);
        // The reader turns the "-" of the file back into UNDEFINED. Exact comparison works because
        // UNDEFINED is an ordinary number; a NaN would not equal itself.
        EXPECT_EQ(value, UNDEFINED);
    }
}

TEST_F(BlockExporterTest, AGslibBlockHoldsTheSameNodesItsEmptyOnesWrittenAsTheUndefinedText) {
    // GSLIB carries no geometry: the nodes are those of the KVX export, 2, 6 and 10 m, X fastest.
    const std::string path = dir.file("block.gslib");
    ASSERT_TRUE(domain->saveSimu(path, GRID_FORMAT_GSLIB, 4.0, 0, 1, 0, 1, true, false, false, 0, 10,
                                 "+X +Y +Z", "NA"));
    std::string expected = "GSLIB file generated by Ravol: NXxNYxNZ=2x2x3\n1\nFacies\n";
    // The loops nest with z outermost and i innermost, so the expected lines come out with X
    // changing fastest.
    for (const double z : {2.0, 6.0, 10.0}) {
        for (int32_t j = 0; j < 2; ++j) {
            for (int32_t i = 0; i < 2; ++i) {
                const double value = faciesAt(i, j, z);
                // The cast to int matters: std::to_string of a double would add six decimals, and
                // the comparison below is on text.
                expected += (value == UNDEFINED ? "NA" : std::to_string(static_cast<int>(value))) + "\n";
            }
        }
    }
    // Comparing the whole file also catches extra or missing lines at its end, which a search for
    // a fragment would miss.
    EXPECT_EQ(TempDir::read(path), expected);
}

TEST_F(BlockExporterTest, ABoxStartsAtTheWorldPositionOfItsFirstColumn) {
    // Node (1, 0) lies 10 m from (100, 200) along the grid's x axis, turned by 30 degrees.
    const std::string path = dir.file("box.kvx");
    ASSERT_TRUE(
        domain->saveSimu(path, GRID_FORMAT_KVX, 1.0, 1, 1, 0, 1, true, false, false, 0, 3, "+Z +Y +X", "NA"));
    const std::string text = TempDir::read(path);
    // 100 + 10 cos 30° is about 108.66 and 200 + 10 sin 30° is 205; 0.5 is the centre of the first
    // 1 m cell. The digits are matched as text, and the y written falls about 5e-9 short of 205,
    // so even a small change in the precision of the rotation shows up here.
    EXPECT_NE(text.find("KVX_LOCATION 108.66025404083588 204.99999999481858 0.5\nKVX_ROTATION 30\n"),
              std::string::npos)
        << text;
    // Columns 1 to 1 and 0 to 1 give 1 by 2 nodes, and 3 m in 1 m cells gives 3 layers.
    EXPECT_NE(text.find("KVX_NB_NODES 1 2 3\n"), std::string::npos) << text;
}

TEST_F(BlockExporterTest, AnExportRemovesWhatAKilledExportOfTheSameFileLeft) {
    const std::string path = dir.file("block.kvx");
    // A leftover has the target's full name, then a hexadecimal part and ".part". The second one
    // differs in the target name alone and has to survive, since it may belong to another export.
    dir.write("block.kvx.0123456789abcdef.part", "KVX_NX 2\nhalf a block");
    dir.write("other.kvx.0123456789abcdef.part", "another file's");
    ASSERT_TRUE(domain->saveSimu(path, 4.0, true, false, false, 0, 10, "+Z +X +Y"));
    // The exact listing also shows that the export leaves no partial file of its own behind.
    EXPECT_EQ(TempDir::entries(dir.path()),
              (std::vector<std::string>{"block.kvx", "other.kvx.0123456789abcdef.part"}));
}

TEST_F(BlockExporterTest, GivenBoundsAreWidenedByTheFlatteningRange) {
    // The surface is set after the domain was built, and the export has to take it into account
    // all the same. Its values run from 5 to 7, so the range is 2 m: the bounds 0 and 10 become -2
    // and 12, whatever the height of the surface itself.
    world.flat = Topo(10, 20, 2, 2, 0, 0, 5.0);
    world.flat.set_value_2d(1, 1, 7.0);
    const std::string path = dir.file("flat.kvx");
    ASSERT_TRUE(domain->saveSimu(path, 4.0, true, false, false, 0, 10, "+Z +X +Y"));
    const GridReal grid = readBack(path);
    EXPECT_EQ(grid.get_nz(), 4);  // (12 - -2) / 4 = 3.5, rounded away from zero
    // The centre of the first cell: -2 + 4 / 2 = 0.
    EXPECT_EQ(grid.get_location().get_z(), 0.0);
}

TEST_F(BlockExporterTest, RefusalsAndFailures) {
    struct Case {
        const char* name;
        double dz, zmin, zmax;
        bool facies;
        std::string path;
        // The start of the expected message, not all of it: what follows, such as the cause of a
        // failed write, is left unchecked.
        std::string message;
    };
    // In the "too many nodes" case the step of 2e-6 m is above the smallest one taken, so the size
    // check is what refuses it. 1000 m / 2e-6 m = 5e8 layers, times 4 columns is 2e9 nodes. The
    // limit of 1e8 leaves 2.5e7 layers per column, hence the suggested 1000 / 2.5e7 = 4e-05 m.
    const Case cases[] = {
        {"undefined step", UNDEFINED, 0, 10, true, "a.kvx", "Vertical discretization step must be positive"},
        {"step too small", 1e-7, 0, 10, true, "a.kvx",
         "Vertical discretization step 1e-07 m is not above the smallest one taken, 1e-06 m"},
        {"negative step", -1, 0, 10, true, "a.kvx", "Vertical discretization step must be positive"},
        {"bounds equal", 1, 5, 5, true, "a.kvx", "Maximum elevation must be greater than minimum elevation"},
        {"bounds reversed", 1, 6, 5, true, "a.kvx",
         "Maximum elevation must be greater than minimum elevation"},
        {"no variable", 1, 0, 10, false, "a.kvx", "No variable to write in the simulation file"},
        {"too many nodes", 2e-6, 0, 1000, true, "a.kvx",
         "Block too large: 2 x 2 columns x 500000000 layers = 2000000000 nodes, more than the 100000000 a "
         "grid file can hold; a vertical discretization step of 4e-05 m or more fits"},
        {"missing folder", 1, 0, 10, true, "missing/a.kvx", "Error while writing simulation file:\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the last message read below belongs to this export and
        // not to the one before.
        world.sink.clear();
        EXPECT_FALSE(
            domain->saveSimu(dir.file(c.path), c.dz, c.facies, false, false, c.zmin, c.zmax, "+X +Y +Z"));
        // Has to stop the test here: back() on an empty list is undefined behaviour.
        ASSERT_FALSE(world.sink.messages().empty());
        EXPECT_EQ(world.sink.logged().back().level, ERROR);
        // With start position 0, rfind can match at the beginning alone, which makes this a prefix
        // test.
        EXPECT_EQ(world.sink.logged().back().text.rfind(c.message, 0), 0u) << world.sink.texts().back();
    }
    // The refused cases share this name, so one check shows that none of them created the file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.kvx")));
    // Bounds closer than half a step still give one layer.
    EXPECT_TRUE(domain->saveSimu(dir.file("thin.kvx"), 30, true, false, false, 0, 10, "+X +Y +Z"));
    GridReal thin;
    ASSERT_TRUE(thin.read_file(dir.file("thin.kvx"))) << thin.get_last_error();
    // 10 / 30 rounds to 0 layers, which is raised to 1.
    EXPECT_EQ(thin.get_nz(), 1);
}

TEST(BlockSize, TheStepARefusedBlockSuggestsFitsAndHalfOfItDoesNot) {
    // The fixed seed and the standard's exact definition of this engine give the same cases on
    // each run.
    std::mt19937_64 random(20261217);
    for (int n = 0; n < 2000; ++n) {
        const auto ni = static_cast<int32_t>(1 + random() % GRID_MAX_NODES_PER_AXIS);
        const auto nj = static_cast<int32_t>(1 + random() % GRID_MAX_NODES_PER_AXIS);
        const double zmin = -1000.0 + static_cast<double>(random() % 100000) / 100.0;
        // Heights spread evenly on a logarithmic scale from 0.01 m to about 977 m. The step below
        // is the height divided by up to about 1e9, so the cases fall on both sides of the limit.
        const double height = 0.01 * std::pow(10.0, static_cast<double>(random() % 500) / 100.0);
        const double dz = height * std::pow(10.0, -static_cast<double>(random() % 900) / 100.0);
        const std::string refusal = BlockExporter::sizeRefusal(ni, nj, zmin, zmin + height, dz, "a step");
        // Multiplied as doubles, since the product of the int32_t counts could overflow. The max
        // mirrors the rule that a block has at least one layer.
        const double nodes = double(ni) * nj * std::max(1.0, std::round(height / dz));
        SCOPED_TRACE(std::to_string(ni) + " x " + std::to_string(nj) + ", " + std::to_string(height) +
                     " m by " + std::to_string(dz) + ": " + refusal);
        // An empty text means the block fits; a block of exactly GRID_MAX_NODES is still accepted.
        EXPECT_EQ(refusal.empty(), nodes <= double(GRID_MAX_NODES));
        const size_t at = refusal.find("; a step of ");
        if (refusal.empty() || at == std::string::npos) {
            // A refusal may leave out the suggestion just when the columns alone exceed the limit:
            // one layer is the minimum, so no step could help.
            EXPECT_TRUE(refusal.empty() || double(ni) * nj > double(GRID_MAX_NODES));
            continue;
        }
        // 12 is the length of "; a step of "; stod stops at the " m" after the number.
        const double step = std::stod(refusal.substr(at + 12));
        EXPECT_EQ(BlockExporter::sizeRefusal(ni, nj, zmin, zmin + height, step, "a step"), "");
        // Half the step being refused keeps the suggestion below twice the smallest step that
        // fits, so it cannot be needlessly coarse.
        EXPECT_NE(BlockExporter::sizeRefusal(ni, nj, zmin, zmin + height, step / 2, "a step"), "");
    }
    EXPECT_EQ(
        BlockExporter::sizeRefusal(20000, 10000, 0, 1, 2, "a step"),
        "Block too large: 20000 x 10000 columns x 1 layers = 200000000 nodes, more than the 100000000 a "
        "grid file can hold, whatever its height");
}

TEST_F(BlockExporterTest, ABoxOutsideTheGridFails) {
    // The last column asked for is i = 2, while the grid ends at i = 1: the box is refused, not
    // cut down to the grid.
    EXPECT_FALSE(domain->saveSimu(dir.file("b.kvx"), GRID_FORMAT_KVX, 1, 0, 2, 0, 1, true, false, false, 0,
                                  10, "+X +Y +Z", "NA"));
    EXPECT_TRUE(world.sink.contains("Error in saveSimu!\n"));
}

// 40 rows of 3 columns, more rows than one batch of the pool. Column (i, j) holds PB, then OB, then
// CL, of thicknesses that change with i and j; sampled every 0.1 m from 0 to 1.5 m (15 levels).
struct BlockRowsTest : ::testing::Test {
    static constexpr int32_t NX = 40, NY = 3, NZ = 15;
    // A cancel point that the count of reports does not reach.
    static constexpr size_t NEVER = SIZE_MAX;

    /// What one export of the three variables gave.
    struct Result {
        bool saved = false;
        std::string file;
        std::vector<int32_t> steps;
        std::vector<Logged> messages;

        // Compares all four members, so a single EXPECT_EQ can require two runs to agree in file
        // bytes, progress steps and messages.
        bool operator==(const Result&) const = default;
        // GoogleTest finds this by argument-dependent lookup and uses it in failure texts; it
        // gives the file's size instead of its contents.
        friend void PrintTo(const Result& r, std::ostream* out) {
            *out << (r.saved ? "saved, " : "not saved, ") << r.file.size() << " bytes, " << r.steps.size()
                 << " steps, messages: " << ::testing::PrintToString(r.messages);
        }
    };

    DomainWorld world;
    TempDir dir;
    std::unique_ptr<Domain> domain = world.make(NX, NY);

    BlockRowsTest() {
        for (int32_t i = 0; i < NX; ++i) {
            for (int32_t j = 0; j < NY; ++j) {
                // Thicknesses in centimetres. Column (0, 0) gets 10, 20 and 5 from elevation 0,
                // column (1, 0) gets 17, 25 and 6 from 0.01 m. PB differs between any two
                // neighbours, which helps to reveal samples stored under the wrong column.
                setUnits(*domain->at(i, j),
                         {{PB, 10 + (7 * i + 13 * j) % 50, 1, 3},
                          {OB, 20 + (5 * i + 3 * j) % 40, 2, 5},
                          {CL, 5 + (i + j) % 30, 3, 9}},
                         0.01 * ((i + 2 * j) % 7), static_cast<uint32_t>(100 + i));
            }
        }
    }

    /// The export with the pool at `threads`, the progress display answering Cancel to its `stopAt`-th
    /// report (the rows' reports come first, then the file's, one per slice along y).
    Result exportWith(unsigned threads, size_t stopAt) {
        return withPoolOf(threads, [&] {
            Result result;
            size_t reports = 0;
            world.tracer.setProgressCallback([&](int32_t step) {
                result.steps.push_back(step);
                // A negative step announces the total of a phase and is not counted, because the
                // || stops before the increment. Returning false asks for the cancel: with stopAt
                // 30, the announcement and 29 reports go through and the 30th is refused. Later
                // reports would get true again.
                return step < 0 || ++reports != stopAt;
            });
            world.sink.clear();
            const std::string path = dir.file("rows.kvx");
            // The runs of a test share this path. Without the removal, a cancelled export would
            // seem to have written the file of the run before it.
            std::filesystem::remove(path);
            result.saved = domain->saveSimu(path, 0.1, true, true, true, 0.0, 1.5, "+Z +X +Y");
            if (std::filesystem::exists(path)) result.file = TempDir::read(path);
            result.messages = world.sink.logged();
            // The callback holds references to result and reports, which end with this lambda, so
            // it must not stay installed.
            world.tracer.setProgressCallback(nullptr);
            return result;
        });
    }
};

TEST_F(BlockRowsTest, EachNodeHoldsItsColumnsSampleWhateverThePoolSize) {
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        ASSERT_TRUE(exportWith(threads, NEVER).saved);
        const GridReal grid = BlockExporterTest::readBack(dir.file("rows.kvx"));
        // The columns sampled at the nodes the header gives.
        std::vector<uint8_t> facies;
        // Sampling starts at the elevation of node 0 as read from the header, the centre of the
        // first cell, not at the lower bound of the export.
        double zmin = grid.get_location().get_z();
        int32_t nz = NZ;
        ASSERT_TRUE(domain->getRegular(0, NX - 1, 0, NY - 1, 0.1, facies, nullptr, nullptr, &zmin, &nz));
        for (int32_t i = 0; i < NX; ++i) {
            for (int32_t j = 0; j < NY; ++j) {
                for (int32_t k = 0; k < NZ; ++k) {
                    double value = 0;
                    ASSERT_TRUE(grid.get_value(i, j, k, value));
                    // The samples run along z first, then j, then i: node (1, 2, 3) is at (1 * 3 +
                    // 2) * 15 + 3 = 78.
                    const uint8_t sample = facies[(static_cast<size_t>(i) * NY + j) * NZ + k];
                    // In the byte array 255 marks a node without deposit, which the file gives
                    // back as UNDEFINED.
                    ASSERT_EQ(value, sample == 255 ? UNDEFINED : sample) << i << " " << j << " " << k;
                }
            }
        }
    }
}

TEST_F(BlockRowsTest, ProgressAndCancelAreTheSameWithOneThreadAndWithSeveral) {
    struct Case {
        const char* name;
        size_t stopAt;
        bool saved;
        // The number of row reports expected, including the one answered with Cancel but not the
        // reports of the file phase.
        size_t reports;
    };
    const Case cases[] = {
        {"no cancel", NEVER, true, NX},
        {"cancel at the first row", 1, false, 1},
        {"cancel in a later batch", 30, false, 30},
        // Every sample is in by then: the block is written.
        {"cancel at the last row", NX, true, NX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result alone = exportWith(1, c.stopAt);
        EXPECT_EQ(alone.saved, c.saved);
        // A cancelled export leaves no file at the target path.
        EXPECT_EQ(alone.file.empty(), !c.saved);
        // One announcement of -40, then a 1 per report: a cancel at report 30 gives 31 entries,
        // and none may follow it.
        std::vector<int32_t> steps(c.reports + 1, 1);
        steps[0] = -NX;
        // A saved block goes on to the file phase: -3, then one report for each of the 3 slices
        // along y. The three ones are written out, so they have to change along with NY.
        if (c.saved) steps.insert(steps.end(), {-NY, 1, 1, 1});
        EXPECT_EQ(alone.steps, steps);
        if (!c.saved) {
            // The failure's own text follows on the next line.
            ASSERT_EQ(alone.messages.size(), 1u);
            EXPECT_EQ(alone.messages[0].level, ERROR);
            EXPECT_EQ(alone.messages[0].text.rfind("Error in saveSimu!\n", 0), 0u) << alone.messages[0].text;
        }
        // Reports, messages and bytes must match the run with one thread, so the order in which
        // the threads finish their rows must not show.
        EXPECT_EQ(exportWith(4, c.stopAt), alone);
    }
}

TEST(BlockExporterSizeTest, TheStepOfferedFitsAndTheNextSmallerOfItsDigitsDoesNot) {
    const test::PropertyCases cases("smallest fitting step", 300);
    std::mt19937_64 random(cases.seed);
    const std::string fits = " m or more fits";
    for (int n = 0; n < cases.count; ++n) {
        // At most 2000 by 2000 = 4 million columns, well under the limit of 1e8 nodes, so a block
        // of one layer fits in each case.
        const int32_t ni = 1 + static_cast<int32_t>(random() % 2000);
        const int32_t nj = 1 + static_cast<int32_t>(random() % 2000);
        const double zmin = std::uniform_real_distribution<double>(-500, 500)(random);
        const double zmax = zmin + std::pow(10.0, std::uniform_real_distribution<double>(-2, 3)(random));
        const double dz =
            (zmax - zmin) * std::pow(10.0, std::uniform_real_distribution<double>(-8, 0)(random));
        SCOPED_TRACE("case " + std::to_string(n) + " of seed " + std::to_string(cases.seed) + ": " +
                     std::to_string(ni) + " x " + std::to_string(nj) + ", " + std::to_string(zmin) + " to " +
                     std::to_string(zmax) + " by " + std::to_string(dz));
        const std::string refusal = BlockExporter::sizeRefusal(ni, nj, zmin, zmax, dz, "a step");
        // Blocks that fit offer no step and are passed over.
        if (refusal.empty() || !refusal.ends_with(fits)) continue;
        // The last " of " is the one before the offered step; 4 is its length.
        const size_t start = refusal.rfind(" of ") + 4;
        const double offered = std::stod(refusal.substr(start, refusal.size() - fits.size() - start));
        EXPECT_EQ(BlockExporter::sizeRefusal(ni, nj, zmin, zmax, offered, "a step"), "") << refusal;
        // One unit in the fourth significant digit. For an offer of 0.01234, floor(log10) is -2,
        // so the unit is 1e-5 and the step tried below is 0.01233, which must already be refused.
        const double unit = std::pow(10.0, std::floor(std::log10(offered)) - 3);
        EXPECT_NE(BlockExporter::sizeRefusal(ni, nj, zmin, zmax, offered - unit, "a step"), "") << refusal;
    }
}

}  // namespace
}  // namespace ravol::test
