// A run saved and continued gives the same bytes as the run made in one go: a state folder saved at
// a cut and loaded by another simulator goes on exactly as the simulator that saved it, whatever the
// system and wherever the cut falls.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "interface/RunStatus.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/parameters/UpperLimitType.h"
#include "support/RestartSystems.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

/// A system on a small grid: its type, its keyword values, its conditioning wells, the surfaces
/// loaded before the first sequence and what each sequence sets before it starts.
struct System {
    std::string name;
    bool turbidite;
    restart::Keywords keywords;
    std::vector<std::string> wells;
    void (*surfaces)(Simulator&) = nullptr;
    void (*eachSequence)(Simulator&) = nullptr;
};

/// Where the run is cut: the first iteration at which the condition holds, at most `limit`.
struct Cut {
    const char* name;
    std::function<bool(Simulator&)> reached;
    uint32_t limit;
};

struct Row {
    System system;
    Cut cut;
    /// Iterations after the cut.
    uint32_t rest;
    /// Whether the block and the topography are exported beside each final state and compared too.
    bool exports = true;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.system.name << " cut " << row.cut.name;
}

/// A flat ceiling half a metre above the first floodplain: the erodibility follows the room left
/// below it.
void ceilingSetsErodibility(Simulator& sim) {
    ASSERT_TRUE(sim.loadUpperLimitFromCst(0.5, static_cast<int32_t>(UpperLimitType::ERODIBILITY)))
        << sim.getLastMessage();
}

const System FLUVIAL = {"Fluvial", false, restart::FLUVIAL, {}};
const System SEED_7 = {"Fluvial seed 7", false, restart::SEED_7, {}};
const System TURBIDITE = {"Turbidite", true, restart::TURBIDITE, {}};
const System CONDITIONED = {"Conditioned", false, restart::CONDITIONED, restart::CONDITIONING_WELLS};
const System MASS_BALANCE = {"Mass balance", false, restart::MASS_BALANCE, {}};
const System DRAPING = {"Draping", false, restart::DRAPING, {}};
const System INCISION = {"Incision", false, restart::INCISION, {}};
const System AVULSIONS = {"Avulsions", false, restart::AVULSIONS, {}};
const System SURFACES = {
    "Erosive surface and tectonic map", false, restart::SURFACES, {}, restart::erosiveAndTectonic};
const System CEILING_ROW = {"Flattening surface and erodibility from the upper limit",
                            false,
                            restart::FLUVIAL,
                            {},
                            restart::flatteningAndErodibility,
                            ceilingSetsErodibility};

/// The domain raised above sea level, so that an upper limit in the columns' frame differs from the
/// geographic one.
const restart::Keywords RAISED = restart::small({{"SIM_SEED", 165426111}, {"DOMAIN_ZREF", 123.45}});

/// Limits loaded once, before the first sequence, that the run does not reach: a saved state must
/// carry them (a continued run that lost its limit stops at once, or steers its erodibility otherwise).
void flatLimitThatStops(Simulator& sim) {
    ASSERT_TRUE(sim.loadUpperLimitFromCst(128.45, static_cast<int32_t>(UpperLimitType::STOP)))
        << sim.getLastMessage();
}
void flatLimitToErodeDownTo(Simulator& sim) {
    ASSERT_TRUE(sim.loadUpperLimitFromCst(128.45, static_cast<int32_t>(UpperLimitType::ERODE_AT_END)))
        << sim.getLastMessage();
}
void risingLimitSteeringErodibility(Simulator& sim) {
    const GridReal rising =
        restart::nodeGrid(60, 50, [](int32_t i, int32_t j) { return 124.0 + 0.01 * i + 0.02 * j; });
    ASSERT_TRUE(sim.loadUpperLimit(rising, static_cast<int32_t>(UpperLimitType::ERODIBILITY)))
        << sim.getLastMessage();
}
const System LIMIT_STOPS = {"Upper limit that stops the run", false, RAISED, {}, flatLimitThatStops};
const System LIMIT_ERODES = {"Upper limit to erode down to", false, RAISED, {}, flatLimitToErodeDownTo};
const System LIMIT_STEERS = {
    "Upper limit surface that steers the erodibility", false, RAISED, {}, risingLimitSteeringErodibility};

const Cut BEFORE_EVENTS = {"before the first event", [](Simulator&) { return true; }, 2};
const Cut AFTER_CUTOFF = {"right after a cut-off", [](Simulator& s) { return s.getNbCutoffs() > 0; }, 400};
const Cut AMID_AVULSIONS = {"during a run of avulsions", [](Simulator& s) { return s.getNbAvulsions() >= 2; },
                            400};
