/*
 * Checks a graphic window's toolbar against the canvas it drives. Most tests send a tool event
 * straight to on_tool() through click(), then compare the canvas state with the pressed tools that
 * toolsOn() reads back. Both helpers work on whatever _window points at, so a test can aim them at
 * another window by reassigning it. State carries over from click to click within a test, so the
 * order of the clicks matters.
 */
#include "gui/views/GraphicWindow.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/toolbar.h>

#include <memory>
#include <string>
#include <vector>

#include "GraphicWindowFixture.h"
#include "ViewFixture.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/views/InterfaceCanvas.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

/// One graphic window on the fixture's network.
class GraphicWindowTest : public test::GraphicWindowFixture {
protected:
    /// Clicks a tool as the toolbar does: a check tool flips first and reports its new state.
    void click(int id) {
        wxToolBar& bar = *_window->_toolbar;
        // ToggleTool() emits no event, which is why on_tool() is called by hand below.
        if (bar.FindById(id)->GetKind() == wxITEM_CHECK) bar.ToggleTool(id, !bar.GetToolState(id));
        // Choosing a radio tool releases the others of its group, the group being the run of radio
        // tools between separators.
        if (bar.FindById(id)->GetKind() == wxITEM_RADIO) bar.ToggleTool(id, true);
        wxCommandEvent event(wxEVT_TOOL, id);
        // Read after the flip: 1 for a tool now pressed, 0 for one released or for a plain command
        // tool, which has no pressed state.
        event.SetInt(bar.GetToolState(id) ? 1 : 0);
        _window->on_tool(event);
    }

    // The result is in ascending id order, not toolbar order. Z Cut, id 1018, stands before
    // Aerial, id 1004, in the bar but would come after it here, so expected lists must be sorted
    // by id.
    std::vector<int> toolsOn() const {
        std::vector<int> on;
        for (int id = TOOL_REAL_CHANNEL; id <= TOOL_RESET; ++id) {
            if (_window->_toolbar->GetToolState(id)) on.push_back(id);
        }
        return on;
    }
};

TEST_F(GraphicWindowTest, TheToolbarHoldsTheTwentyTwoToolsInOrder) {
    struct Expected {
        int id;
        const char* label;
        const char* tooltip;
        wxItemKind kind;
    };
    // The ids are written as numbers, so renumbering a tool fails here even if the constants are
    // used consistently elsewhere. The -1 and the empty texts of a separator are not compared.
    const Expected tools[] = {
        {1000, "Real Ch.", "Toggle Display of Channel (real)", wxITEM_CHECK},
        {1001, "Disc. Ch.", "Toggle Display of Channel (discretized)", wxITEM_CHECK},
        {1002, "Eq. Prof.", "Toggle Display of Equilibrium Profile ", wxITEM_CHECK},
        {1003, "3D Cube", "Toggle Display of Cube (3D View)", wxITEM_CHECK},
        {1018, "Z Cut", "Toggle Display of Z Cut", wxITEM_CHECK},
        {-1, "", "", wxITEM_SEPARATOR},
        {1004, "Aerial", "Aerial View", wxITEM_RADIO},
        {1005, "X Sect.", "X Section View", wxITEM_RADIO},
        {1006, "Y Sect.", "Y Section View", wxITEM_RADIO},
        {1007, "3D", "3D View", wxITEM_RADIO},
        {-1, "", "", wxITEM_SEPARATOR},
        {1008, "Facies", "Color Coding: Facies", wxITEM_RADIO},
        {1009, "Grain", "Color Coding: Grain Size", wxITEM_RADIO},
        {1012, "Facies & Grain", "Color Coding: Facies + Grain Size", wxITEM_RADIO},
        {1010, "Facies & Grain & Age", "Color Coding: Facies + Grain Size + Age", wxITEM_RADIO},
        {1011, "Age", "Color Coding: Age", wxITEM_RADIO},
        {1013, "Erod.", "Color Coding: Erodibility", wxITEM_RADIO},
        {1014, "Topo.", "Color Coding: Topography", wxITEM_RADIO},
        {-1, "", "", wxITEM_SEPARATOR},
        {1016, "Z Slice", "Z Slice", wxITEM_NORMAL},
        {1017, "Ruler", "Ruler", wxITEM_CHECK},
        {1019, "Z+", "Z+", wxITEM_NORMAL},
        {1020, "Z-", "Z-", wxITEM_NORMAL},
        {1021, "Reset", "Reset", wxITEM_NORMAL},
        {1015, "Snap.", "Snapshot", wxITEM_NORMAL},
    };
    const wxToolBar& bar = *_window->_toolbar;
    EXPECT_EQ(bar.GetName(), "toolbar");
    // Separators count as tools: 22 tools and 3 separators make 25. A mismatch stops the test
    // before positions are looked up.
    ASSERT_EQ(bar.GetToolsCount(), std::size(tools));
    for (size_t k = 0; k < std::size(tools); ++k) {
        const wxToolBarToolBase* tool = bar.GetToolByPos(static_cast<int>(k));
        if (tools[k].kind == wxITEM_SEPARATOR) {
            EXPECT_TRUE(tool->IsSeparator()) << k;
            continue;
        }
        EXPECT_EQ(tool->GetId(), tools[k].id) << k;
        EXPECT_EQ(tool->GetLabel(), tools[k].label) << k;
        EXPECT_EQ(tool->GetShortHelp(), tools[k].tooltip) << k;
        EXPECT_EQ(tool->GetKind(), tools[k].kind) << k;
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk()) << k;
        EXPECT_LE(tool->GetNormalBitmap().GetWidth(), 16) << k;
    }
    // The real channel on, every other toggle off, the first tool of each group chosen.
    EXPECT_EQ(toolsOn(), (std::vector<int>{TOOL_REAL_CHANNEL, TOOL_AERIAL, TOOL_FACIES}));
}

