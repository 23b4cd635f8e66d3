/*
 * Runs the operations that replace, load, save and reset the surfaces of a domain of 3 by 2
 * columns, and checks both the columns and the messages. The fixture owns the domain, the surfaces
 * and the on/off flags and hands them to the operations by reference, so a test can set a flag
 * before a call or read it afterwards. Requests to the channel network go to a fake whose
 * iteration number and counts show how far an operation got before it succeeded, failed or threw.
 * Elevations given to the operations are geographic, while columns report tops and bottoms
 * relative to the reference elevation of 100, so a surface at 104 means a top at 4.
 */
#include "kernel/engine/SurfaceOperations.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kernel/deposition/DomainTestSupport.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/FaciesRegistry.h"
#include "kernel/foundation/grids/EMap.h"
#include "kernel/foundation/grids/TectoMap.h"
#include "kernel/foundation/parameters/Constants.h"
#include "support/FaciesCodes.h"
#include "support/GridTestSupport.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

using namespace ravol::test::codes;

/// The channel network as the surface operations see it: an iteration counter that logs events,
/// and counts of the channel abandonments and altered-topography updates asked for.
struct FakeNetwork {
    // Held by reference, so the event lines land in the same log as the errors of the operations
    // and a test can check both together.
    Tracer& tracer;
    // Starts away from zero so that the expected lines show the state: "Iteration 20" for an
    // uncounted operation and "Iteration 21" for a counted one.
    int32_t iteration = 20;
    int32_t abandoned = 0;
    int32_t altered = 0;
    // Cleared by a test to make the centreline hook report failure.
    bool hasChannel = true;

    // The lambdas capture this object, so it must outlive every SurfaceOperations built from the
    // result and must not move. The text is passed on as given, and the number in front is read
    // when the event is logged, so an event logged after a shift shows the new iteration.
    NetworkHooks hooks() {
        NetworkHooks h;
        h.logIteration = [this](const std::string& text) {
            tracer.info("Iteration " + NumberText::integer(iteration) + " : " + text);
        };
        // Takes a signed step, so the same hook can advance the counter and put it back after a
        // failure.
        h.shiftIteration = [this](int32_t delta) { iteration += delta; };
        h.iteration = [this] { return iteration; };
        h.abandonChannel = [this] { ++abandoned; };
        h.updateAlteredTopography = [this] { ++altered; };
        // Fills a grid that matches the domain with the mean alone and ignores the last two
        // arguments. Without a channel it returns false and leaves the map untouched.
        h.centerlineErodibility = [this](GridReal& map, double mean, double, double) {
            if (!hasChannel) return false;
            map.init_2d(10, 10, 3, 2, 0, 0, mean);
            return true;
        };
        return h;
    }
};

// A 3 by 2 grid of 10 m cells at the world origin, reference elevation 100: every column holds 2 m
// of OB from relative 0 (geographic tops at 102); column (0, 0) lies under 1 m of water.
struct SurfaceOperationsTest : ::testing::Test {
    // Declared first because the domain, the network and the operations are all built from its
    // members. Members are initialised in the order of declaration, so the order here must be
    // kept.
    DomainWorld world;
    std::unique_ptr<Domain> domain = world.make(3, 2, 10, 10, 100.0);
    FakeNetwork network{world.tracer};
    // This surface and the flags below are the state the operations work on. They stand before ops
    // because it is given references to them.
    Topo erosive;
    bool erosiveOn = false;
    bool tectoOn = false;
    bool flatteningOn = false;
    bool rebuild = false;
    // Built last, once everything it refers to exists. Being destroyed in reverse order, it also
    // goes before the domain and the network that its hooks point to.
    SurfaceOperations ops{*domain, world.tracer, world.parameters, network.hooks(),
                          SurfaceState{erosive, erosiveOn, tectoOn, world.flat, flatteningOn, rebuild}};
    TempDir dir;

    SurfaceOperationsTest() {
        // 200 units make the 2 m of each column, so one unit is 1 cm thick.
        for (int32_t i = 0; i < 3; ++i) {
            for (int32_t j = 0; j < 2; ++j) setUnits(*domain->at(i, j), {{OB, 200}}, 0.0, 4);
        }
        // One column under water is enough to tell a sediment top (102) from a water surface (103)
        // in the tests below.
        domain->at(0, 0)->setWaterDepth(1.0);
    }

    // With the default size the nodes coincide with the columns of the domain, so a test can
    // predict values without resampling.
    static GridReal surface(double z, int32_t nx = 3, int32_t ny = 2) {
        return GridReal(10, 10, nx, ny, 0, 0, z);
    }

    std::string path(const std::string& name) const { return (dir.path() / name).string(); }

    /// Writes `grid` as a KVX file in the temporary folder.
    std::string kvx(GridReal grid, const std::string& name = "surface.kvx") {
        // Calls that keep the default name overwrite the same file, so a path from an earlier call
        // then leads to the newer grid.
        const std::string file = path(name);
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. A failed write is recorded and the path is still returned.
        EXPECT_TRUE(grid.write_file(file, nullptr, GRID_FORMAT_KVX, "+X +Y +Z"));
        return file;
    }

    /// The text of a header line of a KVX file, after its keyword and one blank.
    static std::string header(const std::string& file, const std::string& keyword) {
        // The blank is part of the match, so a keyword that merely begins with the one asked for
        // is not taken. The first matching line wins.
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(keyword + " ", 0) == 0) return line.substr(keyword.size() + 1);
        }
        // A marker instead of an empty text, so a missing keyword shows up clearly in the failed
        // comparison.
        return "<none>";
    }

    /// Margins of one cell and the border extrema that the extrapolation continues.
    void setFlowFrame() {
        // Saving an extrapolated topography is refused until margins are set, so tests call this
        // before such a save, and after any load that shifts the columns.
        domain->setMargins(1, 1);
        domain->computeBorderMinima();
        domain->computeBorderMaxima();
    }

    // Used with whole event lines as well as with fragments, the latter mostly to show that a kind
    // of message is absent.
    bool logged(const std::string& text) const { return world.sink.contains(text); }
};

// --- Files: every loader refuses a missing and a non-KVX file with its own message, before the event line

