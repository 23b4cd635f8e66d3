#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BatchRunning.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol::test {

/// A 2-D KVX grid file over the test domain's 40 x 40 nodes, 10 m apart, placed at `origin`; the value
/// of node (i, j) is `value(i, j)`, "NA" for an undefined one.
inline std::string kvxGrid(const std::string& origin, const std::function<std::string(int, int)>& value) {
    std::string text = "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN " + origin +
                       "\nKVX_NB_NODES 40 40\nKVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\n"
                       "KVX_VARIABLE_1 Z\nKVX_UNDEFINED_1 NA\nKVX_VALUES \n";
    for (int j = 0; j < 40; ++j) {
        for (int i = 0; i < 40; ++i) text += value(i, j) + "\n";
    }
    return text;
}

inline std::string flatGrid(double value) {
    return kvxGrid("0 0", [&](int, int) { return NumberText::roundTrip(value); });
}

/// Every file of a folder, by name: its bytes.
inline std::map<std::string, std::string> folderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : TempDir::entries(folder))
        files[name] = TempDir::read((folder / name).string());
    return files;
}

/// Runs a sequence's lines after a first sequence of 10 iterations on the small grid whose state is
/// saved, so that a refused sequence can be seen to leave the simulator as it found it.
class SurfaceSequences : public BatchRunning {
protected:
    /// A fresh simulator runs the first sequence, saved into "before<tag>", then `lines` in a second
    /// sequence of 10 iterations, `global` lines added to the global section; the run's code.
    int runAfterSaved(const std::string& lines, const std::string& tag, const std::string& global = "") {
        SetUp();
        _sink.clear();
        // The first sequence's limit, never reached, gives the store the limit's type that the second's
        // sets before it reads its files.
        return loadAndRun("[GLOBAL]\nTOPO_FILE = @topo.txt\n" + global + "[NEW_SEQ]\n" + SMALL_GRID +
                          "LAUNCH_IT = 10\nZUL_TOPO = 1000\nSNAP_SAVE_DIR = @before" + tag +
                          "\n[NEW_SEQ]\nLAUNCH_IT = 10\n" + lines);
    }

    /// The files of the simulator's state, saved into "after<tag>", that differ from those the first
    /// sequence saved, or that only one of the two holds.
    std::vector<std::string> changedFiles(const std::string& tag) {
        std::filesystem::create_directory(folder() + "after" + tag);
        EXPECT_TRUE(_simulator->save(folder() + "after" + tag));
        std::map<std::string, std::string> before = folderFiles(folder() + "before" + tag);
        std::vector<std::string> changed;
        for (const auto& [name, bytes] : folderFiles(folder() + "after" + tag)) {
            if (before[name] != bytes) changed.push_back(name);
            before.erase(name);
        }
        for (const auto& entry : before) changed.push_back(entry.first);
        return changed;
    }

    /// True when the simulator is at the first sequence's end and holds what it saved, byte for byte.
    bool isAsSaved(const std::string& tag) {
        return _simulator->getIteration() == 10u && changedFiles(tag).empty();
    }

    /// Runs `lines` as `runAfterSaved` and expects them refused, with an error holding `says`, and the
    /// simulator as the first sequence left it but for the files of its state named in `changed` (the
    /// parameters that the sequence's lines set before it reads its files).
    void expectRefusedAsFound(const std::string& lines, const std::string& says, const std::string& tag,
                              const std::vector<std::string>& changed = {}) {
        EXPECT_EQ(runAfterSaved(lines, tag), 2) << log();
        EXPECT_GE(countHolding(ERROR, says), 1) << log();
        EXPECT_EQ(_simulator->getIteration(), 10u);
        EXPECT_EQ(changedFiles(tag), changed);
    }
};

}  // namespace ravol::test