TEST_F(GraphicWindowTest, EveryToolLiesWithinTheWindowAsItOpens) {
    test::showOnScreen(_window);
    const wxToolBar& bar = *_window->_toolbar;
    // A bar narrower than its best size would cut off tools at its end.
    EXPECT_LE(bar.GetBestSize().x, bar.GetSize().x);
    EXPECT_EQ(bar.GetSize().x, _window->GetClientSize().x);
    EXPECT_GE(_window->GetSize().x, 580);
    EXPECT_EQ(_window->GetSize().y, 435);
    // A blank capture has a single colour, so more than two shows that something was drawn.
    EXPECT_GT(test::countColours(test::saveScreenshot(_window, "graphic_window_toolbar")), 2u);
}

TEST_F(GraphicWindowTest, ToolsDriveTheCanvasAndTheToolbarFollowsItsState) {
    InterfaceCanvas& canvas = *_window->_canvas;
    // The real channel starts on, so this first click switches it off, while the next two switch
    // their displays on.
    click(TOOL_REAL_CHANNEL);
    EXPECT_FALSE(canvas.state()._show_real_channel);
    click(TOOL_DISC_CHANNEL);
    EXPECT_TRUE(canvas.state()._show_disc_channel);
    click(TOOL_CUBE);
    EXPECT_TRUE(canvas.state()._show_cube);
    click(TOOL_AGE);
    // The coding is the tool's place in its group counted from 0, not an offset of its id: Age is
    // fifth, so 4, and Facies & Grain third, so 2.
    EXPECT_EQ(canvas.state()._coding, 4);
    click(TOOL_FACIES_GRAIN);
    EXPECT_EQ(canvas.state()._coding, 2);
    click(TOOL_TOPOGRAPHY);
    // Topography has a flag of its own beside the coding number, yet it shares the radio group, so
    // it alone of the group appears in the list below.
    EXPECT_TRUE(canvas.state()._topo_view);
    click(TOOL_RULER);
    EXPECT_TRUE(canvas.state()._ruler_mode);
    EXPECT_EQ(toolsOn(),
              (std::vector<int>{TOOL_DISC_CHANNEL, TOOL_CUBE, TOOL_AERIAL, TOOL_TOPOGRAPHY, TOOL_RULER}));
    // The 3-D view keeps view type 0; its own tool ends chosen.
    click(TOOL_3D);
    EXPECT_TRUE(canvas.state()._view_3d);
    EXPECT_TRUE(_window->_toolbar->GetToolState(TOOL_3D));
    EXPECT_FALSE(_window->_toolbar->GetToolState(TOOL_AERIAL));
    click(TOOL_X_SECTION);
    EXPECT_EQ(canvas.state()._view_type, 1);
    canvas.zoom(40, canvas.state()._ymax._value, canvas.state()._zmin._value, canvas.state()._zmax._value);
    // Without this check the reset below could pass on a zoom that never took effect.
    ASSERT_EQ(canvas.state()._ymin._value, 40.0);
    click(TOOL_RESET);
    EXPECT_EQ(canvas.state()._ymin._value, -12.5);
}

