// The section views as the screen shows them: frames read back from the canvas before the swap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "gui/views/InterfaceCanvas.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

using test::CanvasFrame;
using test::FixtureDomain;
using test::pixelAt;
using test::sameColor;

const RGBColor BLUE{0, 0, 1};
const RGBColor RED{1, 0, 0};
const RGBColor BACKGROUND{0.9, 0.9, 0.9};

/// Image pixel of a section point: `along` the section and relative elevation z [m]. The projection
/// fills the canvas, its view window stretched on the two sides the drawing area leaves free.
wxPoint sectionPixel(const InterfaceCanvas& canvas, double along, double z) {
    const bool x_section = canvas.state()._view_type == 1;
    double h0 = x_section ? canvas.state()._ymin._value : canvas.state()._xmin._value;
    double h1 = x_section ? canvas.state()._ymax._value : canvas.state()._xmax._value;
    double v0 = canvas.state()._zmin._value;
    double v1 = canvas.state()._zmax._value;
    const double hgrow = (h1 - h0) * canvas.state()._vp_x / canvas.state()._vp_width;
    const double vgrow = (v1 - v0) * canvas.state()._vp_y / canvas.state()._vp_height;
    h0 -= hgrow;
    h1 += hgrow;
    v0 -= vgrow;
    v1 += vgrow;
    const int x = static_cast<int>((along - h0) / (h1 - h0) * canvas.state()._width);
    const int y = static_cast<int>((z - v0) / (v1 - v0) * canvas.state()._height);
    return wxPoint(x, canvas.state()._height - 1 - y);
}

/// A channel of ten points 25 m apart from (x0, y0) along (ux, uy), 20 m wide, its flow set.
std::unique_ptr<Channel> straightChannel(Domain& domain, double x0, double y0, double ux, double uy) {
    std::vector<Point3D> positions;
    for (int k = 0; k < 10; ++k) positions.emplace_back(x0 + 25.0 * k * ux, y0 + 25.0 * k * uy, 5.0);
    auto channel = std::make_unique<Channel>(domain.getMeanderCalculator(), positions);
    channel->setHydraulicParameters(3.0, 20.0, 240.0, 0.001, 1.0);
    channel->computeInitialFlow();
    return channel;
}

/// The fixture's X section through column i = 4 (the default section) on a 500 x 300 canvas.
class SectionViewTest : public testing::Test {
protected:
    void showXSection(int number) {
        InterfaceCanvas& canvas = frame.canvas();
        canvas.set_section(true, number);
        canvas.set_view(1);
    }

    int blueRowsAt(const wxImage& image, int x) const {
        int count = 0;
        for (int row = 0; row < image.GetHeight(); ++row) count += sameColor(pixelAt(image, x, row), BLUE);
        return count;
    }

    FixtureDomain fixture;
    FaciesColorMap colors;
    CanvasFrame frame{&fixture.network, &colors};
};

