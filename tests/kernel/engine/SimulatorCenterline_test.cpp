/*
 * Checks how the simulator takes out, saves, replaces and abandons the centreline of its channel.
 * Calls made before init are refused with a warning; the other tests start from a run of 10
 * iterations whose channel has been copied out. They follow the iteration counter, the request to
 * rebuild the processes and the logged messages, since a replacement may count as an iteration but
 * a failed one must leave the counter where it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SimulatorProbe.h"
#include "StateTestSupport.h"
#include "interface/iDomain.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/geometry/Centerline.h"
#include "kernel/foundation/geometry/Point2D.h"

namespace ravol::test {
namespace {

using SimulatorCenterlineTest = SimulationFixture;

TEST_F(SimulatorCenterlineTest, NothingHappensBeforeInit) {
    Centerline centerline;
    centerline.addPoint(0, 0, 0, {});
    EXPECT_FALSE(simulator.replaceCenterline(centerline, true, true));
    EXPECT_FALSE(simulator.replaceCenterlineFromFile(file("c.txt"), true, true));
    EXPECT_FALSE(simulator.replaceCenterlineFromPoint(Point2D(5, 5), true));
    EXPECT_FALSE(simulator.getCenterline(centerline));
    EXPECT_FALSE(simulator.saveCenterline(file("c.txt")));
    EXPECT_FALSE(simulator.saveCenterlineDisc(file("d.txt"), 1.0));
    EXPECT_FALSE(simulator.abandonChannel());
    // The centreline passed to getCenterline keeps its one point: a refusal does not empty it.
    EXPECT_EQ(centerline.size(), 1);
    // One warning for each of the seven calls above, and nothing else logged.
    EXPECT_EQ(sink.logged(),
              std::vector<Logged>(7, Logged{WARNING, "Simulator not ready (call init method first)"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

class SimulatorChannelTest : public SimulationFixture {
protected:
    void SetUp() override {
        SimulationFixture::SetUp();
        runFor(simulator, 10);
        ASSERT_TRUE(simulator.getCenterline(channel));
        // A replacement with two points is refused, so the channel must have more for the tests
        // that lay it again.
        ASSERT_GT(channel.size(), 2);
        // Forgets the messages of the run, leaving each test with its own.
        sink.clear();
    }

    Centerline channel;
};

TEST_F(SimulatorChannelTest, TwoPointsAreRefusedAndTheCountStays) {
    Centerline two;
    two.addPoint(5, 5, 0, {});
    two.addPoint(100, 5, 0, {});
    // The probe gives access to the flag itself; it is cleared so that a change made by the failed
    // call would show.
    SimulatorProbe::rebuildProcesses(simulator) = false;
    EXPECT_FALSE(simulator.replaceCenterline(two, true, true));
    // The message already names iteration 11, the one the replacement would have taken, although
    // the counter is back at 10 after the failure.
    EXPECT_TRUE(sink.contains("Iteration 11 : Load centerline"));
    EXPECT_TRUE(sink.contains("Not enough points in the Centerline!"));
    EXPECT_TRUE(sink.logged(ERROR, "Cannot replace centerline"));
    EXPECT_EQ(simulator.getIteration(), 10u);
    EXPECT_FALSE(SimulatorProbe::rebuildProcesses(simulator));

    // An earlier request for a rebuild survives the failure.
    SimulatorProbe::rebuildProcesses(simulator) = true;
    EXPECT_FALSE(simulator.replaceCenterline(two, true, true));
    EXPECT_TRUE(SimulatorProbe::rebuildProcesses(simulator));
}

TEST_F(SimulatorChannelTest, CountedReplacementTakesOneIteration) {
    SimulatorProbe::rebuildProcesses(simulator) = false;
    // The second argument decides whether the replacement counts as an iteration: true moves the
    // counter from 10 to 11, and false below leaves it at 11.
    ASSERT_TRUE(simulator.replaceCenterline(channel, true, false));
    EXPECT_EQ(simulator.getIteration(), 11u);
    EXPECT_TRUE(sink.logged(INFO, "Iteration 11 : Load centerline"));
    EXPECT_TRUE(SimulatorProbe::rebuildProcesses(simulator));
    EXPECT_NE(simulator.getChannel(), nullptr);

    ASSERT_TRUE(simulator.replaceCenterline(channel, false, false));
    EXPECT_EQ(simulator.getIteration(), 11u);
}

TEST_F(SimulatorChannelTest, FileRoundTripAndUnreadableFile) {
    ASSERT_TRUE(simulator.saveCenterline(file("centerline.txt")));
    EXPECT_TRUE(sink.contains("Iteration 10 : Save centerline"));
    ASSERT_TRUE(simulator.replaceCenterlineFromFile(file("centerline.txt"), false, false));
    // An uncounted replacement is logged under the current iteration, 10, and not the next.
    EXPECT_TRUE(sink.contains("Iteration 10 : Load centerline from file"));
    EXPECT_EQ(simulator.getIteration(), 10u);

    dir.write("bad.txt", "N_DIMENSIONS=4D\n");
    sink.clear();
    EXPECT_FALSE(simulator.replaceCenterlineFromFile(file("bad.txt"), true, false));
    EXPECT_TRUE(sink.logged(ERROR, "Cannot load centerline from " + file("bad.txt") +
                                       ":\nInvalid value for N_DIMENSIONS: should be 2D or 3D"));
    // Reading fails before any replacement is tried, so only the loading error is logged and the
    // counter stays at 10 even though the call asked to be counted.
    EXPECT_FALSE(sink.contains("Cannot replace centerline"));
    EXPECT_EQ(simulator.getIteration(), 10u);
}

TEST_F(SimulatorChannelTest, ChannelTracedFromAPointTakesOneIteration) {
    // The middle cell of the grid, a point sure to lie inside the domain.
    const Point2D start = simulator.getDomain()->indexToGeo(NX / 2, NY / 2);
    ASSERT_TRUE(simulator.replaceCenterlineFromPoint(start, true));
    EXPECT_TRUE(sink.contains("Iteration 11 : Load centerline from point {" + start.to_string() + "}"));
    EXPECT_EQ(simulator.getIteration(), 11u);
    EXPECT_NE(simulator.getChannel(), nullptr);
}

TEST_F(SimulatorChannelTest, PointOutsideTheDomainIsRefused) {
    // Only x is outside. The point is examined after the iteration has been announced, so the
    // message for 11 appears while the counter remains at 10.
    EXPECT_FALSE(simulator.replaceCenterlineFromPoint(Point2D(-500, 2.5), true));
    EXPECT_TRUE(sink.contains("Iteration 11 : Load centerline from point {-500 2.5}"));
    EXPECT_TRUE(sink.contains("Centerline point is not inside the domain!"));
    EXPECT_TRUE(sink.logged(ERROR, "Cannot replace centerline"));
    EXPECT_EQ(simulator.getIteration(), 10u);
}

TEST_F(SimulatorChannelTest, DiscretisedCenterlineIsAKvxGrid) {
    ASSERT_TRUE(simulator.saveCenterlineDisc(file("disc.txt"), 1.0));
    const std::string text = bytes(file("disc.txt"));
    EXPECT_NE(text.find("KVX_ORDER +Y +X +Z"), std::string::npos);
    EXPECT_NE(text.find("KVX_VARIABLE_1 CenterlineDisc"), std::string::npos);
}

TEST_F(SimulatorChannelTest, AbandonedChannelCannotBeTakenOut) {
    EXPECT_TRUE(simulator.abandonChannel());
    EXPECT_EQ(simulator.getChannel(), nullptr);
    // Abandoning needs a channel, so the second call returns false.
    EXPECT_FALSE(simulator.abandonChannel());
    Centerline none;
    EXPECT_FALSE(simulator.getCenterline(none));
    EXPECT_EQ(none.size(), 0);
    EXPECT_FALSE(simulator.saveCenterline(file("centerline.txt")));
    EXPECT_TRUE(sink.logged(ERROR, "Cannot retrieve centerline"));
    EXPECT_FALSE(simulator.saveCenterlineDisc(file("disc.txt"), 1.0));
    // The discretised form reports the missing channel as a warning, the plain centreline as an
    // error; neither creates its file.
    EXPECT_TRUE(sink.logged(WARNING, "Cannot retrieve discrete centerline"));
    EXPECT_FALSE(std::filesystem::exists(file("centerline.txt")));
    EXPECT_FALSE(std::filesystem::exists(file("disc.txt")));
}

}  // namespace
}  // namespace ravol::test
