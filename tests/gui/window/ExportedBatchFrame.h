#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/shell/CommandIds.h"
#include "gui/window/RunningFrame.h"
#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "support/SavedStateFiles.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"

namespace ravol::test {

/// The iteration counts of the sequences a journal records, in order.
inline std::vector<int> recordedSequences(const std::string& journal) {
    std::vector<int> counts;
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("# Number of iterations for this sequence") != std::string::npos)
            counts.push_back(std::stoi(line));
    }
    return counts;
}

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
        expectSameSavedState(saved, snapshot);
    }

    TempDir _dir;
};

}  // namespace ravol::test