const Cut MID_RUN = {"in the middle of the run", [](Simulator& s) { return s.getIteration() >= 200; }, 200};
const Cut BEFORE_TECTONICS = {"before the tectonic step",
                              [](Simulator& s) { return s.getIteration() >= 990; }, 990};

/// Every file of a folder, by name.
using Files = std::map<std::string, std::string>;

Files readFiles(const std::filesystem::path& folder) {
    Files files;
    for (const std::string& name : TempDir::entries(folder))
        files[name] = TempDir::read((folder / name).string());
    return files;
}

class ExactRestart : public testing::TestWithParam<Row> {
protected:
    void SetUp() override { std::filesystem::create_directories(dir.path() / "cut"); }

    /// A sequence started as the window's Launch starts one.
    static void startSequence(Simulator& sim) {
        if (GetParam().system.eachSequence != nullptr) GetParam().system.eachSequence(sim);
        ASSERT_NE(sim.checkParameters(), RunStatusCode::PARAMETER_ERROR) << sim.getLastMessage();
        ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS) << sim.getLastMessage();
    }

    void start(Simulator& sim) {
        const System& system = GetParam().system;
        restart::initSystem(sim, system.turbidite, system.keywords, system.wells, system.surfaces);
    }

    /// Runs to the end of a sequence, ends it and saves the state with the block and topography
    /// exported beside it.
    void finish(Simulator& sim, uint32_t iterations, const std::string& folder) {
        ASSERT_EQ(sim.run(iterations), RunStatusCode::SUCCESS) << sim.getLastMessage();
        ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
        save(sim, folder);
    }

    void save(Simulator& sim, const std::string& folder) {
        std::filesystem::create_directories(dir.path() / folder);
        ASSERT_TRUE(sim.save(dir.file(folder))) << sim.getLastMessage();
        if (folder == "cut" || !GetParam().exports) return;
        iDomain& domain = *sim.getDomain();
        const std::string exports = folder + "-exports";
        std::filesystem::create_directories(dir.path() / exports);
        // A margin, for a model still so thin that its bounds meet.
        const double top = domain.getMeanTopGeo(true) + 1.0;
        const double bottom = domain.getBottomMinGeo() - 1.0;
        ASSERT_TRUE(domain.saveSimu(dir.file(exports + "/block.kvx"), 0.5, true, true, true, bottom, top,
                                    "+Y +X +Z"));
        ASSERT_TRUE(sim.saveTopo(dir.file(exports + "/topo.kvx"), 0, "+Y +X +Z", true, 2147483647));
    }

    /// The run made in one go: it stops at the cut for the save that the other run starts from, then
    /// goes on in its next sequence, as a batch file whose first sequence saves a snapshot.
    void runInOneGo() {
        const Row& row = GetParam();
        Simulator sim;
        start(sim);
        startSequence(sim);
        if (HasFatalFailure()) return;
        do {
            ASSERT_EQ(sim.run(1), RunStatusCode::SUCCESS) << sim.getLastMessage();
        } while (!row.cut.reached(sim) && sim.getIteration() < row.cut.limit);
        ASSERT_TRUE(row.cut.reached(sim)) << "the cut never came";
        cutAt = sim.getIteration();
        ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
        save(sim, "cut");
        startSequence(sim);
        if (HasFatalFailure()) return;
        finish(sim, row.rest, "whole");
    }

    void runFromSnapshot() {
        Simulator sim;
        // As the batch mode's global section sets the system before a snapshot is loaded.
        if (GetParam().system.turbidite) sim.getParameters()->setTurbidite();
        ASSERT_TRUE(sim.load(dir.file("cut"))) << sim.getLastMessage();
        ASSERT_EQ(sim.getIteration(), cutAt);
        startSequence(sim);
        if (HasFatalFailure()) return;
        finish(sim, GetParam().rest, "continued");
    }

    TempDir dir;
    uint32_t cutAt = 0;
};

TEST_P(ExactRestart, SnapshotContinuesTheRun) {
    runInOneGo();
    if (HasFatalFailure()) return;
    runFromSnapshot();
    if (HasFatalFailure()) return;
    for (const std::string folder : {"", "-exports"}) {
        if (!folder.empty() && !GetParam().exports) continue;
        const Files whole = readFiles(dir.path() / ("whole" + folder));
        const Files continued = readFiles(dir.path() / ("continued" + folder));
        ASSERT_FALSE(whole.empty());
        for (const auto& [name, bytes] : whole) {
            ASSERT_TRUE(continued.contains(name)) << name;
            EXPECT_TRUE(bytes == continued.at(name)) << name << " differs after a cut at " << cutAt;
        }
        EXPECT_EQ(whole.size(), continued.size());
    }
}

