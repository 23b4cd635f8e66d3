// The Help menu of the main window.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ToolkitBoxes.h"
#include "gui/widgets/DocFolder.h"
#include "support/TempDir.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

/// A main window whose boxes are the toolkit's, answered unseen by the test.
class HelpMenuTest : public testing::Test {
protected:
    // The frame has to exist before any test sends a command, and it is created anew for each
    // test, so no project or run passes from one test to the next through the window.
    void SetUp() override {
        _frame = new MainFrame(KernelAccess::simulator(), "Ravol");
        // The presenter is set through a static call and not on this window, so TearDown has to
        // take it out again.
        MessageBoxes::install(ToolkitBoxes::present);
    }
    void TearDown() override {
        MessageBoxes::install(nullptr);
        DocFolder::setPathForTests("");
        _frame->Hide();
        _frame->Destroy();
        // wxWidgets puts off deleting a destroyed top-level window until events are handled, so
        // this lets the frame go before the next test starts.
        test::pumpEvents();
    }
    void choose(int id) const {
        // ProcessWindowEvent handles the event before it returns, so a modal dialog opened by the
        // command has already been answered when choose ends.
        wxCommandEvent event(wxEVT_MENU, id);
        _frame->ProcessWindowEvent(event);
    }
    MainFrame* _frame = nullptr;
};

TEST_F(HelpMenuTest, AboutAndHowToCiteShowTheirDialogsModallyAndDestroyThemAfter) {
    const struct {
        int id;
        const char* title;
    } cases[] = {{ID_ABOUT, "About this software"}, {ID_HOW_TO_CITE, "How to Cite RAVOL?"}};
    for (const auto& c : cases) {
        // wxTopLevelWindows lists dialogs as well as frames. A dialog that was only hidden after
        // its answer would leave the later count one higher.
        const size_t windows = wxTopLevelWindows.size();
        const test::ModalAnswers answers;
        choose(c.id);
        ASSERT_EQ(answers.seen().size(), 1u) << c.title;
        EXPECT_EQ(answers.seen()[0].title, c.title);
        test::pumpEvents();
        EXPECT_EQ(wxTopLevelWindows.size(), windows) << c.title;
    }
}

TEST_F(HelpMenuTest, UsersGuideWithoutTheDocFolderTellsWhereItLooked) {
    const test::TempDir empty;
    // The message repeats the folder exactly as it was set, with its final slash.
    const std::string folder = empty.path().string() + "/";
    DocFolder::setPathForTests(folder);
    const test::ModalAnswers answers;
    choose(ID_USERS_GUIDE);
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].title, "Error!");
    EXPECT_EQ(answers.seen()[0].message, "The Ravol users guide has not been found here:\n" + folder);
}

TEST_F(HelpMenuTest, TheMainWindowOnScreen) {
    test::showOnScreen(_frame);
    EXPECT_GT(test::countColours(test::saveScreenshot(_frame, "main_window")), 1u);
}

}  // namespace
}  // namespace ravol
