#include "kernel/engine/StateFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "SimulatorProbe.h"
#include "StateTestSupport.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/grids/Topo.h"

namespace ravol::test {
namespace {

std::set<std::string> filesOf(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

std::string firstDifference(const std::string& a, const std::string& b) {
    const std::string x = TempDir::read(a), y = TempDir::read(b);
    size_t k = 0;
    while (k < x.size() && k < y.size() && x[k] == y[k]) ++k;
    return std::to_string(x.size()) + " " + std::to_string(y.size()) + " at " + std::to_string(k);
}

class StateFolderTest : public SimulationFixture {
protected:
    void SetUp() override {
        SimulationFixture::SetUp();
        prepare(other, otherSink);
    }

    Simulator other;
    RecordingSink otherSink;
};

TEST_F(StateFolderTest, NothingIsSavedBeforeInit) {
    EXPECT_FALSE(simulator.save(folder()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_EQ(sink.logged(),
              (std::vector<Logged>{{WARNING, "Simulator not ready (call init method first)"}}));
}

TEST_F(StateFolderTest, SavedStateLoadsSavesTheSameBytesAndGoesOn) {
    runFor(simulator, 500);
    ASSERT_NE(simulator.getChannel(), nullptr);
    ASSERT_TRUE(simulator.save(folder()));
    const std::set<std::string> expected = {"params.txt", "wells.txt",      "simu.dat",
                                            "emap.txt",   "centerline.txt", "dyparams.txt"};
    EXPECT_EQ(filesOf(dir.path()), expected);

    ASSERT_TRUE(other.load(folder())) << other.getLastMessage();
    EXPECT_EQ(other.getIteration(), 500u);
    EXPECT_EQ(other.getSeed(), simulator.getSeed());
    EXPECT_NE(other.getChannel(), nullptr);
    TempDir again;
    ASSERT_TRUE(other.save(again.path().string()));
    EXPECT_EQ(filesOf(again.path()), expected);
    for (const char* name : {"params.txt", "wells.txt", "simu.dat", "emap.txt", "dyparams.txt"})
        EXPECT_TRUE(bytes(again.file(name)) == bytes(file(name)))
            << name << " " << firstDifference(again.file(name), file(name));

    runFor(other, 100);
    EXPECT_EQ(other.getIteration(), 600u);
}

TEST_F(StateFolderTest, StateWithoutChannelHasNoCenterline) {
    runFor(simulator, 30);
    ASSERT_TRUE(simulator.abandonChannel());
    ASSERT_TRUE(simulator.save(folder())) << ::testing::PrintToString(sink.texts());
    EXPECT_FALSE(std::filesystem::exists(file("centerline.txt")));
    ASSERT_TRUE(other.load(folder()));
    EXPECT_EQ(other.getChannel(), nullptr);
}

TEST_F(StateFolderTest, GhostChannelStopsTheSaveAtTheBlock) {
    runFor(simulator, 20);
    Network& network = (*SimulatorProbe::network(simulator));
    network.setGhost(std::make_unique<Channel>(simulator.getMeanderCalculator(), *network.channel(), true));
    EXPECT_FALSE(simulator.save(folder()));
    EXPECT_EQ(filesOf(dir.path()), (std::set<std::string>{"params.txt", "wells.txt"}));
    EXPECT_TRUE(sink.contains("Cannot save simulation while the option 'Ghost Migration' is active."));
    EXPECT_TRUE(sink.contains("Cannot save simulation block into file " + file("simu.dat")));
}

TEST_F(StateFolderTest, MissingParametersLeaveTheSimulatorAsItWas) {
    other.getParameters()->setDouble("CHNL_WIDTH", 44.0);
    EXPECT_FALSE(other.load(folder()));
    EXPECT_FALSE(other.isReady(false));
    EXPECT_DOUBLE_EQ(other.getParameters()->getDouble("CHNL_WIDTH"), 44.0);
}

TEST_F(StateFolderTest, ShortBlockEndsTheLoadBeforeTheOtherFiles) {
    runFor(simulator, 60);
    ASSERT_TRUE(simulator.save(folder()));
    const std::string block = bytes(file("simu.dat"));
    dir.write("simu.dat", block.substr(0, block.size() / 2));
    EXPECT_FALSE(other.load(folder()));
    EXPECT_TRUE(otherSink.contains("Cannot load simulation block from file " + file("simu.dat")));
    EXPECT_EQ(other.getIteration(), 0u);
    EXPECT_FALSE(otherSink.contains("Load well"));
}

TEST_F(StateFolderTest, GridBeyondTheNodeLimitIsNotBuilt) {
    dir.write("params.txt", "DOMAIN_NX=5000\nDOMAIN_NY=5001\n");
    EXPECT_FALSE(other.load(folder()));
    EXPECT_FALSE(other.isReady(false));
    EXPECT_TRUE(otherSink.contains("Grid of 5000 x 5001 nodes in " + file("params.txt") +
                                   " is outside 1 to 25000000 nodes"));
}

TEST_F(StateFolderTest, SurfacesInUseTravelWithTheStateAndAMissingOneIsLeftOut) {
    runFor(simulator, 30);
    Topo surface((*SimulatorProbe::domain(simulator)).getGridParams());
    surface.fill(simulator.getParameters()->getDouble("DOMAIN_ZREF") - 50.0);
    ASSERT_TRUE(simulator.loadErosiveSurface(surface));
    Topo flattening((*SimulatorProbe::domain(simulator)).getGridParams());
    for (int32_t j = 0; j < NY; ++j)
        for (int32_t i = 0; i < NX; ++i) flattening.set_value(i, j, 0, 0.01 * i);
    ASSERT_TRUE(simulator.loadFlattening(flattening));
    ASSERT_TRUE(simulator.save(folder()));
    EXPECT_TRUE(std::filesystem::exists(file("erosive.txt")));
    EXPECT_TRUE(std::filesystem::exists(file("flattening.txt")));

    ASSERT_TRUE(other.load(folder())) << other.getLastMessage();
    TempDir again;
    ASSERT_TRUE(other.save(again.path().string()));
    EXPECT_EQ(filesOf(again.path()), filesOf(dir.path()));
    for (const char* name : {"simu.dat", "erosive.txt", "flattening.txt", "dyparams.txt"})
        EXPECT_TRUE(bytes(again.file(name)) == bytes(file(name))) << name;

    std::filesystem::remove(file("erosive.txt"));
    Simulator third;
    RecordingSink thirdSink;
    prepare(third, thirdSink);
    ASSERT_TRUE(third.load(folder()));
    TempDir last;
    ASSERT_TRUE(third.save(last.path().string()));
    EXPECT_FALSE(std::filesystem::exists(last.file("erosive.txt")));
    EXPECT_TRUE(std::filesystem::exists(last.file("flattening.txt")));
}

}  // namespace
}  // namespace ravol::test
