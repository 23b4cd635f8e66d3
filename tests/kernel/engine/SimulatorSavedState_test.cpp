/*
 * Saves the state of one simulator to a temporary folder, loads it into another and checks that
 * nothing was lost. The strongest check used is a second save whose bytes must equal those of the
 * first file, which covers values that have no getter. The refusal tests look at three things: the
 * returned false, the message in the recording sink, and the state in memory or on disk that has
 * to stay as it was. Most saves and loads need init first, so the second simulator is prepared and
 * initialised before it reads a file. SimulatorProbe reaches the network, domain and wells
 * directly where the public methods do not show them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SimulatorProbe.h"
#include "StateTestSupport.h"
#include "interface/RunStatus.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/Well.h"

namespace ravol::test {
namespace {

using SimulatorSavedStateTest = SimulationFixture;

// Each save has to refuse before it creates its file: the folder is checked for emptiness after
// all the calls, so even a zero-length file left behind fails the test.
TEST_F(SimulatorSavedStateTest, NothingIsWrittenBeforeInit) {
    EXPECT_FALSE(simulator.saveDynamicParameters(file("dyparams.txt")));
    EXPECT_FALSE(simulator.saveDomain(file("simu.dat")));
    EXPECT_FALSE(simulator.saveParameters(file("params.txt")));
    EXPECT_FALSE(simulator.saveWells(folder()));
    EXPECT_FALSE(simulator.saveWell("W", file("W.dat")));
    EXPECT_FALSE(simulator.save(folder()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(sink.contains("Simulator not ready (call init method first)"));
    for (const char* error :
         {"Cannot save dynamic parameters into file ", "Cannot save simulation block into file ",
          "Cannot save parameters into file ", "Cannot save wells into folder "})
        EXPECT_TRUE(sink.contains(error)) << error;
}

TEST_F(SimulatorSavedStateTest, LoadingBeforeInitTouchesNothing) {
    // The file exists and has readable entries, so the refusal comes from the missing init and not
    // from the input. The seed is read beforehand to show that SEED=12345 was not applied on the
    // way to returning false.
    dir.write("dyparams.txt", "SEED=12345\nEP=3\n");
    const int32_t seed = simulator.getSeed();
    EXPECT_FALSE(simulator.loadDynamicParameters(file("dyparams.txt")));
    EXPECT_EQ(simulator.getSeed(), seed);
    EXPECT_FALSE(simulator.loadDomain(file("simu.dat")));
    EXPECT_TRUE(sink.contains("Cannot load simulation block from file " + file("simu.dat")));
    EXPECT_FALSE(simulator.loadWell(file("W.dat")));
}

// A file in the current layout loads without a warning, hence the empty last message, in contrast
// to the old layout tested next. Loading also copies the seed into the SIM_SEED parameter, so the
// parameter and the simulator agree afterwards.
TEST_F(SimulatorSavedStateTest, DynamicParametersAtIterationZeroComeBack) {
    ASSERT_EQ(simulator.init(false), RunStatusCode::SUCCESS);
    ASSERT_TRUE(simulator.saveDynamicParameters(file("dyparams.txt")));
    EXPECT_TRUE(sink.contains("Iteration 0 : Save dynamic parameters"));
    ASSERT_TRUE(simulator.loadDynamicParameters(file("dyparams.txt")));
    EXPECT_EQ(simulator.getParameters()->getInt("SIM_SEED"), simulator.getSeed());
    EXPECT_EQ(simulator.getLastMessage(), "");
    ASSERT_TRUE(simulator.saveDynamicParameters(file("again.txt")));
    EXPECT_EQ(bytes(file("again.txt")), bytes(file("dyparams.txt")));
}

TEST_F(SimulatorSavedStateTest, OldLayoutSetsOnlyTheBaseLevel) {
    ASSERT_EQ(simulator.init(false), RunStatusCode::SUCCESS);
    simulator.setIteration(40);
    // These two keys are enough to be taken as the old layout. AGE=300 does not move the
    // iteration, which stays at 40, while EP=123.5 sets both the current equilibrium elevation and
    // the AG_EP_INIT_ELEV parameter. The load succeeds but leaves a warning as last message.
    dir.write("dyparams.txt", "AGE=300\nEP=123.5\n");
    EXPECT_TRUE(simulator.loadDynamicParameters(file("dyparams.txt")));
    EXPECT_EQ(simulator.getIteration(), 40u);
    EXPECT_DOUBLE_EQ(simulator.getEquilibriumProfileElevation(), 123.5);
    EXPECT_DOUBLE_EQ(simulator.getParameters()->getDouble("AG_EP_INIT_ELEV"), 123.5);
    const std::string warning =
        "Old project detected (version is less than v4.200). Simulation may not be reproducible! Don't use "
        "backward feature!";
    EXPECT_EQ(simulator.getLastMessage(), warning);
    EXPECT_TRUE(sink.logged(WARNING, warning));

    // Without EP there is no base level to set, so AGE alone makes the load fail, as an absent
    // file does.
    dir.write("none.txt", "AGE=300\n");
    EXPECT_FALSE(simulator.loadDynamicParameters(file("none.txt")));
    EXPECT_FALSE(simulator.loadDynamicParameters(file("absent.txt")));
}

TEST_F(SimulatorSavedStateTest, CountersOfTheNetworkTravelWithTheFile) {
    ASSERT_EQ(simulator.init(false), RunStatusCode::SUCCESS);
    Network& network = (*SimulatorProbe::network(simulator));
    // The values differ from one another, so two counters swapped between writing and reading
    // would be noticed. The wavelength has nine significant digits and is compared exactly, so the
    // file must not round it.
    network._nbCutoff = 9;
    network._nbAvulsion = 4;
    network._nbCutoffSum = 8;
    network._lastOverbank = 77;
    network._tauCutWavelength = 345.678912;
    // This value has no expectation of its own below. Only the byte comparison of the two files
    // can tell whether it was written and read back.
    SimulatorProbe::setNextLav(simulator, 600);
    // The iteration is set by hand and nothing is run, so the 450 found in the second simulator
    // can only come from the file.
    simulator.setIteration(450);
    ASSERT_TRUE(simulator.saveDynamicParameters(file("dyparams.txt")));

    Simulator other;
    RecordingSink otherSink;
    prepare(other, otherSink);
    ASSERT_EQ(other.init(false), 0);
    ASSERT_TRUE(other.loadDynamicParameters(file("dyparams.txt")));
    const Network& restored = (*SimulatorProbe::network(other));
    EXPECT_EQ(other.getIteration(), 450u);
    EXPECT_EQ(restored._nbCutoff, 9);
    EXPECT_EQ(restored._nbAvulsion, 4);
    EXPECT_EQ(restored._nbCutoffSum, 8);
    EXPECT_EQ(restored._lastOverbank, 77);
    EXPECT_EQ(restored._tauCutWavelength, 345.678912);
    EXPECT_EQ(other.getSeed(), simulator.getSeed());
    ASSERT_TRUE(other.saveDynamicParameters(file("again.txt")));
    EXPECT_EQ(bytes(file("again.txt")), bytes(file("dyparams.txt")));
}

TEST_F(SimulatorSavedStateTest, BlockComesBackColumnForColumn) {
    runFor(simulator, 150);
    ASSERT_TRUE(simulator.saveDomain(file("simu.dat")));
    EXPECT_TRUE(sink.contains("Iteration 150 : Save simulation block"));

    // This simulator is initialised but never run, so the columns it saves are those it loaded.
    Simulator other;
    RecordingSink otherSink;
    prepare(other, otherSink);
    ASSERT_EQ(other.init(false), 0);
    ASSERT_TRUE(other.loadDomain(file("simu.dat")));
    ASSERT_TRUE(other.saveDomain(file("again.dat")));
    EXPECT_EQ(bytes(file("again.dat")), bytes(file("simu.dat")));
}

TEST_F(SimulatorSavedStateTest, ShortBlockIsRefused) {
    runFor(simulator, 50);
    ASSERT_TRUE(simulator.saveDomain(file("simu.dat")));
    const std::string block = bytes(file("simu.dat"));
    // One byte less and one byte more than the valid block: the size has to match exactly in both
    // directions, and trailing data is not ignored.
    dir.write("short.dat", block.substr(0, block.size() - 1));
    dir.write("long.dat", block + "x");
    // Saved before the failed loads as the reference for after.dat. The two being equal shows that
    // a refused file does not leave the columns partly overwritten.
    ASSERT_TRUE(simulator.saveDomain(file("before.dat")));
    for (const char* name : {"short.dat", "long.dat", "absent.dat"}) {
        EXPECT_FALSE(simulator.loadDomain(file(name))) << name;
        EXPECT_TRUE(sink.contains("Cannot load simulation block from file " + file(name))) << name;
    }
    ASSERT_TRUE(simulator.saveDomain(file("after.dat")));
    EXPECT_EQ(bytes(file("after.dat")), bytes(file("before.dat")));
}

// The block of a saved state is read once: its saved centerline is laid on it with the block's own
// altered elevations kept, and the border range they give, where a plain replacement would leave the
// route search's.
TEST_F(SimulatorSavedStateTest, ASavedCenterlineLaidOnTheLoadedBlockKeepsItsColumns) {
    runFor(simulator, 150);
    ASSERT_TRUE(simulator.saveDomain(file("simu.dat")));
    ASSERT_TRUE(simulator.saveCenterline(file("centerline.txt")));
    const std::string block = bytes(file("simu.dat"));

    Simulator restored;
    RecordingSink restoredSink;
    prepare(restored, restoredSink);
    ASSERT_EQ(restored.init(false), 0);
    ASSERT_TRUE(restored.loadDomain(file("simu.dat")));
    const Domain& domain = *SimulatorProbe::domain(restored);
    // Read after the block is loaded and before the centerline is laid, because the range given by
    // the block is the one that has to survive.
    const double low = domain.getBorderAlteredMin();
    const double high = domain.getBorderAlteredMax();
    ASSERT_TRUE(restored.restoreCenterlineFromFile(file("centerline.txt")));
    EXPECT_NE(restored.getChannel(), nullptr);
    // Restoring a centerline makes a channel without counting an iteration. The value is 0 and not
    // 150 because the block does not carry the iteration across.
    EXPECT_EQ(restored.getIteration(), 0u);
    ASSERT_TRUE(restored.saveDomain(file("restored.dat")));
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole blocks to the test
    // output.
    EXPECT_TRUE(bytes(file("restored.dat")) == block);
    EXPECT_EQ(domain.getBorderAlteredMin(), low);
    EXPECT_EQ(domain.getBorderAlteredMax(), high);

    // The counterpart: the same block and centerline through the plain replacement give different
    // bytes. Without this part, the equality above would also hold if laying a centerline never
    // touched the columns.
    Simulator replaced;
    RecordingSink replacedSink;
    prepare(replaced, replacedSink);
    ASSERT_EQ(replaced.init(false), 0);
    ASSERT_TRUE(replaced.loadDomain(file("simu.dat")));
    ASSERT_TRUE(replaced.replaceCenterlineFromFile(file("centerline.txt"), false, false));
    ASSERT_TRUE(replaced.saveDomain(file("replaced.dat")));
    EXPECT_FALSE(bytes(file("replaced.dat")) == block);
}

TEST_F(SimulatorSavedStateTest, ACenterlineThatCannotBeLaidLeavesTheLoadedColumnsAlone) {
    runFor(simulator, 50);
    ASSERT_TRUE(simulator.saveDomain(file("simu.dat")));
    const std::string block = bytes(file("simu.dat"));
    dir.write("one-point.txt", "1000 1000 0\n");
    dir.write("garbage.txt", "not a centerline\n");
    Simulator restored;
    RecordingSink restoredSink;
    prepare(restored, restoredSink);
    // Before init the restore is refused as well, whatever the file holds.
    EXPECT_FALSE(restored.restoreCenterlineFromFile(file("one-point.txt")));
    ASSERT_EQ(restored.init(false), 0);
    ASSERT_TRUE(restored.loadDomain(file("simu.dat")));
    // One simulator goes through all three files, so each attempt starts from what the previous
    // refusal left. A channel or a changed column left by one of them would show up in the checks
    // that follow.
    for (const char* name : {"absent.txt", "one-point.txt", "garbage.txt"}) {
        EXPECT_FALSE(restored.restoreCenterlineFromFile(file(name))) << name;
        EXPECT_EQ(restored.getChannel(), nullptr) << name;
        ASSERT_TRUE(restored.saveDomain(file("after.dat")));
        EXPECT_TRUE(bytes(file("after.dat")) == block) << name;
    }
}

TEST_F(SimulatorSavedStateTest, GhostChannelBlocksTheBlockAndKeepsThePreviousFile) {
    runFor(simulator, 20);
    ASSERT_TRUE(simulator.saveDomain(file("simu.dat")));
    const std::string before = bytes(file("simu.dat"));
    Network& network = (*SimulatorProbe::network(simulator));
    // An assertion that stops the test, since the channel is dereferenced on the next line to
    // build the ghost from it.
    ASSERT_NE(network.channel(), nullptr);
    network.setGhost(std::make_unique<Channel>(simulator.getMeanderCalculator(), *network.channel(), true));
    // The whole log is compared below, entry by entry, so the messages of the run and of the first
    // save have to go. The expected order is the reason first, then the file that could not be
    // written.
    sink.clear();
    EXPECT_FALSE(simulator.saveDomain(file("simu.dat")));
    EXPECT_EQ(
        sink.logged(),
        (std::vector<Logged>{{ERROR, "Cannot save simulation while the option 'Ghost Migration' is active."},
                             {ERROR, "Cannot save simulation block into file " + file("simu.dat")}}));
    // The refused save targets a file that already holds a good block, which must still be there
    // byte for byte.
    EXPECT_EQ(bytes(file("simu.dat")), before);
}

TEST_F(SimulatorSavedStateTest, ParametersComeBackAndAMissingFileChangesNothing) {
    simulator.getParameters()->setDouble("CHNL_WIDTH", 42.5);
    ASSERT_EQ(simulator.init(false), RunStatusCode::SUCCESS);
    ASSERT_TRUE(simulator.saveParameters(file("params.txt")));
    Simulator other;
    // A value that differs from the fixture's NX, so it shows both outcomes: 77 is kept when the
    // file is absent and replaced by NX when the load succeeds. This simulator is never
    // initialised; loading parameters does not need it, although saving them does.
    other.getParameters()->setInt("DOMAIN_NX", 77);
    EXPECT_FALSE(other.loadParameters(file("absent.txt")));
    EXPECT_EQ(other.getParameters()->getInt("DOMAIN_NX"), 77);
    ASSERT_TRUE(other.loadParameters(file("params.txt")));
    EXPECT_EQ(other.getParameters()->getInt("DOMAIN_NX"), NX);
    EXPECT_DOUBLE_EQ(other.getParameters()->getDouble("CHNL_WIDTH"), 42.5);
}

/// Puts a well of two point-bar bricks in column (i, j) of the simulation.
void addWell(Simulator& sim, const std::string& name, int32_t i, int32_t j) {
    // The steps have an order: the units, the vertical range and the name are set, then the well
    // is placed by initialize, and only then is it offered to the domain. The units' 1.0 and 2.0
    // add up to the 3.0 between bottom -3.0 and top 0.0.
    auto well = std::make_unique<Well>(sim.getMeanderCalculator()->getParameters(), sim.getTracer(), nullptr);
    well->_units.emplace_back(Facies(2), 1.0, 0);
    well->_units.emplace_back(Facies(2), 2.0, 0);
    well->setBottomTop(-3.0, 0.0);
    well->setName(name);
    Domain& domain = (*SimulatorProbe::domain(sim));
    well->initialize(domain.indexToGeo(i, j), domain.indexToLocal(i, j));
    // The domain receives a plain pointer while ownership goes to the map on the next line; moving
    // the unique_ptr does not change the well's address. A failed assertion returns from this
    // helper only, and the well is then destroyed without entering the map.
    ASSERT_TRUE(domain.addWell(well.get()));
    SimulatorProbe::wells(sim).emplace(name, std::move(well));
}

// Gives each test two initialised simulators: wells are added to and saved from the inherited one,
// then loaded into the other, which starts without any.
class SimulatorWellFilesTest : public SimulationFixture {
protected:
    void SetUp() override {
        SimulationFixture::SetUp();
        ASSERT_EQ(simulator.init(false), RunStatusCode::SUCCESS);
        prepare(other, otherSink);
        ASSERT_EQ(other.init(false), 0);
    }

    Simulator other;
    RecordingSink otherSink;
};

TEST_F(SimulatorWellFilesTest, WellsAreListedInNameOrderAndComeBack) {
    addWell(simulator, "B", 3, 4);
    addWell(simulator, "a", 10, 12);
    addWell(simulator, "A well", 20, 5);
    ASSERT_TRUE(simulator.saveWells(folder()));
    EXPECT_TRUE(sink.contains("Iteration 0 : Save wells"));
    EXPECT_TRUE(sink.contains("Iteration 0 : Save well A well"));
    // The order is that of the character codes, not of insertion or of a dictionary: 'A' (65)
    // comes before 'B' (66), and both before 'a' (97).
    EXPECT_EQ(bytes(file("wells.txt")), "NB_WELLS=3\nWELL_1=A well\nWELL_2=B\nWELL_3=a\n");

    ASSERT_TRUE(other.loadWells(folder()));
    const auto& wells = SimulatorProbe::wells(other);
    ASSERT_EQ(wells.size(), 3u);
    // The grid index of a well is one higher in each direction than the column passed to addWell:
    // (3, 4) gives (4, 5) and (20, 5) gives (21, 6).
    EXPECT_EQ(wells.at("B")->gridIndex(), Point2D(4, 5));
    EXPECT_EQ(wells.at("A well")->gridIndex(), Point2D(21, 6));
    // A separate folder, so that the second save does not overwrite the files it is compared with.
    TempDir again;
    ASSERT_TRUE(other.saveWells(again.path().string()));
    for (const char* name : {"wells.txt", "A well.dat", "B.dat", "a.dat"})
        EXPECT_EQ(bytes(again.file(name)), bytes(file(name))) << name;
}

TEST_F(SimulatorWellFilesTest, NoWellGivesAnEmptyList) {
    ASSERT_TRUE(simulator.saveWells(folder()));
    // The list is written even when there are no wells, and loading a count of zero is a success
    // and not a missing list.
    EXPECT_EQ(bytes(file("wells.txt")), "NB_WELLS=0\n");
    EXPECT_TRUE(other.loadWells(folder()));
    EXPECT_TRUE(SimulatorProbe::wells(other).empty());
}

TEST_F(SimulatorWellFilesTest, SameWellTwiceIsRefused) {
    addWell(simulator, "W", 3, 4);
    ASSERT_TRUE(simulator.saveWell("W", file("W.dat")));
    ASSERT_TRUE(other.loadWell(file("W.dat")));
    // Wells are told apart by name, so the second load is refused and the first well stays in
    // place.
    EXPECT_FALSE(other.loadWell(file("W.dat")));
    EXPECT_TRUE(otherSink.contains("Well W already added"));
    EXPECT_EQ(SimulatorProbe::wells(other).size(), 1u);
}

TEST_F(SimulatorWellFilesTest, UnknownWellLeavesNoFile) {
    EXPECT_FALSE(simulator.saveWell("Nowhere", file("Nowhere.dat")));
    EXPECT_TRUE(sink.contains("Unknown well Nowhere"));
    // The name is looked up before the file is created, so a failed save leaves no empty file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(file("Nowhere.dat")));
}

TEST_F(SimulatorWellFilesTest, ListLongerThanItsNamesLoadsTheNamedWells) {
    addWell(simulator, "A", 3, 4);
    addWell(simulator, "B", 6, 4);
    ASSERT_TRUE(simulator.saveWells(folder()));
    // The count announces three wells but only two are named. The load reports failure yet keeps
    // the two it could read, so false does not mean that nothing was loaded.
    dir.write("wells.txt", "NB_WELLS=3\nWELL_1=A\nWELL_2=B\n");
    EXPECT_FALSE(other.loadWells(folder()));
    EXPECT_EQ(SimulatorProbe::wells(other).size(), 2u);
}

TEST_F(SimulatorWellFilesTest, CraftedListNeverLeavesTheFolder) {
    addWell(simulator, "W", 3, 4);
    std::filesystem::create_directories(dir.path() / "state");
    ASSERT_TRUE(simulator.saveWell("W", file("W.dat")));  // beside the state folder, not in it
    // The first list points at a well file that really exists one level up, so only a check on the
    // name can refuse it. The others try a bare parent folder, a count far above the names given,
    // a negative count and a missing count. The same simulator is used throughout and has to stay
    // empty after each.
    for (const char* list : {"NB_WELLS=1\nWELL_1=../W\n", "NB_WELLS=1\nWELL_1=..\n",
                             "NB_WELLS=100000\nWELL_1=W\n", "NB_WELLS=-2\n", "WELL_1=W\n"}) {
        dir.write("state/wells.txt", list);
        EXPECT_FALSE(other.loadWells(file("state"))) << list;
        EXPECT_TRUE(SimulatorProbe::wells(other).empty()) << list;
    }
}

TEST_F(SimulatorWellFilesTest, WellOutsideTheGridIsNotKept) {
    addWell(simulator, "W", 3, 4);
    ASSERT_TRUE(simulator.saveWell("W", file("W.dat")));
    // A grid of 20 x 20 cells of 1 m ends before the well, 30 m and 40 m from the origin.
    other.getParameters()->setInt("DOMAIN_NX", 20);
    other.getParameters()->setDouble("DOMAIN_DX", 1.0);
    other.getParameters()->setDouble("DOMAIN_DY", 1.0);
    other.getParameters()->setInt("DOMAIN_NY", 20);
    // SetUp has already initialised this simulator with the fixture's grid, so the new DOMAIN
    // values need another init before the load.
    ASSERT_EQ(other.init(false), 0);
    EXPECT_FALSE(other.loadWell(file("W.dat")));
    EXPECT_TRUE(otherSink.contains("Cannot add well " + file("W.dat")));
    // The file itself is readable and the refusal comes from the domain, so the well must not
    // remain in the map once the domain has turned it down.
    EXPECT_TRUE(SimulatorProbe::wells(other).empty());
}

}  // namespace
}  // namespace ravol::test