struct FileCase {
    const char* name;
    // Takes the operations as an argument, so the table needs no capture and its entries can be
    // plain lambdas.
    std::function<bool(SurfaceOperations&, const std::string&)> load;
    const char* refusal;
};

TEST_F(SurfaceOperationsTest, LoadersRefuseMissingAndNonKvxFilesBeforeTheEventLine) {
    const FileCase cases[] = {
        {"topography",
         [](SurfaceOperations& o, const std::string& p) {
             // The fourth argument asks for the replacement to be counted. The iteration still
             // being 20 at the end shows that the file is refused before the counter moves.
             return o.replaceTopoFromFile(p, 1, OB, true, true);
         },
         "Topography file not found or wrong format (not KVX)"},
        {"erodibility",
         [](SurfaceOperations& o, const std::string& p) { return o.loadEMapFromFile(p, false); },
         "Erodibility file must be of KVX format"},
        {"upper limit",
         [](SurfaceOperations& o, const std::string& p) { return o.loadUpperLimitFromFile(p, 1); },
         "Upper limit topography file must be of KVX format"},
        {"erosive",
         [](SurfaceOperations& o, const std::string& p) { return o.loadErosiveSurfaceFromFile(p); },
         "Erosive file must be of KVX format"},
        {"tectonic", [](SurfaceOperations& o, const std::string& p) { return o.loadTectoMapFromFile(p); },
         "Tectonic file must be of KVX format"},
    };
    for (const FileCase& c : cases) {
        // The first path does not exist, the second is a readable grid of another format. Both
        // must give the same message.
        for (const std::string& file : {path("missing.kvx"), GRID_FIXTURES + "grid3x2.gslib"}) {
            SCOPED_TRACE(std::string(c.name) + " " + file);
            world.sink.clear();
            EXPECT_FALSE(c.load(ops, file));
            // Compares the complete log, not just the errors, so an event line written before the
            // refusal would make this fail.
            EXPECT_EQ(world.sink.logged(), (std::vector<Logged>{{ERROR, std::string(c.refusal)}}));
        }
    }
    // Checked once after all the cases: no refusal may leave a trace in the counter, the flags or
    // the network.
    EXPECT_EQ(network.iteration, 20);
    EXPECT_FALSE(rebuild || erosiveOn || tectoOn);
    EXPECT_EQ(network.abandoned, 0);
}

TEST_F(SurfaceOperationsTest, FlatteningFileOfAFormatWithoutGeometryFailsAtReading) {
    // An earlier surface is put in place by hand so the test can see whether the failed read
    // disturbs it.
    world.flat = Topo(10, 10, 3, 2, 0, 0, 5.0);
    flatteningOn = true;
    const std::string gslib = GRID_FIXTURES + "grid3x2.gslib";
    EXPECT_FALSE(ops.loadFlatteningFromFile(gslib));
    // Unlike the loaders of the test above, this one writes its event line first and fails only
    // when it reads the file.
    EXPECT_TRUE(logged("Iteration 20 : Load flattening surface from file\n"));
    EXPECT_TRUE(
        world.sink.loggedStartingWith(ERROR, "Cannot read flattening surface from file " + gslib + ":\n"));
    // A failure at reading keeps the earlier surface and its flag. A grid that was read but cannot
    // be brought onto the domain empties them instead, as a later test shows.
    EXPECT_TRUE(flatteningOn);
    EXPECT_TRUE(world.flat.has_values());
}

// --- Grids that leave columns undefined

TEST_F(SurfaceOperationsTest, GridsThatLeaveAColumnUndefinedFailWithTheirMessages) {
    // Two nodes 50 m apart: the domain's nodes 20 m away have no value within the search.
    const GridReal far(50, 50, 1, 1, 200, 200, 103.0);
    // The lambdas capture the grid and the operations by reference, so the table may only be used
    // while both are in scope.
    struct GridCase {
        const char* name;
        std::function<bool()> load;
        const char* failure;
    };
    const GridCase cases[] = {
        {"topography", [&] { return ops.replaceTopo(far, 1, OB, false, false); },
         "Cannot replace topography"},
        {"upper limit", [&] { return ops.loadUpperLimit(far, 1); }, "Cannot load upper limit"},
        {"erosive", [&] { return ops.loadErosiveSurface(far); }, "Cannot migrate erosive surface"},
        {"tectonic", [&] { return ops.loadTectoMap(far); }, "Cannot load tectonic deformation map"},
        {"flattening", [&] { return ops.loadFlattening(far); }, "Cannot migrate flattening surface"},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.sink.clear();
        EXPECT_FALSE(c.load());
        // The whole error text is compared, so nothing may be appended to the message when the
        // grid did not come from a file.
        EXPECT_TRUE(world.sink.logged(ERROR, std::string(c.failure)));
    }
    EXPECT_FALSE(erosiveOn || tectoOn || flatteningOn);
    // The type of the upper limit was asked to become 1. It stays 0 because it is set on success
    // only.
    EXPECT_EQ(world.parameters.getInt("ZUL_TYPE"), 0);
}

TEST_F(SurfaceOperationsTest, SurfacesBeyondTheElevationLimitsAreRefusedByTheirValue) {
    // The values a surface may hold are elevations; one deep node would ask for a gap fill of
    // billions of units below the column above it.
    GridReal deep = surface(2.0);
    // A single bad node among valid ones must be enough for a refusal, so the check has to look at
    // the extremes and not at the mean.
    deep.set_value_2d(1, 1, -1e20);
    GridReal high = surface(2.0);
    high.set_value_2d(2, 0, 1e6);
    struct GridCase {
        const char* name;
        std::function<bool()> load;
        const char* refusal;
    };
    // The message names the extreme that is out of range. A constant surface has one value for
    // both extremes, and it is reported as the lowest even though it lies above the upper bound.
    const GridCase cases[] = {
        {"topography", [&] { return ops.replaceTopo(deep, 1, OB, false, false); },
         "Cannot replace topography: lowest value = -1e+20"},
        {"constant topography", [&] { return ops.replaceTopoFromCst(4294967296.0, 1, OB, false); },
         "Cannot replace topography by constant: lowest value = 4294967296"},
        {"upper limit", [&] { return ops.loadUpperLimit(high, 1); },
         "Cannot load upper limit: highest value = 1000000"},
        {"erosive", [&] { return ops.loadErosiveSurface(deep); }, "Erosive surface: lowest value = -1e+20"},
        {"flattening", [&] { return ops.loadFlattening(high); },
         "Flattening surface: highest value = 1000000"},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.sink.clear();
        EXPECT_FALSE(c.load());
        EXPECT_TRUE(world.sink.contains(std::string(c.refusal) + " is out of [-100000, 100000]"));
    }
    EXPECT_FALSE(erosiveOn || flatteningOn);
    EXPECT_EQ(world.parameters.getInt("ZUL_TYPE"), 0);
    // The column still ends at its original 2 m, so the refusal came before any fill or erosion.
    EXPECT_DOUBLE_EQ(domain->at(1, 1)->getTop(false), 2.0);
}

