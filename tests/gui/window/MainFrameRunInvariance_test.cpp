// A run made in the window, by any refresh period and with a Pause on the way, saves the state that
// the batch file exported from the project gives when it runs as it is, byte for byte; so does the
// batch file exported right after a save and after the project was opened again.
#include <gtest/gtest.h>
#include <wx/generic/msgdlgg.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/panels/MassBalanceInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/window/ExportedBatchFrame.h"
#include "gui/window/RunningFrame.h"
#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

using test::ExportedBatchFrame;
using test::SAME_STATE;
using test::simulator;

struct WindowWatch {
    const char* name;
    int period;
    int target;
    int pauseAt = 0;  // 0: no Pause
};

void PrintTo(const WindowWatch& watch, std::ostream* out) {
    *out << watch.name;
}

class MainFrameRunInvariance : public ExportedBatchFrame, public testing::WithParamInterface<WindowWatch> {
protected:
    /// Launch Until the target at the refresh period, with a Pause once `pauseAt` is passed and a
    /// second Launch Until.
    void runInTheWindow(const WindowWatch& watch) {
        setRefreshPeriod(watch.period);
        if (watch.pauseAt == 0) {
            runUntil(watch.target);
            return;
        }
        enterInDialogs(ID_LAUNCH_UNTIL, {std::to_string(watch.target)});
        ASSERT_TRUE(runReaches(static_cast<uint32_t>(watch.pauseAt)));
        menu(ID_PAUSE);
        ASSERT_TRUE(_frame->is_stopped());
        runUntil(watch.target);
    }
};

TEST_P(MainFrameRunInvariance, SavesTheStateThatTheExportedBatchFileGives) {
    const WindowWatch& watch = GetParam();
    runInTheWindow(watch);
    ASSERT_EQ(simulator().getIteration(), unsigned(watch.target));
    Project& project = *_frame->get_project();
    ASSERT_TRUE(project.saveIteration());
    const std::string saved = project.iterationDir(static_cast<uint32_t>(watch.target));
    expectSameState(saved, runExportedBatch("exported"));
}

INSTANTIATE_TEST_SUITE_P(Watches, MainFrameRunInvariance,
                         testing::Values(WindowWatch{"Until1000By100", 100, 1000},
                                         WindowWatch{"Until300By1", 1, 300},
                                         WindowWatch{"Until300By1000", 1000, 300},
                                         WindowWatch{"PauseAt100AndLaunchUntil300", 100, 300, 100}),
                         [](const testing::TestParamInfo<WindowWatch>& info) { return info.param.name; });

struct MassBalance {
    const char* name;
    bool active;
};

void PrintTo(const MassBalance& balance, std::ostream* out) {
    *out << balance.name;
}

class MainFrameExportAfterSave : public ExportedBatchFrame, public testing::WithParamInterface<MassBalance> {
protected:
    /// The Grain Size tab's mass balance as the user ticks it (coefficient 0.5) or leaves it.
    void setMassBalance(bool active) {
        MassBalanceParams balance;
        balance.active = active;
        if (active) balance.coefficient = 0.5;
        test::findWindows<MassBalanceInput>(_frame).front()->setParams(balance);
    }
    Project& project() const { return *_frame->get_project(); }
};

TEST_P(MainFrameExportAfterSave, TheExportedBatchFileGivesTheSavedStateAfterEverySaveAndAReopening) {
    setMassBalance(GetParam().active);
    setRefreshPeriod(100);
    runUntil(300);
    // Ctrl+S of the temporary project saves it under a name, as Save Project As does.
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {"Kept"});
    }
    const std::string path = project().getPath();
    ASSERT_EQ(path, _dir.file("Kept.prj"));
    expectSameState(project().iterationDir(300), runExportedBatch("after_save"));

    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(path)}});
        menu(ID_OPEN_PROJECT);
    }
    ASSERT_EQ(simulator().getIteration(), 300u);
    expectSameState(project().iterationDir(300), runExportedBatch("reopened"));

    // Ctrl+S of the project opened again saves the iteration in place.
    menu(ID_SAVE_PROJECT);
    ASSERT_EQ(project().getPath(), path);
    expectSameState(project().iterationDir(300), runExportedBatch("saved_again"));
    for (const MessageBoxRequest& box : _boxes.boxes()) EXPECT_TRUE(box.question) << box.text;
}

