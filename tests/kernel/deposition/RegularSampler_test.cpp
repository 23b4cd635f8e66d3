/*
 * Samples the layered columns of a domain at regular elevations and checks facies, age and grain
 * at the samples. verticalDiscretization settles the lowest sample, the highest and their number
 * from what is given and from the block. resample reads one column directly, getRegularPile picks
 * a column of the grid, and getRegular goes through a box of columns. The whole-grid calls return
 * vectors instead of filling outputs. A failure shows as an exception, a log message with false,
 * or an empty vector, depending on the call.
 */
#include "kernel/deposition/RegularSampler.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "DomainTestSupport.h"
#include "kernel/foundation/base/KernelException.h"
#include "support/FaciesCodes.h"

namespace ravol::test {
namespace {

using namespace ravol::test::codes;
// KernelException texts name the source file after the failed expression, so the check below
// compares up to this path.
const std::string DOMAIN_SOURCE = "src/kernel/deposition/Domain.cpp";

struct RegularSamplerTest : ::testing::Test {
    DomainWorld world;
};

// ---------------------------------------------------------------------------------------------
// Vertical discretisation policies

struct PolicyCase {
    const char* name;
    // What the caller gives: 0 neither zmin nor nz, 1 zmin, 2 both, 3 nz.
    int32_t policy;
    double bottom, top;  // of the block (geographic, reference elevation 0)
    double dz;
    double zmin;  // given
    int32_t nz;   // given
    double expectedZmin;
    int32_t expectedNz;
    double expectedZmax;
};

TEST_F(RegularSamplerTest, PoliciesTakeWhatIsNotGivenFromTheBlock) {
    // Policy 0 fits whole steps in the block. For 10 and dz 3, three steps leave 1, so 0.5 stays
    // free at either end and the first sample is at 0.5 + 1.5 = 2. A remainder of exactly half a
    // step, 2 of 4, adds no sample; 2.5 of 4 adds one, and the samples run from 0.75 to 8.75.
    // Policy 1 counts up to the top, 2 + 8 x 1 = 10. Policy 3 starts half a step above the bottom,
    // -3 + 1 = -2.
    const PolicyCase cases[] = {
        {"remainder below half a step", 0, 0, 10, 3, 0, 0, 2, 3, 8},
        {"remainder of exactly half a step", 0, 0, 10, 4, 0, 0, 3, 2, 7},
        {"remainder above half a step", 0, 0, 10.5, 4, 0, 0, 0.75, 3, 8.75},
        {"zmin given", 1, 0, 10, 1, 2, 0, 2, 9, 10},
        {"zmin and nz given", 2, 0, 10, 2, 1, 4, 1, 4, 7},
        {"nz given", 3, -3, 10, 2, 0, 5, -2, 5, 6},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto domain = world.make(2, 1);
        // Bottom and top are set on different columns, so the range has to be taken over the whole
        // block.
        domain->at(0, 0)->_zb = c.bottom;
        domain->at(1, 0)->_zt = c.top;
        double zmin = c.zmin;
        double zmax = 0.0;
        int32_t nz = c.nz;
        domain->verticalDiscretization(c.dz, zmin, zmax, nz, c.policy);
        EXPECT_DOUBLE_EQ(zmin, c.expectedZmin);
        EXPECT_EQ(nz, c.expectedNz);
        EXPECT_DOUBLE_EQ(zmax, c.expectedZmax);
    }
    EXPECT_TRUE(world.sink.messages().empty());
}

TEST_F(RegularSamplerTest, AnUnknownPolicyIsFatalAndChangesNothing) {
    auto domain = world.make(1, 1);
    double zmin = 1.5, zmax = 2.5;
    int32_t nz = 7;
    // Reported through the log at level 1 and not thrown; the caller's three values stay as they
    // were.
    domain->verticalDiscretization(1.0, zmin, zmax, nz, 4);
    EXPECT_EQ(zmin, 1.5);
    EXPECT_EQ(zmax, 2.5);
    EXPECT_EQ(nz, 7);
    ASSERT_EQ(world.sink.messages().size(), 1u);
    EXPECT_EQ(world.sink.messages()[0].level, 1);
    EXPECT_TRUE(world.sink.contains("Wrong vertical discretization policy"));
}

TEST_F(RegularSamplerTest, NoSampleIsAWarning) {
    auto domain = world.make(1, 1);
    domain->at(0, 0)->_zt = 10;
    double zmin = 1, zmax = 0;
    int32_t nz = 0;
    domain->verticalDiscretization(2.0, zmin, zmax, nz, 2);
    // Without samples zmax is the block top; zmin + (nz - 1) x dz would give 1 - 2 = -1, below
    // zmin.
    EXPECT_EQ(zmax, 10);
    EXPECT_EQ(
        world.sink.logged(),
        (std::vector<Logged>{{WARNING, "Vertical discretization between [1, 10] will return 0 sample"}}));
}

TEST_F(RegularSamplerTest, BrokenDiscretisationsRaise) {
    auto domain = world.make(1, 1);
    double zmin = 0, zmax = 0;
    int32_t nz = 0;
    const auto expectRaise = [&](double dz, int32_t policy, const std::string& expression) {
        try {
            domain->verticalDiscretization(dz, zmin, zmax, nz, policy);
            // ADD_FAILURE records a missing exception and lets the remaining calls run.
            ADD_FAILURE() << expression;
        } catch (const KernelException& e) {
            EXPECT_EQ(std::string(e.what()).rfind(expression + " failed at [" + DOMAIN_SOURCE, 0), 0u)
                << e.what();
        }
    };
    expectRaise(0.0, 2, "dz > 0");
    expectRaise(-1.0, 2, "dz > 0");
    expectRaise(1.0, 0, "minz < maxz");  // a flat empty block
}

// ---------------------------------------------------------------------------------------------
// One column

TEST_F(RegularSamplerTest, ColumnSamplesOutsideInsideAndAbove) {
    // One PB unit from geographic 0 to 1, sampled from -0.5 every 0.25.
    auto domain = world.make(1, 1);
    DepositionSet& column = *domain->at(0, 0);
    // A thickness of 100 makes 1 m, and 7 is the iteration at the top of the column. Grain class 9
    // reads as (9 + 1) / 16 = 0.625.
    setUnits(column, {{PB, 100, 3, 9}}, 0.0, 7);
    std::vector<uint8_t> facies{42};
    std::vector<int32_t> ages;
    std::vector<double> grains;
    // Samples run from -0.5 to 1.25, and those from 0 to 0.75 fall in the unit. Outside it the
    // facies is 255, the age 0 and the grain -1, so the outputs keep one entry per sample. The 42
    // held before is dropped because the last argument, append, is false.
    column.resample(-0.5, 8, 0.25, facies, &ages, &grains, false);
    EXPECT_EQ(facies, (std::vector<uint8_t>{255, 255, PB, PB, PB, PB, 255, 255}));
    EXPECT_EQ(ages, (std::vector<int32_t>{0, 0, 7, 7, 7, 7, 0, 0}));
    EXPECT_EQ(grains, (std::vector<double>{-1, -1, 0.625, 0.625, 0.625, 0.625, -1, -1}));
}

TEST_F(RegularSamplerTest, BoundariesBelongToTheUnitAbove) {
    auto domain = world.make(1, 1, 10, 10, 100.0);
    DepositionSet& column = *domain->at(0, 0);
    // PB 0 to 0.5, an age gap of 255 iterations in a unit of no thickness, OB 0.5 to 1 (relative).
    setUnits(column, {{PB, 50, 0}, {OB, 0, 255}, {OB, 50, 10}}, 0.0, 400);
    std::vector<uint8_t> facies;
    std::vector<int32_t> ages;
    // Ages count back from 400 by the gaps of the units above: 400 - 10 - 255 = 135 for PB. The
    // sample at relative 0.5 passes the unit of no thickness and reads the top unit.
    column.resample(100.0, 3, 0.5, facies, &ages, nullptr, false);
    EXPECT_EQ(facies, (std::vector<uint8_t>{PB, OB, 255}));  // bottom in, boundary up, top out
    EXPECT_EQ(ages, (std::vector<int32_t>{135, 400, 0}));
}

TEST_F(RegularSamplerTest, ASampleWithinToleranceBelowTheBottomReadsTheLowestUnit) {
    auto domain = world.make(1, 1);
    DepositionSet& column = *domain->at(0, 0);
    setUnits(column, {{PB, 50}, {OB, 50}});
    std::vector<uint8_t> facies;
    // The tolerance also shows at the next samples, 0.499999 and 0.999999: the first reads the
    // unit above the boundary, the second is already outside.
    column.resample(-1e-6, 3, 0.5, facies, nullptr, nullptr, false);
    EXPECT_EQ(facies, (std::vector<uint8_t>{PB, OB, 255}));
}

TEST_F(RegularSamplerTest, AppendKeepsWhatTheOutputsHeld) {
    auto domain = world.make(1, 1);
    DepositionSet& column = *domain->at(0, 0);
    setUnits(column, {{OB, 100}});
    std::vector<uint8_t> facies{1};
    std::vector<double> grains{0.5};
    column.resample(0.5, 1, 1.0, facies, nullptr, &grains, true);
    EXPECT_EQ(facies, (std::vector<uint8_t>{1, OB}));
    EXPECT_EQ(grains.size(), 2u);
    // With append off, a request for no samples still empties the outputs.
    column.resample(0.5, 0, 1.0, facies, nullptr, &grains, false);
    EXPECT_TRUE(facies.empty());
    EXPECT_TRUE(grains.empty());
}

TEST_F(RegularSamplerTest, PileOfAColumnOutsideTheGridIsRefused) {
    auto domain = world.make(2, 2);
    std::vector<uint8_t> facies{9, 9};
    // In a grid of 2 columns i ends at 1. The refused call must leave the output as it was.
    EXPECT_FALSE(domain->getRegularPile(2, 0, 0.5, facies));
    EXPECT_EQ(facies, (std::vector<uint8_t>{9, 9}));
    EXPECT_EQ(world.sink.logged(), (std::vector<Logged>{{ERROR, "Wrong indices!"}}));
}

TEST_F(RegularSamplerTest, PileTakesTheBlockRangeAndReportsIt) {
    // Block from 0 to 1: dz 0.25 gives 4 samples centred at 0.125 ... 0.875.
    auto domain = world.make(2, 1);
    setUnits(*domain->at(0, 0), {{PB, 60}, {OB, 40}});
    std::vector<uint8_t> facies{9};
    // UNDEFINED and INT_MAX stand for not given; the values chosen from the block are written back
    // through the pointers.
    double zmin = UNDEFINED;
    int32_t nz = INT_MAX;
    ASSERT_TRUE(domain->getRegularPile(0, 0, 0.25, facies, nullptr, nullptr, &zmin, &nz));
    EXPECT_EQ(facies, (std::vector<uint8_t>{PB, PB, OB, OB}));
    EXPECT_DOUBLE_EQ(zmin, 0.125);
    EXPECT_EQ(nz, 4);
    // The zero step that raises in verticalDiscretization ends here as false and an ERROR message.
    EXPECT_FALSE(domain->getRegularPile(0, 0, 0.0, facies));
    EXPECT_TRUE(world.sink.logged(ERROR, "Error in getRegularPile!"));
}

// ---------------------------------------------------------------------------------------------
// Boxes and the whole grid

struct BoxTest : RegularSamplerTest {
    // 3 by 2 columns; column (i, j) holds 1 m of facies code 1 + i + 3 j from 0.
    std::unique_ptr<Domain> domain = world.make(3, 2);
    ProgressDouble progress;

