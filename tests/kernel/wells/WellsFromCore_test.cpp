/*
 * Checks how a core, vertical or deviated, is cut along its path into one piece per grid column
 * and turned into wells, the first column giving the main well and the others its children.
 * createWellsFromCore() runs the whole conversion, while splitIntoColumns() and addColumnPiece()
 * are also called directly to examine the pieces. Facies come from the samples themselves or
 * through user classes. A refused core shows as a null well plus an error in the sink, and ignored
 * pieces show as warnings.
 */
#include "kernel/wells/WellsFromCore.h"

#include <gtest/gtest.h>

#include <cmath>

#include "WellTestSupport.h"
#include "kernel/deposition/Domain.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/UserClassList.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

// A 10 by 10 grid of 10 m cells at the world origin; a cell holds the points whose indices round
// to its node, so the boundary between cells 0 and 1 lies at x = 5.
struct CoreFixture : ::testing::Test {
    WellWorld world;
    UserClassList classes;
    // Takes pointers into world, and members are built in order of declaration, so it must stay
    // below world. The last argument is the reference elevation, subtracted from the core's
    // elevations.
    Domain domain{&world.tracer, &world.parameters, 10, 10, 10, 10, Point2D(0, 0), 0, 0.0};

    std::unique_ptr<Well> make(const Core& core) {
        return createWellsFromCore(&world.parameters, &world.tracer, "P", core, classes, domain);
    }
};

// Gives facies code and thickness, bottom first, for this well without its children. Callers
// compare the thicknesses exactly, so it suits values free of rounding error.
std::vector<std::pair<uint8_t, double>> bricksOf(const Well& well) {
    std::vector<std::pair<uint8_t, double>> result;
    for (const WellUnit& b : well.bricks()) result.emplace_back(b._facies.code(), b._thickness);
    return result;
}

TEST_F(CoreFixture, VerticalCoreBecomesOneWellAtItsCellCentre) {
    // The reference elevation of 100 turns the head at 150 into a top of 50 and the lowest sample
    // bottom, 140, into 40.
    Domain raised(&world.tracer, &world.parameters, 10, 10, 10, 10, Point2D(0, 0), 0, 100.0);
    Core core("P", &world.tracer);
    // With 10 m cells, 31 rounds to node 3 and 38 to node 4, which puts the well at (30, 40).
    core.setLocation(Point2D(31, 38));
    core.setZ(150);
    ASSERT_TRUE(core.addSample(PB, 31, 38, 145, 0, 10, "PB", 1e30, ""));
    ASSERT_TRUE(core.addSample(OB, 31, 38, 140, 0, 3, "OB", 1e30, ""));
    auto well = createWellsFromCore(&world.parameters, &world.tracer, "P", core, classes, raised);
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->name(), "P");
    EXPECT_EQ(well->worldPosition(), Point2D(30, 40));
    EXPECT_EQ(well->localPosition(), Point2D(30, 40));
    EXPECT_DOUBLE_EQ(well->top(), 50);
    EXPECT_DOUBLE_EQ(well->bottom(), 40);
    EXPECT_EQ(well->_zref, 100);
    EXPECT_EQ(bricksOf(*well), (std::vector<std::pair<uint8_t, double>>{{OB, 5}, {PB, 5}}));
    EXPECT_TRUE(well->children().empty());
    EXPECT_EQ(well->activeLevel(), 40);
    EXPECT_TRUE(world.sink.logged(DEBUG, "Well P loaded with 2 deposition units [40,50] (Height = 10)."));
    EXPECT_EQ(core.samples().size(), 2u);  // the given core is left as it was
}

TEST_F(CoreFixture, HeadOutsideTheGridGivesNothing) {
    Core core("P", &world.tracer);
    // Cell 0 begins at x = -5, so -6 rounds to index -1, while y = 38 is inside.
    core.setLocation(Point2D(-6, 38));
    core.setZ(150.5);
    ASSERT_TRUE(core.addSample(PB, -6, 38, 145, 0, 10, "PB", 1e30, ""));
    EXPECT_EQ(make(core), nullptr);
    EXPECT_TRUE(world.sink.logged(ERROR, "Well P head at [-6 38 150.5]m is not inside the grid!"));
}