TEST_P(MainFrameExportAfterSave, AProjectOpenedAgainAndRunOnGivesTheRunNeverStopped) {
    setMassBalance(GetParam().active);
    setRefreshPeriod(100);
    runUntil(300);
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {"Continued"});
    }
    const std::string path = project().getPath();
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(path)}});
        menu(ID_OPEN_PROJECT);
    }
    ASSERT_EQ(simulator().getIteration(), 300u);
    runUntil(400);
    ASSERT_EQ(simulator().getIteration(), 400u);
    ASSERT_TRUE(project().saveIteration());
    // The exported batch file replays both sequences in one process, never reloading the state.
    expectSameState(project().iterationDir(400), runExportedBatch("continued"));
}

INSTANTIATE_TEST_SUITE_P(MassBalances, MainFrameExportAfterSave,
                         testing::Values(MassBalance{"Off", false}, MassBalance{"On", true}),
                         [](const testing::TestParamInfo<MassBalance>& info) { return info.param.name; });

/// New Project while the window holds a run: the question says the run is dropped, the new project
/// starts at iteration 0, and what it saves is what its journal replays and its batch file gives.
class MainFrameNewProjectDuringARun : public ExportedBatchFrame {
protected:
    void newProject(const std::string& name) {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_NEW_PROJECT, {name});
    }
    Project& project() const { return *_frame->get_project(); }
};

TEST_F(MainFrameNewProjectDuringARun, StartsAtIterationZeroAndSavesWhatItsJournalAndBatchFileGive) {
    setRefreshPeriod(100);
    runUntil(300);
    const size_t before = _boxes.boxes().size();
    newProject("Fresh");
    ASSERT_GT(_boxes.boxes().size(), before);
    EXPECT_EQ(_boxes.boxes()[before].text,
              "The current simulation will not be saved in the current project.\n"
              "A new project starts at iteration 0, without it.\nConfirm creating a new Project ?");
    {
        // The question as the toolkit's generic box lays it out, for the eye.
        wxGenericMessageDialog question(_frame, wxString::FromUTF8(_boxes.boxes()[before].text), "Confirm",
                                        wxYES_NO | wxICON_QUESTION);
        test::whileModal(question, [&] {
            test::saveScreenshot(&question, "new_project_question");
            question.EndModal(wxID_NO);
        });
    }
    ASSERT_EQ(project().getPath(), _dir.file("Fresh.prj"));
    EXPECT_EQ(simulator().getIteration(), 0u) << "the run is dropped, as the question says";
    EXPECT_EQ(label("Iteration"), "Iteration: 0");

    // The new project keeps the pages' small domain.
    runUntil(400);
    ASSERT_EQ(simulator().getIteration(), 400u);
    menu(ID_SAVE_PROJECT);
    std::vector<uint32_t> saved;
    ASSERT_TRUE(project().listIterations(saved));
    EXPECT_EQ(saved, (std::vector<uint32_t>{0, 400}));
    const std::string fresh = project().iterationDir(400);
    expectSameState(fresh, runExportedBatch("fresh"));

    // The saved journal replayed in a project of its own gives the saved iteration, byte for byte.
    const std::string journal = _dir.write("fresh.jnl", test::TempDir::read(project().currentJournalPath()));
    newProject("Replayed");
    ASSERT_EQ(simulator().getIteration(), 0u);
    {
        const test::FileDialogAnswers file({{wxString::FromUTF8(journal)}});
        menu(ID_LAUNCH_JOURNAL);
    }
    ASSERT_TRUE(project().isJournalActive());
    menu(ID_BATCH);
    chunks();
    ASSERT_EQ(simulator().getIteration(), 400u);
    menu(ID_SAVE_PROJECT);
    const std::string replayed = project().iterationDir(400);
    for (const auto& [file, unused] : SAME_STATE) {
        const std::string ours = test::TempDir::read(fresh + file);
        EXPECT_FALSE(ours.empty()) << file;
        EXPECT_TRUE(ours == test::TempDir::read(replayed + file)) << file << " differs after the replay";
    }
}

}  // namespace
}  // namespace ravol
