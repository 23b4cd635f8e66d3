/*
 * Adds, finds and removes wells through WellRegistry, which ties together a map of wells ordered
 * by name and the grid columns they stand in. Adding checks the iteration, the name, the number of
 * wells and the position, then stores the well and points its column at it; removing undoes both
 * and also detaches the pieces from a channel. The fixture shares one map, one domain and one
 * message sink, so each test compares the registry's answer with the state of the map and of the
 * columns. Refusals must leave that state as it was.
 */
#include "kernel/engine/WellRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kernel/channel/Channel.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/UserClassList.h"
#include "kernel/wells/Well.h"
#include "kernel/wells/WellTestSupport.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

// A 10 by 10 grid of 10 m cells at the world origin; a vertical core stands in the column of the
// node nearest to its head.
struct RegistryFixture : ::testing::Test {
    WellWorld world;
    UserClassList classes;
    Domain domain{&world.tracer, &world.parameters, 10, 10, 10, 10, Point2D(0, 0), 0, 0.0};
    WellMap wells;
    // The registry works on the fixture's own map and domain, which is why the tests can inspect
    // both directly. They are declared earlier so that they exist when the registry is built.
    WellRegistry registry{wells, classes, &world.parameters, world.tracer, &domain};

    // The head is at elevation 10 and both samples keep the same x and y, so the core stays in one
    // column and produces no child well.
    static Core core(double x, double y) {
        Core c("", nullptr);
        c.setLocation(Point2D(x, y));
        c.setZ(10);
        EXPECT_TRUE(c.addSample(PB, x, y, 6, 0, 0, "PB", 1e30, ""));
        EXPECT_TRUE(c.addSample(OB, x, y, 0, 0, 0, "OB", 1e30, ""));
        return c;
    }
    /// A core in column (k mod 10, k / 10).
    static Core coreOfColumn(int32_t k) { return core(10.0 * (k % 10), 10.0 * (k / 10)); }

    void fill(int32_t count) {
        for (int32_t k = 0; k < count; ++k) {
            // The offset of 100 gives three-digit names from W100 to W199. A failed assertion here
            // leaves only this helper; the calling test goes on.
            ASSERT_TRUE(registry.add("W" + NumberText::integer(100 + k), coreOfColumn(k), 0));
        }
        // Filling past the warning limit logs messages, and dropping them leaves only those of the
        // adds that follow.
        world.sink.clear();
    }
};

TEST_F(RegistryFixture, AddedWellIsAttachedToItsColumnAndKeptByName) {
    // With 10 m cells, 31 rounds to column 3 and 38 to row 4. B is added before A to show that the
    // map order comes from the names and not from the order of adding.
    ASSERT_TRUE(registry.add("B", core(31, 38), 0));
    ASSERT_TRUE(registry.add("A", core(0, 0), 0));
    ASSERT_EQ(wells.size(), 2u);
    EXPECT_EQ(wells.begin()->first, "A");
    EXPECT_EQ(domain.at(3, 4)->getWell(), wells.at("B").get());
    EXPECT_EQ(domain.at(0, 0)->getWell(), wells.at("A").get());
}

TEST_F(RegistryFixture, WellsAreVisitedInByteOrderOfTheirNames) {
    const std::string names[] = {"b", "B", "a10", "a9", "\xc3\xa9t\xc3\xa9", "Z"};
    for (size_t k = 0; k < std::size(names); ++k) {
        ASSERT_TRUE(registry.add(names[k], coreOfColumn(static_cast<int32_t>(k)), 0));
    }
    std::vector<std::string> order;
    for (const auto& entry : wells) order.push_back(entry.first);
    // Upper case sorts before lower case, a10 before a9 because '1' is less than '9', and bytes
    // above 127 come last, as they compare unsigned. The order does not depend on the locale.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "Z", "a10", "a9", "b", "\xc3\xa9t\xc3\xa9"}));
}

TEST_F(RegistryFixture, FiftyFifthWellIsSilentAndFiftySixthWarns) {
    fill(54);
    ASSERT_TRUE(registry.add("X54", coreOfColumn(54), 0));
    EXPECT_FALSE(world.sink.contains("WARNING"));
    // The warning does not refuse the well: the add succeeds and the map grows to 56.
    ASSERT_TRUE(registry.add("X55", coreOfColumn(55), 0));
    EXPECT_TRUE(
        world.sink.logged(WARNING, "Using more than 55 wells could really slow down the simulation!"));
    EXPECT_EQ(wells.size(), 56u);
}