TEST_F(SurfaceOperationsTest, GridsWithoutNodesAreRefused) {
    // A default grid has no nodes at all, which differs from a grid whose nodes are all undefined.
    const GridReal empty;
    EXPECT_FALSE(ops.replaceTopo(empty, 1, OB, true, false));
    EXPECT_FALSE(ops.loadUpperLimit(empty, 1));
    EXPECT_FALSE(ops.loadErosiveSurface(empty));
    EXPECT_FALSE(ops.loadTectoMap(empty));
    EXPECT_FALSE(ops.loadFlattening(empty));
    EXPECT_FALSE(ops.loadEMap(empty, true));
    // The first call asked to be counted, so 20 here means an empty grid does not leave the
    // counter advanced.
    EXPECT_EQ(network.iteration, 20);
    EXPECT_DOUBLE_EQ(domain->at(1, 1)->getTop(false), 2.0);
}

TEST_F(SurfaceOperationsTest, KvxFilesThatLeaveAColumnUndefinedNameTheFile) {
    // The file itself is valid KVX and passes the format check. Its nodes start at (200, 200), out
    // of reach of the columns, so the failure comes later and the message carries the path.
    const std::string file = kvx(GridReal(50, 50, 2, 2, 200, 200, 103.0));
    EXPECT_FALSE(ops.replaceTopoFromFile(file, 1, OB, false, true));
    EXPECT_TRUE(world.sink.logged(ERROR, "Cannot replace topography from " + file));
    EXPECT_FALSE(ops.loadUpperLimitFromFile(file, 2));
    // Only the start is compared, because this loader adds the reason after the file name.
    EXPECT_TRUE(world.sink.loggedStartingWith(ERROR, "Cannot load upper limit topography from " + file));
    EXPECT_FALSE(ops.loadTectoMapFromFile(file));
    EXPECT_TRUE(world.sink.logged(ERROR, "Cannot load tectonic deformation map from " + file));
}