TEST_F(CoreFixture, DeviatedCoreSharesTheCrossingSampleBetweenTwoWells) {
    Core core("P", &world.tracer);
    // From 2.005, the 0.01 m steps of the walk land on 4.995 and 5.005, clear of the boundary at
    // 5, so rounding cannot move the cut by a step.
    core.setLocation(Point2D(2.005, 0));
    core.setZ(100);
    ASSERT_TRUE(core.addSample(PB, 12.005, 0, 90, 0, 10, "PB", 1e30, ""));
    auto well = make(core);
    ASSERT_NE(well, nullptr);
    ASSERT_EQ(well->children().size(), 1u);
    const Well& child = *well->children()[0];
    EXPECT_EQ(child.name(), "P_1");
    EXPECT_EQ(child.parent(), well.get());
    EXPECT_EQ(well->worldPosition(), Point2D(0, 0));
    EXPECT_EQ(child.worldPosition(), Point2D(10, 0));
    // The walk's last position in cell 0 is x = 4.995: 2.99 m of the sample's 10 m.
    EXPECT_NEAR(child.top(), 97.01, 1e-6);
    // Same value as the child's top, 100 - 2.99: the crossing sample is shared without gap or
    // overlap. The tolerance allows for error summed over the steps.
    EXPECT_NEAR(well->bottom(), 97.01, 1e-6);
    EXPECT_DOUBLE_EQ(well->top(), 100);
    EXPECT_DOUBLE_EQ(child.bottom(), 90);
    EXPECT_EQ(bricksOf(child).size(), 1u);
    EXPECT_EQ(bricksOf(child)[0].first, PB);
}

TEST_F(CoreFixture, CoreComingBackToAColumnIsJoinedWithAnUndefinedGap) {
    Core core("P", &world.tracer);
    core.setLocation(Point2D(2.005, 0));
    core.setZ(100);
    ASSERT_TRUE(core.addSample(PB, 12.005, 0, 90, 0, 10, "PB", 1e30, ""));
    // On the way back the last position in cell 1 is x = 5.005, 7 m from 12.005, at elevation 90 -
    // 7 = 83. Column 0 thus holds PB down to 97.01, nothing until 83, then OB down to 80.
    ASSERT_TRUE(core.addSample(OB, 2.005, 0, 80, 0, 3, "OB", 1e30, ""));
    std::vector<Core> pieces;
    std::string message;
    // The return to column 0 extends the piece already begun there, so two pieces come out, not
    // three.
    splitIntoColumns(core, pieces, domain, message);
    ASSERT_EQ(pieces.size(), 2u) << message;
    const Core& first = pieces[0];
    ASSERT_EQ(first.samples().size(), 3u);
    EXPECT_EQ(first.samples()[1]._facies, UDF);
    EXPECT_EQ(first.samples()[1]._label, "UDF");
    EXPECT_NEAR(first.samples()[1]._bottom, 83, 1e-6);
    EXPECT_EQ(first.samples()[2]._facies, OB);
    EXPECT_NEAR(first.samples()[2]._bottom, 80, 1e-6);
    EXPECT_NEAR(pieces[1].getZ(), 97.01, 1e-6);
    EXPECT_NEAR(pieces[1].getBottom(), 83, 1e-6);

    // In the full conversion the gap has to survive as a brick of its own, between the OB and the
    // PB.
    auto well = make(core);
    ASSERT_NE(well, nullptr);
    ASSERT_EQ(well->bricks().size(), 3u);
    EXPECT_EQ(well->bricks()[1]._facies.code(), UDF);
}

TEST_F(CoreFixture, OverlappingPartOfAColumnIsDropped) {
    Core core("P", &world.tracer);
    std::vector<Core> pieces;
    // EXPECT_TRUE is needed here: the ASSERT macros return without a value, which does not compile
    // in a lambda returning a Core.
    const auto piece = [](double top, double bottom) {
        Core p("P", nullptr);
        p.setLocation(Point2D(0, 0));
        p.setZ(top);
        EXPECT_TRUE(p.addSampleAt(PB, bottom, top - bottom, 0, 10, "PB", 0, ""));
        return p;
    };
    EXPECT_TRUE(addColumnPiece(core, piece(100, 90), pieces, domain, 1));
    // Its top, 95, lies above the column's bottom, 90, and the whole piece is dropped, not just
    // the overlapping 5 m.
    EXPECT_FALSE(addColumnPiece(core, piece(95, 85), pieces, domain, 2));
    EXPECT_TRUE(world.sink.logged(WARNING, "Core #2 of well P overlaps around 90 at cell 0 0. Core ignored"));
    EXPECT_TRUE(addColumnPiece(core, piece(90, 80), pieces, domain, 3));  // just below: joined
    // One piece with two samples shows that the refused one left nothing behind and that touching
    // pieces get no undefined sample between them.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].samples().size(), 2u);
    EXPECT_FALSE(addColumnPiece(core, Core("P", nullptr), pieces, domain, 4));
    EXPECT_TRUE(world.sink.contains("Core #4 of well P is empty. Core ignored\n"));
    Core outside = piece(70, 60);
    outside.setLocation(Point2D(-20, 0));
    EXPECT_FALSE(addColumnPiece(core, outside, pieces, domain, 5));
    EXPECT_TRUE(world.sink.contains("Top of core #5 of well P is not inside the grid. Core ignored\n"));
}

