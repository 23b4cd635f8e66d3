// A state the program wrote always loads, wherever its channel ran: bends of a channel held by narrow
// margins migrate far beyond them, as far as their chain lets them. Random settings over the ranges
// users set (margins from one width, slopes, flow and grid directions, world origins), each run cut
// at a random iteration: the state saved there loads, and so does the centreline exported from it.
// Each run draws from a fresh seed, printed: RAVOL_PROPERTY_SEED replays it, RAVOL_PROPERTY_CASES draws
// more cases (bench/scripts/saved-channel-reach).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "interface/RunStatus.h"
#include "interface/iChannel.h"
#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"
#include "support/PropertyCases.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

/// The keyword values of a run and the iteration it is cut at.
struct Settings {
    std::vector<std::pair<std::string, double>> keywords;
    uint32_t cut = 0;
};

std::string describe(const Settings& settings) {
    std::ostringstream out;
    out.precision(17);
    for (const auto& [keyword, value] : settings.keywords) out << keyword << " = " << value << "; ";
    out << "cut at " << settings.cut;
    return out.str();
}

/// The state's centreline with the first local abscissa of point `index` (from 0) replaced by
/// `value`: x y z X_LOCAL ... on each row after "~Ascii".
void damagePoint(const TempDir& dir, const std::string& name, size_t index, const std::string& value) {
    std::istringstream in(TempDir::read(dir.file(name)));
    std::string out;
    std::string line;
    size_t row = 0;
    bool rows = false;
    while (std::getline(in, line)) {
        if (rows && row++ == index) {
            std::istringstream fields(line);
            std::vector<std::string> values;
            for (std::string field; fields >> field;) values.push_back(field);
            values.at(3) = value;
            line.clear();
            for (const std::string& field : values) line += (line.empty() ? "" : " ") + field;
        }
        rows = rows || line == "~Ascii";
        out += line + "\n";
    }
    dir.write(name, out);
}

/// Runs the settings to their cut, saves the state, and loads it into another simulator, which then
/// holds the very channel saved; lays the centreline the first exported on the loaded one, as the
/// window would; and refuses the state with one point where no channel goes.
void saveAndReload(const Settings& settings, const std::string& far, size_t farIndex) {
    SCOPED_TRACE(describe(settings));
    TempDir dir;
    Simulator sim;
    sim.getTracer()->setVerbosity(2);
    iParameters& parameters = *sim.getParameters();
    parameters.setFluvial();
    for (const auto& [keyword, value] : settings.keywords) ASSERT_TRUE(parameters.setValue(keyword, value));
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS) << sim.getLastMessage();
    ASSERT_EQ(sim.newSequence(), RunStatusCode::SUCCESS) << sim.getLastMessage();
    ASSERT_EQ(sim.run(settings.cut), RunStatusCode::SUCCESS) << sim.getLastMessage();
    ASSERT_EQ(sim.endRun(), RunStatusCode::SUCCESS);
    ASSERT_NE(sim.getChannel(), nullptr);
    std::filesystem::create_directories(dir.path() / "state");
    ASSERT_TRUE(sim.save(dir.file("state"))) << sim.getLastMessage();
    ASSERT_TRUE(sim.saveCenterline(dir.file("exported.txt"))) << sim.getLastMessage();

    Simulator other;
    other.getTracer()->setVerbosity(1);
    ASSERT_TRUE(other.load(dir.file("state"))) << other.getLastMessage();
    ASSERT_TRUE(other.saveCenterline(dir.file("reloaded.txt")));
    EXPECT_EQ(TempDir::read(dir.file("reloaded.txt")), TempDir::read(dir.file("exported.txt")));
    EXPECT_TRUE(other.replaceCenterlineFromFile(dir.file("exported.txt"), false, false))
        << other.getLastMessage();

    damagePoint(dir, "state/centerline.txt", farIndex % static_cast<size_t>(sim.getChannel()->pointCount()),
                far);
    Simulator refusing;
    refusing.getTracer()->setVerbosity(1);
    EXPECT_FALSE(refusing.load(dir.file("state"))) << far;
}

