// The texts and scale bars a canvas draws in pixels over its pictures, read back from the frame and
// compared with the same text drawn alone.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "ViewFixture.h"
#include "gui/console/KernelAccess.h"
#include "gui/views/GlText.h"
#include "gui/views/InterfaceCanvas.h"
#include "interface/iParameters.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

using test::CanvasFrame;
using test::FixtureDomain;

/// The pixels a text of `length` characters at window pixel (x, y) may cover, as image rectangle.
wxRect textBox(const InterfaceCanvas& canvas, int x, int y, bool centred, size_t length) {
    const std::vector<int> columns = textColumns(x, centred, length);
    const int left = columns.empty() ? x : columns.front();
    const int width = TEXT_ADVANCE * static_cast<int>(length) + 2;
    // The 8 x 13 glyphs reach two rows below and ten above the raster row y - 1.
    return wxRect(left - 1, canvas.state()._height - 1 - (y + 11), width, 16);
}

bool isBlack(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 40 && image.GetGreen(x, y) < 40 && image.GetBlue(x, y) < 40;
}

/// The black pixels of the box, row by row ('#' black, '.' other).
std::string blackMask(const wxImage& image, const wxRect& box) {
    std::string mask;
    for (int y = box.GetTop(); y <= box.GetBottom(); ++y) {
        for (int x = box.GetLeft(); x <= box.GetRight(); ++x) {
            const bool inside = x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight();
            mask += inside && isBlack(image, x, y) ? '#' : '.';
        }
        mask += '\n';
    }
    return mask;
}

/// The text drawn alone in black on the canvas's background, read back before the swap.
wxImage textAlone(InterfaceCanvas& canvas, int x, int y, bool centred, const std::string& text) {
    canvas.make_current();
    glViewport(0, 0, canvas.state()._width, canvas.state()._height);
    glClearColor(0.9F, 0.9F, 0.9F, 0.0F);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 0, 0);
    drawText(x, y, centred, text);
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(canvas.state()._width) * canvas.state()._height *
                                      3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, canvas.state()._width, canvas.state()._height, GL_RGB, GL_UNSIGNED_BYTE,
                 pixels.data());
    wxImage image(canvas.state()._width, canvas.state()._height);
    const size_t row = static_cast<size_t>(canvas.state()._width) * 3;
    for (int k = 0; k < canvas.state()._height; ++k) {
        std::copy_n(pixels.data() + static_cast<size_t>(canvas.state()._height - 1 - k) * row, row,
                    image.GetData() + static_cast<size_t>(k) * row);
    }
    return image;
}

