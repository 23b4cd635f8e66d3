/*
 * Sends messages through the kernel's tracer and through message boxes, then checks what the
 * message window holds, when it is shown and how large it opens. The fixture links the tracer to
 * the sink and the sink to the main frame's display function, and unlinks them before the frame
 * goes. Clicks and menu ticks are sent as events, so the window's own handlers run. The tracer
 * also writes to the console, so the tests capture standard output around their messages.
 */
#include "gui/shell/MessageWindow.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/console/MessageSink.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ToolkitBoxes.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

/// A main window as the application's top window, kernel messages reaching it through the sink
/// the application installs.
class MessageWindowTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new MainFrame(KernelAccess::simulator(), "Ravol");
        // The frame is built and made the top window before the callback is set, so the first
        // message already finds its destination.
        wxTheApp->SetTopWindow(_frame);
        set_message_display(MainFrame::display_message);
        KernelAccess::tracer()->setMessageCallback(message_sink);
    }
    void TearDown() override {
        // Takes the links down from the tracer's end first, so no message can travel towards a
        // frame that is being destroyed.
        KernelAccess::tracer()->setMessageCallback(nullptr);
        set_message_display(nullptr);
        wxTheApp->SetTopWindow(nullptr);
        _frame->Hide();
        _frame->Destroy();
        test::pumpEvents();
    }

    MessageWindow* window() const { return _frame->message_window(); }
    wxMenuItem* item() const { return _frame->GetMenuBar()->FindItem(ID_MESSAGES_WINDOW); }

    // Finds the button by its exact label and sends it the click event directly, without the
    // mouse. A missing label is recorded as a failure and the test goes on.
    void click(const wxString& label) const {
        for (wxButton* button : test::findWindows<wxButton>(window())) {
            if (button->GetLabel() != label) continue;
            wxCommandEvent event(wxEVT_BUTTON, button->GetId());
            event.SetEventObject(button);
            button->ProcessWindowEvent(event);
            return;
        }
        ADD_FAILURE() << "no button " << label;
    }

    void tick(bool on) const {
        // Check changes the mark without sending an event, so the menu event follows by hand,
        // carrying the new state as its integer as a real click would.
        item()->Check(on);
        wxCommandEvent event(wxEVT_MENU, ID_MESSAGES_WINDOW);
        event.SetInt(on);
        _frame->ProcessWindowEvent(event);
    }

    // The exact text one info message leaves in the window: the prefix of level 4, the message and
    // a line end.
    static std::string logged(const std::string& text) { return Tracer::levelPrefix(4) + text + "\n"; }

    MainFrame* _frame = nullptr;
};

TEST_F(MessageWindowTest, KeepsEveryMessageShownOrHiddenUntilClear) {
    // One action with the state expected after it. The text is the window's whole content, not
    // just what the step added.
    struct Step {
        const char* action;
        std::function<void()> act;
        bool shown;
        std::string text;
    };
    Tracer* tracer = KernelAccess::tracer();
    // The steps build on one another, so their order matters. The close box leaves the window
    // shown, whereas Hide and unticking the item put it away; Clear empties the text and leaves
    // the window open.
    const std::vector<Step> steps = {
        {"a message while hidden", [&] { tracer->info("first"); }, false, logged("first")},
        {"ticking the item", [&] { tick(true); }, true, logged("first")},
        {"the close box", [&] { window()->Close(); }, true, logged("first")},
        {"Hide", [&] { click("Hide"); }, false, logged("first")},
        {"a message while hidden again", [&] { tracer->info("second"); }, false,
         logged("first") + logged("second")},
        {"ticking the item again", [&] { tick(true); }, true, logged("first") + logged("second")},
        {"Clear", [&] { click("Clear"); }, true, ""},
        {"a message after Clear", [&] { tracer->info("third"); }, true, logged("third")},
        {"unticking the item", [&] { tick(false); }, false, logged("third")},
    };
    ASSERT_FALSE(window()->IsShown());
    for (const Step& step : steps) {
        testing::internal::CaptureStdout();
        step.act();
        // The server maps or unmaps the window before the next step, as it does between a user's clicks:
        // a late map would otherwise mark a window hidden since as shown again.
        test::syncWithServer();
        test::pumpEvents();
        // Capture ends before the checks, so their failure messages still reach the real console.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(window()->IsShown(), step.shown) << step.action;
        // The menu mark has to follow the window even when the Hide button, not the menu, changed
        // it.
        EXPECT_EQ(item()->IsChecked(), step.shown) << step.action;
        EXPECT_EQ(window()->text().utf8_string(), step.text) << step.action;
    }
}