/// Settings drawn from the ranges users set, on grids small enough for a test.
Settings draw(std::mt19937_64& random) {
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto whole = [&](int64_t low, int64_t high) {
        return static_cast<double>(std::uniform_int_distribution<int64_t>(low, high)(random));
    };
    // A world origin as typed in UTM (eastings, northings) or at 0.
    const bool placed = whole(0, 1) == 1.0;
    Settings s;
    s.keywords = {{"SIM_SEED", whole(1, 999999999)},
                  {"DOMAIN_NX", whole(30, 60)},
                  {"DOMAIN_NY", whole(30, 60)},
                  {"DOMAIN_OX", placed ? uniform(1e5, 9e5) : 0.0},
                  {"DOMAIN_OY", placed ? uniform(1e6, 9e6) : 0.0},
                  {"DOMAIN_GRID_DIR", uniform(-180, 180)},
                  {"CHNL_FLW_DIR", uniform(0, 360)},
                  {"DOMAIN_SLOPE", std::pow(10.0, uniform(-3.5, -1.5))},
                  // Half the margins below five widths, where bends run far beyond them.
                  {"CHNL_MARGIN", std::pow(24.0, uniform(0, 1))}};
    s.cut = static_cast<uint32_t>(whole(1, 300));
    return s;
}

// Narrow margins on a small grid, cut where a bend has gone beyond twice the margins, and a domain
// placed in the world and turned, cut likewise.
TEST(SavedChannelReach, ANarrowMarginRunsOwnStateLoads) {
    const std::vector<Settings> cases = {
        {{{"SIM_SEED", 11}, {"DOMAIN_NX", 60}, {"DOMAIN_NY", 50}, {"CHNL_MARGIN", 1}, {"DOMAIN_SLOPE", 0.01}},
         25},
        {{{"SIM_SEED", 12},
          {"DOMAIN_NX", 60},
          {"DOMAIN_NY", 50},
          {"CHNL_MARGIN", 1},
          {"DOMAIN_SLOPE", 0.01},
          {"CHNL_FLW_DIR", 45}},
         100},
        {{{"SIM_SEED", 13},
          {"DOMAIN_NX", 60},
          {"DOMAIN_NY", 50},
          {"CHNL_MARGIN", 2},
          {"DOMAIN_SLOPE", 0.005},
          {"CHNL_FLW_DIR", 135}},
         50},
        {{{"SIM_SEED", 165426111},
          {"DOMAIN_NX", 60},
          {"DOMAIN_NY", 50},
          {"CHNL_MARGIN", 3},
          {"DOMAIN_SLOPE", 0.01}},
         100},
        // A world origin, a turned grid and a flow across it.
        {{{"SIM_SEED", 282937477},
          {"DOMAIN_NX", 39},
          {"DOMAIN_NY", 34},
          {"DOMAIN_OX", 454348.96623738931},
          {"DOMAIN_OY", 8735278.3725970834},
          {"DOMAIN_GRID_DIR", 124.14549460615081},
          {"CHNL_FLW_DIR", 152.64502521404086},
          {"DOMAIN_SLOPE", 0.011862439212186991},
          {"CHNL_MARGIN", 1.3147899534765544}},
         151}};
    for (const Settings& settings : cases) saveAndReload(settings, "1e7", 5);
}

TEST(SavedChannelReach, EveryStateTheProgramWritesLoads) {
    const PropertyCases cases("SavedChannelReach", 8);
    std::mt19937_64 random(cases.seed);
    // Far points: past any chain, not a number, an easting typed as a local abscissa.
    const char* far[] = {"1e7", "-1e7", "nan", "inf", "500123.5"};
    for (int k = 0; k < cases.count; ++k) {
        SCOPED_TRACE("case " + std::to_string(k) + " of seed " + std::to_string(cases.seed));
        const Settings settings = draw(random);
        saveAndReload(settings, far[random() % std::size(far)], random());
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace ravol::test