TEST_F(CoreFixture, ADeviatedWellLeavingTheGridTellsItsIgnoredPiecesOnce) {
    // From column 0 to x = 300: columns 1 to 9 in the grid, 10 to 30 beyond it.
    //   |0|1|...|9| 10 ... 30
    //    *------------------*
    Core core("P", &world.tracer);
    core.setLocation(Point2D(2.005, 0));
    core.setZ(100);
    ASSERT_TRUE(core.addSample(PB, 300, 0, 0, 0, 10, "PB", 1e30, ""));
    auto well = make(core);
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->children().size(), 9u);
    // The full list is compared, so a line per piece would fail: the refusals for columns 10 to 30
    // are folded into one that quotes the first.
    EXPECT_EQ(world.sink.logged(WARNING),
              (std::vector<std::string>{"21 pieces of well P ignored, the first: Top of core #1 of well P is "
                                        "not inside the grid. Core ignored"}));
}

TEST_F(CoreFixture, ADeviatedWellWhoseSamplesMatchNoClassTellsItsEmptyPiecesOnce) {
    // Sand in column 0, then an undefined stretch across columns 1 to 4.
    //   |0|1|2|3|4|
    //    s-uuuuuuu
    Core core("P", &world.tracer);
    core.setLocation(Point2D(2.005, 0));
    core.setZ(100);
    ASSERT_TRUE(core.addSample(PB, 4, 0, 99, 0, 10, "PB", 1e30, ""));
    // The sand ended at x = 4, before the boundary at 5, so column 0 has all of it. This sample
    // ends at 42, which rounds to column 4, leaving four columns with nothing but undefined
    // facies.
    ASSERT_TRUE(core.addSample(UDF, 42, 0, 50, 0, 0, "UDF", 1e30, ""));
    auto well = make(core);
    ASSERT_NE(well, nullptr);
    EXPECT_TRUE(well->children().empty());
    EXPECT_EQ(
        world.sink.logged(WARNING),
        (std::vector<std::string>{"4 pieces of well P ignored, the first: Empty well ignored #1! Did you "
                                  "forget to define user classes?"}));
}

TEST_F(CoreFixture, AllUndefinedCoreGivesNothing) {
    Core core("P", &world.tracer);
    core.setLocation(Point2D(0, 0));
    core.setZ(100);
    // The core is vertical, so its one column is undefined and there is no main well to build.
    // That is an error, unlike an empty piece beside a usable one.
    ASSERT_TRUE(core.addSample(UDF, 0, 0, 90, 0, 0, "UDF", 1e30, ""));
    EXPECT_EQ(make(core), nullptr);
    // One line, the refusal: no warning first that the well is ignored.
    EXPECT_EQ(world.sink.logged(WARNING), std::vector<std::string>());
    EXPECT_EQ(world.sink.logged(ERROR),
              (std::vector<std::string>{"Well P has no sample of a known facies: its "
                                        "samples are undefined or match no user class"}));
}

TEST_F(CoreFixture, AttributesBecomeFaciesThroughTheClasses) {
    classes.setType(2);
    ASSERT_TRUE(classes.addClass(UserClass(PB, "sand")));
    ASSERT_TRUE(classes.addClass(UserClass(OB, "shale")));
    Core core("P", &world.tracer);
    core.setZ(10);
    // The stored facies is undefined and the label matches no class, so the facies can only come
    // from the attribute, the last argument.
    ASSERT_TRUE(core.addSample(UDF, 0, 0, 8, 0, 0, "x", 1e30, "sand"));
    ASSERT_TRUE(core.addSample(UDF, 0, 0, 5, 0, 0, "y", 1e30, "shale"));
    auto well = make(core);
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(bricksOf(*well), (std::vector<std::pair<uint8_t, double>>{{OB, 3}, {PB, 2}}));
}