TEST_F(RegistryFixture, HundredthWellIsTheLast) {
    fill(99);
    ASSERT_TRUE(registry.add("X99", coreOfColumn(99), 0));
    // Every column of the 10 by 10 grid is taken by now, yet the message is about the limit, so
    // the count is what gets reported and not the occupied column.
    EXPECT_FALSE(registry.add("X100", coreOfColumn(0), 0));
    EXPECT_TRUE(world.sink.logged(ERROR, "Cannot add more than 100 wells!"));
    EXPECT_EQ(wells.size(), 100u);
}

TEST_F(RegistryFixture, RefusedAddsLeaveTheMapAsItWas) {
    ASSERT_TRUE(registry.add("A", core(0, 0), 0));
    struct Case {
        std::string name;
        uint32_t iteration;
        double x;
        std::string error;
    };
    // Most cases aim at x = 50, a free column, so that only the stated reason can refuse them.
    // "Same" uses x = 2, which rounds to the column already held by A. The name with a zero byte
    // needs explicit lengths: 5 for the name and 43 for the whole message.
    const Case cases[] = {
        {"B", 1, 50, "Only add well before first iteration"},
        {"A", 0, 50, "Well A already added"},
        {"", 0, 50, "Well name '' must be a plain file name"},
        {"../B", 0, 50, "Well name '../B' must be a plain file name"},
        {"a\\b", 0, 50, "Well name 'a\\b' must be a plain file name"},
        {"..", 0, 50, "Well name '..' must be a plain file name"},
        {"tab\tname", 0, 50, "Well name 'tab\tname' must be a plain file name"},
        {std::string("nul\0x", 5), 0, 50, std::string("Well name 'nul\0x' must be a plain file name", 43)},
        {"simu", 0, 50, "Well name 'simu' is refused: its file would replace simu.dat of a saved state"},
        {"SiMu", 0, 50, "Well name 'SiMu' is refused: its file would replace simu.dat of a saved state"},
        {"Out", 0, -60, "Unable to load well Out: Well Out head at [-60 0 10]m is not inside the grid!"},
        {"Same", 0, 2, "Cannot add well Same"},
    };
    for (const Case& c : cases) {
        world.sink.clear();
        EXPECT_FALSE(registry.add(c.name, core(c.x, 0), c.iteration)) << c.name;
        EXPECT_TRUE(world.sink.logged(ERROR, c.error)) << c.name;
        EXPECT_EQ(wells.size(), 1u);
    }
    // The refused "Same" must not have overwritten the pointer of the occupied column.
    EXPECT_EQ(domain.at(0, 0)->getWell(), wells.at("A").get());
}

TEST_F(RegistryFixture, NoDomainRefusesLikeAStartedRun) {
    // A null domain is accepted at construction, and the refusal comes with the first add, even at
    // iteration 0.
    WellRegistry bare(wells, classes, &world.parameters, world.tracer, nullptr);
    EXPECT_FALSE(bare.add("A", core(0, 0), 0));
    EXPECT_TRUE(world.sink.logged(ERROR, "Only add well before first iteration"));
}

TEST_F(RegistryFixture, WellFileIsReadThenAdded) {
    TempDir dir;
    // The X_WELL line is left out so that the same text serves one well inside the grid and one
    // outside it.
    const std::string keys =
        "Y_WELL=30\nZ_BOTTOM=0\nZ_TOP=5\nFACIES_COLUMN=1\nDEPTH_COLUMN=2\n~Ascii\n2 3\n8 5\n";
    ASSERT_TRUE(registry.addFromFile("F", dir.write("w.txt", "X_WELL=20\n" + keys), "", 0));
    EXPECT_EQ(domain.at(2, 3)->getWell(), wells.at("F").get());

    EXPECT_FALSE(registry.addFromFile("G", dir.file("missing.txt"), "", 0));
    EXPECT_TRUE(world.sink.loggedStartingWith(
        ERROR, "Error when reading well file " + dir.file("missing.txt") + "\n"));
    const std::string far = dir.write("far.txt", "X_WELL=-90\n" + keys);
    // Clearing drops the error about the missing file, since the next check compares the full list
    // of errors.
    world.sink.clear();
    EXPECT_FALSE(registry.addFromFile("H", far, "", 0));
    // One line names the well, its file and why.
    EXPECT_EQ(world.sink.logged(ERROR),
              (std::vector<std::string>{"Unable to load well H from file " + far +
                                        ": Well H head at [-90 30 5]m is not inside "
                                        "the grid!"}));
    EXPECT_EQ(wells.size(), 1u);
}

