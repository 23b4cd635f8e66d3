// The graphic windows of a project: written with it on Save and reopened as they were when the
// project is opened again after the program restarted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/project/Project.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

class MainFrameGraphicState : public test::RunningFrame {
protected:
    /// Asks the window to close as its close box does; the program starts again with an empty
    /// simulator and a new main window. True when the window closed.
    bool quitAndRestart() {
        wxCloseEvent event(wxEVT_CLOSE_WINDOW, _frame->GetId());
        event.SetCanVeto(true);
        event.SetEventObject(_frame);
        _frame->ProcessWindowEvent(event);
        if (event.GetVeto()) return false;
        test::pumpEvents();
        test::simulator().clear();
        _frame = new MainFrame(KernelAccess::simulator(), "Ravol");
        return true;
    }
    InterfaceCanvas& canvas(size_t k) { return *_frame->graphic_windows().windows().at(k)->_canvas; }
    test::TempDir _dir;
};

TEST_F(MainFrameGraphicState, SaveQuitAndReopenRestoresTheWindows) {
    {
        const test::FileDialogAnswers folders({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_NEW_PROJECT, {"Views"});
    }
    const std::string path = (_dir.path() / "Views.prj").string();
    ASSERT_EQ(_frame->get_project()->getPath(), path);
    setRefreshPeriod(10);
    ASSERT_EQ(runUntil(10), std::vector<int>{10});
    menu(ID_NEW_GRAPHIC_WINDOW);
    ASSERT_EQ(_frame->graphic_windows().windows().size(), 2u);
    canvas(0).set_view(3);
    canvas(1).set_view(1);
    canvas(1).set_section(true, 41);
    menu(ID_SAVE_PROJECT);
    ASSERT_TRUE(std::filesystem::exists(path + "/graphics.txt"));

    ASSERT_TRUE(quitAndRestart());
    menu(test::NEWEST_RECENT);
    ASSERT_EQ(_frame->get_project()->getPath(), path);
    ASSERT_EQ(_frame->graphic_windows().windows().size(), 2u);
    EXPECT_TRUE(canvas(0).state()._view_3d);
    EXPECT_EQ(canvas(1).state()._view_type, 1);
    EXPECT_EQ(canvas(1).state()._xsect_num, 41);
    EXPECT_EQ(canvas(1).state()._xsect._value, 40);
    GraphicWindow* section = _frame->graphic_windows().windows()[1];
    test::showOnScreen(section);
    EXPECT_GT(test::countColours(test::saveScreenshot(section, "reopened_x_section")), 3u);
}

}  // namespace
}  // namespace ravol