TEST_F(SurfaceOperationsTest, AnUpperLimitFileThatLimitsNoColumnIsRefusedInOneErrorNamingItAndWhy) {
    // Two ways to limit nothing: a grid that matches the domain but holds no value, and a grid
    // full of values that lies 100 km away. Each has its own reason.
    const struct {
        const char* name;
        GridReal grid;
        std::string why;
    } cases[] = {
        {"no value", GridReal(10, 10, 3, 2, 0, 0, UNDEFINED_REAL),
         "Every value of the grid is undefined: it limits no column of the domain"},
        {"far away", GridReal(10, 10, 3, 2, 1e5, 1e5, 103.0),
         "The grid lies wholly outside the domain: it limits no column of it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.sink.clear();
        const std::string file = kvx(c.grid, std::string(c.name) + ".kvx");
        EXPECT_FALSE(ops.loadUpperLimitFromFile(file, 1));
        // Comparing the full list of errors proves there is exactly one, with the file and the
        // reason in the same message.
        EXPECT_EQ(
            world.sink.logged(ERROR),
            std::vector<std::string>{"Cannot load upper limit topography from " + file + ":\n" + c.why});
        EXPECT_FALSE(domain->hasUpperLimit());
    }
}

// --- Saved files

TEST_F(SurfaceOperationsTest, SavedFilesCarryTheirVariableNameAndCellOrder) {
    // The three loads give the erosive, tectonic and flattening saves something to write. ASSERT
    // stops here, since the cases below would otherwise fail for the wrong reason.
    ASSERT_TRUE(ops.loadErosiveSurface(surface(101.0)));
    ASSERT_TRUE(ops.loadTectoMap(surface(0.001)));
    ASSERT_TRUE(ops.loadFlattening(surface(3.0)));
    setFlowFrame();
    struct SaveCase {
        const char* file;
        std::function<bool(const std::string&)> save;
        const char* variable;
        const char* order;
    };
    // The cell orders differ between cases so that a save that ignored its argument would show.
    // The extrapolated saves take no order and are expected to write +Y +X +Z.
    const SaveCase cases[] = {
        {"topo.kvx",
         [&](const std::string& p) { return ops.saveTopo(p, GRID_FORMAT_KVX, "-X +Y +Z", true, INT_MAX); },
         "Z Elevation", "-X +Y +Z"},
        {"emap.kvx", [&](const std::string& p) { return ops.saveEMap(p, GRID_FORMAT_KVX, "+Y +X +Z"); },
         "Erodibility", "+Y +X +Z"},
        {"cl.kvx",
         [&](const std::string& p) {
             return ops.saveEMapFromCenterline(p, 1e-8, 1, 1, GRID_FORMAT_KVX, "+X +Y +Z");
         },
         "Erodibility", "+X +Y +Z"},
        {"erosive.kvx",
         [&](const std::string& p) { return ops.saveErosiveSurface(p, GRID_FORMAT_KVX, "+Y +X +Z"); },
         "Erosive", "+Y +X +Z"},
        {"tecto.kvx", [&](const std::string& p) { return ops.saveTectoMap(p, GRID_FORMAT_KVX, "+Y +X +Z"); },
         "Tectonic", "+Y +X +Z"},
        {"flat.kvx", [&](const std::string& p) { return ops.saveFlattening(p, GRID_FORMAT_KVX, "+Y +X +Z"); },
         "Flattening surface", "+Y +X +Z"},
        {"xtrue.kvx", [&](const std::string& p) { return ops.saveExtrapolatedTopo(p, 0, true); },
         "Extrapolated True Topography", "+Y +X +Z"},
        {"xmod.kvx", [&](const std::string& p) { return ops.saveExtrapolatedTopo(p, 1, false); },
         "Extrapolated Modified Topography", "+Y +X +Z"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = path(c.file);
        ASSERT_TRUE(c.save(file));
        EXPECT_EQ(header(file, "KVX_VARIABLE_1"), c.variable);
        EXPECT_EQ(header(file, "KVX_ORDER"), c.order);
    }
    // The margin is added on both sides: with 0 the file has the 3 by 2 nodes of the domain, with
    // 1 it has 3 + 2 = 5 by 2 + 2 = 4.
    EXPECT_EQ(header(path("xtrue.kvx"), "KVX_NB_NODES"), "3 2");
    EXPECT_EQ(header(path("xmod.kvx"), "KVX_NB_NODES"), "5 4");
    // All eight saves together may ask for the altered topography just once.
    EXPECT_EQ(network.altered, 1);
    EXPECT_TRUE(logged("Iteration 20 : Save extrapolated modified topography with 1 margin(s)\n"));
}

TEST_F(SurfaceOperationsTest, SavedTopographyReadsBackAsTheGeographicSurface) {
    const std::string file = path("topo.kvx");
    ASSERT_TRUE(ops.saveTopo(file, GRID_FORMAT_KVX, "+X +Y +Z", true, INT_MAX));
    EXPECT_TRUE(logged("Iteration 20 : Save topography\n"));
    GridReal back;
    ASSERT_TRUE(back.read_file(file));
    // The file holds geographic elevations with water included: 100 + 2 + 1 = 103 over the wet
    // column and 100 + 2 = 102 over a dry one.
    EXPECT_DOUBLE_EQ(valueAt(back, 0, 0), 103.0);
    EXPECT_DOUBLE_EQ(valueAt(back, 2, 1), 102.0);
}

TEST_F(SurfaceOperationsTest, ExtrapolatedTopographyNeedsTheMargins) {
    // No margins have been set yet, so even a margin of 0 is refused.
    EXPECT_FALSE(ops.saveExtrapolatedTopo(path("x.kvx"), 0, true));
    domain->setMargins(1, 1);
    // With margins set, a negative margin and one far beyond the frame are still refused.
    EXPECT_FALSE(ops.saveExtrapolatedTopo(path("x.kvx"), -1, true));
    EXPECT_FALSE(ops.saveExtrapolatedTopo(path("x.kvx"), 100000, true));
    // The refusals come before the event line, so the log holds no trace of a save that did not
    // happen.
    EXPECT_FALSE(logged("Save extrapolated"));
}

TEST_F(SurfaceOperationsTest, ExtrapolatedTopographyIsRaisedByAMatchingFlatteningSurface) {
    Topo flat(10, 10, 3, 2, 0, 0, 1.0);
    // The shift of a column is its flattening value less the lowest one: 4 - 1 = 3 m for column
    // (2, 1) and 0 for the others.
    flat.set_value_2d(2, 1, 4.0);
    ASSERT_TRUE(ops.loadFlattening(flat));
    // Called after the load, so that the border extrema are computed with the columns already
    // shifted.
    setFlowFrame();
    const std::string file = path("x.kvx");
    ASSERT_TRUE(ops.saveExtrapolatedTopo(file, 0, true));
    GridReal back;
    ASSERT_TRUE(back.read_file(file));
    // Column (2, 1) stands 3 m lower in the relative frame; the raise gives its geographic top back.
    EXPECT_DOUBLE_EQ(domain->at(2, 1)->getTop(false), -1.0);
    // Column (1, 1) has no shift and needs no raise. Column (2, 1) is extrapolated at 100 - 1 = 99
    // and raised by 3 to 102.
    EXPECT_DOUBLE_EQ(valueAt(back, 1, 1), 102.0);
    EXPECT_DOUBLE_EQ(valueAt(back, 2, 1), 102.0);
    // With margins the grids differ: the file is written without the raise.
    ASSERT_TRUE(ops.saveExtrapolatedTopo(file, 1, true));
    EXPECT_TRUE(
        world.sink.loggedStartingWith(ERROR, "Cannot shift up extrapolated topography:Topo::shift_up: "));
    ASSERT_TRUE(back.read_file(file));
    // One margin moves each index by one, so node (2, 2) is column (1, 1) and node (3, 2) is
    // column (2, 1). The latter stays at its unraised 99, although the save itself succeeds.
    EXPECT_DOUBLE_EQ(valueAt(back, 2, 2), 102.0);
    EXPECT_DOUBLE_EQ(valueAt(back, 3, 2), 99.0);
}

// --- Replacement

struct ModeCase {
    // Mode 1 fills or erodes to the surface, mode 2 only fills, mode 3 only erodes, and mode 4
    // cuts the column from its base up to the surface.
    int32_t mode;
    double z;  // geographic elevation of the surface
    // Expected bottom and top, relative to 100, of a column that starts at 0 to 2.
    double dryBottom, dryTop;
    double wetBottom, wetTop;  // column (0, 0) under 1 m of water: its surface stands at 103
};

TEST_F(SurfaceOperationsTest, ReplacementModesOnDryAndWetColumns) {
    // In modes 1 to 3 the surface is matched by the water level: at 104 the wet column is filled
    // to 104 - 1 - 100 = 3, and at 101 it is eroded to 0. Mode 4 ignores the water and moves both
    // bases to 1. Where the surface lies on the other side, as in mode 2 at 101, mode 3 at 104 or
    // mode 4 at 99, the column stays as it was.
    const ModeCase cases[] = {
        {1, 104.0, 0.0, 4.0, 0.0, 3.0}, {1, 101.0, 0.0, 1.0, 0.0, 0.0}, {2, 104.0, 0.0, 4.0, 0.0, 3.0},
        {2, 101.0, 0.0, 2.0, 0.0, 2.0}, {3, 104.0, 0.0, 2.0, 0.0, 2.0}, {3, 101.0, 0.0, 1.0, 0.0, 0.0},
        {4, 101.0, 1.0, 2.0, 1.0, 2.0}, {4, 99.0, 0.0, 2.0, 0.0, 2.0},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.z));
        // Each replacement alters the columns, so they are rebuilt, and the water put back, to
        // make the cases independent of their order.
        for (int32_t i = 0; i < 3; ++i) {
            for (int32_t j = 0; j < 2; ++j) setUnits(*domain->at(i, j), {{OB, 200}}, 0.0, 4);
        }
        domain->at(0, 0)->setWaterDepth(1.0);
        ASSERT_TRUE(ops.replaceTopoFromCst(c.z, c.mode, PB, false));
        EXPECT_NEAR(domain->at(1, 1)->getBottom(), c.dryBottom, 1e-9);
        EXPECT_NEAR(domain->at(1, 1)->getTop(false), c.dryTop, 1e-9);
        EXPECT_NEAR(domain->at(0, 0)->getBottom(), c.wetBottom, 1e-9);
        EXPECT_NEAR(domain->at(0, 0)->getTop(false), c.wetTop, 1e-9);
    }
    // One request of each kind per case, including the cases that leave the columns unchanged.
    EXPECT_EQ(network.abandoned, 8);
    EXPECT_EQ(network.altered, 8);
    EXPECT_EQ(network.iteration, 20);
}

