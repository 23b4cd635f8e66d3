// The aerial maps as the screen shows them: frames read back from the canvas before the swap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "gui/console/KernelAccess.h"
#include "gui/scene/ViewColors.h"
#include "gui/views/InterfaceCanvas.h"
#include "interface/iParameters.h"
#include "kernel/channel/Channel.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

using test::CanvasFrame;
using test::FixtureDomain;
using test::pixelAt;
using test::sameColor;

/// The fixture on a 500 x 300 canvas: 50 pixels per column, the drawing area on the whole canvas.
class MapViewTest : public testing::Test {
protected:
    // The scale bars go off the canvas: their labels would cover the corner columns.
    void SetUp() override {
        InterfaceCanvas& canvas = frame.canvas();
        canvas.place_scale(false, -1000, -1000);
        canvas.place_scale(true, -1000, -1000);
    }
    void TearDown() override { KernelAccess::parameters()->setInt("ZUL_TYPE", 0); }

    /// Image pixel of a point of the column, in fractions of a cell from its centre.
    static wxPoint pixelOf(int i, int j, double fx = 0, double fy = 0) {
        return wxPoint(static_cast<int>(50 * (i + fx) + 25), 300 - 1 - static_cast<int>(50 * (j + fy) + 25));
    }

    RGBColor expected(int i, int j, int coding) const {
        const DepositionSet& column = *fixture.domain.at(i, j);
        return colors.sampleColor(column.getTopFacies(), column.age(), coding);
    }

    FixtureDomain fixture;
    FaciesColorMap colors;
    CanvasFrame frame{&fixture.network, &colors};
};

/// A pure red pixel at p or next to it (a line's pixels round either way).
bool redNear(const wxImage& image, const wxPoint& p) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (sameColor(pixelAt(image, p.x + dx, p.y + dy), RGBColor{1, 0, 0})) return true;
        }
    }
    return false;
}

TEST_F(MapViewTest, EveryColumnShowsItsTopFaciesAndTheWellItsRedCross) {
    const wxImage image = frame.frame("map_fixture_facies");
    ASSERT_EQ(image.GetWidth(), 500);
    ASSERT_EQ(image.GetHeight(), 300);
    for (int j = 0; j < FixtureDomain::NY; ++j) {
        for (int i = 0; i < FixtureDomain::NX; ++i) {
            // Off the diagonals, where a well's cross would lie.
            const wxPoint p = pixelOf(i, j, 0.25, 0);
            EXPECT_TRUE(sameColor(pixelAt(image, p.x, p.y),
                                  colors.codeColor(FixtureDomain::codeOf(FixtureDomain::ROWS[j][i]))))
                << i << "," << j;
            if (i == FixtureDomain::WELL_I && j == FixtureDomain::WELL_J) continue;
            const wxPoint centre = pixelOf(i, j);
            EXPECT_TRUE(sameColor(pixelAt(image, centre.x, centre.y), expected(i, j, 0))) << i << "," << j;
        }
    }
    for (double f : {-0.3, -0.1, 0.0, 0.2, 0.4}) {
        for (double g : {f, -f}) {
            const wxPoint p = pixelOf(FixtureDomain::WELL_I, FixtureDomain::WELL_J, f, g);
            EXPECT_TRUE(redNear(image, p)) << f << "," << g;
        }
    }
}

TEST_F(MapViewTest, CodingsOneToFourFollowTheColourMapWithTheNetworkClockAsAgeScale) {
    for (int iteration : {0, 100}) {
        fixture.network._iteration = iteration;
        for (int coding = 1; coding <= 4; ++coding) {
            frame.canvas().set_color_coding(coding);
            ASSERT_EQ(colors._current_age, iteration);
            const wxImage image = frame.frame("map_fixture_coding" + std::to_string(coding) + "_iteration" +
                                              std::to_string(iteration));
            for (int j = 0; j < FixtureDomain::NY; ++j) {
                for (int i = 0; i < FixtureDomain::NX; ++i) {
                    const wxPoint p = pixelOf(i, j, 0.25, 0);
                    EXPECT_TRUE(sameColor(pixelAt(image, p.x, p.y), expected(i, j, coding)))
                        << "coding " << coding << " iteration " << iteration << " at " << i << "," << j;
                }
            }
        }
    }
    // Before the first iteration the age coding is one colour.
    fixture.network._iteration = 0;
    frame.canvas().set_color_coding(4);
    const wxImage image = frame.frame();
    const wxPoint p = pixelOf(3, 3);
    EXPECT_TRUE(sameColor(pixelAt(image, p.x, p.y), RGBColor{0.31, 0.78, 0.73}));
}