/// The frame shows exactly `text` at window pixel (x, y), in black.
testing::AssertionResult showsText(InterfaceCanvas& canvas, const wxImage& frame, int x, int y, bool centred,
                                   const std::string& text) {
    const wxRect box = textBox(canvas, x, y, centred, text.size());
    const std::string expected = blackMask(textAlone(canvas, x, y, centred, text), box);
    const std::string shown = blackMask(frame, box);
    if (expected.find('#') == std::string::npos) return testing::AssertionFailure() << "nothing drawn";
    if (shown == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected \"" << text << "\":\n" << expected << "shown:\n" << shown;
}

/// The fixture (10 x 6 columns of 25 m) on a 500 x 300 canvas.
class ViewOverlayTest : public testing::Test {
protected:
    void TearDown() override {
        iParameters* parameters = KernelAccess::parameters();
        parameters->setInt("ZUL_TYPE", 0);
        parameters->setString("SIM_TYPE", Parameters::FLUVIAL);
    }

    /// An aerial view window of w x h metres from the grid's lower-left corner filling the canvas,
    /// its overlay rebuilt.
    wxImage aerialWindow(double w, double h) {
        frame.canvas().zoom(-12.5, -12.5 + w, -12.5, -12.5 + h);
        return frame.frame();
    }

    FixtureDomain fixture;
    FaciesColorMap colors;
    CanvasFrame frame{&fixture.network, &colors};
};

TEST_F(ViewOverlayTest, AFluvialAerialViewLabelsItsBarByTheWidthItShows) {
    // The horizontal bar's label sits 15 pixels below its anchor (10, 40).
    InterfaceCanvas& canvas = frame.canvas();
    wxImage image = aerialWindow(250, 150);
    ASSERT_EQ(canvas.state()._vp_width, 500);
    EXPECT_TRUE(showsText(canvas, image, 10, 25, false, "50m"));
    image = aerialWindow(50, 30);
    EXPECT_TRUE(showsText(canvas, image, 10, 25, false, "10m"));
}

TEST_F(ViewOverlayTest, ATurbiditeXSectionFortyMetresHighOnFourHundredPixelsLabelsFiveMetres) {
    KernelAccess::parameters()->setString("SIM_TYPE", Parameters::TURBIDITE);
    CanvasFrame tall(&fixture.network, &colors, wxSize(500, 400));
    InterfaceCanvas& canvas = tall.canvas();
    // Deposits 40 m high at a corner that the X section through column 4 does not cross.
    fixture.domain.at(0, 0)->_zt = 40;
    canvas.set_view(1);
    ASSERT_EQ(canvas.state()._zmin._value, 0);
    ASSERT_EQ(canvas.state()._zmax._value, 40);
    ASSERT_EQ(canvas.state()._vp_height, 400);
    // The vertical bar's anchor in a section is (W - 40, 20).
    EXPECT_TRUE(showsText(canvas, tall.frame("overlay_turbidite_section"), 460, 5, false, "5m"));
}

TEST_F(ViewOverlayTest, TheSectionLineNamesBothSectionsAndTheExaggeration) {
    InterfaceCanvas& canvas = frame.canvas();
    canvas.set_view(1);
    EXPECT_TRUE(showsText(canvas, frame.frame("overlay_x_section"), 250, 5, true,
                          "X Section #5 [Y:3] / Z Scale: 20"));
    canvas.set_view(2);
    EXPECT_TRUE(showsText(canvas, frame.frame(), 250, 5, true, "Y Section #3 [X:5] / Z Scale: 20"));
}

TEST_F(ViewOverlayTest, TheUpperLimitStateIsShownOnlyWhenTheSystemHasAnUpperLimit) {
    InterfaceCanvas& canvas = frame.canvas();
    const wxRect box = textBox(canvas, 340, 5, false, 19);
    canvas.refresh_overlay();
    EXPECT_EQ(blackMask(frame.frame(), box).find('#'), std::string::npos);
    KernelAccess::parameters()->setInt("ZUL_TYPE", 1);
    canvas.refresh_overlay();
    EXPECT_TRUE(showsText(canvas, frame.frame(), 340, 5, false, "Upper Limit: Hidden"));
    canvas.show(&ViewState::_show_upper_limit, true);
    EXPECT_TRUE(showsText(canvas, frame.frame("overlay_upper_limit"), 340, 5, false, "Upper Limit: Shown"));
}

TEST_F(ViewOverlayTest, BeyondTheLastColumnOfASectionTheCursorHasNoElevationAndNoFacies) {
    // A canvas opened over a grid of 8 rows keeps its window when it is handed the fixture's 6 rows:
    // the X section then runs beyond the last row.
    Tracer tracer;
    Parameters parameters{tracer};
    Domain wider(&tracer, &parameters, 25.0, 25.0, FixtureDomain::NX, 8, Point2D(0, 0), 0.0, 0.0);
    Network widerNetwork{nullptr, nullptr, &wider, nullptr, nullptr, nullptr};
    CanvasFrame kept(&widerNetwork, &colors);
    InterfaceCanvas& canvas = kept.canvas();
    canvas.set_source(&fixture.network);
    canvas.set_section(false, 3);
    canvas.set_view(1);
    const auto cursorText = [&canvas] {
        double x = canvas.state()._cursor_x;
        double y = canvas.state()._cursor_y;
        canvas.pixel_to_view(x, y);
        canvas.view_to_world(x, y);
        return std::to_string(static_cast<int>(x)) + ", " +
               (y == 2147483647.0 ? std::string("?") : std::to_string(static_cast<int>(y)));
    };
    // 200 m across on 214 pixels: pixel 201 lies 175 m along, beyond the sixth row's edge at 137.5 m.
    ASSERT_EQ(canvas.state()._vp_width, 214);
    test::pointAt(canvas, 201, canvas.state()._vp_height / 2);
    wxImage image = kept.frame("overlay_cursor_beyond");
    ASSERT_EQ(cursorText().substr(cursorText().size() - 3), ", ?");
    EXPECT_TRUE(showsText(canvas, image, 10, 290, false, cursorText()));
    EXPECT_TRUE(showsText(canvas, image, 400, 290, false, "Facies: ?"));
    // Over column (4, 2), inside a point bar deposit.
    DepositionSet& column = *fixture.domain.at(4, 2);
    const Facies pb(toCode(FaciesCode::POINT_BAR), 3);
    column._units = {DepositionUnit(pb, 250, 7)};
    column._zt = 2.5;
    column.setAge(7);
    const ViewState& view = canvas.state();
    test::pointAt(
        canvas,
        static_cast<int>((50 - view._ymin._value) / (view._ymax._value - view._ymin._value) * view._vp_width),
        static_cast<int>((1.5 - view._zmin._value) / (view._zmax._value - view._zmin._value) *
                         view._vp_height));
    image = kept.frame();
    EXPECT_TRUE(showsText(canvas, image, 10, 290, false, cursorText()));
    EXPECT_TRUE(showsText(canvas, image, 400, 290, false, "Facies: " + std::to_string(pb.code())));
    canvas.set_color_coding(4);
    EXPECT_TRUE(showsText(canvas, kept.frame(), 400, 290, false, "Age: 7"));
}

}  // namespace
}  // namespace ravol
