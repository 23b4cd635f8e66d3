// A sequence reads and checks every file it names before it applies any: one it cannot take refuses
// the sequence with the simulator as the sequence found it, byte for byte.
#include "kernel/batch/SequenceSurfaces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BatchRunning.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "support/PropertyCases.h"

namespace ravol {
namespace {

using test::BatchRunning;
using test::SMALL_GRID;

using test::ERROR;

/// A 2-D grid file over the domain's 40 x 40 nodes, 10 m apart, placed at `origin`; the value of node
/// (i, j) is `value(i, j)`, "NA" for an undefined one.
std::string kvxGrid(const std::string& origin, const std::function<std::string(int, int)>& value) {
    std::string text = "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN " + origin +
                       "\nKVX_NB_NODES 40 40\nKVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\n"
                       "KVX_VARIABLE_1 Z\nKVX_UNDEFINED_1 NA\nKVX_VALUES \n";
    for (int j = 0; j < 40; ++j) {
        for (int i = 0; i < 40; ++i) text += value(i, j) + "\n";
    }
    return text;
}

std::string flatGrid(double value) {
    return kvxGrid("0 0", [&](int, int) { return NumberText::roundTrip(value); });
}

/// Every file of a folder, by name: its bytes.
std::map<std::string, std::string> folderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : test::TempDir::entries(folder))
        files[name] = test::TempDir::read((folder / name).string());
    return files;
}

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
/// the domain has not, lying far from the domain, or undefined over part of it.
std::vector<LineRefusal> gridRefusals(const std::string& keyword, const std::string& name, bool laid) {
    const std::string line = keyword + " = @" + name + "\n";
    std::vector<LineRefusal> refusals = {
        {"cut short", {line, name, "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\n"}, name},
        {"another grid", {line, name, "1 2 3 4 5\n"}, name},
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

class SequenceSurfacesTest : public BatchRunning {};

TEST_F(SequenceSurfacesTest, AFileASequenceCannotTakeRefusesItWithTheSimulatorAsItFoundIt) {
    const test::PropertyCases cases("AFileASequenceCannotTakeRefusesItWithTheSimulatorAsItFoundIt", 8);
    std::mt19937_64 random(cases.seed);
    const std::vector<SurfaceSlot> all = slots();
    for (int n = 0; n < cases.count; ++n) {
        SetUp();
        _sink.clear();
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
        // The first sequence's limit, never reached, gives the store the limit's type that the second's
        // sets before it reads its files.
        const std::string before = "before" + std::to_string(n);
        const std::string after = "after" + std::to_string(n);
        EXPECT_EQ(loadAndRun("[GLOBAL]\nTOPO_FILE = @topo.txt\n[NEW_SEQ]\n" + SMALL_GRID +
                             "LAUNCH_IT = 10\nZUL_TOPO = 1000\nSNAP_SAVE_DIR = @" + before +
                             "\n[NEW_SEQ]\nLAUNCH_IT = 10\n" + lines),
                  2)
            << log();
        EXPECT_EQ(_simulator->getIteration(), 10u);
        EXPECT_GE(countHolding(ERROR, refusal.says), 1) << log();
        std::filesystem::create_directory(folder() + after);
        ASSERT_TRUE(_simulator->save(folder() + after));
        EXPECT_TRUE(folderFiles(folder() + before) == folderFiles(folder() + after));
    }
}

}  // namespace
}  // namespace ravol
