#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "gui/shell/CommandIds.h"
#include "gui/window/RunningFrame.h"
#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"

namespace ravol::test {

/// The files of the project's saved iteration and of the batch snapshot that hold the same state.
inline const std::map<std::string, std::string> SAME_STATE = {{"simulation.dat", "simu.dat"},
                                                              {"current_params.txt", "dyparams.txt"},
                                                              {"centerline.txt", "centerline.txt"},
                                                              {"erodibility.txt", "emap.txt"}};

/// A window run and the batch files exported from it through File > Export batch file.
class ExportedBatchFrame : public RunningFrame {
protected:
    /// The batch file exported from the project as `<name>.txt`, run as it is by a simulator of its
    /// own, with a snapshot of its end state in the folder `<name>`.
    std::string runExportedBatch(const std::string& name) {
        const std::string batch = _dir.file(name + ".txt");
        {
            const FileDialogAnswers answers({{wxString::FromUTF8(batch)}});
            menu(ID_EXPORT_BATCH_FILE);
        }
        std::string text = TempDir::read(batch);
        // The outputs it writes are said, and what a user may add; nothing is left to do.
        EXPECT_NE(text.find("# Outputs: the 3-D block of the deposits"), std::string::npos) << name;
        EXPECT_EQ(text.find("TODO"), std::string::npos) << name;
        text += "SNAP_SAVE_DIR = " + _dir.file(name) + "\n";
        _dir.write(name + ".txt", text);
        const std::unique_ptr<iSimulator> own(createSimulator());
        EXPECT_EQ(own->runBatch(batch), RunStatusCode::SUCCESS) << name << ": " << own->getLastMessage();
        return _dir.file(name);
    }
    /// The saved iteration and the batch snapshot hold the same state, byte for byte.
    static void expectSameState(const std::string& saved, const std::filesystem::path& snapshot) {
        for (const auto& [window, batch] : SAME_STATE) {
            const std::string ours = TempDir::read(saved + window);
            EXPECT_FALSE(ours.empty()) << window;
            EXPECT_TRUE(ours == TempDir::read((snapshot / batch).string()))
                << window << " differs from " << batch << " of " << snapshot;
        }
    }

    TempDir _dir;
};

}  // namespace ravol::test
