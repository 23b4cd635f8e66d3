// Watching a run never changes it: the same run made in one call, in chunks of any size, with
// statistics lines or with periodic 3-D blocks ends in the same saved state, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CheckedRunner.h"
#include "interface/RunStatus.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/wells/Core.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

/// Enough iterations for every chunk size below to cut the run, and for two regional avulsions.
constexpr uint32_t ITERATIONS = 400;

/// A system on a small grid: its type, its keyword values and its conditioning wells.
struct System {
    const char* name;
    bool turbidite;
    std::vector<std::pair<std::string, double>> keywords;
    std::vector<std::string> wells;
};

const std::vector<System>& systems() {
    static const std::vector<System> all = {
        {"Fluvial", false, {{"SIM_SEED", 165426111}, {"DOMAIN_NX", 60}, {"DOMAIN_NY", 50}}, {}},
        {"Turbidite", true, {{"SIM_SEED", 20061}, {"DOMAIN_NX", 60}, {"DOMAIN_NY", 50}}, {}},
        // The grid is moved under the two example wells (x 1200 and 1600 m, y 1000 and 900 m).
        {"Conditioned",
         false,
         {{"SIM_SEED", 4242}, {"DOMAIN_OX", 1000}, {"DOMAIN_OY", 750}, {"DOMAIN_NX", 70}, {"DOMAIN_NY", 50}},
         {"W1", "W2"}},
        // Every 90 iterations a regional avulsion scales the channel by a draw between 80 and 120 %.
        {"Scaled avulsions",
         false,
         {{"SIM_SEED", 165426111},
          {"DOMAIN_NX", 60},
          {"DOMAIN_NY", 50},
          {"AV_REG_FREQ", 1},
          {"AV_REG_PERIOD", 90},
          {"CHNL_SCALE_DIST", 1}},
         {}},
        {"Mass balance",
         false,
         {{"SIM_SEED", 165426111}, {"DOMAIN_NX", 60}, {"DOMAIN_NY", 50}, {"MASS_BAL_ACTIVE", 1}},
         {}},
    };
    return all;
}

std::string wellPath(const std::string& name) {
    return std::string(RAVOL_EXAMPLES_DIR) + "/wells/" + name + ".txt";
}

/// How a run is watched: the size of its calls, a statistics line every so many iterations (0:
/// none), every export and measure after each call, or the batch mode's periodic blocks; paused
/// between calls, the run goes on in a new sequence with nothing changed, as after the window's
/// Pause and Launch or in the next sequence of a batch file.
struct Watch {
    const char* name;
    uint32_t chunk;
    uint32_t statsEvery = 0;
    bool blocks = false;
    bool batch = false;
    bool paused = false;
};

void PrintTo(const System& system, std::ostream* out) {
    *out << system.name;
}

void PrintTo(const Watch& watch, std::ostream* out) {
    *out << watch.name;
}

/// Every file of a saved state folder, by name.
using State = std::map<std::string, std::string>;

/// The text without its lines that begin with `prefix`.
std::string withoutLines(const std::string& text, const std::string& prefix) {
    std::string kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(prefix)) kept += line + "\n";
    }
    return kept;
}

/// The saved state; the dynamic parameters without the schedule of the statistics lines, which
/// belongs to the watching and not to the model.
State readState(const std::filesystem::path& folder) {
    State state;
    for (const std::string& name : TempDir::entries(folder))
        state[name] = TempDir::read((folder / name).string());
    if (state.contains("dyparams.txt")) state["dyparams.txt"] = withoutLines(state["dyparams.txt"], "STATS_");
    return state;
}

/// One run of a system, watched one way, ended and saved as a state folder.
class WatchedRun {
public:
    WatchedRun(const System& system, const Watch& watch) : _system(system), _watch(watch) {}

    State run() {
        if (_watch.batch) {
            EXPECT_EQ(CheckedRunner::runBatch(*_sim, batchFile()), RunStatusCode::SUCCESS)
                << _sim->getLastMessage();
        } else {
            runThroughFacade();
        }
        return readState(_dir.path() / "state");
    }