std::string rowName(const testing::TestParamInfo<Row>& info) {
    std::string name = info.param.system.name + "_" + info.param.cut.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Systems, ExactRestart,
                         testing::Values(Row{FLUVIAL, BEFORE_EVENTS, 150}, Row{FLUVIAL, AFTER_CUTOFF, 150},
                                         Row{SEED_7, MID_RUN, 150}, Row{TURBIDITE, BEFORE_EVENTS, 60},
                                         Row{TURBIDITE, MID_RUN, 60}, Row{CONDITIONED, AFTER_CUTOFF, 150},
                                         Row{MASS_BALANCE, AFTER_CUTOFF, 150},
                                         Row{DRAPING, BEFORE_EVENTS, 60}, Row{INCISION, MID_RUN, 150},
                                         Row{AVULSIONS, AMID_AVULSIONS, 150},
                                         Row{SURFACES, BEFORE_TECTONICS, 30}, Row{CEILING_ROW, MID_RUN, 150},
                                         Row{LIMIT_STOPS, MID_RUN, 150}, Row{LIMIT_ERODES, MID_RUN, 150},
                                         Row{LIMIT_STEERS, MID_RUN, 150}),
                         rowName);

/// The system on the smallest grid, 20 x 20 nodes, flowing to every direction from 0 to 355 degrees
/// in steps of 5, cut after its first iteration and continued for two: a diagonal flow takes the
/// channel's ends along the margin lines, beyond the corners of the grid and its margins. The saved
/// states are compared, the block among them.
std::vector<Row> everyFlowDirection(const System& system) {
    std::vector<Row> rows;
    for (int direction = 0; direction < 360; direction += 5) {
        System turned = system;
        turned.name += " flowing to " + std::to_string(direction);
        turned.keywords.emplace_back("DOMAIN_NX", 20);
        turned.keywords.emplace_back("DOMAIN_NY", 20);
        turned.keywords.emplace_back("CHNL_FLW_DIR", direction);
        rows.push_back({turned, BEFORE_EVENTS, 2, false});
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(FluvialFlowDirections, ExactRestart, testing::ValuesIn(everyFlowDirection(FLUVIAL)),
                         rowName);
INSTANTIATE_TEST_SUITE_P(TurbiditeFlowDirections, ExactRestart,
                         testing::ValuesIn(everyFlowDirection(TURBIDITE)), rowName);

/// A fluvial state saved after a few iterations, its files to edit.
class SavedStateFiles : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "state");
        sim.getParameters()->setInt("DOMAIN_NX", 60);
        sim.getParameters()->setInt("DOMAIN_NY", 50);
        ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS);
        ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS);
        ASSERT_EQ(sim.run(30), RunStatusCode::SUCCESS);
        ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
        ASSERT_TRUE(sim.save(dir.file("state")));
        savedCenterline = TempDir::read(dir.file("state/centerline.txt"));
    }

    /// Rewrites a file of the state line by line.
    void rewrite(const std::string& name, const std::function<std::string(const std::string&)>& line) {
        std::string text;
        std::istringstream lines(TempDir::read(dir.file("state/" + name)));
        for (std::string l; std::getline(lines, l);) {
            const std::string kept = line(l);
            if (!kept.empty()) text += kept + "\n";
        }
        dir.write("state/" + name, text);
    }

    /// Rewrites the saved centerline with field `field` (from 0) of its sixth point set to `value`
    /// (none when empty); returns the row as written.
    std::string damageSixthPoint(size_t field, const std::string& value) {
        dir.write("state/centerline.txt", savedCenterline);
        bool rows = false;
        int row = 0;
        std::string damaged;
        rewrite("centerline.txt", [&](const std::string& l) -> std::string {
            if (!rows) {
                rows = l == "~Ascii";
                return l;
            }
            if (++row != 6) return l;
            std::istringstream fields(l);
            std::vector<std::string> values;
            for (std::string v; fields >> v;) values.push_back(v);
            values.at(field) = value;
            for (const std::string& v : values) {
                if (!v.empty()) damaged += (damaged.empty() ? "" : " ") + v;
            }
            return damaged;
        });
        return damaged;
    }

    /// The errors of a load of the state, which must fail and leave no channel.
    std::vector<std::string> errorsOfFailedLoad() {
        Simulator other;
        std::vector<std::string> errors;
        other.getTracer()->setMessageCallback([&](const std::string& text, int32_t level) {
            if (level == 2) errors.push_back(text);
        });
        EXPECT_FALSE(other.load(dir.file("state")));
        EXPECT_EQ(other.getChannel(), nullptr);
        return errors;
    }

    TempDir dir;
    Simulator sim;
    std::string savedCenterline;
};

