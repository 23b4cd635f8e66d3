/*
 * Checks the cores, bed histograms and age horizons drawn from the simulated block. After init,
 * the tests share a run of 120 iterations and one column known to hold deposits. Cores are
 * addressed by indices counted from 1, whereas the domain and Topo grids count from 0, so the
 * tests shift by one between them. The compact core set is compared with the plain cores it was
 * filled from, through the same histograms and proportion curves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "SimulatorProbe.h"
#include "StateTestSupport.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/CompactCoreSet.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/Histogram.h"
#include "kernel/wells/VerticalProportionCurve.h"

namespace ravol::test {
namespace {

using SimulatorCoresTest = SimulationFixture;

TEST_F(SimulatorCoresTest, BeforeInitCoresAreEmpty) {
    EXPECT_TRUE(simulator.extractCoreAtIndices(3, 4, UNDEFINED_REAL, UNDEFINED_REAL).samples().empty());
    // Without a grid the core is named after the coordinates asked for; once the block exists it
    // takes the indices of its column instead.
    const Core located = simulator.extractCoreAtLocation(12.5, 30, UNDEFINED_REAL, UNDEFINED_REAL);
    EXPECT_EQ(located.getName(), "Well_at_12.5-30");
    EXPECT_TRUE(located.samples().empty());
    // Filled beforehand to show that extractCores empties the list. It still returns true: a box
    // without columns is not a failure.
    std::vector<Core> cores(3, Core("x", nullptr));
    EXPECT_TRUE(simulator.extractCores(cores, 1, 1, INT_MAX, INT_MAX, UNDEFINED_REAL, UNDEFINED_REAL));
    EXPECT_TRUE(cores.empty());
    EXPECT_FALSE(simulator.computeHistogram(file("h.txt"), 0.5, UNDEFINED_INT));
    EXPECT_TRUE(sink.contains("No histogram of the sand beds: the block holds no sand bed"));
    EXPECT_FALSE(simulator.saveAgeHorizon(file("age.txt"), 0));
}

class SimulatorBlockCoresTest : public SimulationFixture {
protected:
    void SetUp() override {
        SimulationFixture::SetUp();
        runFor(simulator, 120);
        std::vector<Core> cores;
        ASSERT_TRUE(simulator.extractCores(cores, 1, 1, INT_MAX, INT_MAX, UNDEFINED_REAL, UNDEFINED_REAL));
        // Cores come column by column with j running fastest, so k splits into i and j by NY: with
        // NY = 30, k = 35 gives i = 2 and j = 6. The loop ends at the first core with samples,
        // filledI = 0 meaning none found yet.
        for (size_t k = 0; k < cores.size() && filledI == 0; ++k) {
            if (cores[k].samples().empty()) continue;
            filledI = static_cast<int32_t>(k) / NY + 1;
            filledJ = static_cast<int32_t>(k) % NY + 1;
        }
        ASSERT_NE(filledI, 0) << "no deposit after 120 iterations";
        // Drops the messages of the run, as a test below expects an empty sink after a successful
        // extraction.
        sink.clear();
    }

    /// A column with deposits, counted from 1.
    int32_t filledI = 0;
    int32_t filledJ = 0;
};

TEST_F(SimulatorBlockCoresTest, CoreIndicesCountFromOne) {
    const Core core = simulator.extractCoreAtIndices(filledI, filledJ, UNDEFINED_REAL, UNDEFINED_REAL);
    EXPECT_EQ(core.getName(), "Well_at_" + std::to_string(filledI) + "-" + std::to_string(filledJ));
    EXPECT_FALSE(core.samples().empty());
    EXPECT_TRUE(sink.messages().empty());

    // One pair falls below the first index and the other just past the last j. The core returned
    // still carries the requested name but has no samples.
    for (const auto& [i, j] : {std::pair<int32_t, int32_t>{0, 5}, {4, NY + 1}}) {
        sink.clear();
        const Core outside = simulator.extractCoreAtIndices(i, j, UNDEFINED_REAL, UNDEFINED_REAL);
        EXPECT_EQ(outside.getName(), "Well_at_" + std::to_string(i) + "-" + std::to_string(j));
        EXPECT_TRUE(outside.samples().empty());
        EXPECT_TRUE(sink.contains("Core indices [" + std::to_string(i) + ";" + std::to_string(j) +
                                  "] out of range [40;30]"));
        EXPECT_TRUE(sink.logged(ERROR, "Cannot retrieve the core"));
    }
}

TEST_F(SimulatorBlockCoresTest, CoreAtALocationIsTheCoreOfItsColumn) {
    // Indices 6 and 9 from 0 are the column named 7-10. The offsets of 2 and -3 keep the location
    // within the same cell.
    const Point2D place = (*SimulatorProbe::domain(simulator)).indexToGeo(6, 9);
    const Core core = simulator.extractCoreAtLocation(place.get_abscissa() + 2, place.get_ordinate() - 3,
                                                      UNDEFINED_REAL, UNDEFINED_REAL);
    EXPECT_EQ(core.getName(), "Well_at_7-10");
    EXPECT_EQ(core.samples().size(),
              simulator.extractCoreAtIndices(7, 10, UNDEFINED_REAL, UNDEFINED_REAL).samples().size());
    // Coordinates far beyond what an int32_t index can hold must give an empty core like any other
    // place off the grid.
    EXPECT_TRUE(
        simulator.extractCoreAtLocation(1e300, -1e300, UNDEFINED_REAL, UNDEFINED_REAL).samples().empty());
}

TEST_F(SimulatorBlockCoresTest, BoxesOfPseudoWells) {
    std::vector<Core> cores;
    // Limits outside the grid are cut back to it, even at the ends of the int range, and the whole
    // block of NX x NY columns comes out.
    ASSERT_TRUE(simulator.extractCores(cores, INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX, UNDEFINED_REAL,
                                       UNDEFINED_REAL));
    ASSERT_EQ(cores.size(), static_cast<size_t>(NX * NY));
    EXPECT_EQ(cores.back().getName(), "Well_at_40-30");
    // The upper limits are exclusive: from 1 to 3 gives indices 1 and 2, so four cores, with j
    // running fastest.
    ASSERT_TRUE(simulator.extractCores(cores, 1, 1, 3, 3, UNDEFINED_REAL, UNDEFINED_REAL));
    std::vector<std::string> names;
    for (const Core& core : cores) names.push_back(core.getName());
    EXPECT_EQ(names, (std::vector<std::string>{"Well_at_1-1", "Well_at_1-2", "Well_at_2-1", "Well_at_2-2"}));
}

TEST_F(SimulatorBlockCoresTest, HistogramOfTheBlock) {
    // Each refusal has its own message: neither size nor count, a zero size, then a size larger
    // than any bed in the block.
    EXPECT_FALSE(simulator.computeHistogram(file("h.txt"), UNDEFINED_REAL, UNDEFINED_INT));
    EXPECT_TRUE(sink.contains("Either class size or number of levels is required for histogram calculation"));
    EXPECT_FALSE(simulator.computeHistogram(file("h.txt"), 0.0, UNDEFINED_INT));
    EXPECT_TRUE(sink.contains("Wrong class size for histogram calculation"));
    EXPECT_FALSE(simulator.computeHistogram(file("h.txt"), 1e6, UNDEFINED_INT));
    EXPECT_TRUE(sink.contains("Class size for histogram calculation is too high!"));
    // A count alone is enough, the class size following from the beds.
    ASSERT_TRUE(simulator.computeHistogram(file("h.txt"), UNDEFINED_REAL, 5));
    EXPECT_NE(bytes(file("h.txt")).find("PB"), std::string::npos);
}

/// The block's columns, prepared as the proportion viewers prepare them: clipped, merged and recoded
/// for the histograms, recoded by facies for the curves.
std::vector<Core> prepared(std::vector<Core> cores, bool histogram) {
    // The cores are a copy, so the caller can prepare the same block once for the curves and once
    // for the histograms.
    for (Core& core : cores) {
        if (histogram) {
            core.clipToElevations(-1.0, UNDEFINED_REAL);
            core.mergeConsecutiveSamples(Core::SAND_MODE);
            core.binarizeFacies(Core::SAND_MODE);
        } else {
            core.binarizeFacies(Core::ALL_FACIES_MODE);
        }
    }
    return cores;
}

// Compares the tables exactly, without tolerance: the compact set has to lead to the very same
// numbers as the cores, not merely close ones.
void expectSameTables(const Proportion& compact, const Proportion& plain, const std::string& what) {
    EXPECT_EQ(compact._nl, plain._nl) << what;
    EXPECT_EQ(compact._max, plain._max) << what;
    EXPECT_EQ(compact._patt, plain._patt) << what;
    EXPECT_EQ(compact._psand, plain._psand) << what;
    EXPECT_EQ(compact._premoved, plain._premoved) << what;
    EXPECT_EQ(compact._punavailable, plain._punavailable) << what;
}

TEST_F(SimulatorBlockCoresTest, CompactColumnsGiveTheProportionsAndBedsOfTheCores) {
    std::vector<Core> block;
    ASSERT_TRUE(simulator.extractCores(block, 1, 1, INT_MAX, INT_MAX, UNDEFINED_REAL, UNDEFINED_REAL));
    const FaciesColorMap colors;
    for (const bool histogram : {false, true}) {
        const std::vector<Core> cores = prepared(block, histogram);
        CompactCoreSet compact;
        // The set may refuse a core; a missing column would change the proportions, so the test
        // stops there.
        for (const Core& core : cores) ASSERT_TRUE(compact.add(core)) << core.getName();
        double low = 1e30;
        double high = -1e30;
        for (const Core& core : cores) {
            // The range covers bed thicknesses for the histograms and elevations, from lowest
            // bottom to highest top, for the curves.
            low = std::min(low, histogram ? core.minBedThickness(Core::SAND_MODE) : core.getBottom());
            high = std::max(high, histogram ? core.maxBedThickness(Core::SAND_MODE) : core.getZ());
        }
        for (const MP_int mode : {0, 1}) {
            const std::vector<std::string> names =
                mode == 1 ? colors.getGrainLabels() : colors.getFaciesAbbreviations();
            if (histogram) {
                for (const bool cumulative : {false, true}) {
                    Histogram plain(mode, cumulative, NY);
                    Histogram lean(mode, cumulative, NY);
                    // A cumulative histogram starts from zero thickness, the other from the
                    // thinnest bed. Both calls get the same limits and 40 classes, leaving the
                    // form of the cores as the only difference.
                    plain.computeByNbLevels(names, cores, 40, cumulative ? 0.0 : low, high);
                    lean.computeByNbLevels(names, compact, 40, cumulative ? 0.0 : low, high);
                    expectSameTables(lean, plain,
                                     "histogram " + std::to_string(mode) + (cumulative ? " cumulative" : ""));
                }
            } else {
                VerticalProportionCurve plain(mode);
                VerticalProportionCurve lean(mode);
                plain.computeByThickness(names, cores, 0.37, low, high);
                lean.computeByThickness(names, compact, 0.37, low, high);
                expectSameTables(lean, plain, "curve " + std::to_string(mode));
            }
        }
    }
}

TEST_F(SimulatorBlockCoresTest, AgeHorizonNowIsTheSurfaceAndBeforeEverythingUndefined) {
    // The age equals the iterations run, so the horizon is the present surface, taken from the
    // domain for comparison.
    ASSERT_TRUE(simulator.saveAgeHorizon(file("now.txt"), 120));
    EXPECT_TRUE(sink.contains("Iteration 120 : Save age horizon"));
    Topo now;
    ASSERT_TRUE(now.read_file(file("now.txt")));
    Topo surface;
    ASSERT_TRUE((*SimulatorProbe::domain(simulator)).fillTopography(surface, false, INT_MAX));
    for (const auto& [i, j] : {std::pair<int32_t, int32_t>{0, 0}, {7, 11}, {NX - 1, NY - 1}}) {
        double a = 0;
        double b = 0;
        ASSERT_TRUE(now.get_value(i, j, 0, a));
        ASSERT_TRUE(surface.get_value(i, j, 0, b));
        // One side has been written to a file and read back, hence the tolerance.
        EXPECT_NEAR(a, b, 1e-4) << i << " " << j;
    }
    ASSERT_TRUE(simulator.saveAgeHorizon(file("before.txt"), 0));
    Topo before;
    ASSERT_TRUE(before.read_file(file("before.txt")));
    double value = 0;
    // The column holding deposits, shifted to indices from 0. Nothing in it dates from iteration
    // 0, so the horizon there is undefined.
    ASSERT_TRUE(before.get_value(filledI - 1, filledJ - 1, 0, value));
    EXPECT_EQ(value, UNDEFINED_REAL);
    // The folder "none" has not been created, so the file cannot be opened for writing.
    EXPECT_FALSE(simulator.saveAgeHorizon(dir.file("none/age.txt"), 10));
    EXPECT_TRUE(sink.contains("Cannot write age horizon into file " + dir.file("none/age.txt")));
}

}  // namespace
}  // namespace ravol::test