TEST_F(SurfaceOperationsTest, CountedReplacementAdvancesTheIterationAndAgesTheFill) {
    ASSERT_TRUE(ops.replaceTopoFromCst(103.0, 2, PB, true));
    EXPECT_EQ(network.iteration, 21);
    EXPECT_TRUE(rebuild);
    // The counter moves before the event is logged, so the line already carries the new iteration.
    EXPECT_TRUE(logged("Iteration 21 : Replace topography by constant one (val=103)\n"));
    EXPECT_EQ(domain->at(1, 1)->getTopFacies().code(), PB);
    // The 1 m of fill is dated with the advanced iteration, not with the one in force at the call.
    EXPECT_EQ(domain->at(1, 1)->age(), 21u);
}

TEST_F(SurfaceOperationsTest, EventLinesNameTheSurfaceAndTheMode) {
    // Mode 4 has its own wording, and the part in brackets depends on the source: the mean for a
    // grid, the value for a constant, nothing for a file.
    ASSERT_TRUE(ops.replaceTopo(surface(101.5), 4, OB, false, true));
    EXPECT_TRUE(logged("Iteration 20 : Erode up to given surface (mean=101.5)\n"));
    ASSERT_TRUE(ops.replaceTopoFromCst(101.5, 4, OB, false));
    EXPECT_TRUE(logged("Iteration 20 : Erode up to constant surface (val=101.5)\n"));
    ASSERT_TRUE(ops.replaceTopoFromFile(kvx(surface(101.5)), 4, OB, false, true));
    EXPECT_TRUE(logged("Iteration 20 : Erode up to given surface from file\n"));
    ASSERT_TRUE(ops.replaceTopoFromFile(kvx(surface(103.0)), 1, OB, false, true));
    EXPECT_TRUE(logged("Iteration 20 : Replace topography from file\n"));
    // Mode 1 at 103 raises the top from 2 to 3. The earlier mode 4 calls moved only the base.
    EXPECT_DOUBLE_EQ(domain->at(1, 1)->getTop(false), 3.0);
}

TEST_F(SurfaceOperationsTest, RefusedModesChangeNothing) {
    // Mode 0 is refused although the call asks to be counted, and the counter must not move.
    EXPECT_FALSE(ops.replaceTopoFromCst(103.0, 0, OB, true));
    EXPECT_TRUE(world.sink.logged(ERROR, "Cannot replace topography with \"surface exceed\" option"));
    // Setting the flag alone is enough: the operations see it through their reference, and no
    // erosive surface has to be loaded.
    erosiveOn = true;
    world.sink.clear();
    EXPECT_FALSE(ops.replaceTopo(surface(103.0), 4, OB, true, true));
    EXPECT_EQ(world.sink.logged(),
              (std::vector<Logged>{{ERROR, "Cannot erode up to a surface when using erosive surface"}}));
    // Only the erosion from the base conflicts with an erosive surface; mode 3 is still accepted.
    EXPECT_TRUE(ops.replaceTopo(surface(103.0), 3, OB, false, true));
    EXPECT_EQ(network.iteration, 20);
    EXPECT_FALSE(rebuild);
}

TEST_F(SurfaceOperationsTest, FailedCountedReplacementPutsTheCounterAndTheEarlierFlagBack) {
    // Both starting values are needed. With false alone, a failure that simply cleared the flag
    // would pass unnoticed.
    for (const bool earlier : {false, true}) {
        rebuild = earlier;
        EXPECT_FALSE(ops.replaceTopo(surface(UNDEFINED), 1, OB, true, true));
        EXPECT_EQ(network.iteration, 20);
        EXPECT_EQ(rebuild, earlier);
    }
    // The channel is abandoned before the failure and this is not undone, once per pass. The
    // altered topography is asked for only after a success.
    EXPECT_EQ(network.abandoned, 2);
    EXPECT_EQ(network.altered, 0);
    // The event was logged while the counter stood at 21, and the line stays although the count
    // was taken back. The mean is that of a grid filled with the undefined value.
    EXPECT_TRUE(logged("Iteration 21 : Replace topography (mean=1e+30)\n"));
}

TEST_F(SurfaceOperationsTest, UnknownFillFaciesRaisesAndUndoesTheCount) {
    try {
        // The number of facies is one past the last valid code, the smallest code that must be
        // rejected.
        ops.replaceTopoFromCst(104.0, 1, number_of_facies(), true);
        FAIL() << "no exception";
    } catch (const KernelException& e) {
        // Only the start of the text is compared, so the test does not depend on what follows the
        // bracket.
        EXPECT_EQ(std::string(e.what()).rfind("family < number_of_facies() failed at [", 0), 0u);
    }
    // The count and the rebuild flag are also restored when the failure is an exception and not a
    // returned false.
    EXPECT_EQ(network.iteration, 20);
    EXPECT_FALSE(rebuild);
}