TEST_F(GraphicWindowTest, ErodibilityRefusedInASectionShowsThePreviousCodingAgain) {
    // Grain, coding 1, is chosen first because a fall back to the initial coding 0 would then be
    // noticed.
    click(TOOL_GRAIN);
    click(TOOL_X_SECTION);
    click(TOOL_ERODIBILITY);
    EXPECT_EQ(_window->_canvas->state()._coding, 1);
    // click() has already pressed Erodibility when the canvas refuses it, so the window has to
    // move the radio group back itself.
    EXPECT_TRUE(_window->_toolbar->GetToolState(TOOL_GRAIN));
    EXPECT_FALSE(_window->_toolbar->GetToolState(TOOL_ERODIBILITY));
}

TEST_F(GraphicWindowTest, CommandToolsLeaveTheToggleToolsAndTheViewAsTheyWere) {
    const std::vector<int> before = toolsOn();
    const double exaggeration = _window->_canvas->state()._exag_2d._value;
    // Without a Z-cut surface the cut stays off; Z+ then Z- comes back; the snapshot is cancelled.
    const test::FileDialogAnswers cancel({});
    // click() presses the Z Cut tool before the event goes out, so matching the earlier list also
    // proves that the refused cut released it again.
    for (int id : {TOOL_Z_CUT, TOOL_Z_SLICE, TOOL_Z_PLUS, TOOL_Z_MINUS, TOOL_SNAPSHOT}) click(id);
    EXPECT_EQ(toolsOn(), before);
    EXPECT_EQ(_window->_canvas->state()._exag_2d._value, exaggeration);
    EXPECT_FALSE(_window->_canvas->state()._zcut_view);
}

TEST_F(GraphicWindowTest, AWindowWithoutCanvasIgnoresItsTools) {
    // The source must go before the window is added, as the new window gets no canvas only when
    // there is none.
    _registry->set_data_source(nullptr);
    _registry->add_window();
    _window = _registry->windows()[1];
    ASSERT_EQ(_window->_canvas, nullptr);
    const std::vector<int> before = toolsOn();
    click(TOOL_AERIAL);  // the toolbar itself moves, nothing else happens
    click(TOOL_RESET);
    EXPECT_EQ(_window->GetTitle(), "Graphic Window");
    EXPECT_EQ(before, (std::vector<int>{TOOL_REAL_CHANNEL, TOOL_AERIAL, TOOL_FACIES}));
}

TEST_F(GraphicWindowTest, TheExitCommandClosesThroughTheRegistry) {
    // A second window is closed so that the one left shows that only the addressed window went.
    _registry->add_window();
    GraphicWindow* second = _registry->windows()[1];
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    second->ProcessWindowEvent(exit);
    // A destroyed frame is deleted once pending events are handled, so second must not be used
    // after this.
    test::pumpEvents();
    EXPECT_EQ(_registry->windows().size(), 1u);
}

}  // namespace
}  // namespace ravol
