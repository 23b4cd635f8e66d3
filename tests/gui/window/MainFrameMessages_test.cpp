// What the Messages Window says of a failure: each once, in the window's current words, with the
// reason the failing call gave.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/console/MessageSink.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MessageWindow.h"
#include "gui/shell/ToolkitBoxes.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/Occurrences.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using test::simulator;

/// The window as the application shows it: kernel messages reach its Messages Window and every box
/// logs there what the application's boxes log, recorded instead of shown.
class MainFrameMessages : public test::RunningFrame {
protected:
    // The base fixture makes _frame first; only then can it be named the application's top window
    // and take the kernel's lines. The lines gathered up to here are discarded before the box
    // handler is installed, so a test starts from its own messages.
    void SetUp() override {
        test::RunningFrame::SetUp();
        wxTheApp->SetTopWindow(_frame);
        set_message_display(MainFrame::display_message);
        KernelAccess::tracer()->setMessageCallback(message_sink);
        take_recent_lines();
        // The handler logs the request as the real boxes would, keeps a copy in _shown and answers
        // true instead of opening a modal box, so a question counts as agreed to. It captures
        // this, so it must be removed before the fixture goes.
        MessageBoxes::install([this](const MessageBoxRequest& request) {
            ToolkitBoxes::log(request);
            _shown.push_back(request);
            return true;
        });
    }
    // What SetUp hooked up is released before the base fixture takes the window down; a box or a
    // kernel line arriving later would otherwise reach a dead fixture or frame.
    void TearDown() override {
        MessageBoxes::install(nullptr);
        KernelAccess::tracer()->setMessageCallback(nullptr);
        set_message_display(nullptr);
        wxTheApp->SetTopWindow(nullptr);
        test::RunningFrame::TearDown();
    }

    // The first text control found below the Messages Window is taken as the log, and front()
    // needs at least one to be there. The text comes back as UTF-8, so it can be compared with the
    // std::string paths and reasons of the tests.
    std::string messages() const {
        return test::findWindows<wxTextCtrl>(_frame->message_window()).front()->GetValue().utf8_string();
    }
    Project& project() const { return *_frame->get_project(); }
    /// Saves the run as the project "Kept" in the test's folder; its journal's path.
    std::string keptProject() {
        // The queued answer is the folder that the save asks for besides the name; the object has
        // to live until enterInDialogs has returned.
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {"Kept"});
        return _dir.file("Kept.prj/Ravol.jnl");
    }
    // Empties the visible text and takes the recent lines as well, so what messages() returns next
    // was written after this call.
    void clearMessages() {
        test::findWindows<wxTextCtrl>(_frame->message_window()).front()->Clear();
        take_recent_lines();
    }
    /// Shows the Messages Window over the main window and saves its picture.
    void screenshot(const std::string& name) {
        _frame->message_window()->Show();
        test::showOnScreen(_frame->message_window());
        test::saveScreenshot(_frame->message_window(), name);
    }

    std::vector<MessageBoxRequest> _shown;
    test::TempDir _dir;
};

// The check of the fields must refuse the launch with a single box, whose text then stands once in
// the window. It is tried at iteration 0 and again at 10, since a refusal must read the same
// whether or not a run came before.
TEST_F(MainFrameMessages, AnEmptyFieldIsSaidOnceToBeEmptyBeforeTheLaunchAndAfterARun) {
    NumericControl* width = channelWidth();
    struct Case {
        const char* when;
        unsigned ran;
    };
    const std::string headline = "Error: Cannot launch: mend these fields of the parameter pages.";
    for (const Case& c : {Case{"at the first launch", 0}, Case{"after a run", 10}}) {
        SCOPED_TRACE(c.when);
        // Only the second case runs. The period of 100 is longer than the 10 iterations asked for,
        // so the run stops at 10, the count compared after the refusal.
        if (c.ran != 0) {
            setRefreshPeriod(100);
            runUntil(static_cast<int>(c.ran));
        }
        width->ChangeValue("");
        clearMessages();
        // Emptied for each case, so index 0 below is this case's box and not the preceding one's.
        _shown.clear();
        enterInDialogs(ID_LAUNCH_UNTIL, {"20"});
        ASSERT_EQ(_shown.size(), 1u);
        EXPECT_TRUE(_shown[0].text.starts_with(headline)) << _shown[0].text;
        EXPECT_TRUE(_shown[0].text.ends_with("\nRefused Channel / Width (m): the field is empty"))
            << _shown[0].text;
        // The refused launch asked for 20; staying at 0 or at 10 shows that no iteration was
        // computed.
        EXPECT_EQ(simulator().getIteration(), c.ran);
        const std::string text = messages();
        // The box once: no bare "Error:", no second wording.
        EXPECT_EQ(test::occurrences(text, Tracer::levelPrefix(2)), 1u) << text;
        EXPECT_EQ(test::occurrences(text, "Refused Channel / Width (m): the field is empty"), 1u) << text;
        EXPECT_EQ(test::occurrences(text, headline), 1u) << text;
        EXPECT_EQ(test::occurrences(text, "1e+30"), 0u) << text;
        EXPECT_EQ(test::occurrences(text, "Look at the Message Window"), 0u) << text;
        if (c.ran == 0) screenshot("messages_empty_field");
        // A valid width again, without which the next case's run to 10 would be refused too.
        width->ChangeValue("30");
    }
    screenshot("messages_empty_field_after_a_run");
    // _shown still holds the box of the last case, as it is emptied only at the start of a case.
    test::screenshotOfBox(_frame, _shown[0].text, "Error!", wxOK | wxICON_ERROR, "empty_field_box");
}