TEST_F(SurfaceOperationsTest, GettingTheTopographyWithAndWithoutWater) {
    Topo top;
    // The second argument includes the water: the wet column reads 102 without it and 103 with it.
    ASSERT_TRUE(ops.getTopo(top, false, INT_MAX));
    EXPECT_DOUBLE_EQ(valueAt(top, 0, 0), 102.0);
    ASSERT_TRUE(ops.getTopo(top, true, INT_MAX));
    EXPECT_DOUBLE_EQ(valueAt(top, 0, 0), 103.0);
    // Reading the topography is not an event and must not write a line.
    EXPECT_FALSE(logged("Iteration"));
}

// --- Erodibility

TEST_F(SurfaceOperationsTest, NormalisedMapTakesTheLevelOfTheCoefficient) {
    // Normalising scales the map so that its mean becomes this coefficient. The values below have
    // a mean of (1 + 1 + 2 + 2 + 3 + 3) / 6 = 2, so a value v becomes v / 2 times the coefficient.
    const double c = world.parameters.getDouble("EROD_COEF");
    GridReal map = surface(2.0);
    map.set_value_2d(0, 0, 1.0);
    map.set_value_2d(0, 1, 1.0);
    map.set_value_2d(2, 0, 3.0);
    map.set_value_2d(2, 1, 3.0);
    ASSERT_TRUE(ops.loadEMap(map, true));
    EXPECT_TRUE(logged("Iteration 20 : Load erodibility map (mean=2)\n"));
    // The scaling must not reach the caller's grid, which still holds 1.
    EXPECT_DOUBLE_EQ(valueAt(map, 0, 0), 1.0);
    EMap back;
    ASSERT_TRUE(ops.getEMap(back));
    EXPECT_NEAR(valueAt(back, 0, 0), 0.5 * c, 1e-20);
    EXPECT_NEAR(valueAt(back, 1, 0), c, 1e-20);
    EXPECT_NEAR(valueAt(back, 2, 1), 1.5 * c, 1e-20);
}

TEST_F(SurfaceOperationsTest, MapFilesAndConstantsAreLoadedAsGiven) {
    const double top = world.parameters.getDoubleMax("EROD_COEF");
    // Ten times the maximum is accepted and held at the maximum, not refused.
    ASSERT_TRUE(ops.loadEMapFromCst(10 * top));
    EMap back;
    ASSERT_TRUE(ops.getEMap(back));
    EXPECT_DOUBLE_EQ(valueAt(back, 1, 1), top);
    GridReal map = surface(5e-8);
    // A negative erodibility is brought up to 0, while 5e-8 lies within the range and passes
    // unchanged because the map is not normalised.
    map.set_value_2d(1, 1, -1.0);
    ASSERT_TRUE(ops.loadEMapFromFile(kvx(map), false));
    EXPECT_TRUE(logged("Iteration 20 : Load erodibility map from file\n"));
    ASSERT_TRUE(ops.getEMap(back));
    EXPECT_DOUBLE_EQ(valueAt(back, 0, 0), 5e-8);
    EXPECT_DOUBLE_EQ(valueAt(back, 1, 1), 0.0);
}

TEST_F(SurfaceOperationsTest, AMapFileWithoutADefinedValueIsRefusedNamingItAndTheColumnsKeepTheirs) {
    // Its import would give every column the mean of no value: the top of the range.
    const std::string file = kvx(surface(UNDEFINED_REAL));
    for (const bool normalize : {false, true}) {
        SCOPED_TRACE(normalize ? "relative values" : "absolute values");
        // Gives the columns a known value before each pass, so the check at the end can tell a
        // kept value from an overwritten one.
        ASSERT_TRUE(ops.loadEMapFromCst(5e-8));
        world.sink.clear();
        EXPECT_FALSE(ops.loadEMapFromFile(file, normalize));
        EXPECT_TRUE(world.sink.logged(ERROR, "Cannot read erodibility map from file " + file +
                                                 ":\nEvery value of the grid is undefined: it gives no "
                                                 "column an erodibility"));
        EMap back;
        ASSERT_TRUE(ops.getEMap(back));
        EXPECT_DOUBLE_EQ(valueAt(back, 1, 1), 5e-8);
    }
}

TEST_F(SurfaceOperationsTest, CentrelineMapNeedsAChannel) {
    // Makes the hook return false, which the getter must turn into an error of its own.
    network.hasChannel = false;
    EMap map;
    EXPECT_FALSE(ops.getEMapFromCenterline(map, 1e-8, 1, 1));
    EXPECT_TRUE(world.sink.logged(ERROR, "Cannot retrieve erodibility map from centerline"));
    EXPECT_FALSE(ops.saveEMapFromCenterline(path("cl.kvx"), 1e-8, 1, 1, GRID_FORMAT_KVX, "+Y +X +Z"));
    // The save writes its event line before it asks for the map, so the line is there although the
    // save fails.
    EXPECT_TRUE(logged("Iteration 20 : Save erodibility map built from centerline\n"));
}

// --- Upper limit

TEST_F(SurfaceOperationsTest, UpperLimitIsStoredAndItsTypeSetOnSuccessOnly) {
    ASSERT_TRUE(ops.loadUpperLimitFromCst(105.0, 2));
    EXPECT_TRUE(logged("Iteration 20 : Load upper limit (val=105)\n"));
    EXPECT_EQ(world.parameters.getInt("ZUL_TYPE"), 2);
    // A failed load with type 3 leaves type 2 in force, so the earlier limit still applies.
    EXPECT_FALSE(ops.loadUpperLimit(surface(UNDEFINED), 3));
    EXPECT_EQ(world.parameters.getInt("ZUL_TYPE"), 2);
    // Unsetting changes only the type. The limits stay in the columns, which is why 105 can still
    // be read below.
    ASSERT_TRUE(ops.unsetUpperLimit());
    EXPECT_TRUE(logged("Iteration 20 : Upper limit not set\n"));
    EXPECT_EQ(world.parameters.getInt("ZUL_TYPE"), 0);
    Topo limit;
    ASSERT_TRUE(ops.getUpperLimit(limit));
    EXPECT_DOUBLE_EQ(valueAt(limit, 2, 1), 105.0);
    ASSERT_TRUE(ops.loadUpperLimitFromFile(kvx(surface(104.0)), 1));
    // The column keeps the limit in the relative frame: 104 - 100 = 4.
    EXPECT_DOUBLE_EQ(domain->at(1, 0)->_zlimit, 4.0);
    EXPECT_EQ(world.parameters.getInt("ZUL_TYPE"), 1);
}

