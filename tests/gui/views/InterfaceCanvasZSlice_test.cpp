/*
 * Checks the horizontal slice through the map, first the range calculation alone, then the slider
 * dialog opened by the dollar key or the toolbar. The canvas owns the path: typeDollar() or
 * on_tool() makes it open the dialog, clickButton() enters an elevation there, and the result is
 * read from the canvas state and from frames read back as images. Tests change the fixture's
 * domain in place beneath a live canvas, so several call rebuild_lists() before reading a frame.
 * Depths in the domain are relative to the reference elevation, while slice elevations are
 * geographic.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "GraphicWindowFixture.h"
#include "ViewFixture.h"
#include "gui/console/KernelAccess.h"
#include "gui/panels/ZCutParams.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/views/SliderInputDialog.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/gui/KernelLog.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

TEST(ZSliceRange, PositionsLieATenthApartFromTheTruncatedBottomToAboveTheTop) {
    struct Case {
        double bottom;
        double top;
        bool valid;
        double min;
        double max;
        int positions;
    };
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();
    // The upper end is the first tenth strictly above the top, so 45.67 gives 45.7 and 3.0 gives
    // 3.1. Positions count both ends: from -12.3 to 45.7 there are 580 steps, hence 581.
    const Case cases[] = {
        // Truncation toward zero lifts a negative bottom.
        {-12.34, 45.67, true, -12.3, 45.7, 581},
        {3.0, 3.0, true, 3.0, 3.1, 2},
        {-0.05, 0.0, true, 0.0, 0.1, 2},
        // Both in (-0.1, 0): min equals max.
        {-0.05, -0.01, false, 0, 0, 0},
        // An empty domain's extremes cross.
        {1e30, -1e30, false, 0, 0, 0},
        {NAN_, 10.0, false, 0, 0, 0},
        {0.0, INF, false, 0, 0, 0},
        {-INF, 0.0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bottom) + " .. " + std::to_string(c.top));
        double min = 0;
        double max = 0;
        int positions = 0;
        ASSERT_EQ(InterfaceCanvas::zslice_range(c.bottom, c.top, min, max, positions), c.valid);
        // For a refused pair only the return value counts, so the zeros in its row are never
        // compared.
        if (!c.valid) continue;
        EXPECT_NEAR(min, c.min, 1e-12);
        EXPECT_NEAR(max, c.max, 1e-12);
        EXPECT_EQ(positions, c.positions);
    }
}

/// A graphic window on the fixture domain, driven by its keys and its toolbar.
class ZSliceTest : public test::GraphicWindowFixture {
protected:
    // The base fixture has to build the window before canvas() can be used. A scale bar lying over
    // a sampled point would give mapColor() its own colour instead of a facies.
    void SetUp() override {
        GraphicWindowFixture::SetUp();
        // The scale bars go off the canvas.
        canvas().place_scale(false, -1000, -1000);
        canvas().place_scale(true, -1000, -1000);
    }
    SliderInputDialog<double, InterfaceCanvas>* dialog() { return canvas()._zslice_dialog; }
    // The pointer is null until a dialog has been opened, and a closed one may still exist hidden,
    // so both are tested.
    bool dialogShown() { return dialog() != nullptr && dialog()->IsShown(); }

    void typeDollar() {
        wxKeyEvent typed(wxEVT_CHAR);
        // A handler may read either the key code or the Unicode character, so both carry the
        // dollar sign.
        typed.m_keyCode = typed.m_uniChar = '$';
        typed.m_shiftDown = true;
        typed.SetEventObject(&canvas());
        canvas().ProcessWindowEvent(typed);
    }
    // Needs an open dialog. ChangeValue() sends no text event, so the number takes effect only
    // through the button event, which is handled before this returns.
    void clickButton(int id, const std::string& typed) {
        dialog()->_nipt->ChangeValue(typed);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog());
        dialog()->ProcessWindowEvent(event);
    }

    /// The map's colour at a fraction of the drawing area from its lower-left corner.
    RGBColor mapColor(const wxImage& image, double fx, double fy) {
        const InterfaceCanvas& c = canvas();
        const int x = c.state()._vp_x + static_cast<int>(fx * c.state()._vp_width);
        // The drawing area is measured from the bottom and image rows from the top. With a height
        // of 400, an area starting at 50 and 300 high, fy = 0.4 gives row 399 - (50 + 120) = 229.
        const int y = c.state()._height - 1 - (c.state()._vp_y + static_cast<int>(fy * c.state()._vp_height));
        return test::pixelAt(image, x, y);
    }
    /// The colour of a facies in the facies coding.
    RGBColor faciesColor(FaciesCode code) const { return _colors.codeColor(toCode(code)); }
};

TEST_F(ZSliceTest, DollarOpensAModelessSliderOverTheDepositsElevations) {
    // Bottoms at the reference elevation of 50 m, the highest top 14 m above it.
    typeDollar();
    ASSERT_TRUE(dialogShown());
    EXPECT_TRUE(canvas().state()._zslice_view);
    EXPECT_FALSE(dialog()->IsModal());
    EXPECT_EQ(dialog()->GetParent(), &canvas());
    EXPECT_NEAR(dialog()->_min, 50.0, 1e-9);
    // The highest top is 64 m and the range ends one tenth above it. The slider counts steps from
    // 0, so 14.1 m make 141.
    EXPECT_NEAR(dialog()->_max, 64.1, 1e-9);
    EXPECT_EQ(dialog()->_slider->GetMax(), 141);
    // The slice at 0 shows snapped into the range.
    EXPECT_EQ(dialog()->_nipt->GetValue(), "50");
    // Opening the dialog does not write the snapped value back to the canvas.
    EXPECT_EQ(canvas().state()._zslice, 0.0);
    // The canvas keeps receiving the user's events while the dialog is open.
    EXPECT_TRUE(canvas().IsEnabled());
    EXPECT_TRUE(_window->IsEnabled());
    press('X');
    EXPECT_EQ(canvas().state()._view_type, 1);
    EXPECT_TRUE(dialogShown());
}

TEST_F(ZSliceTest, TheToolOpensTheSameDialogAndASecondOpeningKeepsIt) {
    wxCommandEvent tool(wxEVT_TOOL, TOOL_Z_SLICE);
    _window->on_tool(tool);
    ASSERT_TRUE(dialogShown());
    const auto* first = dialog();
    // Raises one top to 70 m while the dialog is open, so the second opening has to refresh the
    // range as well as keep the dialog.
    _fixture.domain.at(0, 0)->_zt = 20.0;
    typeDollar();
    EXPECT_EQ(dialog(), first);
    EXPECT_TRUE(dialogShown());
    EXPECT_NEAR(dialog()->_max, 70.1, 1e-9);
}

TEST_F(ZSliceTest, DollarDoesNothingOutsideTheAerialViewOrOverTheZCut) {
    const std::string cut = (std::filesystem::temp_directory_path() / "zslice_cut.kvx").string();
    // Each setup puts the canvas into one state that must refuse the slice. The loop below then
    // tries both the key and the tool.
    const std::vector<std::pair<const char*, std::function<void(InterfaceCanvas&)>>> cases = {
        {"X section", [](InterfaceCanvas& c) { c.set_view(1); }},
        {"Y section", [](InterfaceCanvas& c) { c.set_view(2); }},
        {"3-D", [](InterfaceCanvas& c) { c.set_view(3); }},
        {"Z cut",
         [this, &cut](InterfaceCanvas& c) {
             // A cut on a surface of the domain's grid, 2 m above the reference elevation.
             GridReal surface(_fixture.domain.getGridParams());
             for (int j = 0; j < test::FixtureDomain::NY; ++j) {
                 for (int i = 0; i < test::FixtureDomain::NX; ++i) surface.set_value_2d(i, j, 52.0);
             }
             ASSERT_TRUE(surface.write_file(cut, nullptr, GRID_FORMAT_KVX, "+X +Y +Z"));
             // toggle_z_cut() asks this source for the surface file, so it has to be set first.
             c._zcut_source = [&cut](ZCutParams& params) { params = ZCutParams{0.0, cut}; };
             c.toggle_z_cut();
             ASSERT_TRUE(c.state()._zcut_view);
         }},
    };
    for (const auto& [name, setup] : cases) {
        SCOPED_TRACE(name);
        setup(canvas());
        typeDollar();
        wxCommandEvent tool(wxEVT_TOOL, TOOL_Z_SLICE);
        _window->on_tool(tool);
        EXPECT_FALSE(dialogShown());
        EXPECT_FALSE(canvas().state()._zslice_view);
        // Back to the plain aerial view, otherwise the next case could be refused because of the
        // state left by this one.
        if (canvas().state()._zcut_view) canvas().toggle_z_cut();
        canvas().set_view(0);
    }
    std::filesystem::remove(cut);
}

TEST_F(ZSliceTest, ApplyDrawsTheUnitAtTheLowerPositionAndCloseKeepsTheTypedElevation) {
    test::stackUnits(_fixture.domain);
    // The units were changed behind the canvas, so its lists are built anew before the slice is
    // tried.
    canvas().rebuild_lists();
    typeDollar();
    ASSERT_TRUE(dialogShown());
    struct Case {
        const char* typed;
        double stored;
        FaciesCode shown;
    };
    // Units: overbank 50-52 m, point bar 52-54 m, levee 54-56 m; each number lies between two
    // positions 0.1 m apart.
    const Case cases[] = {{"53.05", 53.0, FaciesCode::POINT_BAR},
                          {"51.03", 51.0, FaciesCode::OVERBANK},
                          {"55.55", 55.5, FaciesCode::LEVEE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        clickButton(SliderInputDialog<double, InterfaceCanvas>::APPLY_ID, c.typed);
        // Apply stores the position below the typed number: 53.05 is 30.5 steps above 50 m, so
        // step 30, 53.0 m, is kept.
        EXPECT_NEAR(canvas().state()._zslice, c.stored, 1e-9);
        const wxImage image = test::readFrame(canvas());
        // Three points spread over the map, so a slice drawn for just part of it would fail.
        for (const auto& [fx, fy] : {std::pair{0.3, 0.4}, std::pair{0.6, 0.7}, std::pair{0.15, 0.85}})
            EXPECT_TRUE(test::sameColor(mapColor(image, fx, fy), faciesColor(c.shown))) << fx << "," << fy;
    }
    clickButton(wxID_OK, "53.05");
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(canvas().state()._zslice_view);
    // Closing with OK keeps the number exactly as typed, whereas Apply with the same text stored
    // 53.0.
    EXPECT_EQ(canvas().state()._zslice, 53.05);
    // Back to the tops: levee everywhere.
    const wxImage image = test::readFrame(canvas());
    // The levee is the topmost of the three units, so it shows wherever no slice cuts the
    // deposits.
    EXPECT_TRUE(test::sameColor(mapColor(image, 0.3, 0.4), faciesColor(FaciesCode::LEVEE)));
}

TEST_F(ZSliceTest, AnApplyDrawsTheFrameOfAWholeRebuild) {
    // The well's cross and label, the title and the view's line stay while the slice moves.
    test::stackUnits(_fixture.domain, true);
    typeDollar();
    ASSERT_TRUE(dialogShown());
    for (const char* typed : {"53.05", "51.03", "55.55"}) {
        SCOPED_TRACE(typed);
        clickButton(SliderInputDialog<double, InterfaceCanvas>::APPLY_ID, typed);
        // Read before the rebuild, which would otherwise hide anything that Apply failed to
        // redraw.
        const wxImage applied = test::readFrame(canvas());
        canvas().rebuild_lists();
        const wxImage rebuilt = test::readFrame(canvas());
        // memcmp() takes its length from the first image, so both sizes must agree before the
        // bytes are compared.
        ASSERT_EQ(applied.GetWidth(), rebuilt.GetWidth());
        ASSERT_EQ(applied.GetHeight(), rebuilt.GetHeight());
        EXPECT_EQ(
            std::memcmp(applied.GetData(), rebuilt.GetData(), 3u * applied.GetWidth() * applied.GetHeight()),
            0);
    }
}

TEST_F(ZSliceTest, ElevationsWithoutARangeLeaveTheViewAsItWasWithAWarning) {
    const std::vector<std::pair<const char*, std::function<void(Domain&)>>> cases = {
        // Every bottom and top at -0.05 m: min equals max.
        {"flat just below zero",
         [](Domain& domain) {
             // With the reference at 50 m, -50.05 puts every column at -0.05 m. Both ends of the
             // range then become 0 and no slider step is left.
             for (int j = 0; j < domain.getNy(); ++j) {
                 for (int i = 0; i < domain.getNx(); ++i)
                     domain.at(i, j)->_zb = domain.at(i, j)->_zt = -50.05;
             }
         }},
        {"a top not finite",
         [](Domain& domain) { domain.at(3, 2)->_zt = std::numeric_limits<double>::infinity(); }},
    };
    for (const auto& [name, setup] : cases) {
        SCOPED_TRACE(name);
        setup(_fixture.domain);
        // The first frame must already show the changed domain, so that any later difference comes
        // from the key alone.
        canvas().rebuild_lists();
        const wxImage before = test::readFrame(canvas());
        // Created after the rebuild, so the single expected warning can only come from the attempt
        // to open the slice.
        test::KernelLog log;
        typeDollar();
        // The range is refused before any dialog exists, so the pointer itself is null, not just
        // the dialog hidden.
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_FALSE(canvas().state()._zslice_view);
        ASSERT_EQ(log.emitted().size(), 1u);
        EXPECT_EQ(log.emitted()[0].level, test::WARNING);
        const wxImage after = test::readFrame(canvas());
        ASSERT_EQ(after.GetWidth(), before.GetWidth());
        ASSERT_EQ(after.GetHeight(), before.GetHeight());
        EXPECT_EQ(std::memcmp(after.GetData(), before.GetData(), 3u * before.GetWidth() * before.GetHeight()),
                  0);
    }
}

TEST_F(ZSliceTest, ScreenshotOfASlicedMapWithItsDialog) {
    // The slice at 53 m cuts the sand of the trough on columns 4 and 5.
    test::stackUnits(_fixture.domain, true);
    test::showOnScreen(_window);
    typeDollar();
    ASSERT_TRUE(dialogShown());
    clickButton(SliderInputDialog<double, InterfaceCanvas>::APPLY_ID, "53.05");
    test::showOnScreen(_window);
    const wxImage map = test::saveScreenshot(_window, "zslice_map");
    // Set beside the window, and again once it is shown, so that neither covers the other in the
    // pictures.
    dialog()->Move(_window->GetSize().x + 10, 0);
    test::showOnScreen(dialog());
    dialog()->Move(_window->GetSize().x + 10, 0);
    test::pumpEvents();
    const wxImage shot = test::saveScreenshot(dialog(), "zslice_dialog");
    // These low bounds only rule out a blank picture, as the exact colours of the slice are
    // checked in the tests above.
    EXPECT_GT(test::countColours(map), 3u);
    EXPECT_GT(test::countColours(shot), 2u);
}

}  // namespace
}  // namespace ravol