TEST_F(MainFrameMessages, AJournalThatIsAFolderIsSaidToBeOne) {
    setRefreshPeriod(100);
    runUntil(10);
    const std::string journal = keptProject();
    ASSERT_TRUE(fs::is_regular_file(journal));
    // A folder takes the journal's place under the same name, so the next run cannot write to it
    // and has a precise reason to give.
    fs::remove(journal);
    fs::create_directory(journal);
    clearMessages();
    runUntil(20);
    const std::string text = messages();
    EXPECT_NE(text.find(journal + " is a folder, not a regular file"), std::string::npos) << text;
    EXPECT_EQ(test::occurrences(text, "Input/output error"), 0u) << text;
    fs::remove(journal);
}

TEST_F(MainFrameMessages, SaveAsToANameTooLongSaysSo) {
    setRefreshPeriod(100);
    runUntil(10);
    keptProject();
    clearMessages();
    // With the .prj suffix the folder's name is 252 + 4 = 256 bytes, one more than the 255 that
    // common Linux file systems allow for a name.
    const std::string name(252, 'n');
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT_AS, {name});
    }
    const std::string text = messages();
    EXPECT_NE(
        text.find("Could not create the project folder " + _dir.file(name + ".prj") + ": File name too long"),
        std::string::npos)
        << text;
    EXPECT_EQ(test::occurrences(text, "exists already"), 0u) << text;
    EXPECT_EQ(project().getPath(), _dir.file("Kept.prj")) << "the project stays where it was";
    screenshot("messages_name_too_long");
}

TEST_F(MainFrameMessages, ASaveThatFailsIsInABoxAndOnceInTheWindow) {
    // The folder "gone" is not created, so the save fails at its first step, making a file beside
    // the target.
    const std::string path = _dir.file("gone/colours.txt");
    clearMessages();
    {
        const test::FileDialogAnswers files({{wxString::FromUTF8(path)}});
        menu(ID_SAVE_FACIES_COLORS);
    }
    ASSERT_EQ(_shown.size(), 1u);
    EXPECT_EQ(_shown[0].title, "Error!");
    const std::string reason = "Cannot create a file beside " + path + ": No such file or directory";
    EXPECT_EQ(_shown[0].text, "Error: Cannot save the facies colormap.\n" + reason);
    const std::string text = messages();
    // The window was cleared before the command, so the error has to be the very first text in it,
    // behind the prefix of level 2.
    EXPECT_TRUE(text.starts_with(Tracer::levelPrefix(2) + "Error: Cannot save the facies colormap.")) << text;
    EXPECT_EQ(test::occurrences(text, "Cannot save the facies colormap"), 1u) << text;
    EXPECT_EQ(test::occurrences(text, reason), 1u) << text;
    screenshot("messages_save_failure");
    test::screenshotOfBox(_frame, _shown[0].text, "Error!", wxOK | wxICON_ERROR, "save_failure_box");
}

TEST_F(MainFrameMessages, AFieldThatIsNotANumberIsRefusedNamingTheFieldAndTheText) {
    NumericControl* width = channelWidth();
    // Typed or pasted, the field holds the comma.
    width->ChangeValue("45,5");
    clearMessages();
    enterInDialogs(ID_LAUNCH_UNTIL, {"10"});
    EXPECT_EQ(simulator().getIteration(), 0u) << "no run on a width that is no number";
    const std::string text = messages();
    EXPECT_EQ(test::occurrences(text, "Refused Channel / Width (m): '45,5' is not a number"), 1u) << text;
    // A reading that stopped at the comma would have taken 45 and logged it as the parameter's
    // value; the text must be refused whole.
    EXPECT_EQ(test::occurrences(text, "CHNL_WIDTH = 45"), 0u) << text;
    screenshot("messages_field_refused");
}

}  // namespace
}  // namespace ravol