TEST_F(SurfaceOperationsTest, UpperLimitWithoutLoadIsUndefined) {
    Topo limit;
    ASSERT_TRUE(ops.getUpperLimit(limit));
    // The getter succeeds without a limit and gives the undefined value, which is about 1e30. A
    // threshold avoids depending on its exact representation.
    EXPECT_GT(valueAt(limit, 0, 0), 0.99e30);
}

// --- Erosive surface and tectonic map

TEST_F(SurfaceOperationsTest, ErosiveSurfaceIsKeptOnTheDomainGrid) {
    // Resetting when nothing has been loaded is a success, not an error.
    EXPECT_TRUE(ops.resetErosiveSurface());
    // A grid of 5 m cells that covers the domain is resampled: what is kept has the 3 nodes and
    // the 10 m step of the domain.
    ASSERT_TRUE(ops.loadErosiveSurfaceFromFile(kvx(GridReal(5, 5, 7, 5, 0, 0, 101.0))));
    EXPECT_TRUE(erosiveOn);
    EXPECT_EQ(erosive.get_nx(), 3);
    EXPECT_DOUBLE_EQ(erosive.get_dx(), 10.0);
    EXPECT_DOUBLE_EQ(valueAt(erosive, 2, 1), 101.0);
    // A failed load does not fall back to the earlier surface. It empties it and switches it off.
    EXPECT_FALSE(ops.loadErosiveSurface(surface(UNDEFINED)));
    EXPECT_FALSE(erosiveOn);
    EXPECT_FALSE(erosive.has_values());
}

TEST_F(SurfaceOperationsTest, TectonicMapSetsTheRatesAndResetClearsThem) {
    ASSERT_TRUE(ops.loadTectoMapFromFile(kvx(surface(0.002))));
    EXPECT_TRUE(tectoOn);
    EXPECT_DOUBLE_EQ(domain->at(2, 1)->getTectonicRate(), 0.002);
    // A reset also sets the rates of the columns to 0; clearing the flag alone would leave them in
    // place.
    ASSERT_TRUE(ops.resetTectoMap());
    EXPECT_TRUE(logged("Iteration 20 : Reset tectonic deformation map\n"));
    EXPECT_FALSE(tectoOn);
    EXPECT_DOUBLE_EQ(domain->at(2, 1)->getTectonicRate(), 0.0);
}

TEST_F(SurfaceOperationsTest, TectonicMapWithAnIsolatedHoleFailsAndKeepsTheRates) {
    // Gives every column a rate and switches the deformation on, so the failure below has
    // something to keep.
    ASSERT_TRUE(ops.loadTectoMap(surface(0.001)));
    // A 5 by 4 map of 10 m nodes: column (1, 1) sits on node (2, 2), whose 3 by 3 block is empty.
    GridReal map(10, 10, 5, 4, -10, -10, UNDEFINED);
    // With the origin at (-10, -10), column (0, 0) sits on node (1, 1), so this value lies within
    // its 3 by 3 block.
    map.set_value_2d(0, 0, 0.5);
    map.set_value_2d(4, 0, 0.5);
    EXPECT_FALSE(ops.loadTectoMap(map));
    EXPECT_TRUE(logged("the tectonic value is not defined!"));
    EXPECT_TRUE(world.sink.logged(ERROR, "Cannot load tectonic deformation map"));
    // This column had a value near it in the failed map and still keeps its old rate, so a failed
    // load must not leave some columns changed and others not.
    EXPECT_DOUBLE_EQ(domain->at(0, 0)->getTectonicRate(), 0.001);
    // Unlike the erosive and flattening surfaces, a tectonic map that fails to load leaves the
    // earlier one switched on.
    EXPECT_TRUE(tectoOn);
}

// --- Flattening surface

TEST_F(SurfaceOperationsTest, FlatteningShiftsTheReportedTops) {
    // Start at 0 to show that the call overwrites both even when it returns false for an empty
    // surface.
    double lo = 0;
    double hi = 0;
    EXPECT_FALSE(SurfaceOperations::flatteningRange(world.flat, lo, hi));
    EXPECT_EQ(lo, UNDEFINED);
    EXPECT_EQ(hi, UNDEFINED);
    GridReal flat = surface(10.0);
    // The shift is taken from the lowest value: 12.5 - 10 = 2.5 m, which brings the relative top
    // of this column from 2 to -0.5.
    flat.set_value_2d(2, 1, 12.5);
    ASSERT_TRUE(ops.loadFlattening(flat));
    EXPECT_TRUE(flatteningOn);
    ASSERT_TRUE(SurfaceOperations::flatteningRange(world.flat, lo, hi));
    EXPECT_DOUBLE_EQ(lo, 10.0);
    EXPECT_DOUBLE_EQ(hi, 12.5);
    // Geographic tops stay where they were; the relative tops move down by the shift.
    EXPECT_DOUBLE_EQ(domain->at(2, 1)->getTop(false), -0.5);
    Topo top;
    ASSERT_TRUE(ops.getTopo(top, false, INT_MAX));
    EXPECT_DOUBLE_EQ(valueAt(top, 2, 1), 102.0);
    // A flat replacement at 104 now lays more on the shifted column, in the relative frame.
    ASSERT_TRUE(ops.replaceTopoFromCst(104.0, 2, OB, false));
    // 104 is 4 in the unshifted frame, and 4 - 2.5 = 1.5 in this column.
    EXPECT_DOUBLE_EQ(domain->at(2, 1)->getTop(false), 1.5);
    ASSERT_TRUE(ops.getTopo(top, false, INT_MAX));
    EXPECT_DOUBLE_EQ(valueAt(top, 2, 1), 104.0);
    EXPECT_DOUBLE_EQ(valueAt(top, 1, 1), 104.0);
}

