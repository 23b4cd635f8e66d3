// The graphic windows of the main window: the one a launch opens and the run loop redraws after
// every chunk, and the ones the user adds.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <set>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "gui/console/KernelAccess.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/views/GraphicWindow.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "support/RecordingBoxes.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using test::bluePixels;

class MainGraphicWindow : public testing::Test {
protected:
    void SetUp() override { _frame = new MainFrame(KernelAccess::simulator(), "Ravol"); }
    void TearDown() override {
        _frame->stop_run();
        _frame->clear_views();
        _frame->Destroy();
        test::pumpEvents();
    }

    void menu(int id, const std::string& entry = "") {
        const test::DialogFiller filler([&](wxDialog* dialog) {
            dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("NC", dialog))->SetValue(entry);
        });
        wxCommandEvent event(wxEVT_MENU, id);
        _frame->ProcessWindowEvent(event);
    }
    /// The canvas of a graphic window, realised on the screen.
    static InterfaceCanvas& canvasOf(GraphicWindow* window) {
        EXPECT_NE(window, nullptr);
        EXPECT_NE(window->_canvas, nullptr);
        test::showOnScreen(window);
        return *window->_canvas;
    }
    InterfaceCanvas& mainCanvas() const { return canvasOf(_frame->graphic_windows().main_child()); }

    test::RecordingBoxes _boxes{std::vector<bool>(8, true)};
    MainFrame* _frame = nullptr;
};

TEST_F(MainGraphicWindow, ALaunchOpensTheMapThatEveryChunkRedraws) {
    // The fluvial system on a small domain whose channel stays inside it for the whole run (with the
    // default grid and seed it has wandered into the southern margin by iteration 100).
    KernelAccess::parameters()->setInt("SIM_SEED", 4242);
    KernelAccess::parameters()->setInt("DOMAIN_NX", 60);
    KernelAccess::parameters()->setInt("DOMAIN_NY", 50);
    _frame->load_panels();
    menu(ID_REFRESH_PERIOD, "100");
    EXPECT_TRUE(_frame->graphic_windows().windows().empty());
    menu(ID_LAUNCH_UNTIL, "100");
    ASSERT_EQ(_frame->graphic_windows().windows().size(), 1u);
    ASSERT_TRUE(test::pumpUntil([this] { return _frame->is_stopped(); }, 300));
    InterfaceCanvas& canvas = mainCanvas();
    const wxImage first = test::readFrame(canvas, "main_graphic_window_100");

    // One idle round runs one chunk and redraws the map.
    menu(ID_LAUNCH_UNTIL, "300");
    test::runIdle();
    ASSERT_EQ(KernelAccess::simulator()->getIteration(), 200u);
    const wxImage second = test::readFrame(canvas, "main_graphic_window_200");
    const auto pixels = [](const wxImage& image) {
        return std::vector<unsigned char>(image.GetData(),
                                          image.GetData() + 3 * image.GetWidth() * image.GetHeight());
    };
    EXPECT_NE(pixels(first), pixels(second)) << "the map follows the run";
    ASSERT_TRUE(test::pumpUntil([this] { return _frame->is_stopped(); }, 300));
    ASSERT_EQ(KernelAccess::simulator()->getIteration(), 300u);
    const wxImage last = test::readFrame(canvas, "main_graphic_window_300");

    const Domain& domain = *MainFrame::get_network()->domain();
    std::set<int> facies;
    for (int j = 0; j < domain.getNy(); ++j) {
        for (int i = 0; i < domain.getNx(); ++i) facies.insert(domain.at(i, j)->getTopFacies().code());
    }
    EXPECT_GE(test::countColours(last), facies.size());
    EXPECT_GT(bluePixels(last), 0) << "the channel band";
}

TEST_F(MainGraphicWindow, NewGraphicWindowAddsAWindowOnTheRunningSimulation) {
    menu(ID_NEW_GRAPHIC_WINDOW);
    ASSERT_EQ(_frame->graphic_windows().windows().size(), 1u);
    EXPECT_EQ(_frame->graphic_windows().source(), nullptr) << "nothing to show before the first launch";
    menu(ID_LAUNCH_UNTIL, "10");
    ASSERT_TRUE(test::pumpUntil([this] { return _frame->is_stopped(); }, 300));
    menu(ID_NEW_GRAPHIC_WINDOW);
    const std::vector<GraphicWindow*>& windows = _frame->graphic_windows().windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(_frame->graphic_windows().source(), MainFrame::get_network());
    EXPECT_TRUE(windows.back()->GetTitle().EndsWith("#02"));
    EXPECT_GT(test::countColours(test::readFrame(canvasOf(windows.back()), "second_graphic_window")), 2u);
}

TEST_F(MainGraphicWindow, AWindowTheUserOpensOrActivatesTakesTheKeysInItsView) {
    KernelAccess::parameters()->setInt("DOMAIN_NX", 60);
    KernelAccess::parameters()->setInt("DOMAIN_NY", 50);
    _frame->load_panels();
    test::showOnScreen(_frame);
    menu(ID_LAUNCH_UNTIL, "10");
    ASSERT_TRUE(test::pumpUntil([this] { return _frame->is_stopped(); }, 300));
    GraphicWindow* first = _frame->graphic_windows().main_child();
    menu(ID_NEW_GRAPHIC_WINDOW);
    GraphicWindow* second = _frame->graphic_windows().windows().back();
    ASSERT_NE(second, first);
    // The keys go to its view at once: x, y, d, the keypad and h work without a click.
    EXPECT_TRUE(test::pumpUntil([&] { return wxWindow::FindFocus() == second->_canvas; }, 5));
    test::showOnScreen(second);
    test::saveScreenshot(second, "graphic_window_opened_by_the_user");

    // The window a click activates, whatever of it was clicked (the test's server has no window
    // manager: raising the window gives it the keyboard as a click would), sends them to its view.
    test::showOnScreen(first);
    EXPECT_TRUE(test::pumpUntil([&] { return wxWindow::FindFocus() == first->_canvas; }, 5));
}

}  // namespace
}  // namespace ravol
