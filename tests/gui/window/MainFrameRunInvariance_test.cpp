// A run made in the window, by any refresh period and with a Pause on the way, saves the state that
// the batch file exported from the project gives when it runs as it is, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/window/RunningFrame.h"
#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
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

class MainFrameRunInvariance : public test::RunningFrame, public testing::WithParamInterface<WindowWatch> {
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

    /// The batch file exported from the project, run as it is by a simulator of its own, with a
    /// snapshot of its end state.
    std::string runExportedBatch() {
        const std::string batch = _dir.file("exported.txt");
        {
            const test::FileDialogAnswers answers({{wxString::FromUTF8(batch)}});
            menu(ID_EXPORT_BATCH_FILE);
        }
        std::string text = test::TempDir::read(batch);
        EXPECT_NE(text.find("# TODO: Add your output actions here\n"), std::string::npos);
        text += "SNAP_SAVE_DIR = " + _dir.file("snapshot") + "\n";
        _dir.write("exported.txt", text);
        const std::unique_ptr<iSimulator> own(createSimulator());
        EXPECT_EQ(own->runBatch(batch), RunStatusCode::SUCCESS) << own->getLastMessage();
        return _dir.file("snapshot");
    }

    test::TempDir _dir;
};

TEST_P(MainFrameRunInvariance, SavesTheStateThatTheExportedBatchFileGives) {
    const WindowWatch& watch = GetParam();
    runInTheWindow(watch);
    ASSERT_EQ(simulator().getIteration(), unsigned(watch.target));
    Project& project = *_frame->get_project();
    ASSERT_TRUE(project.saveIteration());
    const std::string saved = project.iterationDir(static_cast<uint32_t>(watch.target));
    const std::filesystem::path snapshot = runExportedBatch();
    for (const auto& [window, batch] : SAME_STATE) {
        const std::string ours = test::TempDir::read(saved + window);
        EXPECT_FALSE(ours.empty()) << window;
        EXPECT_TRUE(ours == test::TempDir::read((snapshot / batch).string()))
            << window << " differs from " << batch;
    }
}

INSTANTIATE_TEST_SUITE_P(Watches, MainFrameRunInvariance,
                         testing::Values(WindowWatch{"Until1000By100", 100, 1000},
                                         WindowWatch{"Until300By1", 1, 300},
                                         WindowWatch{"Until300By1000", 1000, 300},
                                         WindowWatch{"PauseAt100AndLaunchUntil300", 100, 300, 100}),
                         [](const testing::TestParamInfo<WindowWatch>& info) { return info.param.name; });

}  // namespace
}  // namespace ravol
