// A sequence reads and checks every file it names before it applies any: one it cannot take refuses
// the sequence with the simulator as the sequence found it, byte for byte.
#include "kernel/batch/SequenceSurfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "SurfaceSequences.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/geometry/Centerline.h"
#include "support/PropertyCases.h"

namespace ravol {
namespace {

using test::flatGrid;
using test::kvxGrid;
using test::SMALL_GRID;

using test::ERROR;
using test::WARNING;

/// A line of a sequence and the file it names, if any ("@" the folder).
struct SequenceLine {
    std::string text;
    std::string file;
    std::string content;
};

/// One way a line is refused, and a part of the error that says so.
struct LineRefusal {
    const char* name;
    SequenceLine line;
    std::string says;
};

/// The grid file `name` broken in a way a grid keyword refuses: cut short, holding a count of values
/// the domain has not or no defined value, lying far from the domain, or undefined over part of it.
std::vector<LineRefusal> gridRefusals(const std::string& keyword, const std::string& name, bool laid) {
    const std::string line = keyword + " = @" + name + "\n";
    std::vector<LineRefusal> refusals = {
        {"cut short", {line, name, "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\n"}, name},
        {"another grid", {line, name, "1 2 3 4 5\n"}, name},
        {"every value undefined", {line, name, kvxGrid("0 0", [](int, int) { return "NA"; })}, name},
    };
    // Where the grid is laid on the domain's, every node must get a value.
    if (laid) {
        refusals.push_back(
            {"far away", {line, name, kvxGrid("100000 100000", [](int, int) { return "5"; })}, name});
        refusals.push_back({"half undefined",
                            {line, name, kvxGrid("0 0", [](int i, int) { return i < 20 ? "5" : "NA"; })},
                            name});
    }
    return refusals;
}

/// The sequence's lines that load maps, surfaces and a channel: each one as it is taken, and the ways
/// it is refused.
struct SurfaceSlot {
    const char* name;
    std::function<SequenceLine(std::mt19937_64&)> taken;
    std::vector<LineRefusal> refusals;
};

double drawReal(std::mt19937_64& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

int drawIndex(std::mt19937_64& random, size_t count) {
    return static_cast<int>(std::uniform_int_distribution<size_t>(0, count - 1)(random));
}

std::vector<SurfaceSlot> slots() {
    const auto gridLine = [](const std::string& keyword, const std::string& name, double low, double high) {
        return [=](std::mt19937_64& random) {
            return SequenceLine{keyword + " = @" + name + "\n", name, flatGrid(drawReal(random, low, high))};
        };
    };
    return {
        {"erodibility map", gridLine("EMAP_FILE", "emap.kvx", 2e-8, 8e-8),
         gridRefusals("EMAP_FILE", "emap.kvx", false)},
        {"erosive surface", gridLine("EROSIVE_FILE", "erosive.kvx", -10.0, -1.0),
         gridRefusals("EROSIVE_FILE", "erosive.kvx", true)},
        {"tectonic map", gridLine("TECTO_FILE", "tecto.kvx", -1e-4, 1e-4),
         gridRefusals("TECTO_FILE", "tecto.kvx", true)},
        {"topography",
         [](std::mt19937_64& random) {
             const std::string mode = std::to_string(1 + drawIndex(random, 3));
             return SequenceLine{"NEW_TOPO = @topo_new.kvx\nNEW_TOPO_MODE = " + mode + "\n", "topo_new.kvx",
                                 flatGrid(drawReal(random, -2.0, 2.0))};
         },
         gridRefusals("NEW_TOPO", "topo_new.kvx", true)},
        {"channel",
         [](std::mt19937_64& random) {
             if (drawIndex(random, 2) == 0) {
                 const std::string y = std::to_string(100 + 10 * drawIndex(random, 20));
                 return SequenceLine{"NEW_CL_FILE = @channel.txt\n", "channel.txt",
                                     "N_DIMENSIONS=3D\nN_POINTS=4\nN_VARIABLES=0\n~Ascii\n0 " + y +
                                         " 0\n100 " + y + " 0\n200 " + y + " 0\n390 " + y + " 0\n"};
             }
             return SequenceLine{
                 "NEW_CL_POINT = 50;" + std::to_string(10 * (5 + drawIndex(random, 30))) + "\n", "", ""};
         },
         {{"unreadable file",
           {"NEW_CL_FILE = @channel.txt\n", "channel.txt", "no centerline here\n"},
           "channel.txt"},
          {"point far out of reach",
           {"NEW_CL_FILE = @channel.txt\n", "channel.txt",
            "N_DIMENSIONS=3D\nN_POINTS=4\nN_VARIABLES=0\n~Ascii\n0 200 0\n100 200 0\n1e7 200 0\n390 200 0\n"},
           "Refused centerline file"},
          {"two points",
           {"NEW_CL_FILE = @channel.txt\n", "channel.txt",
            "N_DIMENSIONS=3D\nN_POINTS=2\nN_VARIABLES=0\n~Ascii\n0 200 0\n390 200 0\n"},
           "Not enough points in the Centerline!"},
          {"point outside",
           {"NEW_CL_POINT = 1e7;200\n", "", ""},
           "Centerline point is not inside the domain!"}}},
        {"upper limit",
         [](std::mt19937_64& random) {
             const double elevation = drawReal(random, 50.0, 100.0);
             if (drawIndex(random, 2) == 0)
                 return SequenceLine{"ZUL_TOPO = " + NumberText::roundTrip(elevation) + "\n", "", ""};
             return SequenceLine{"ZUL_FILE = @limit.kvx\n", "limit.kvx", flatGrid(elevation)};
         },
         [] {
             std::vector<LineRefusal> refusals = gridRefusals("ZUL_FILE", "limit.kvx", true);
             refusals.push_back(
                 {"beyond any elevation", {"ZUL_TOPO = 1e9\n", "", ""}, "Cannot load constant upper limit"});
             return refusals;
         }()},
    };
}

class SequenceSurfacesTest : public test::SurfaceSequences {};

TEST_F(SequenceSurfacesTest, AFileASequenceCannotTakeRefusesItWithTheSimulatorAsItFoundIt) {
    const test::PropertyCases cases("AFileASequenceCannotTakeRefusesItWithTheSimulatorAsItFoundIt", 8);
    std::mt19937_64 random(cases.seed);
    const std::vector<SurfaceSlot> all = slots();
    for (int n = 0; n < cases.count; ++n) {
        // Every slot is named; one of them, drawn, in a way it is refused.
        const size_t broken = static_cast<size_t>(drawIndex(random, all.size()));
        const LineRefusal& refusal =
            all[broken].refusals[static_cast<size_t>(drawIndex(random, all[broken].refusals.size()))];
        std::string lines;
        for (size_t k = 0; k < all.size(); ++k) {
            const SequenceLine line = k == broken ? refusal.line : all[k].taken(random);
            if (!line.file.empty()) write(line.file, line.content);
            lines += line.text;
        }
        SCOPED_TRACE("case " + std::to_string(n) + ": the " + all[broken].name + " " + refusal.name + "\n" +
                     lines);
        expectRefusedAsFound(lines, refusal.says, std::to_string(n));
    }
}

/// A centerline file of the points (x, y) of `x` [m], at the ordinate `y` [m] when the line gives none.
std::string pointsFile(const std::vector<std::pair<double, double>>& points) {
    std::string text =
        "N_DIMENSIONS=3D\nN_POINTS=" + std::to_string(points.size()) + "\nN_VARIABLES=0\n~Ascii\n";
    for (const auto& [x, y] : points)
        text += NumberText::roundTrip(x) + " " + NumberText::roundTrip(y) + " 0\n";
    return text;
}

/// `count` points evenly spaced from (x0, y0) to (x1, y1) [m].
std::vector<std::pair<double, double>> evenPoints(double x0, double y0, double x1, double y1, int count) {
    std::vector<std::pair<double, double>> points;
    for (int k = 0; k < count; ++k) {
        const double f = static_cast<double>(k) / (count - 1);
        points.emplace_back(x0 + f * (x1 - x0), y0 + f * (y1 - y0));
    }
    return points;
}

// The grid spans 0 to 390 m both ways; CHNL_MARGIN channel widths of 30 m widen it on each side. A
// channel whose points lie past the inlet line, or whose first point lies past the outlet line, runs
// against the flow: laid, it would be abandoned at once and the run would go on as without the line.
TEST_F(SequenceSurfacesTest, AChannelFileThatCannotLieAlongTheSequencesFlowIsRefusedNamingTheLineAndTheFlow) {
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::pair<double, double>> points;
        std::string says;
    };
    const Case cases[] = {
        // The inlet line at y = 420 m: every point lies upstream of it.
        {"north of a flow turned south", "CHNL_FLW_DIR = 180\nCHNL_MARGIN = 1\n",
         evenPoints(0, 600, 380, 600, 20),
         "CHNL_FLW_DIR = 180 gives, between the inlet and outlet lines that CHNL_MARGIN = 1 sets: 0 of its "
         "20 "
         "points lie between them (a channel needs 3), and its last point lies past the inlet line"},
        // The outlet line at x = 750 m.
        {"drawn from the outlet", "", evenPoints(900, 200, 0, 200, 10),
         "CHNL_FLW_DIR = 90 gives, between the inlet and outlet lines that CHNL_MARGIN = 12 sets: its first "
         "point lies past the outlet line"},
        // Turned to the west, the outlet line stands at x = -360 m.
        {"flowing east under a flow turned west", "CHNL_FLW_DIR = 270\n", evenPoints(-500, 200, 900, 200, 15),
         "CHNL_FLW_DIR = 270 gives, between the inlet and outlet lines that CHNL_MARGIN = 12 sets: its first "
         "point lies past the outlet line, and its last point lies past the inlet line"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write("flow.txt", pointsFile(c.points));
        // The flow's and the margin's lines are set before the files are read, and stay set.
        const std::vector<std::string> changed =
            c.settings.empty() ? std::vector<std::string>{} : std::vector<std::string>{"params.txt"};
        expectRefusedAsFound(c.settings + "NEW_CL_FILE = @flow.txt\n",
                             "Value refused in batch file " + folder() +
                                 "run.txt, line 'NEW_CL_FILE = " + path + "': Refused centerline file " +
                                 path + ": the channel cannot be laid along the flow that " + c.says,
                             "flow" + std::to_string(n++), changed);
    }
}

// A start point in a sequence that turns the flow lays its channel along the new flow, which keeps it.
TEST_F(SequenceSurfacesTest, AStartPointInASequenceThatTurnsTheFlowLaysAChannelAlongTheNewFlow) {
    ASSERT_EQ(runAfterSaved("CHNL_FLW_DIR = 270\nNEW_CL_POINT = 200;200\n", "point"), 0) << log();
    EXPECT_EQ(countHolding(test::WARNING, "no longer lies along the flow"), 0) << log();
    EXPECT_EQ(countHolding(test::INFO, "Automatic channel creation"), 1) << log();
    Centerline centerline;
    ASSERT_TRUE(_simulator->getCenterline(centerline));
    EXPECT_GT(centerline.getPoint(0).get_abscissa(),
              centerline.getPoint(centerline.size() - 1).get_abscissa());
}

// The check of the channel's reach comes before the topography is replaced: the sequence is refused
// with the topography as it stood.
TEST_F(SequenceSurfacesTest, AChannelFileOutOfReachBesideANewTopographyLeavesTheTopographyAsItStood) {
    write("topo_new.kvx", flatGrid(-1.5));
    write("far.txt", pointsFile({{0, 200}, {100, 200}, {1e7, 200}, {390, 200}}));
    expectRefusedAsFound("NEW_TOPO = @topo_new.kvx\nNEW_CL_FILE = @far.txt\n",
                         "point 3 of 4 at (1e+07, 200) in the domain's local frame lies outside the domain",
                         "reach");
}

// A run flowing east leaves its channel far north of the grid (its margins were 20.5 widths wide):
// under a flow turned south between margins of 2 widths, every point lies upstream of the inlet line.
TEST_F(SequenceSurfacesTest, TheChannelOfARunFlowingEastIsRefusedUnderAFlowTurnedSouth) {
    const std::string grid = "SIM_SEED = 1862246475\nDOMAIN_NX = 56\nDOMAIN_NY = 48\n";
    ASSERT_EQ(loadAndRun("[GLOBAL]\nTOPO_FILE = @east.kvx\n[NEW_SEQ]\n" + grid +
                         "CHNL_MARGIN = 20.5\nLAUNCH_IT = 35\nSNAP_SAVE_DIR = @east\n"),
              0)
        << log();
    SetUp();
    _sink.clear();
    EXPECT_EQ(
        loadAndRun(
            "[GLOBAL]\nTOPO_FILE = @south.kvx\n[NEW_SEQ]\n" + grid +
            "CHNL_MARGIN = 2\nCHNL_FLW_DIR = 187.2\nNEW_CL_FILE = @east/centerline.txt\nLAUNCH_IT = 25\n"),
        2)
        << log();
    EXPECT_EQ(countHolding(ERROR, "line 'NEW_CL_FILE = " + folder() +
                                      "east/centerline.txt': Refused centerline file " + folder() +
                                      "east/centerline.txt: the channel cannot be laid along the flow that "
                                      "CHNL_FLW_DIR = 187.2 gives"),
              1)
        << log();
    EXPECT_EQ(_simulator->getIteration(), 0u);
    EXPECT_FALSE(exists("south.kvx"));
}

/// A channel file acts or stops its batch, whatever flows and margins it was saved and is laid under:
/// laid, the channel is the file's (not abandoned for another at once); refused, the refusal names the
/// line before the sequence runs.
TEST_F(SequenceSurfacesTest, AChannelFileUnderAnyFlowIsLaidAlongItOrRefusedNamingTheLine) {
    const test::PropertyCases cases("AChannelFileUnderAnyFlowIsLaidAlongItOrRefusedNamingTheLine", 6);
    std::mt19937_64 random(cases.seed);
    for (int k = 0; k < cases.count; ++k) {
        const std::string grid = "SIM_SEED = " + std::to_string(1 + drawIndex(random, 999999)) +
                                 "\nDOMAIN_NX = " + std::to_string(40 + drawIndex(random, 31)) +
                                 "\nDOMAIN_NY = " + std::to_string(40 + drawIndex(random, 31)) + "\n";
        const auto flow = [&] {
            return "CHNL_FLW_DIR = " +
                   NumberText::roundTrip(std::round(drawReal(random, 0.0, 360.0) * 10) / 10) +
                   "\nCHNL_MARGIN = " +
                   NumberText::roundTrip(std::round(drawReal(random, 2.0, 25.0) * 2) / 2) + "\n";
        };
        const std::string saved = flow();
        const std::string laid = flow();
        const std::string tag = std::to_string(k);
        SCOPED_TRACE("case " + tag + " of seed " + std::to_string(cases.seed) + ": " + grid + "saved under " +
                     saved + "laid under " + laid);
        SetUp();
        ASSERT_EQ(loadAndRun("[GLOBAL]\nTOPO_FILE = @saved" + tag + ".kvx\n[NEW_SEQ]\n" + grid + saved +
                             "LAUNCH_IT = 20\nSNAP_SAVE_DIR = @state" + tag + "\n"),
                  0)
            << log();
        SetUp();
        _sink.clear();
        const int code = loadAndRun("[GLOBAL]\nTOPO_FILE = @laid" + tag + ".kvx\n[NEW_SEQ]\n" + grid + laid +
                                    "NEW_CL_FILE = @state" + tag + "/centerline.txt\nLAUNCH_IT = 5\n");
        if (code == 0) {
            EXPECT_EQ(countHolding(WARNING, "no longer lies along the flow"), 0) << log();
        } else {
            EXPECT_EQ(
                countHolding(ERROR, "line 'NEW_CL_FILE = " + folder() + "state" + tag + "/centerline.txt'"),
                1)
                << log();
            EXPECT_EQ(_simulator->getIteration(), 0u);
        }
    }
}

}  // namespace
}  // namespace ravol