TEST_F(RegistryFixture, DeleteOnlyBeforeTheFirstIterationAndOnlyKnownNames) {
    ASSERT_TRUE(registry.add("A", core(0, 0), 0));
    // The iteration is given to canDelete and not to remove, so a caller has to ask canDelete
    // first to keep a started run from losing a well.
    EXPECT_FALSE(registry.canDelete(1));
    EXPECT_TRUE(world.sink.logged(ERROR, "Only delete well before first iteration"));
    EXPECT_TRUE(registry.canDelete(0));
    EXPECT_FALSE(registry.remove("B", nullptr));
    EXPECT_TRUE(world.sink.logged(ERROR, "Unknown well B"));
    // A null channel is accepted when there is no channel to detach the well from.
    ASSERT_TRUE(registry.remove("A", nullptr));
    EXPECT_TRUE(wells.empty());
    EXPECT_EQ(domain.at(0, 0)->getWell(), nullptr);
    // The column is free again.
    EXPECT_TRUE(registry.add("A", core(0, 0), 0));
}

TEST_F(RegistryFixture, DeletedDeviatedWellLeavesNoPieceOnTheChannel) {
    Core deviated("", nullptr);
    deviated.setLocation(Point2D(2.005, 0));
    deviated.setZ(10);
    // The sample lies 10 m east of the head, so the path goes from column 0 to column 1 and the
    // second column gets a child well.
    ASSERT_TRUE(deviated.addSample(PB, 12.005, 0, 0, 0, 10, "PB", 1e30, ""));
    ASSERT_TRUE(registry.add("D", deviated, 0));
    ASSERT_EQ(wells.at("D")->children().size(), 1u);
    MeanderCalculator calc(&world.parameters, &world.tracer);
    Channel channel(&calc, {Point3D(0, 50, 0), Point3D(50, 50, 0), Point3D(90, 50, 0)});
    channel.attachWell(wells.at("D").get());
    // Attaching the parent also attaches its child, which makes two entries from one call.
    ASSERT_EQ(channel.wells().size(), 2u);
    ASSERT_TRUE(registry.remove("D", &channel));
    // The map owned the well, so an entry left on the channel would point at a destroyed object.
    // The same holds for the two columns checked below.
    EXPECT_TRUE(channel.wells().empty());
    EXPECT_EQ(domain.at(0, 0)->getWell(), nullptr);
    EXPECT_EQ(domain.at(1, 0)->getWell(), nullptr);
}

TEST_F(RegistryFixture, CoresFollowNameOrderAndLeaveChildrenOut) {
    // The three old cores must vanish: the result replaces the vector's content, and an empty
    // registry still counts as success.
    std::vector<Core> cores(3, Core("old", nullptr));
    ASSERT_TRUE(registry.cores(cores));
    EXPECT_TRUE(cores.empty());
    ASSERT_TRUE(registry.add("B", core(30, 40), 0));
    ASSERT_TRUE(registry.add("A", core(10, 0), 0));
    ASSERT_TRUE(registry.cores(cores));
    ASSERT_EQ(cores.size(), 2u);
    EXPECT_EQ(cores[0].getLocation(), Point2D(10, 0));
    EXPECT_EQ(cores[1].getLocation(), Point2D(30, 40));
    EXPECT_EQ(cores[0].samples().size(), 2u);
}

TEST_F(RegistryFixture, ReportsFindTheWellOfAColumnCountedFromOne) {
    ASSERT_TRUE(registry.add("A", core(30, 40), 0));
    const std::string report = wells.at("A")->toText(1);
    // Indices start at 1 here, so column (3, 4) of the domain is asked for as (4, 5).
    EXPECT_EQ(registry.reportAtIndices(4, 5), report);
    // Locations round to the nearest node: 33 / 10 = 3.3 gives 3 and 44.9 / 10 = 4.49 gives 4.
    EXPECT_EQ(registry.reportAtLocation(33, 44.9), report);
    EXPECT_EQ(registry.reportAtLocation(35, 40), "");  // rounds to column 5
    // The first four pairs lie just outside the range 1 to 10, while (5, 5) is inside the grid but
    // has no well. Both situations give an empty report.
    const int32_t outside[][2] = {{0, 5}, {11, 5}, {4, 0}, {4, 11}, {5, 5}};
    for (const auto& ij : outside) EXPECT_EQ(registry.reportAtIndices(ij[0], ij[1]), "");
    // Neither 1e300 nor NaN can be converted to an integer index without undefined behaviour, so
    // the location has to be ruled out before the conversion.
    EXPECT_EQ(registry.reportAtLocation(1e300, 0), "");
    EXPECT_EQ(registry.reportAtLocation(std::nan(""), 0), "");
}

}  // namespace
}  // namespace ravol::test