TEST_F(SectionViewTest, AColumnWithoutDepositsIsOneLineAtItsBottomInTheUndefinedColour) {
    DepositionSet& column = *fixture.domain.at(4, 1);
    column._zb = 3;
    column._zt = 3;
    showXSection(5);
    const InterfaceCanvas& canvas = frame.canvas();
    const wxImage image = frame.frame("section_empty_column");
    const RGBColor undefined = colors.codeColor(0);
    ASSERT_FALSE(sameColor(undefined, BACKGROUND));
    const wxPoint bottom = sectionPixel(canvas, 25 + 6, 3);
    std::vector<int> rows;
    for (int row = 0; row < image.GetHeight(); ++row) {
        if (sameColor(pixelAt(image, bottom.x, row), undefined)) rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_LE(std::abs(rows[0] - bottom.y), 1);
    EXPECT_TRUE(sameColor(pixelAt(image, bottom.x, bottom.y - 5), BACKGROUND));
}

TEST_F(SectionViewTest, UnitsStackFromTheBottomWithAgesCountedUpwardAndZeroThicknessUnitsUndrawn) {
    // Column (4, 2), bottom at 1 m, age 20: a 2 m point bar (age 10), an empty unit carrying 5
    // iterations, 1 m of levee (age 18), 1.5 m of overbank (age 20).
    DepositionSet& column = *fixture.domain.at(4, 2);
    const Facies pb(toCode(FaciesCode::POINT_BAR), 3);
    const Facies lv(toCode(FaciesCode::LEVEE), 3);
    const Facies ob(toCode(FaciesCode::OVERBANK), 3);
    column._units = {DepositionUnit(pb, 200, 0), DepositionUnit(lv, 0, 5), DepositionUnit(lv, 100, 3),
                     DepositionUnit(ob, 150, 2)};
    column._zb = 1;
    column._zt = 5.5;
    column.setAge(20);
    fixture.network._iteration = 40;
    showXSection(5);
    struct Case {
        double z;
        Facies facies;
        uint32_t age;
    };
    const Case cases[] = {{1.5, pb, 10}, {2.9, pb, 10}, {3.15, lv, 18},
                          {3.9, lv, 18}, {4.2, ob, 20}, {5.3, ob, 20}};
    for (int coding : {0, 4}) {
        frame.canvas().set_color_coding(coding);
        const wxImage image = frame.frame("section_units_coding" + std::to_string(coding));
        for (const Case& c : cases) {
            const wxPoint p = sectionPixel(frame.canvas(), 50 + 6, c.z);
            EXPECT_TRUE(sameColor(pixelAt(image, p.x, p.y), colors.sampleColor(c.facies, c.age, coding)))
                << "coding " << coding << " at " << c.z;
        }
        const wxPoint above = sectionPixel(frame.canvas(), 50 + 6, 5.8);
        EXPECT_TRUE(sameColor(pixelAt(image, above.x, above.y), BACKGROUND));
    }
}

TEST_F(SectionViewTest, AColumnWithAWellAndWaterShowsTheWellLeftAndTheWaterRight) {
    // The well W1 over column (7, 2), whose top is 9 m, with 3 m of water above it.
    const Facies cl(toCode(FaciesCode::CHANNEL_LAG), 5);
    fixture.well._units = {WellUnit(cl, 4.0, 1)};
    fixture.well.setBottomTop(0, 4);
    fixture.domain.at(7, 2)->setWaterDepth(3);
    InterfaceCanvas& canvas = frame.canvas();
    canvas.show(&ViewState::_show_real_channel, false);
    canvas.show(&ViewState::_show_disc_channel, true);
    showXSection(8);
    // Set after the view's reset: the fixture's network has no meander calculator.
    fixture.network.setChannel(straightChannel(fixture.domain, 0, 50, 1, 0));
    canvas.rebuild_lists();
    const wxImage image = frame.frame("section_well_and_water");
    struct Case {
        double along, z;
        RGBColor color;
    };
    // The band of column j = 2 runs from 37.5 to 62.5 m.
    const Case cases[] = {
        {41, 2, colors.sampleColor(cl, 0, 0)}, {58, 2, BACKGROUND}, {58, 10.5, BLUE}, {54, 11.5, BLUE}};
    for (const Case& c : cases) {
        const wxPoint p = sectionPixel(canvas, c.along, c.z);
        EXPECT_TRUE(sameColor(pixelAt(image, p.x, p.y), c.color)) << c.along << "," << c.z;
    }
    const wxPoint left = sectionPixel(canvas, 44, 10.5);
    EXPECT_FALSE(sameColor(pixelAt(image, left.x, left.y), BLUE));
}

TEST_F(SectionViewTest, AWetRunTouchingTheFirstColumnStartsItsProfileOneAndAHalfCellsBeforeIt) {
    // A channel along the X section's line x = 100 m; columns j = 0 and 1 are wet.
    showXSection(5);
    fixture.network.setChannel(straightChannel(fixture.domain, 100, -100, 0, 1));
    fixture.domain.at(4, 0)->setWaterDepth(1);
    fixture.domain.at(4, 1)->setWaterDepth(1);
    frame.canvas().rebuild_lists();
    const wxImage image = frame.frame("section_wet_run");
    const InterfaceCanvas& canvas = frame.canvas();
    // The run spans -12.5 to 37.5 m: its profile from -37.5 to 62.5 m.
    struct Case {
        double along;
        bool filled;
    };
    const Case cases[] = {{-41, false}, {-34, true}, {-5, true}, {59, true}, {66, false}, {110, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(blueRowsAt(image, sectionPixel(canvas, c.along, 0).x) > 0, c.filled) << c.along;
    }
}

/// A 4 x 3 domain of 10 m cells at reference elevation 5 m, with or without a flattening surface
/// holding values, seen in its X section through column i = 1.
struct FlatteningCase {
    explicit FlatteningCase(bool withSurface) {
        tracer.setVerbosity(2);
        if (withSurface) flat = Topo(10, 10, 4, 3, 0, 0, 2.0);
        domain = std::make_unique<Domain>(&calc, &seed, &balance, &flat, 10.0, 10.0, 4, 3, Point2D(0, 0), 0.0,
                                          5.0, 0, Facies());
        for (int j = 0; j < 3; ++j) domain->at(1, j)->_zt = 2;
        network = std::make_unique<Network>(nullptr, nullptr, domain.get(), nullptr, nullptr, nullptr);
    }

    Tracer tracer;
    Parameters parameters{tracer};
    MeanderCalculator calc{&parameters, &tracer};
    SeedGenerator seed;
    MassBalance balance{false};
    Topo flat;
    std::unique_ptr<Domain> domain;
    std::unique_ptr<Network> network;
};

TEST(SectionFlatteningTest, TheRedZeroLineIsDrawnOnlyWithoutAFlatteningSurface) {
    for (bool withSurface : {false, true}) {
        FlatteningCase scene(withSurface);
        FaciesColorMap colors;
        CanvasFrame frame(scene.network.get(), &colors);
        InterfaceCanvas& canvas = frame.canvas();
        // A column off the section, 8 m deep: the section's elevations reach down to it.
        scene.domain->at(3, 0)->_zb = -8;
        canvas.set_section(true, 2);
        canvas.set_view(1);
        ASSERT_EQ(canvas.state()._zmin._value, -8);
        const wxImage image = frame.frame(withSurface ? "section_flattened" : "section_zero_line");
        int red = 0;
        for (double along : {-2.0, 10.0, 22.0}) {
            const wxPoint p = sectionPixel(canvas, along, -5);
            for (int row = p.y - 1; row <= p.y + 1; ++row) red += sameColor(pixelAt(image, p.x, row), RED);
        }
        EXPECT_EQ(red > 0, !withSurface);
    }
}

}  // namespace
}  // namespace ravol