TEST_F(SurfaceOperationsTest, ConstantFlatteningGivesNoShift) {
    ASSERT_TRUE(ops.loadFlatteningFromFile(kvx(surface(7.0))));
    double lo = 0;
    double hi = 0;
    ASSERT_TRUE(SurfaceOperations::flatteningRange(world.flat, lo, hi));
    EXPECT_EQ(lo, hi);
    // Only differences from the lowest value shift a column, so a constant surface gives 7 - 7 =
    // 0.
    EXPECT_DOUBLE_EQ(domain->at(2, 1)->_zflat, 0.0);
}

TEST_F(SurfaceOperationsTest, FailedOrResetFlatteningEmptiesTheSurfaceAndKeepsTheShifts) {
    GridReal flat = surface(0.0);
    flat.set_value_2d(1, 0, 2.0);
    ASSERT_TRUE(ops.loadFlattening(flat));
    // The failed load empties the surface and switches it off, but the shift already given to the
    // columns remains.
    EXPECT_FALSE(ops.loadFlattening(surface(UNDEFINED)));
    EXPECT_FALSE(flatteningOn);
    EXPECT_FALSE(world.flat.has_values());
    EXPECT_DOUBLE_EQ(domain->at(1, 0)->_zflat, 2.0);
    // Loading the same surface again sets the shift anew and does not add to it: it is still 2 at
    // the end, not 4.
    ASSERT_TRUE(ops.loadFlattening(flat));
    ASSERT_TRUE(ops.resetFlattening());
    EXPECT_TRUE(logged("Iteration 20 : Reset flattening surface\n"));
    EXPECT_FALSE(flatteningOn);
    EXPECT_DOUBLE_EQ(domain->at(1, 0)->_zflat, 2.0);
}

TEST_F(SurfaceOperationsTest, FlatteningCanBeLoadedFromItsOwnSurface) {
    ASSERT_TRUE(ops.loadFlattening(surface(4.0)));
    // The argument is the very surface the load writes to, so its values must be taken before the
    // destination is emptied or overwritten.
    ASSERT_TRUE(ops.loadFlattening(world.flat));
    EXPECT_DOUBLE_EQ(valueAt(world.flat, 1, 1), 4.0);
}

TEST_F(SurfaceOperationsTest, ALoadThatRaisesSwitchesItsSurfaceOff) {
    ASSERT_TRUE(ops.loadFlattening(surface(4.0)));
    // An event log that raises stands for any exception inside a load.
    NetworkHooks hooks = network.hooks();
    hooks.logIteration = [](const std::string&) { throw KernelException("event log failed"); };
    // Works on the same domain, surfaces and flags as the fixture's operations, so the effects of
    // its failures can be read from the fixture.
    SurfaceOperations raising(*domain, world.tracer, world.parameters, hooks,
                              SurfaceState{erosive, erosiveOn, tectoOn, world.flat, flatteningOn, rebuild});
    EXPECT_THROW(raising.loadFlattening(surface(5.0)), KernelException);
    EXPECT_FALSE(flatteningOn);
    EXPECT_FALSE(world.flat.has_values());
    // Set by hand because neither surface was loaded; without this the flags would be false
    // whatever the loads did.
    erosiveOn = true;
    tectoOn = true;
    EXPECT_THROW(raising.loadErosiveSurfaceFromFile(kvx(surface(101.0))), KernelException);
    // An exception switches the tectonic map off, whereas a load that returns false for a hole in
    // the map leaves it on.
    EXPECT_THROW(raising.loadTectoMapFromFile(kvx(surface(0.1))), KernelException);
    EXPECT_FALSE(erosiveOn || tectoOn);
}

// --- Facies

TEST_F(SurfaceOperationsTest, CountedEraseCutsTheBaseAtTheNextIteration) {
    ASSERT_TRUE(ops.eraseFacies(101.25, true));
    EXPECT_TRUE(logged("Iteration 21 : Erase deposits up to elevation 101.25\n"));
    EXPECT_EQ(network.iteration, 21);
    EXPECT_TRUE(rebuild);
    // The cut works from the base: 101.25 - 100 = 1.25 becomes the new bottom, and the top stays
    // at 2.
    EXPECT_NEAR(domain->at(1, 1)->getBottom(), 1.25, 1e-9);
    EXPECT_NEAR(domain->at(1, 1)->getTop(false), 2.0, 1e-9);
}

TEST_F(SurfaceOperationsTest, FakeEraseOnlyResetsTheResidual) {
    // The residual is the only thing the fake erase changes, so it needs a value other than 0 to
    // start from.
    domain->at(1, 1)->setResidual(0.004);
    ASSERT_TRUE(ops.eraseFaciesFake(101.0));
    EXPECT_TRUE(logged("Iteration 20 : (Fake) erase deposits up to elevation 101\n"));
    EXPECT_EQ(domain->at(1, 1)->getResidual(), 0.0);
    // A real erase at 101 would have moved the bottom to 1.
    EXPECT_DOUBLE_EQ(domain->at(1, 1)->getBottom(), 0.0);
    EXPECT_EQ(network.iteration, 20);
}

TEST_F(SurfaceOperationsTest, ReplaceFaciesRebuildsEveryColumn) {
    ASSERT_TRUE(ops.replaceFacies(PB, true));
    EXPECT_EQ(network.iteration, 21);
    // Every unit is checked, not just the top one, since the whole column must change facies while
    // its thickness stays 2 m.
    for (const DepositionUnit& unit : domain->at(2, 1)->units()) EXPECT_EQ(unit._facies.code(), PB);
    EXPECT_NEAR(domain->at(2, 1)->getTop(false), 2.0, 1e-9);
    EXPECT_THROW(ops.replaceFacies(number_of_facies(), true), KernelException);
    // Still 21 from the first call: the second one throws and must not leave the counter at 22.
    EXPECT_EQ(network.iteration, 21);
}

}  // namespace
}  // namespace ravol::test
