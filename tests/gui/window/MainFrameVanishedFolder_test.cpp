// A project folder removed from outside while the window runs on it: the run goes on, the one box
// that says its sequence could not be recorded names the journal and why, as the Messages Window
// does; Save names the folder that is gone and offers Save As, which rescues the run into a new
// folder that opens again at the same state.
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

/// The window as the application shows it: kernel messages reach its Messages Window, and every box
/// is recorded with the status line it was shown over.
class MainFrameVanishedFolder : public test::RunningFrame {
protected:
    void SetUp() override {
        test::RunningFrame::SetUp();
        wxTheApp->SetTopWindow(_frame);
        set_message_display(MainFrame::display_message);
        KernelAccess::tracer()->setMessageCallback(message_sink);
        MessageBoxes::install([this](const MessageBoxRequest& request) {
            // The Messages Window gets what the application's boxes log.
            ToolkitBoxes::log(request);
            _shown.push_back({request, label("Iteration")});
            return true;
        });
    }
    void TearDown() override {
        MessageBoxes::install(nullptr);
        KernelAccess::tracer()->setMessageCallback(nullptr);
        set_message_display(nullptr);
        wxTheApp->SetTopWindow(nullptr);
        test::RunningFrame::TearDown();
    }

    struct Shown {
        MessageBoxRequest box;
        std::string status;
    };
    /// The boxes shown since `from` that are not questions about the narrow domain.
    std::vector<Shown> boxesSince(size_t from) const {
        std::vector<Shown> boxes;
        for (size_t k = from; k < _shown.size(); ++k) {
            if (!_shown[k].box.text.starts_with("Warning:\nSome parameters")) boxes.push_back(_shown[k]);
        }
        return boxes;
    }
    std::string messages() const {
        return test::findWindows<wxTextCtrl>(_frame->message_window()).front()->GetValue().utf8_string();
    }
    /// How many times the Messages Window holds `text`.
    size_t toldTimes(const std::string& text) const { return test::occurrences(messages(), text); }
    std::string block(const std::string& name) {
        EXPECT_TRUE(simulator().saveDomain(_dir.file(name)));
        return test::TempDir::read(_dir.file(name));
    }
    Project& project() const { return *_frame->get_project(); }

    std::vector<Shown> _shown;
    test::TempDir _dir;
};

TEST_F(MainFrameVanishedFolder, TheRunGoesOnIsToldOnceAndSaveAsRescuesItIntoANewFolder) {
    setRefreshPeriod(100);
    runUntil(100);
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {"Kept"});
    }
    const std::string kept = _dir.file("Kept.prj");
    ASSERT_EQ(project().getPath(), kept);
    fs::remove_all(kept);

    size_t from = _shown.size();
    runUntil(200);
    EXPECT_EQ(simulator().getIteration(), 200u) << "the run goes on";
    const std::string journal = kept + "/Ravol.jnl";
    const std::string why = "Unable to open the output journal file " + journal +
                            " for writing: its folder " + kept + " no longer exists";
    std::vector<Shown> boxes = boxesSince(from);
    ASSERT_EQ(boxes.size(), 1u) << "one box for the sequence that could not end";
    EXPECT_EQ(boxes[0].box.title, "Error!");
    EXPECT_EQ(boxes[0].box.text, "Error: Cannot end the current sequence at iteration 200.\n" + why);
    EXPECT_EQ(boxes[0].status, "Iteration: 200") << "the status line is current while the box is up";
    EXPECT_EQ(toldTimes(why), 1u) << messages();
    EXPECT_EQ(toldTimes("Cannot end the current sequence"), 1u) << messages();
    EXPECT_NE(messages().find("Cannot end the current sequence at iteration 200"), std::string::npos);
    const std::string before = block("before.dat");

    // Save into the folder that is gone: it is named, and Save As offered (Yes), into a new folder.
    from = _shown.size();
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {"Rescued"});
    }
    boxes = boxesSince(from);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].box.question);
    EXPECT_EQ(boxes[0].box.text,
              "The project folder " + kept +
                  " no longer exists.\nSave the project in a new folder (Save Project As) ?");
    EXPECT_NE(messages().find("The project folder " + kept + " no longer exists"), std::string::npos);
    const std::string rescued = _dir.file("Rescued.prj");
    ASSERT_EQ(project().getPath(), rescued);
    std::vector<uint32_t> saved;
    ASSERT_TRUE(project().listIterations(saved));
    EXPECT_EQ(saved, std::vector<uint32_t>{200});
    const std::string rescuedJournal = test::TempDir::read(rescued + "/Ravol.jnl");
    EXPECT_EQ(test::TempDir::read(rescued + "/iter_200/journal_200.jnl"), rescuedJournal);

    // The rescued folder opens at the run's state, and its journal replays two sequences of 100.
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(rescued)}});
        menu(ID_OPEN_PROJECT);
    }
    ASSERT_EQ(project().getPath(), rescued);
    EXPECT_EQ(simulator().getIteration(), 200u);
    EXPECT_TRUE(block("after.dat") == before) << "the same block, byte for byte";
    uint32_t sequences = 0;
    EXPECT_TRUE(project().countSequences(rescued + "/Ravol.jnl", sequences));
    EXPECT_EQ(sequences, 2u);

    _frame->message_window()->Show();
    test::showOnScreen(_frame->message_window());
    test::saveScreenshot(_frame->message_window(), "messages_window_vanished_folder");
}

TEST_F(MainFrameVanishedFolder, SaveAsOfAnOpenFolderThatIsGoneSaysWhyWhenTheNewFolderCannotBeMade) {
    setRefreshPeriod(100);
    runUntil(100);
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {"Kept"});
    }
    fs::remove_all(_dir.file("Kept.prj"));
    const size_t from = _shown.size();
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.file("missing"))}});
        enterInDialogs(ID_SAVE_PROJECT_AS, {"Elsewhere"});
    }
    const std::vector<Shown> boxes = boxesSince(from);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].box.title, "Error!");
    EXPECT_NE(
        messages().find("Could not create the project folder " + _dir.file("missing") + "/Elsewhere.prj"),
        std::string::npos)
        << messages();
    EXPECT_NE(messages().find("Unable to save the project Elsewhere in " + _dir.file("missing")),
              std::string::npos);
    EXPECT_EQ(toldTimes("Unable to save the project"), 1u) << messages();
    EXPECT_EQ(project().getPath(), _dir.file("Kept.prj")) << "the project stays where it was";
    EXPECT_FALSE(fs::exists(_dir.file("missing")));
    test::screenshotOfBox(_frame, boxes[0].box.text, "Error!", wxOK | wxICON_ERROR, "save_as_failure_box");
}

}  // namespace
}  // namespace ravol