    // Base members are constructed before those of this class, so `world` is ready when `domain`
    // is made from it.
    BoxTest() {
        for (int32_t i = 0; i < 3; ++i) {
            for (int32_t j = 0; j < 2; ++j)
                setUnits(*domain->at(i, j), {{static_cast<uint8_t>(1 + i + 3 * j), 100, 1}}, 0.0, 5);
        }
        progress.attach(world.tracer);
    }
};

TEST_F(BoxTest, SamplesGoIOuterJInnerLevelsFastest) {
    std::vector<uint8_t> facies{77};
    double zmin = 0.25;
    int32_t nz = 2;
    // Both ends of the index ranges are included: columns (1,0), (1,1), (2,0) and (2,1) hold codes
    // 2, 5, 3 and 6, with two levels apiece. The 77 stays, since getRegular appends.
    ASSERT_TRUE(domain->getRegular(1, 2, 0, 1, 0.5, facies, nullptr, nullptr, &zmin, &nz));
    EXPECT_EQ(facies, (std::vector<uint8_t>{77, 2, 2, 5, 5, 3, 3, 6, 6}));
    // Two steps reported, two announced: the progress never closes early.
    EXPECT_EQ(progress.steps(), (std::vector<int32_t>{-2, 1, 1}));
}

TEST_F(BoxTest, AStopLeavesWhatWasSampled) {
    // The stop comes at the first report, after both rows of i = 0, so codes 1 and 4 remain. A
    // cancel returns false without a message, unlike an error.
    progress.setCancelAt(1);
    std::vector<uint8_t> facies;
    double zmin = 0.5;
    int32_t nz = 1;
    EXPECT_FALSE(domain->getRegular(0, 2, 0, 1, 0.5, facies, nullptr, nullptr, &zmin, &nz));
    EXPECT_EQ(facies, (std::vector<uint8_t>{1, 4}));
    EXPECT_TRUE(world.sink.messages().empty());
}

TEST_F(BoxTest, ABoxOutsideTheGridFails) {
    std::vector<uint8_t> facies;
    // The upper bound is included, so i = 3 is already outside a grid of 3 columns.
    EXPECT_FALSE(domain->getRegular(0, 3, 0, 1, 0.5, facies));
    EXPECT_TRUE(world.sink.logged(ERROR, "Error in getRegular!"));
}

TEST_F(BoxTest, WholeGridVectors) {
    EXPECT_EQ(domain->getRegularFacies(0.5, 0.5, 1), (std::vector<uint8_t>{1, 4, 2, 5, 3, 6}));
    // The second sample lies at 1.0, the top of the columns, and so counts as outside with age 0.
    EXPECT_EQ(domain->getRegularAge(0.5, 0.5, 2), (std::vector<int32_t>{5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0}));
    const std::vector<double> grains = domain->getRegularGrain(0.5, UNDEFINED, INT_MAX);
    ASSERT_EQ(grains.size(), 12u);  // policy 0: two samples per column at 0.25 and 0.75
    EXPECT_EQ(grains[0], 0.0625);   // grain class 0
}

TEST_F(BoxTest, AFailedWholeGridSamplingGivesNothing) {
    // These calls return no status: an empty vector stands for failure, and an ERROR goes to the
    // log.
    EXPECT_TRUE(domain->getRegularAge(-1.0, 0.5, 2).empty());
    EXPECT_TRUE(domain->getRegularFacies(0.0, 0.5, 2).empty());
    EXPECT_TRUE(world.sink.logged(ERROR, "Error in getRegular!"));
}

}  // namespace
}  // namespace ravol::test