TEST_F(MapViewTest, ErodibilityAndTopographyMapsKeepTheWellCross) {
    frame.canvas().set_color_coding(6);
    wxImage image = frame.frame("map_fixture_topography");
    // Tops run from 0 at (0, 0) to 14 at (9, 5); the lowest surface is 0.
    struct Case {
        int i, j;
        RGBColor color;
    };
    const Case cases[] = {{0, 0, {0.2, 0.2, 0.2}},
                          {9, 5, {0.94, 0.94, 0.94}},
                          {3, 4, ViewColors::topography(7, 0, 14)},
                          {2, 1, ViewColors::topography(3, 0, 14)}};
    for (const Case& c : cases) {
        const wxPoint p = pixelOf(c.i, c.j);
        EXPECT_TRUE(sameColor(pixelAt(image, p.x, p.y), c.color)) << c.i << "," << c.j;
    }
    const wxPoint cross = pixelOf(FixtureDomain::WELL_I, FixtureDomain::WELL_J);
    EXPECT_TRUE(sameColor(pixelAt(image, cross.x, cross.y), RGBColor{1, 0, 0}));

    frame.canvas().set_color_coding(5);
    image = frame.frame("map_fixture_erodibility");
    const wxPoint p = pixelOf(1, 1);
    EXPECT_TRUE(
        sameColor(pixelAt(image, p.x, p.y), ViewColors::erodibility(fixture.domain.at(1, 1)->erodibility())));
    EXPECT_TRUE(sameColor(pixelAt(image, cross.x, cross.y), RGBColor{1, 0, 0}));
}

TEST_F(MapViewTest, ColumnsAboveTheUpperLimitAreWhitenedOnlyWhenALimitIsInUse) {
    fixture.domain.at(4, 4)->_zlimit = 2.0;  // its top lies at 8 m
    fixture.domain.at(5, 4)->_zlimit = 20.0;
    const wxImage plain = frame.frame();
    frame.canvas().show(&ViewState::_show_upper_limit, true);
    // ZUL_TYPE 0: no limit in use, no colour changes.
    const wxImage unchanged = frame.frame();
    EXPECT_EQ(0, memcmp(plain.GetData(), unchanged.GetData(), 500 * 300 * 3));
    KernelAccess::parameters()->setInt("ZUL_TYPE", 1);
    frame.canvas().rebuild_lists();
    const wxImage whitened = frame.frame("map_fixture_whitened");
    const wxPoint above = pixelOf(4, 4);
    const wxPoint below = pixelOf(5, 4);
    EXPECT_TRUE(sameColor(pixelAt(whitened, above.x, above.y), ViewColors::whitened(expected(4, 4, 0))));
    EXPECT_TRUE(sameColor(pixelAt(whitened, below.x, below.y), expected(5, 4, 0)));
}

/// The number of pixels of exactly one colour.
int countPixels(const wxImage& image, unsigned char r, unsigned char g, unsigned char b) {
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            count += image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
        }
    }
    return count;
}

TEST_F(MapViewTest, AWellLabelCloseToTheTopEdgeIsNotDrawn) {
    // The well has no brick, so it counts as honoured: its label is magenta.
    InterfaceCanvas& canvas = frame.canvas();
    EXPECT_GT(countPixels(frame.frame("map_fixture_label"), 255, 0, 255), 10);
    // Zooming by k onto the upper right corner, the view keeping its shape, moves the label up: it
    // would start at py = trunc((50 + 12.5) / s + 1.5 x 25 / s) with s = 0.5 k metres a pixel,
    // which is 300 - 33 from k = 0.749 down.
    struct Case {
        double k;
        bool drawn;
    };
    for (const Case& c : {Case{0.75, true}, Case{383.0 / 512, false}, Case{0.5, false}}) {
        canvas.zoom(237.5 - 250 * c.k, 237.5, -12.5, -12.5 + 150 * c.k);
        EXPECT_EQ(countPixels(frame.frame(), 255, 0, 255) > 0, c.drawn) << c.k;
    }
    canvas.show(&ViewState::_show_well_labels, false);
    canvas.zoom(-12.5, 237.5, -12.5, 137.5);
    EXPECT_EQ(countPixels(frame.frame(), 255, 0, 255), 0);
}

TEST_F(MapViewTest, ALabelOnTheViewWindowsBorderIsNotDrawn) {
    InterfaceCanvas& canvas = frame.canvas();
    canvas.zoom(-12.5, 175, -12.5, 137.5);  // up to the well's column centre
    EXPECT_EQ(countPixels(frame.frame(), 255, 0, 255), 0);
}