TEST_F(CoreFixture, LasWellsKeepTheirFirstRowAndMatchTheirClasses) {
    // A vertical log at (31, 38) from elevation 10 (MD 0) down, a row every metre to MD 2.
    test::TempDir dir;
    const std::string trajectory = dir.write("t.txt", "MD X Y Z\n~A\n0 31 38 10\n10 31 38 0\n");
    const std::string head =
        "~Version\n VERS. 2.0 : v\n WRAP. NO : w\n~Well\n STRT.M 0.0 : s\n STOP.M 2.0 : s\n STEP.M 1.0 : s\n"
        " NULL. -999.25 : n\n WELL. L : w\n~Curve\n DEPT.M : d\n GR.API : g\n~A\n";
    struct Case {
        std::string name;
        UserClassType type;
        // Depth and value pairs. A value holds halfway to the next row, so row 0 covers MD 0 to
        // 0.5 and rows 1 and 2 together 0.5 to 2, hence the thicknesses 0.5 and 1.5. A value of 5,
        // or the declared NULL of -999.25, matches no class and leaves no brick.
        std::string rows;
        std::vector<std::pair<uint8_t, double>> bricks;  // bottom first
    };
    const Case cases[] = {
        {"sand on the first row only", UserClassList::DISCRETE, "0 1\n1 2\n2 2\n", {{OB, 1.5}, {PB, 0.5}}},
        {"the only known class on the first row", UserClassList::DISCRETE, "0 1\n1 5\n2 5\n", {{PB, 0.5}}},
        {"the only defined row the first",
         UserClassList::DISCRETE,
         "0 1\n1 -999.25\n2 -999.25\n",
         {{PB, 0.5}}},
        // ]10, 60] and ]60, 150]: the lowest value belongs to the whole range.
        {"continuous classes covering every value",
         UserClassList::CONTINUOUS,
         "0 10\n1 80\n2 150\n",
         {{OB, 1.5}, {PB, 0.5}}},
    };
    for (const Case& c : cases) {
        // The fixture's list serves every case, so the classes of the case before must go first.
        classes.clear();
        classes.setType(c.type);
        if (c.type == UserClassList::DISCRETE) {
            ASSERT_TRUE(classes.addClass(UserClass(PB, "1")));
            ASSERT_TRUE(classes.addClass(UserClass(OB, "2")));
        } else {
            ASSERT_TRUE(classes.addClass(UserClass(PB, 10.0, 60.0)));
            ASSERT_TRUE(classes.addClass(UserClass(OB, 60.0, 150.0)));
        }
        Core core("L", &world.tracer);
        ASSERT_TRUE(core.readLasWell(dir.write("w.las", head + c.rows), trajectory)) << core.getMessage();
        auto well = make(core);
        ASSERT_NE(well, nullptr) << c.name;
        // MD 0 is at elevation 10. In the first case, losing the first row would start the well at
        // 9.5 instead.
        EXPECT_DOUBLE_EQ(well->top(), 10) << c.name;
        EXPECT_EQ(bricksOf(*well), c.bricks) << c.name;
    }
}

TEST_F(CoreFixture, UnsplittableCoresEndWithAMessage) {
    Core notFinite("P", &world.tracer);
    // A NaN coordinate rounds to no cell, so the split has to stop and name the sample.
    ASSERT_TRUE(notFinite.addSample(PB, std::nan(""), 0, 90, 0, 10, "PB", 1e30, ""));
    EXPECT_EQ(make(notFinite), nullptr);
    EXPECT_TRUE(
        world.sink.loggedStartingWith(ERROR, "Cannot split deviated well P!\nBottom of sample #1 of well P"));

    // With cells of 1e18 m a step of 0.01 m no longer moves a point 1e17 m from the origin.
    Domain huge(&world.tracer, &world.parameters, 1e18, 1e18, 2, 2, Point2D(0, 0), 0, 0);
    Core stuck("P", &world.tracer);
    stuck.setLocation(Point2D(1e17, 0));
    stuck.setZ(10);
    // 1e17 lies in cell 0 and 9e17 in cell 1, so the sample has to be walked. Doubles near 1e17
    // are 16 apart, so adding 0.01 gives the same number again, and a walk that did not check its
    // progress would never end.
    ASSERT_TRUE(stuck.addSample(PB, 9e17, 0, 0, 0, 10, "PB", 1e30, ""));
    // Both failures begin with the same sentence, so the first one's messages are cleared before
    // the second is checked.
    world.sink.clear();
    EXPECT_EQ(createWellsFromCore(&world.parameters, &world.tracer, "P", stuck, classes, huge), nullptr);
    EXPECT_TRUE(world.sink.contains("Cannot split deviated well P!\nThe walk along sample #1 of well P"));
}

}  // namespace
}  // namespace ravol::test
