/*
 * Exercises the table that turns a deposit's facies, grain class and age into a drawing colour. A
 * default map is filled with 14 facies and 16 grain classes, while FaciesColorMap(true) starts
 * with both tables empty. Both tables are addressed by position, so removing an entry moves the
 * later ones down and changes which colour a code gets. The tests cover editing and looking up
 * entries first, then sampleColor, whose last argument picks the coding and whose age codings also
 * depend on _current_age.
 */
#include "kernel/foundation/facies/FaciesColorMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kernel/foundation/base/InvariantFailure.h"

namespace ravol {
namespace {

const std::string COLOR_MAP_SOURCE = "src/kernel/foundation/facies/FaciesColorMap.cpp";

void expectColor(const RGBColor& color, double r, double g, double b) {
    EXPECT_NEAR(color._red, r, 1e-12);
    EXPECT_NEAR(color._green, g, 1e-12);
    EXPECT_NEAR(color._blue, b, 1e-12);
}

void expectColorMapInvariant(const std::function<void()>& action, const std::string& expression) {
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // that the failure message starts with the expected prefix.
    EXPECT_EQ(test::failureOf(action).rfind(test::invariantPrefix(expression, COLOR_MAP_SOURCE), 0), 0u)
        << expression;
}

TEST(FaciesColorMapTest, DefaultMapHoldsTheRegistryAndTheSixteenClasses) {
    const FaciesColorMap map;
    EXPECT_EQ(map._current_age, 0);
    ASSERT_EQ(map._map.size(), 14u);
    ASSERT_EQ(map._names.size(), 14u);
    EXPECT_EQ(map.faciesAbbreviation(0), "UDF");
    EXPECT_EQ(map.faciesAbbreviation(13), "PL");
    EXPECT_EQ(map._names[1], "Channel Lag");
    ASSERT_EQ(map._grmap.size(), 16u);
    EXPECT_EQ(map.grainLabel(0), " 0 - Undefined");
    EXPECT_EQ(map.grainLabel(15), "15 - Cobble (-6,-8)");
    EXPECT_EQ(map.getGrainLabels(),
              std::vector<std::string>(grain_class_labels.begin(), grain_class_labels.end()));
    EXPECT_EQ(map.getGrainNames(), map.getGrainLabels());
    expectColor(map._grmap[7]._color, 0.93, 0.88, 0.29);
    expectColor(map._grmap[14]._color, 0.91, 0.32, 0.08);
    expectColor(map.faciesColorAt(11), 0.85, 0.45, 0.85);
    EXPECT_TRUE(FaciesColorMap(true)._map.empty());
    EXPECT_TRUE(FaciesColorMap(true)._grmap.empty());
}

TEST(FaciesColorMapTest, CodesWithoutAnEntryAreWhite) {
    FaciesColorMap map;
    expectColor(map.codeColor(13), 1.0, 0.8, 1.0);
    // codeColor falls back to white past the end of the table, whereas faciesColor and
    // faciesColorAt fail an invariant there.
    for (uint8_t code : {14, 15, 255}) expectColor(map.codeColor(code), 1, 1, 1);
    ASSERT_TRUE(map.removeFacies(4));
    EXPECT_EQ(map._names[4], "Splay II Channels");
    // Removing position 4 moved the last entry from 13 to 12, so code 12 now draws the colour that
    // code 13 had and code 13 has none.
    expectColor(map.codeColor(12), 1.0, 0.8, 1.0);
    expectColor(map.codeColor(13), 1, 1, 1);
    expectColor(FaciesColorMap(true).codeColor(0), 1, 1, 1);
}

TEST(FaciesColorMapTest, AddsRefuseDuplicatesAndKeepTheFirstColour) {
    FaciesColorMap map;
    EXPECT_FALSE(map.addFacies("CL", "Other", RGBColor(0, 0, 1)));
    EXPECT_EQ(map._map.size(), 14u);
    expectColor(map.faciesColorByName("CL"), 1.0, 0.5, 0.0);
    // Facies and grain classes have separate name spaces, so a facies abbreviation is still free
    // as a grain label.
    EXPECT_TRUE(map.addGrainClass("CL", RGBColor(0, 0, 1)));
    // The label matches an existing one including its leading space, so the add is refused.
    EXPECT_FALSE(map.addGrainClass(" 3 - Clay (8)", RGBColor(0, 0, 1)));
    EXPECT_EQ(map._grmap.size(), 17u);
}

TEST(FaciesColorMapTest, FindEditAndRemove) {
    FaciesColorMap map;
    int index = -1;
    EXPECT_TRUE(map.findFacies("OB", index));
    EXPECT_EQ(index, 8);
    EXPECT_FALSE(map.findFacies("ob", index));
    // A failed search leaves the table size in index, not the old value. That is why
    // faciesColorByName with an unknown name fails on the upper bound.
    EXPECT_EQ(index, 14);
    // The accessor returns a reference into the table, so assigning to it recolours the entry for
    // later lookups.
    map.faciesColor(8) = RGBColor(0.1, 0.2, 0.3);
    expectColor(map.faciesColorAt(8), 0.1, 0.2, 0.3);
    map.grainColorByLabel("10 - Medium Sand (1)")._blue = 0.5;
    expectColor(map.grainColor(10), 1.0, 0.84, 0.5);
    EXPECT_EQ(map.getFaciesAbbreviations().front(), "UDF");
    EXPECT_EQ(map.getFaciesAbbreviations().size(), 14u);

    EXPECT_FALSE(map.removeGrainClass(-1));
    EXPECT_FALSE(map.removeGrainClass(16));
    EXPECT_FALSE(map.removeFacies(14));
    EXPECT_FALSE(map.removeFacies(-1));
    EXPECT_TRUE(map.removeGrainClass(0));
    // The remaining classes move down one position but keep their label text, so the number in a
    // label no longer equals its position.
    EXPECT_EQ(map.grainLabel(0), " 1 - Clay (11-14)");
}

TEST(FaciesColorMapTest, LookUpsOutsideTheTablesFail) {
    FaciesColorMap map;
    expectColorMapInvariant([&] { map.faciesColor(14); }, "i < (MP_int)_map.size()");
    expectColorMapInvariant([&] { map.faciesColorAt(20); }, "i < (MP_int)_map.size()");
    expectColorMapInvariant([&] { map.faciesAbbreviation(14); }, "i < (MP_int)_map.size()");
    expectColorMapInvariant([&] { map.faciesColorByName("XX"); }, "i < (MP_int)_map.size()");
    // A negative index is caught by its own check, so the message differs from the one for an
    // index past the end.
    expectColorMapInvariant([&] { map.faciesColor(-1); }, "i >= 0");
    expectColorMapInvariant([&] { map.grainLabel(16); }, "i >= 0 && i < (MP_int)_grmap.size()");
    expectColorMapInvariant([&] { map.grainLabel(-1); }, "i >= 0 && i < (MP_int)_grmap.size()");
    expectColorMapInvariant([&] { map.grainColorByLabel("CL"); }, "i < (MP_int)_grmap.size()");
    FaciesColorMap empty(true);
    expectColorMapInvariant([&] { empty.grainColor(0); }, "c < _grmap.size()");
    expectColorMapInvariant([&] { empty.faciesColor(0); }, "i < (MP_int)_map.size()");
}

TEST(FaciesColorMapTest, AgeRamp) {
    FaciesColorMap map;
    // With _current_age at 0 the ramp gives its full colour, whatever the age of the deposit.
    expectColor(map.sampleColor(Facies(2), 100, 4), 0.31, 0.78, 0.73);
    map._current_age = 200;
    // The ramp is scaled by 0.3 + 0.7 x age / current age: 100 of 200 gives 0.65, and 0.31 x 0.65
    // = 0.2015. Age 0 keeps the floor of 0.3.
    expectColor(map.sampleColor(Facies(2), 100, 4), 0.2015, 0.507, 0.4745);
    expectColor(map.sampleColor(Facies(2), 0, 4), 0.31 * 0.3, 0.78 * 0.3, 0.73 * 0.3);
}

TEST(FaciesColorMapTest, AgeShading) {
    FaciesColorMap map;
    map._current_age = 100;
    expectColor(map.sampleColor(Facies(8, 3), 50, 3), 0.25, 0.5, 0);
    expectColor(map.sampleColor(Facies(7, 0), 50, 3), 0.0625, 0.5, 0);
    expectColor(map.sampleColor(Facies(2), 50, 3), 1, 0.5, 0);
    // Half the current age leaves 0.75 of the facies colour: (1, 0.5, 0) becomes (0.75, 0.375, 0).
    // The removed code below scales white by the same factor.
    expectColor(map.sampleColor(Facies(1), 50, 3), 0.75, 0.375, 0);
    ASSERT_TRUE(map.removeFacies(13));
    Facies pelagic;
    pelagic.set_raw(13);
    expectColor(map.sampleColor(pelagic, 50, 3), 0.75, 0.75, 0.75);
    // Without a current age the age shading is the grain shading.
    map._current_age = 0;
    expectColor(map.sampleColor(Facies(2, 0), 50, 3), 0.96875, 0.96875, 0);
}

TEST(FaciesColorMapTest, GrainShadingDarkensCoarseGrains) {
    FaciesColorMap map;
    Facies coarse(2);
    coarse.set_grain_size(1.0);
    // The facies colour is multiplied by 1 - size / 2, so size 1.0 halves it and class 0, of size
    // 0.0625, leaves 0.96875.
    expectColor(map.sampleColor(coarse, 0, 2), 0.5, 0.5, 0);
    expectColor(map.sampleColor(Facies(2, 0), 0, 2), 0.96875, 0.96875, 0);
    expectColor(FaciesColorMap(true).sampleColor(Facies(2, 0), 0, 2), 0.96875, 0.96875, 0.96875);
}

TEST(FaciesColorMapTest, GrainAndFaciesCodings) {
    FaciesColorMap map;
    expectColor(map.sampleColor(Facies(2, 9), 0, 1), 0.97, 0.87, 0.12);
    // Codings without a meaning of their own fall back to the plain facies colour.
    for (int coding : {0, 7, -1}) expectColor(map.sampleColor(Facies(2, 9), 0, coding), 1, 1, 0);
    // An edited map that lost grain classes draws the missing ones white.
    FaciesColorMap empty(true);
    expectColor(empty.sampleColor(Facies(2, 9), 0, 1), 1, 1, 1);
}

}  // namespace
}  // namespace ravol