TEST_F(MessageWindowTest, AFatalMessageReachesTheWindowAndTheConsoleBeforeItStopsTheOperation) {
    testing::internal::CaptureStdout();
    bool raised = false;
    try {
        KernelAccess::tracer()->fatal("the block is gone");
    } catch (const FatalMessage& fatal) {
        // The flag stays false if nothing is thrown or the code differs from -1.
        raised = fatal.code == -1;
    }
    // Read after the exception was caught, so a message found here was written before the throw.
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(raised);
    const std::string message = Tracer::levelPrefix(1) + "the block is gone\n";
    EXPECT_EQ(console, message);
    EXPECT_EQ(window()->text().utf8_string(), message);
    // Even a fatal message is only stored: it does not open the window by itself.
    EXPECT_FALSE(window()->IsShown());
}

TEST_F(MessageWindowTest, EveryFailureABoxTellsIsAlsoInTheWindow) {
    MessageBoxes::install(ToolkitBoxes::present);
    testing::internal::CaptureStdout();
    {
        // One answer per box, in the order they open; the third is Yes because that box asks a
        // question.
        const test::ModalAnswers answers({wxID_OK, wxID_OK, wxID_YES, wxID_OK});
        MessageBoxes::show(
            "Error: Unable to save the project.\nLook at the Message Window for more details.\n", "Error!");
        MessageBoxes::show("Warning: Could not delete the Current Journal File!", "Warning!");
        MessageBoxes::ask("Confirm creating a new Project ?");
        MessageBoxes::show("Current sequence has stopped:\nupper limit reached", "Information!");
        EXPECT_EQ(answers.seen().size(), 4u) << "every box was shown";
    }
    testing::internal::GetCapturedStdout();
    // Takes the presenter out again so that later tests do not open real dialogs.
    MessageBoxes::install(nullptr);
    // Four boxes leave two lines: the error at level 2 without its second sentence, and the
    // warning at level 3. The question and the information add nothing.
    EXPECT_EQ(window()->text().utf8_string(),
              Tracer::levelPrefix(2) + "Error: Unable to save the project.\n" + Tracer::levelPrefix(3) +
                  "Warning: Could not delete the Current Journal File!\n")
        << "failures only, without the sentence that sends the user here";
}

TEST_F(MessageWindowTest, OpensOnAScreenfulOfMessagesWithinTheDisplay) {
    Tracer* tracer = KernelAccess::tracer();
    testing::internal::CaptureStdout();
    tracer->info("Loading the project");
    tracer->warning("No centerline saved for the current iteration");
    tracer->error("Cannot save simulation block into file /tmp/out/simu.dat");
    // These 37 lines and the three above make 40 messages, more than the 33 rows allowed below, so
    // the window cannot pass by growing to fit its text.
    for (int line = 4; line <= 40; ++line)
        tracer->info("Iteration " + std::to_string(line * 100) + ": " + std::string(60, '-'));
    testing::internal::GetCapturedStdout();
    tick(true);
    test::showOnScreen(window());
    const wxTextCtrl* text = test::findWindows<wxTextCtrl>(window()).at(0);
    // Pixels become rows and columns by whole division with the size of an "M": a client height of
    // 510 with glyphs 17 high counts as 30 rows.
    const wxSize glyph = text->GetTextExtent("M");
    const wxSize shown = text->GetClientSize();
    // A screenful: about 100 columns by 30 lines, no more.
    EXPECT_GE(shown.y / glyph.y, 25) << shown.y << " pixels high";
    EXPECT_LE(shown.y / glyph.y, 33) << shown.y << " pixels high";
    EXPECT_GE(shown.x / glyph.x, 90) << shown.x << " pixels wide";
    EXPECT_LE(shown.x / glyph.x, 105) << shown.x << " pixels wide";
    // The whole window must fit in the part of the display that panels and task bars leave free.
    EXPECT_TRUE(wxDisplay(window()).GetClientArea().Contains(window()->GetScreenRect()));
    // It may still be made smaller than it opens.
    EXPECT_LT(window()->GetMinSize().y, window()->GetSize().y / 2);
    const wxImage shot = test::saveScreenshot(window(), "message_window");
    // A blank capture would have a single colour.
    EXPECT_GT(test::countColours(shot), 2u);
}

}  // namespace
}  // namespace ravol
