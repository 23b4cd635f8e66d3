/*
 * Exercises the simulator's operations on whole surfaces: replacing the topography, erasing
 * deposits, and loading erodibility, upper limit, tectonic and flattening maps. The fixture starts
 * from a flat surface at 100, so the expected elevations can be worked out by hand. A test calls
 * init first, then loads its surfaces, and calls newSequence before run when iterations are
 * needed. Results are read through the range of reported tops, the iteration count, the last
 * message and the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "interface/RunStatus.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/facies/FaciesRegistry.h"
#include "kernel/foundation/grids/EMap.h"
#include "kernel/foundation/grids/Topo.h"
#include "support/FaciesCodes.h"
#include "support/GridTestSupport.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

using namespace ravol::test::codes;
// The largest 32-bit signed integer, passed as the last argument of getTopo and saveTopo to ask
// for the surface as it is now.
constexpr int32_t CURRENT = 2147483647;

// A 20 by 20 domain of 10 m cells at reference elevation 100, in the draping mode with no draping
// event: no channel is made and only the surface operations move the columns.
struct SimulatorSurfacesTest : ::testing::Test {
    Simulator sim;
    RecordingSink sink;
    TempDir dir;

    SimulatorSurfacesTest() {
        // Attached in the constructor, before any init, so that warnings about a simulator that is
        // not ready are recorded too.
        sink.attach(*sim.getTracer());
        iParameters& p = *sim.getParameters();
        p.setValue("DOMAIN_NX", 20);
        p.setValue("DOMAIN_NY", 20);
        p.setValue("DOMAIN_ZREF", 100);
        p.setValue("AG_TYPE", 1);
        p.setValue("AG_OB_FREQ", 0);
        p.setValue("AG_OB_DIST", 0);
        p.setValue("AG_OB_CONST", 0);
    }

    void init() {
        ASSERT_EQ(sim.init(false), RunStatusCode::SUCCESS);
        // Drops the messages of the initialisation, so a test sees only what its own calls log.
        sink.clear();
    }

    /// A grid on the domain's geometry with every node at `value`.
    GridReal onDomain(double value) const {
        // The geometry comes from the simulator's domain, so the tests call this after init().
        GridReal grid(sim.getDomain()->getGridParams());
        grid.fill(value);
        return grid;
    }

    /// The smallest and largest reported top.
    std::pair<double, double> topRange() {
        Topo top;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. If the call fails and the grid has no nodes, the result is {1e30,
        // -1e30}, which no expected range matches. Equal bounds mean that the surface is flat.
        EXPECT_TRUE(sim.getTopo(top, false, CURRENT));
        double lo = 1e30;
        double hi = -1e30;
        for (int32_t i = 0; i < top.get_nx(); ++i) {
            for (int32_t j = 0; j < top.get_ny(); ++j) {
                lo = std::min(lo, valueAt(top, i, j));
                hi = std::max(hi, valueAt(top, i, j));
            }
        }
        return {lo, hi};
    }

    bool logged(const std::string& text) const { return sink.contains(text); }
};

TEST_F(SimulatorSurfacesTest, EveryOperationWaitsForInitialisation) {
    const GridReal grid(10, 10, 2, 2, 0, 0, 1.0);
    Topo topo;
    EMap map;
    const std::string file = (dir.path() / "x.kvx").string();
    // Wrapped as functions without arguments so that one loop can check them all. The file x.kvx
    // is never created, yet the only message expected is the not-ready warning, so readiness has
    // to be checked before the file is looked for.
    const std::vector<std::function<bool()>> operations = {
        [&] { return sim.replaceTopoFromFile(file, 1, OB, true, true); },
        [&] { return sim.replaceTopo(grid, 1, OB, true, true); },
        [&] { return sim.replaceTopoFromCst(1, 1, OB, true); },
        [&] { return sim.saveTopo(file, 0, "", false, CURRENT); },
        [&] { return sim.getTopo(topo, false, CURRENT); },
        [&] { return sim.saveExtrapolatedTopo(file, 0, true); },
        [&] { return sim.loadEMapFromFile(file, false); },
        [&] { return sim.loadEMap(grid, false); },
        [&] { return sim.loadEMapFromCst(1); },
        [&] { return sim.saveEMap(file, 0, ""); },
        [&] { return sim.getEMap(map); },
        [&] { return sim.saveEMapFromCenterline(file, 1, 1, 1, 0, ""); },
        [&] { return sim.getEMapFromCenterline(map, 1, 1, 1); },
        [&] { return sim.loadUpperLimitFromFile(file, 1); },
        [&] { return sim.loadUpperLimit(grid, 1); },
        [&] { return sim.loadUpperLimitFromCst(1, 1); },
        [&] { return sim.getUpperLimit(topo); },
        [&] { return sim.unsetUpperLimit(); },
        [&] { return sim.loadErosiveSurfaceFromFile(file); },
        [&] { return sim.loadErosiveSurface(grid); },
        [&] { return sim.resetErosiveSurface(); },
        [&] { return sim.saveErosiveSurface(file, 0, ""); },
        [&] { return sim.loadTectoMapFromFile(file); },
        [&] { return sim.loadTectoMap(grid); },
        [&] { return sim.resetTectoMap(); },
        [&] { return sim.saveTectoMap(file, 0, ""); },
        [&] { return sim.loadFlatteningFromFile(file); },
        [&] { return sim.loadFlattening(grid); },
        [&] { return sim.resetFlattening(); },
        [&] { return sim.saveFlattening(file, 0, ""); },
        [&] { return sim.replaceFacies(OB, true); },
        [&] { return sim.eraseFacies(1, true); },
        [&] { return sim.eraseFaciesFake(1); },
    };
    for (size_t n = 0; n < operations.size(); ++n) {
        // The trace prints the position in the list, counted from 0, to tell which operation
        // failed.
        SCOPED_TRACE(n);
        sink.clear();
        EXPECT_FALSE(operations[n]());
        EXPECT_EQ(sink.logged(), (std::vector<Logged>{{WARNING, Simulator::NOT_READY_WARNING}}));
    }
    // The range query also returns false but overwrites both outputs with 1e30, so a caller does
    // not keep its old values. The refusals leave the last message empty.
    double lo = 0;
    double hi = 0;
    EXPECT_FALSE(sim.getFlatteningRange(lo, hi));
    EXPECT_EQ(lo, 1e30);
    EXPECT_EQ(hi, 1e30);
    EXPECT_EQ(sim.getLastMessage(), "");
}

TEST_F(SimulatorSurfacesTest, RefusalsGoToTheLogOnly) {
    init();
    EXPECT_FALSE(sim.replaceTopoFromFile(GRID_FIXTURES + "grid3x2.gslib", 1, OB, true, true));
    EXPECT_TRUE(sink.logged(ERROR, "Topography file not found or wrong format (not KVX)"));
    // A grid placed at 5000, while the domain covers 20 cells of 10 m, or 200 m, in each
    // direction: the two do not overlap, so no limit can be taken from it.
    EXPECT_FALSE(sim.loadUpperLimit(GridReal(10, 10, 2, 2, 5000, 5000, 1.0), 1));
    EXPECT_TRUE(sink.logged(ERROR, "Cannot load upper limit"));
    EXPECT_EQ(sim.getLastMessage(), "");
    EXPECT_EQ(sim.getIteration(), 0u);
}

TEST_F(SimulatorSurfacesTest, ExceptionsBecomeTheLastMessageAndUndoTheCount) {
    init();
    struct Case {
        const char* name;
        std::function<bool()> call;
    };
    // Valid families run from 0 to number_of_facies() - 1, so the count itself is the first value
    // that fails the check.
    const int32_t unknown = number_of_facies();
    const Case cases[] = {
        {"replaceTopoFromCst", [&] { return sim.replaceTopoFromCst(101, 1, unknown, true); }},
        {"replaceTopo", [&] { return sim.replaceTopo(onDomain(101), 2, unknown, true, true); }},
        {"replaceFacies", [&] { return sim.replaceFacies(unknown, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.call());
        // Only the start of the message is compared, because the rest holds the file and position
        // of the check and would change with unrelated edits. Calling rfind with position 0 tests
        // for a prefix without searching the rest of the text.
        const std::string expected = "Simulator::" + std::string(c.name) +
                                     " : family < number_of_facies() failed at [src/kernel/foundation/";
        EXPECT_EQ(sim.getLastMessage().rfind(expected, 0), 0u) << sim.getLastMessage();
        EXPECT_TRUE(sink.loggedStartingWith(ERROR, expected));
        // The calls ask to be counted, so the iteration has to be back at 0 once the exception has
        // been caught.
        EXPECT_EQ(sim.getIteration(), 0u);
    }
}

TEST_F(SimulatorSurfacesTest, CountedReplacementAndErase) {
    init();
    ASSERT_TRUE(sim.replaceTopoFromCst(102, 2, OB, true));
    EXPECT_TRUE(logged("Iteration 1 : Replace topography by constant one (val=102)\n"));
    EXPECT_EQ(topRange(), std::make_pair(102.0, 102.0));
    // Erasing up to 101 raises the bottom of the columns to 101 and leaves the top at 102, since
    // only what lies below that elevation is removed.
    ASSERT_TRUE(sim.eraseFacies(101, true));
    EXPECT_TRUE(logged("Iteration 2 : Erase deposits up to elevation 101\n"));
    EXPECT_EQ(sim.getIteration(), 2u);
    EXPECT_DOUBLE_EQ(sim.getDomain()->getBottomMinGeo(), 101.0);
    EXPECT_EQ(topRange(), std::make_pair(102.0, 102.0));
    // The call succeeds without moving the bottom, which stays at 101.
    EXPECT_TRUE(sim.eraseFaciesFake(50));
    EXPECT_DOUBLE_EQ(sim.getDomain()->getBottomMinGeo(), 101.0);
}

TEST_F(SimulatorSurfacesTest, CountingStopsAtTheLargestIteration) {
    init();
    sim.setIteration(2147483647u);
    // The iteration is already at 2147483647, and one more would no longer fit a signed 32-bit
    // integer. The erase is still carried out and the count stays where it is.
    ASSERT_TRUE(sim.eraseFacies(50, true));
    EXPECT_EQ(sim.getIteration(), 2147483647u);
}

TEST_F(SimulatorSurfacesTest, ALimitBelowTheSurfaceStopsTheRunAtOnce) {
    init();
    // The limit lies 0.5 below the surface at 100, so the run ends before its first iteration and
    // the count stays at 0.
    ASSERT_TRUE(sim.loadUpperLimitFromCst(99.5, 1));
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    EXPECT_EQ(sim.run(10), RunStatusCode::UPPER_LIMIT_REACHED);
    EXPECT_EQ(sim.getLastMessage(), "Upper limit has been reached");
    EXPECT_EQ(sim.getIteration(), 0u);
    ASSERT_TRUE(sim.unsetUpperLimit());
    // Without a limit the room is reported as the largest 32-bit integer. The run can then go on
    // in the same sequence, without another newSequence.
    EXPECT_EQ(sim.getUpperLimitRoom(), 2147483647);
    EXPECT_EQ(sim.run(10), RunStatusCode::SUCCESS);
}

TEST_F(SimulatorSurfacesTest, TectonicMapActsEveryThousandIterations) {
    init();
    // The map holds an uplift per iteration, applied in one step each thousand: 0.002 x 1000 = 2,
    // which takes the surface from 100 to 102, still under the limit of 102.5.
    ASSERT_TRUE(sim.loadTectoMap(onDomain(0.002)));
    ASSERT_TRUE(sim.loadUpperLimitFromCst(102.5, 1));
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim.run(999), RunStatusCode::SUCCESS);
    EXPECT_FALSE(logged("Apply tectonic deformation"));
    EXPECT_EQ(topRange(), std::make_pair(100.0, 100.0));
    ASSERT_EQ(sim.run(1), RunStatusCode::SUCCESS);
    EXPECT_TRUE(logged("Iteration 1000 : Apply tectonic deformation\n"));
    EXPECT_EQ(topRange(), std::make_pair(102.0, 102.0));
    // These iterations lead to 1999, one short of the next application. A second uplift would give
    // 104 and reach the limit, so SUCCESS also shows that none took place.
    EXPECT_EQ(sim.run(999), RunStatusCode::SUCCESS);
    EXPECT_FALSE(logged("Iteration 1999 : Apply"));
}

TEST_F(SimulatorSurfacesTest, TheIterationStopsWhenTheUpliftReachesTheLimit) {
    init();
    ASSERT_TRUE(sim.loadTectoMap(onDomain(0.001)));
    ASSERT_TRUE(sim.loadUpperLimitFromCst(100.5, 1));
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    // At iteration 1000 the uplift of 0.001 x 1000 = 1 brings the surface to 101, above the limit
    // of 100.5, and the remaining 4000 iterations are not run.
    EXPECT_EQ(sim.run(5000), RunStatusCode::UPPER_LIMIT_REACHED);
    EXPECT_EQ(sim.getIteration(), 1000u);
    EXPECT_EQ(sim.getLastMessage(), "Upper limit has been reached");
    ASSERT_TRUE(sim.resetTectoMap());
    ASSERT_TRUE(sim.unsetUpperLimit());
    // With the map and the limit removed, another thousand iterations leave the surface at 101:
    // the uplift already applied is kept and no new one is added.
    ASSERT_EQ(sim.run(1000), RunStatusCode::SUCCESS);
    EXPECT_EQ(topRange(), std::make_pair(101.0, 101.0));
}

TEST_F(SimulatorSurfacesTest, RoomBelowTheLimitRebuildsTheErodibilityEveryIteration) {
    init();
    // A constant far below the usual range, used as a marker. With the limit at 110 there is room
    // above the surface, so one iteration rebuilds the map around EROD_COEF, within half of it
    // either way, and the marker disappears.
    ASSERT_TRUE(sim.loadEMapFromCst(1e-9));
    ASSERT_TRUE(sim.loadUpperLimitFromCst(110, 3));
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim.run(1), RunStatusCode::SUCCESS);
    EMap map;
    ASSERT_TRUE(sim.getEMap(map));
    const double c = sim.getParameters()->getDouble("EROD_COEF");
    EXPECT_GE(valueAt(map, 3, 4), 0.5 * c);
    EXPECT_LE(valueAt(map, 3, 4), 1.5 * c);
}

TEST_F(SimulatorSurfacesTest, EndOfRunErodesDownToAReachedLimit) {
    init();
    // The last argument is false, so this replacement is not counted. It puts the surface at 101,
    // which is 0.5 above the limit loaded next.
    ASSERT_TRUE(sim.replaceTopoFromCst(101, 2, OB, false));
    ASSERT_TRUE(sim.loadUpperLimitFromCst(100.5, 2));
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
    ASSERT_EQ(sim.run(3), RunStatusCode::UPPER_LIMIT_REACHED);
    // The run only reports that the limit was reached; the surface is cut when the run is ended,
    // from 101 down to 100.5.
    ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
    EXPECT_TRUE(logged("Erode down to upper limit surface\n"));
    EXPECT_EQ(sim.getIteration(), 1u);
    const auto [lo, hi] = topRange();
    EXPECT_NEAR(lo, 100.5, 1e-9);
    EXPECT_NEAR(hi, 100.5, 1e-9);
}

TEST_F(SimulatorSurfacesTest, FlatteningShiftsTheRelativeFrameUnderTheReportedTops) {
    init();
    GridReal flat = onDomain(0.0);
    for (int32_t i = 0; i < 20; ++i) {
        // The surface rises by 0.1 per column in i, from 50.0 at i = 0 to 50.0 + 0.1 x 19 = 51.9
        // at i = 19, which are the bounds read back below.
        for (int32_t j = 0; j < 20; ++j) flat.set_value_2d(i, j, 50.0 + 0.1 * i);
    }
    ASSERT_TRUE(sim.loadFlattening(flat));
    double lo = 0;
    double hi = 0;
    ASSERT_TRUE(sim.getFlatteningRange(lo, hi));
    EXPECT_DOUBLE_EQ(lo, 50.0);
    EXPECT_NEAR(hi, 51.9, 1e-12);
    // The run works on relative tops lowered by the shift; the reported tops add it back.
    EXPECT_NEAR(sim.getDomain()->getSurfaceMin(), -1.9, 1e-12);
    EXPECT_EQ(topRange(), std::make_pair(100.0, 100.0));
    // An uplift in the relative frame keeps the reported tops shifted by the flattening surface.
    ASSERT_TRUE(sim.replaceTopoFromCst(101, 2, OB, false));
    EXPECT_EQ(topRange(), std::make_pair(101.0, 101.0));
    ASSERT_TRUE(sim.resetFlattening());
    EXPECT_FALSE(sim.getFlatteningRange(lo, hi));
    // A new init does not bring back the flattening surface that was reset.
    ASSERT_EQ(sim.init(false), RunStatusCode::SUCCESS);
    EXPECT_FALSE(sim.getFlatteningRange(lo, hi));
}

}  // namespace
}  // namespace ravol::test
