// A run made in the window, by any refresh period and with a Pause on the way, saves the state that
// the batch file exported from the project gives when it runs as it is, byte for byte; so does the
// batch file exported right after a save and after the project was opened again.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/panels/MassBalanceInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/window/RunningFrame.h"
#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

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

/// The files of the project's saved iteration and of the batch snapshot that hold the same state.
const std::map<std::string, std::string> SAME_STATE = {{"simulation.dat", "simu.dat"},
                                                       {"current_params.txt", "dyparams.txt"},
                                                       {"centerline.txt", "centerline.txt"},
                                                       {"erodibility.txt", "emap.txt"}};

/// A window run and the batch files exported from it through File > Export batch file.
class ExportedBatchFrame : public test::RunningFrame {
protected:
    /// The batch file exported from the project as `<name>.txt`, run as it is by a simulator of its
    /// own, with a snapshot of its end state in the folder `<name>`.
    std::string runExportedBatch(const std::string& name) {
        const std::string batch = _dir.file(name + ".txt");
        {
            const test::FileDialogAnswers answers({{wxString::FromUTF8(batch)}});
            menu(ID_EXPORT_BATCH_FILE);
        }
        std::string text = test::TempDir::read(batch);
        EXPECT_NE(text.find("# TODO: Add your output actions here\n"), std::string::npos) << name;
        text += "SNAP_SAVE_DIR = " + _dir.file(name) + "\n";
        _dir.write(name + ".txt", text);
        const std::unique_ptr<iSimulator> own(createSimulator());
        EXPECT_EQ(own->runBatch(batch), RunStatusCode::SUCCESS) << name << ": " << own->getLastMessage();
        return _dir.file(name);
    }
    /// The saved iteration and the batch snapshot hold the same state, byte for byte.
    static void expectSameState(const std::string& saved, const std::filesystem::path& snapshot) {
        for (const auto& [window, batch] : SAME_STATE) {
            const std::string ours = test::TempDir::read(saved + window);
            EXPECT_FALSE(ours.empty()) << window;
            EXPECT_TRUE(ours == test::TempDir::read((snapshot / batch).string()))
                << window << " differs from " << batch << " of " << snapshot;
        }
    }

    test::TempDir _dir;
};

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
        ASSERT_TRUE(test::pumpUntil([&] { return simulator().getIteration() >= unsigned(watch.pauseAt); },
                                    test::RUN_SECONDS));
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

}  // namespace
}  // namespace ravol