    std::string statistics() const { return TempDir::read(_dir.file("Stats.csv")); }

private:
    void setKeywords() {
        iParameters& p = *_sim->getParameters();
        if (_system.turbidite) {
            p.setTurbidite();
        } else {
            p.setFluvial();
        }
        for (const auto& [keyword, value] : _system.keywords)
            ASSERT_TRUE(p.setValue(keyword, value)) << keyword;
    }

    void watchStatistics() {
        if (_watch.statsEvery == 0) return;
        Tracer& tracer = *_sim->getTracer();
        tracer.setStatsFileName(_dir.file("Stats.csv"));
        tracer.setStatsEveryInterval(true);
        tracer.setStatsInterval(_watch.statsEvery);
    }

    void runThroughFacade() {
        setKeywords();
        watchStatistics();
        ASSERT_EQ(_sim->init(true), RunStatusCode::SUCCESS) << _sim->getLastMessage();
        for (const std::string& well : _system.wells)
            ASSERT_TRUE(_sim->addWellFromFile(well, wellPath(well), ""));
        for (uint32_t done = 0; done < ITERATIONS; done += _watch.chunk) {
            if (done == 0 || _watch.paused) startSequence();
            if (testing::Test::HasFatalFailure()) return;
            ASSERT_EQ(_sim->run(std::min(_watch.chunk, ITERATIONS - done)), RunStatusCode::SUCCESS)
                << _sim->getLastMessage();
            if (_watch.blocks) exportAll();
            if (_watch.paused) {
                ASSERT_EQ(_sim->endRun(), RunStatusCode::SUCCESS);
            }
        }
        if (!_watch.paused) {
            ASSERT_EQ(_sim->endRun(), RunStatusCode::SUCCESS);
        }
        std::filesystem::create_directories(_dir.path() / "state");
        ASSERT_TRUE(_sim->save(_dir.file("state"))) << _sim->getLastMessage();
    }

    /// A sequence started as the window's Launch starts one.
    void startSequence() {
        ASSERT_TRUE(_sim->loadEMapFromCst(_sim->getParameters()->getDouble("EROD_COEF")));
        ASSERT_NE(_sim->checkParameters(), RunStatusCode::PARAMETER_ERROR) << _sim->getLastMessage();
        ASSERT_EQ(_sim->newSequence(), RunStatusCode::SUCCESS) << _sim->getLastMessage();
    }

    /// Everything that reads the model between two calls: a block as the batch mode writes one
    /// (bounds read from the deposits), the topography, a slice, the histogram, a well extracted
    /// from the block, the indicators and the forecasts.
    void exportAll() {
        iDomain& domain = *_sim->getDomain();
        const double top = domain.getMeanTopGeo(true);
        const double bottom = domain.getBottomMinGeo();
        ASSERT_TRUE(domain.saveSimu(_dir.file("block.kvx"), 0.5, true, true, true, bottom, top, "+Y +X +Z"));
        ASSERT_TRUE(_sim->saveTopo(_dir.file("topo.kvx"), 0, "+Y +X +Z", true, 2147483647));
        std::vector<uint8_t> slice;
        ASSERT_TRUE(domain.getRegular(0, 9, 0, 9, 0.1, slice));
        // Early in a run the sand beds may be too thin for the classes: only the reading matters here.
        _sim->computeHistogram(_dir.file("histo.csv"), 0.5, 2147483647);
        _sim->extractCoreAtIndices(20, 20, bottom, top);
        _sim->getIndicators();
        _sim->getMeanSandBodyExtensionIndex();
        _sim->forecastNetToGross();
        _sim->forecastAggradationRate();
        _sim->forecastMigrationRate();
    }

