/*
 * Checks how a well, a stack of facies bricks ordered from the bottom up, is filled from a core,
 * tracked by an active level, reported as text and exported to a core again. Each test builds its
 * own WellWorld, which supplies the parameters, the tracer and a sink recording the trace, so
 * tests share no state. Most move the level with moveActiveLevel() or change a setting, then read
 * the getters or the sink. A parameterized suite covers effectiveBrick(), whose answer depends on
 * neighbouring bricks too.
 */
#include "kernel/wells/Well.h"

#include <gtest/gtest.h>

#include "WellTestSupport.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/wells/Core.h"

namespace ravol::test {
namespace {

// ------------------------------------------------------------------ construction and settings

TEST(WellTest, FreshWellIsEmptyAndNamedUnknown) {
    WellWorld world;
    Well well(&world.parameters, &world.tracer, nullptr);
    EXPECT_EQ(well.name(), "Unknown");
    EXPECT_EQ(well.gridIndex(), Point2D(0, 0));
    EXPECT_FALSE(well.is_wet());
    EXPECT_TRUE(well.bricks().empty());
    EXPECT_EQ(well.parent(), nullptr);
    EXPECT_EQ(well.channelPoint(), nullptr);
}

TEST(WellTest, CoreSamplesBecomeBricksBottomFirstWithDefaultGrainClasses) {
    WellWorld world;
    // The samples go in from the top down: 10 to 9, 9 to 7 and 7 to 4. Bricks are kept the other
    // way round, so setFromCore() has to reverse them.
    Core core("C", nullptr);
    core.setZ(10);
    ASSERT_TRUE(core.addSampleAt(CL, 9, 1, 7, 2, "A", 0, ""));   // top, grain class 2 ignored
    ASSERT_TRUE(core.addSampleAt(OB, 7, 2, 5, 14, "B", 0, ""));  // grain class 14 ignored
    ASSERT_TRUE(core.addSampleAt(PB, 4, 3, 3, 0, "C", 0, ""));   // bottom
    Well well(&world.parameters, &world.tracer, nullptr);
    well.setFromCore(core);
    ASSERT_EQ(well.bricks().size(), 3u);
    const uint8_t codes[] = {PB, OB, CL};
    const double thicknesses[] = {3, 2, 1};
    const int32_t ages[] = {3, 5, 7};
    for (size_t k = 0; k < 3; ++k) {
        const WellUnit& brick = well.bricks()[k];
        EXPECT_EQ(brick._facies.code(), codes[k]);
        // The expected class is the one a Facies built from the code alone has, so the core's own
        // values must not be carried over.
        EXPECT_EQ(brick._facies.grain_class(), Facies(codes[k]).grain_class());
        EXPECT_DOUBLE_EQ(brick._thickness, thicknesses[k]);
        EXPECT_EQ(brick._age, ages[k]);
    }
}

TEST(WellTest, InitializeActivatesTheFirstBrickAndTracesIt) {
    WellWorld world;
    auto well = world.well({{PB, 2}, {OB, 1}}, 5.0);
    EXPECT_EQ(well->activeBrickIndex(), 0);
    EXPECT_EQ(well->activeLevel(), 5.0);
    EXPECT_EQ(well->activeBrickBottom(), 5.0);
    EXPECT_EQ(well->activeBrickTop(), 7.0);
    EXPECT_TRUE(world.sink.logged(DEBUG, "Init well W1 [0 0] al : 5 / ab #0 [5,7] :PB"));
}

TEST(WellTest, WellWithoutBricksIsHonouredAtItsBottom) {
    WellWorld world;
    // Without bricks the top equals the bottom, 3, so nothing is left to honour, yet the getters
    // must still return that elevation.
    auto well = world.well({}, 3.0);
    EXPECT_TRUE(well->isHonored());
    EXPECT_EQ(well->activeLevel(), 3.0);
    EXPECT_EQ(well->activeBrickTop(), 3.0);
}

TEST(WellTest, SettingsReachEveryChild) {
    WellWorld world;
    auto main = world.well({{PB, 1}});
    Well* mainPtr = main.get();
    main->addChild(world.well({{PB, 1}}, 0, 4, 100, mainPtr));
    // A third generation is needed here: settings passed on to direct children alone would fail
    // the check on the grandchild.
    main->children()[0]->addChild(world.well({{PB, 1}}, 0, 4, 100, main->children()[0].get()));
    WellSettings settings;
    settings.closure = 0.7;
    settings.migrationDistance = 1500;
    main->setConditioningSettings(settings);
    EXPECT_EQ(main->children()[0]->settings().closure, 0.7);
    EXPECT_EQ(main->children()[0]->children()[0]->settings().migrationDistance, 1500);
    EXPECT_EQ(main->children()[0]->parent(), mainPtr);
}

TEST(WellTest, FlatteningShiftKeepsActiveLevelGeographicButNotSurface) {
    WellWorld world;
    auto well = world.well({{PB, 2}, {OB, 1}}, 10.0);
    well->moveActiveLevel(10.5);
    DepositionSet column;
    fillColumn(column, {{PB, 1}}, 10.0);
    well->onErosion(11.0, 0.0, column);  // sets the surface
    const double zdom = well->surface();
    // Read after onErosion(), which may itself move the level, so that the shift is tested alone.
    // The first brick, for instance, goes from [10,12] to [8,10].
    const double al = well->activeLevel();
    well->setFlatteningShift(2.0);
    EXPECT_DOUBLE_EQ(well->bottom(), 8.0);
    EXPECT_DOUBLE_EQ(well->top(), 11.0);
    EXPECT_DOUBLE_EQ(well->activeLevel(), al - 2);
    EXPECT_DOUBLE_EQ(well->activeBrickBottom(), 8.0);
    EXPECT_DOUBLE_EQ(well->activeBrickTop(), 10.0);
    EXPECT_EQ(well->surface(), zdom);
}

// ------------------------------------------------------------------ effective brick

struct EffectiveCase {
    const char* name;
    std::vector<Layer> bricks;
    // Limit for the thickness between two sands that is closed; -1 turns closure off. With 0.5, an
    // OB of 0.3 is closed, but OB and LV of 0.3 each add up to 0.6 and stay.
    double closure;
    // Counted from 0 at the bottom. An index past the last brick is allowed and gives UDF, the
    // code a closed brick also gets.
    int32_t position;
    uint8_t expectedCode;
};

class EffectiveBrickTest : public ::testing::TestWithParam<EffectiveCase> {};

// A thin PB lying on OB turns into CSI, and its thickness is that of the run going up from it. PB
// 1, UDF 0.5 and MP 0.6 make 2.1 and stay PB; PB 1 and UDF 0.5 below an OB make only 1.5 and
// become CSI. The first brick, and a PB directly on it, keep their facies.
TEST_P(EffectiveBrickTest, GivesTheFaciesTheConditioningSees) {
    const EffectiveCase& c = GetParam();
    WellWorld world;
    auto well = world.well(c.bricks);
    WellSettings settings = well->settings();
    settings.closure = c.closure;
    well->setConditioningSettings(settings);
    EXPECT_EQ(well->effectiveBrick(c.position).code(), c.expectedCode) << c.name;
}

// D = 4 in every case.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectiveBrickTest,
    ::testing::Values(
        EffectiveCase{"thin OB between sands is closed", {{PB, 3}, {OB, 0.3}, {PB, 3}}, 0.5, 1, UDF},
        EffectiveCase{
            "OB and LV together are too thick", {{PB, 3}, {OB, 0.3}, {LV, 0.3}, {PB, 3}}, 0.5, 1, OB},
        EffectiveCase{"closure off", {{PB, 3}, {OB, 0.3}, {PB, 3}}, -1, 1, OB},
        EffectiveCase{"first brick never closed", {{OB, 0.3}, {PB, 3}}, 0.5, 0, OB},
        EffectiveCase{"no sand above: no closure", {{PB, 3}, {OB, 0.3}, {LV, 3}}, 0.5, 1, OB},
        EffectiveCase{"thin PB on OB is a splay", {{PB, 3}, {OB, 1}, {PB, 1.5}, {OB, 1}}, -1, 2, CSI},
        EffectiveCase{"thin PB on the first brick stays", {{OB, 1}, {PB, 1.5}, {OB, 1}}, -1, 1, PB},
        EffectiveCase{"thin PB as first brick stays", {{PB, 1.5}, {OB, 1}}, -1, 0, PB},
        EffectiveCase{"undefined joins the channelized run",
                      {{PB, 3}, {OB, 1}, {PB, 1}, {UDF, 0.5}, {MP, 0.6}},
                      -1,
                      2,
                      PB},
        EffectiveCase{
            "undefined alone still too thin", {{PB, 3}, {OB, 1}, {PB, 1}, {UDF, 0.5}, {OB, 0.6}}, -1, 2, CSI},
        EffectiveCase{"past the last brick", {{PB, 3}}, -1, 1, UDF}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ------------------------------------------------------------------ text report and export

TEST(WellTest, ShortReportShowsTheActiveSample) {
    WellWorld world;
    auto well = world.well({{PB, 2}, {OB, 1}});
    // 1.5 lies in the bottom brick, [0,2], which this report calls #1. The detailed report numbers
    // from the top, where the same brick is #2.
    well->moveActiveLevel(1.5);
    well->setGridIndex(Point2D(3, 4));
    EXPECT_EQ(well->toText(0),
              "  Well W1 [0 0] [3 4]:\n"
              "    Well bottom:           0\n"
              "    Well top:              3\n"
              "    Well wet:              0\n"
              "    Domain elevation:      0\n"
              "    Active level:          1.5\n"
              "    Active sample bottom:  0\n"
              "      Active sample #1:       [0 => 2]\n"
              "      Active sample thickness:2\n"
              "      Active sample facies:   PB \n");
}

TEST(WellTest, DetailedReportMarksTheActiveBrickAndHonouredWells) {
    WellWorld world;
    auto well = world.well({{PB, 2}, {OB, 1}});
    well->moveActiveLevel(2.5);
    const std::string text = well->toText(1);
    EXPECT_NE(text.find("       Sample #2:   PB (2) : [0 => 2] - th=2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    <<<Sample #1:   OB (8) : [2 => 3] - th=1\n"), std::string::npos) << text;
    well->moveActiveLevel(4);
    EXPECT_NE(well->toText(0).find(" >> Well honored <<\n"), std::string::npos);
    EXPECT_EQ(well->toText(0).find("Active sample #"), std::string::npos);
}

TEST(WellTest, DetailedReportNumbersAThousandBricksWithoutPadding) {
    WellWorld world;
    // A one-digit number is followed by three spaces and a four-digit one by a single space, so
    // the padding has to stop at zero instead of going negative.
    auto well = world.well(std::vector<Layer>(1000, {PB, 0.1}));
    const std::string text = well->toText(1);
    EXPECT_NE(text.find("Sample #1000: PB (2)"), std::string::npos);
    EXPECT_NE(text.find("Sample #1:   PB (2)"), std::string::npos);
}

TEST(WellTest, ExportToCoreMergesRunsAndDropsThinOnes) {
    WellWorld world;
    // Runs are merged before the thin ones are dropped: the two OB bricks make 0.009, still too
    // thin to keep. The PB runs on either side, 1.5 and 2, remain separate samples although the OB
    // between them is gone.
    auto well = world.well({{PB, 1}, {PB, 0.5}, {OB, 0.005}, {OB, 0.004}, {PB, 2}});
    // The bricks add up to 3.509, hence the top at 100. Samples are listed from the top, so the
    // upper PB ends at 98 and the merged one at the well bottom.
    well->setReferenceElevation(96.491);  // geographic top 100
    Core core("X", nullptr);
    ASSERT_TRUE(well->toCore(core));
    EXPECT_DOUBLE_EQ(core.getZ(), 100.0);
    ASSERT_EQ(core.samples().size(), 2u);
    EXPECT_EQ(core.samples()[0]._facies, PB);
    EXPECT_NEAR(core.samples()[0]._bottom, 98.0, 1e-9);
    EXPECT_EQ(core.samples()[0]._label, "PB");
    EXPECT_EQ(core.samples()[1]._facies, PB);
    EXPECT_NEAR(core.samples()[1]._bottom, 96.491, 1e-9);
    EXPECT_EQ(core.samples()[1]._grain, Facies(PB).grain_class());
}

// ------------------------------------------------------------------ moving the active brick

TEST(WellTest, ChildWellHonouredSilentlyMainWellAnnounces) {
    WellWorld world;
    auto main = world.well({{PB, 1}});
    main->addChild(world.well({{PB, 1}}, 0, 4, 100, main.get()));
    // The child has to go first: once the main well has announced itself, the sink could no longer
    // show that the child stayed silent.
    main->children()[0]->moveActiveLevel(5);
    EXPECT_TRUE(main->children()[0]->isHonored());
    EXPECT_FALSE(world.sink.contains("Completely honored!"));
    EXPECT_TRUE(main->moveActiveLevel(5));
    EXPECT_TRUE(world.sink.logged(INFO, "Well W1: Completely honored!"));
    // The level asked for was 5, but it is held at the well top, 1, where the active brick shrinks
    // to zero thickness.
    EXPECT_EQ(main->activeLevel(), 1.0);
    EXPECT_EQ(main->activeBrickBottom(), 1.0);
    EXPECT_EQ(main->activeBrickTop(), 1.0);
}

TEST(WellTest, MovingDownStopsAtTheTopOfTheFirstBrick) {
    WellWorld world;
    auto well = world.well({{PB, 1}, {OB, 1}, {PB, 1}});
    well->moveActiveLevel(2.5);
    EXPECT_EQ(well->activeBrickIndex(), 2);
    // From brick 2, [2,3], the move ends in brick 0, [0,1], but the level stops at that brick's
    // top instead of the 0.5 asked for. The active brick has changed, so the call returns true.
    EXPECT_TRUE(well->moveActiveLevel(0.5));
    EXPECT_EQ(well->activeBrickIndex(), 0);
    EXPECT_EQ(well->activeLevel(), 1.0);
    // The same request now stays within brick 0, so the level does reach 0.5 and the result is
    // false.
    EXPECT_FALSE(well->moveActiveLevel(0.5));
    EXPECT_EQ(well->activeLevel(), 0.5);
}

}  // namespace
}  // namespace ravol::test
