/*
 * Checks the colour functions of ViewColors against tables of inputs and expected colours. The
 * ramps take plain numbers, while the well test links real wells to channel points before asking
 * for label and link colours. Comparisons go through sameColor, so a component may be off by one
 * 8-bit step.
 */
#include "gui/scene/ViewColors.h"

#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/wells/Core.h"

namespace ravol {
namespace {

using test::sameColor;

struct RampCase {
    double value;
    RGBColor color;
};

// The keys show in the numbers: 1.25e-8 lies halfway between 5e-9 and 2e-8, and its red 0.875 is
// halfway between 0.75 and 1. Zero and below, and values past 2e-7, get flat greys.
TEST(ViewColorsTest, ErodibilityRampByKeysWithEachIntervalHoldingItsUpperKey) {
    const RampCase cases[] = {
        {-1, {0.2, 0.2, 0.2}},
        {0, {0.2, 0.2, 0.2}},
        {1e-10, {0.995, 0.01, 0}},
        {5e-9, {0.75, 0.5, 0}},
        {1.25e-8, {0.875, 0.75, 0}},
        {2e-8, {1, 1, 0}},
        {3e-8, {0.5, 1, 0}},
        {4e-8, {0, 1, 0}},
        {1.2e-7, {0.125, 0.75, 0}},
        {2e-7, {0.25, 0.5, 0}},
        {2.0000001e-7, {0.8, 0.8, 0.8}},
        {1e30, {0.8, 0.8, 0.8}},
    };
    for (const RampCase& c : cases)
        EXPECT_TRUE(sameColor(ViewColors::erodibility(c.value), c.color)) << c.value;
}

TEST(ViewColorsTest, TopographyRampByQuarters) {
    const RampCase cases[] = {
        {-5, {0.2, 0.2, 0.2}},   {10, {0.2, 0.2, 0.2}},    {10.0001, {0.19, 0.19, 0.56}},
        {15, {0.18, 0.51, 0.5}}, {20, {0.17, 0.83, 0.44}}, {30, {0.97, 0.99, 0.59}},
        {40, {0.5, 0.37, 0.34}}, {50, {0.94, 0.94, 0.94}}, {50.0001, {0.8, 0.2, 0.8}},
    };
    for (const RampCase& c : cases) {
        EXPECT_TRUE(sameColor(ViewColors::topography(c.value, 10, 50), c.color)) << c.value;
    }
    // A flat surface is all at its minimum.
    EXPECT_TRUE(sameColor(ViewColors::topography(3, 3, 3), RGBColor{0.2, 0.2, 0.2}));
}

TEST(ViewColorsTest, WhiteningMovesSeventyPercentOfTheWayToWhite) {
    EXPECT_TRUE(sameColor(ViewColors::whitened(RGBColor{0, 0.5, 1}), RGBColor{0.7, 0.85, 1}));
}

TEST(ViewColorsTest, AWellIsColouredByItsChannelLinkThenByBeingHonoured) {
    test::FixtureDomain fixture;
    Well& honoured = fixture.well;  // no brick: nothing is left to honour
    Well active(&fixture.parameters, &fixture.tracer, nullptr);
    Core core("C", nullptr);
    core.setZ(10);
    ASSERT_TRUE(core.addSampleAt(2, 9, 1, 7, 2, "A", 0, ""));
    active.setFromCore(core);
    ASSERT_FALSE(active.isHonored());
    struct Case {
        const char* state;
        Well* well;
        double factor;  // 0: no linked point
        RGBColor label, link;
    };
    // The link outranks the honoured state: a factor of 0.5 turns the magenta label of the
    // honoured well red.
    const Case cases[] = {
        {"slowed", &active, 0.5, {1, 0, 0}, {1, 0, 0}},
        {"sped", &active, 2.0, {0, 0.4, 0.9}, {0, 1, 1}},
        {"neutral link", &active, 1.0, {0, 0, 0}, {0.5, 0.5, 0.5}},
        {"honoured", &honoured, 0, {1, 0, 1}, {0.5, 0.5, 0.5}},
        {"honoured and slowed", &honoured, 0.5, {1, 0, 0}, {1, 0, 0}},
        {"free", &active, 0, {0, 0, 0}, {0.5, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        ChannelPoint point(Point3D(0, 0, 0));
        if (c.factor != 0) {
            linkWellToChannelPoint(c.well, &point);
            point.setWellFactor(c.factor);
        }
        EXPECT_TRUE(sameColor(ViewColors::well(*c.well, true), c.label)) << c.state;
        EXPECT_TRUE(sameColor(ViewColors::well(*c.well, false), c.link)) << c.state;
        // The point dies at the end of this pass while the wells serve several rows, so the link
        // is cut first; a row with factor 0 would otherwise find an old link.
        linkWellToChannelPoint(c.well, nullptr);
    }
}

}  // namespace
}  // namespace ravol