    std::string batchFile() const {
        std::string text = "[GLOBAL]\nUSE_TURBIDITE = " + std::string(_system.turbidite ? "1" : "0") + "\n";
        text += "TRACE_LEVEL = 3\nKVX_DZ = 0.5\nKVX_FACIES = 1\nKVX_FILE = " + _dir.file("block") + "\n";
        if (_watch.blocks) text += "KVX_IT = " + std::to_string(_watch.chunk) + "\n";
        if (_watch.statsEvery > 0)
            text += "STATS_IT = " + std::to_string(_watch.statsEvery) +
                    "\nSTATS_FILE = " + _dir.file("Stats.csv") + "\n";
        for (const std::string& well : _system.wells)
            text += "WELL_FILE = " + wellPath(well) + "\nWELL_NAME = " + well + "\n";
        const uint32_t sequence = _watch.paused ? _watch.chunk : ITERATIONS;
        for (uint32_t done = 0; done < ITERATIONS; done += sequence) {
            // A sequence turns the migration toward the wells off unless it names its factor; the store's
            // is 15.
            text += "[NEW_SEQ]\nLAUNCH_IT = " + std::to_string(std::min(sequence, ITERATIONS - done)) +
                    "\nCOND_MIG_WELLS_FACTOR = 15\n";
            if (done == 0) {
                for (const auto& [keyword, value] : _system.keywords)
                    text += keyword + " = " + NumberText::general(value, 17) + "\n";
            }
        }
        text += "SNAP_SAVE_DIR = " + _dir.file("state") + "\n";
        return _dir.write("watched.txt", text);
    }

    const System& _system;
    const Watch& _watch;
    TempDir _dir;
    std::unique_ptr<iSimulator> _sim{createSimulator()};
};

const Watch WATCHES[] = {
    {"one call", ITERATIONS},
    {"calls of 1", 1},
    {"calls of 7", 7},
    {"calls of 100", 100},
    {"calls of 333", 333},
    {"statistics every 1", ITERATIONS, 1},
    {"statistics every 100", ITERATIONS, 100},
    {"statistics every 100 in calls of 7", 7, 100},
    {"every export after each call of 100", 100, 0, true},
    {"batch in one call", ITERATIONS, 0, false, true},
    {"batch with periodic blocks", 100, 0, true, true},
    {"batch with statistics every 100", ITERATIONS, 100, false, true},
    {"paused every 100", 100, 0, false, false, true},
    {"batch in sequences of 100", 100, 0, false, true, true},
};

/// The state of the unwatched run in one call, once per system.
const State& reference(const System& system) {
    static std::map<std::string, State> states;
    auto found = states.find(system.name);
    if (found == states.end()) {
        const Watch unwatched{"one call", ITERATIONS};
        found = states.emplace(system.name, WatchedRun(system, unwatched).run()).first;
    }
    return found->second;
}

/// The statistics file of a run in one call with a line every `every` iterations, once per system.
const std::string& referenceStatistics(const System& system, uint32_t every) {
    static std::map<std::pair<std::string, uint32_t>, std::string> files;
    const auto key = std::make_pair(std::string(system.name), every);
    auto found = files.find(key);
    if (found == files.end()) {
        const Watch oneCall{"one call", ITERATIONS, every};
        WatchedRun run(system, oneCall);
        run.run();
        found = files.emplace(key, run.statistics()).first;
    }
    return found->second;
}

class RunInvariance : public testing::TestWithParam<std::tuple<System, Watch>> {};

TEST_P(RunInvariance, EndsInTheStateOfTheUnwatchedRunInOneCall) {
    const auto& [system, watch] = GetParam();
    const State& expected = reference(system);
    ASSERT_FALSE(expected.empty());
    WatchedRun watched(system, watch);
    const State state = watched.run();
    std::vector<std::string> names;
    for (const auto& [name, bytes] : state) names.push_back(name);
    std::vector<std::string> expectedNames;
    for (const auto& [name, bytes] : expected) expectedNames.push_back(name);
    ASSERT_EQ(names, expectedNames);
    for (const auto& [name, bytes] : expected) EXPECT_TRUE(state.at(name) == bytes) << name << " differs";
    if (watch.statsEvery > 0 && !watch.batch) {
        const std::string& lines = referenceStatistics(system, watch.statsEvery);
        EXPECT_FALSE(lines.empty());
        EXPECT_TRUE(watched.statistics() == lines) << "the statistics lines differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Watches, RunInvariance,
                         testing::Combine(testing::ValuesIn(systems()), testing::ValuesIn(WATCHES)),
                         [](const testing::TestParamInfo<RunInvariance::ParamType>& info) {
                             std::string name = std::string(std::get<0>(info.param).name) + "_" +
                                                std::get<1>(info.param).name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace ravol::test