TEST_F(SavedStateFiles, AStateOfAnEarlierVersionStillLoads) {
    // No channel variables, no shift, no generator cache, no channel keys: as earlier versions wrote.
    bool rows = false;
    rewrite("centerline.txt", [&](const std::string& l) -> std::string {
        if (l.starts_with("N_VARIABLES=")) return "N_VARIABLES=0";
        if (l.starts_with("VAR")) return "";
        if (rows) {
            std::istringstream fields(l);
            std::string x, y, z;
            fields >> x >> y >> z;
            return x + " " + y + " " + z;
        }
        rows = l == "~Ascii";
        return l;
    });
    rewrite("dyparams.txt", [](const std::string& l) -> std::string {
        for (const char* key : {"_SHIFT", "CHANNEL_", "MB_", "_GEN_"}) {
            if (l.find(key) != std::string::npos) return "";
        }
        return l;
    });
    Simulator other;
    ASSERT_TRUE(other.load(dir.file("state"))) << other.getLastMessage();
    EXPECT_EQ(other.getIteration(), 30u);
    ASSERT_NE(other.getChannel(), nullptr);
    EXPECT_EQ(other.newSequence(), RunStatusCode::SUCCESS);
    EXPECT_EQ(other.run(20), RunStatusCode::SUCCESS) << other.getLastMessage();
}

// x y z X_LOCAL Y_LOCAL BASE_STEP FLOW_WIDTH ...: one value of the sixth point damaged at a time.
TEST_F(SavedStateFiles, AChannelWithAFarPointOrAFlowNoChannelCarriesIsRefusedNamingIt) {
    struct Case {
        size_t field;
        const char* value;
        const char* says;
    };
    const std::string outside =
        " in the domain's local frame lies outside the domain: x in [0, 590], y in [0, "
        "490] m after the domain's origin and rotation";
    const Case cases[] = {{3, "1e7", "point 6 of "},
                          {4, "1e300", "point 6 of "},
                          {3, "500005", "point 6 of "},
                          {6, "0", "FLOW_WIDTH = 0 at point 6 of "},
                          {12, "1e300", "FLOW_U1 = 1e+300 at point 6 of "},
                          {14, "1e300", "FLOW_CF = 1e+300 at point 6 of "},
                          {7, "-2", "FLOW_HMEAN = -2 at point 6 of "}};
    const std::string file = dir.file("state/centerline.txt");
    for (const Case& c : cases) {
        damageSixthPoint(c.field, c.value);
        const std::vector<std::string> errors = errorsOfFailedLoad();
        ASSERT_FALSE(errors.empty()) << c.value;
        const std::string& error = errors.front();
        EXPECT_NE(error.find("Refused centerline file " + file + ": " + c.says), std::string::npos) << error;
        const bool position = c.field == 3 || c.field == 4;
        EXPECT_EQ(error.find(outside) != std::string::npos, position) << error;
    }
}

// x y z X_LOCAL Y_LOCAL BASE_STEP FLOW_WIDTH ...: the width of the sixth point written otherwise than
// as a finite number, or left out.
TEST_F(SavedStateFiles, AValueThatIsNoNumberIsRefusedNamingThePointTheColumnAndTheValue) {
    const struct {
        const char* value;
        const char* says;
    } cases[] = {{"1,5", "field 7 (FLOW_WIDTH) = 1,5 is not a finite number"},
                 {"0.5abc", "field 7 (FLOW_WIDTH) = 0.5abc is not a finite number"},
                 {"nan", "field 7 (FLOW_WIDTH) = nan is not a finite number"},
                 {"1e400", "field 7 (FLOW_WIDTH) = 1e400 is not a finite number"},
                 {"", "field 19 (FLOW_BEND4) is missing"}};
    for (const auto& c : cases) {
        const std::string row = damageSixthPoint(6, c.value);
        const std::vector<std::string> errors = errorsOfFailedLoad();
        ASSERT_FALSE(errors.empty()) << c.value;
        EXPECT_NE(errors.front().find("Cannot load centerline from " + dir.file("state/centerline.txt") +
                                      ":\nWrong line format for point#5:\n" + row + "\n" + c.says + "\n"),
                  std::string::npos)
            << errors.front();
    }
}

}  // namespace
}  // namespace ravol::test