/// `count` points 25 m apart along x at height y [m], 20 m wide, its flow set.
std::unique_ptr<Channel> straightChannel(Domain& domain, double y) {
    std::vector<Point3D> positions;
    for (int k = 0; k < 10; ++k) positions.emplace_back(25.0 * k, y, 5.0);
    auto channel = std::make_unique<Channel>(domain.getMeanderCalculator(), positions);
    channel->setHydraulicParameters(3.0, 20.0, 240.0, 0.001, 1.0);
    channel->computeInitialFlow();
    return channel;
}

TEST_F(MapViewTest, TheChannelIsAFilledBandAndTheGhostChannelTwoBankLines) {
    fixture.network.setChannel(straightChannel(fixture.domain, 75.0));
    fixture.network.setGhost(straightChannel(fixture.domain, 25.0));
    frame.canvas().rebuild_lists();
    const wxImage image = frame.frame("map_fixture_channels");
    // 2 pixels per metre, row y = 0 m at image row 274.
    const auto at = [&image](double x, double y) {
        return pixelAt(image, static_cast<int>(2 * (x + 12.5)), 300 - 1 - static_cast<int>(2 * (y + 12.5)));
    };
    const RGBColor blue{0, 0, 1};
    for (double y : {67.0, 75.0, 83.0}) EXPECT_TRUE(sameColor(at(100.3, y), blue)) << y;
    for (double y : {60.0, 90.0}) EXPECT_FALSE(sameColor(at(100.3, y), blue)) << y;
    // The ghost's banks at 15 and 35 m, nothing filled between them.
    int bankPixels = 0;
    for (double y = 14; y <= 16; y += 0.5) bankPixels += sameColor(at(100.3, y), blue);
    for (double y = 34; y <= 36; y += 0.5) bankPixels += sameColor(at(100.3, y), blue);
    EXPECT_GE(bankPixels, 2);
    EXPECT_FALSE(sameColor(at(100.3, 25), blue));
    // Without the real channel the ghost's banks come with the wet cells.
    frame.canvas().set_show_real_channel(false);
    frame.canvas().set_show_disc_channel(true);
    const wxImage cells = frame.frame();
    EXPECT_FALSE(sameColor(pixelAt(cells, 225, 300 - 1 - 175), blue));
    bankPixels = 0;
    for (int row = 300 - 1 - 2 * 48; row <= 300 - 1 - 2 * 46; ++row)
        bankPixels += sameColor(pixelAt(cells, 225, row), blue);
    EXPECT_GE(bankPixels, 1);
}

TEST_F(MapViewTest, ADeviatedWellIsLabelledOnceInASectionAtItsFirstColumn) {
    // Column i = 4 of the X section holds the top piece of "D1" at j = 1 and a deeper piece at
    // j = 3; the fixture's well W1 lies elsewhere.
    Well whole(&fixture.parameters, &fixture.tracer, nullptr);
    whole.setName("D1");
    Well piece(&fixture.parameters, &fixture.tracer, &whole);
    piece.setName("D1_2");
    fixture.domain.at(4, 1)->attachWell(&whole);
    fixture.domain.at(4, 3)->attachWell(&piece);
    InterfaceCanvas& canvas = frame.canvas();
    canvas.set_view(1);
    const wxImage image = frame.frame("section_x_labels");
    // The section, 150 m long and 14 m high exaggerated 20 times, spans 160 pixels from pixel 169:
    // row j sits at (25 j + 12.5) / 0.9375 + 169, pixel 209 for j = 1.
    ASSERT_EQ(canvas.state()._vp_x, 169);
    ASSERT_EQ(canvas.state()._vp_width, 160);
    const std::vector<int> label = test::columnsOf(image, 255, 0, 255);
    ASSERT_FALSE(label.empty());
    EXPECT_GE(label.front(), 209 - 9);
    EXPECT_LE(label.back(), 209 + 8);
    // Its glyphs stand 46 pixels below the top edge.
    int top = image.GetHeight();
    for (int y = 0; y < image.GetHeight(); ++y) {
        if (image.GetRed(label.front(), y) == 255 && image.GetBlue(label.front(), y) == 255)
            top = std::min(top, y);
    }
    EXPECT_GE(top, 46 - 16);
    EXPECT_LT(top, 46);
    fixture.domain.at(4, 1)->detachWell();
    fixture.domain.at(4, 3)->detachWell();
}

}  // namespace
}  // namespace ravol
