#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

namespace ravol::test {

/// The files of a project's saved iteration and of a batch snapshot that hold the same state.
inline const std::map<std::string, std::string> SAME_STATE = {{"simulation.dat", "simu.dat"},
                                                              {"current_params.txt", "dyparams.txt"},
                                                              {"centerline.txt", "centerline.txt"},
                                                              {"erodibility.txt", "emap.txt"}};

/// The saved iteration in the folder `saved` and the batch snapshot hold the same state, byte for byte.
inline void expectSameSavedState(const std::string& saved, const std::filesystem::path& snapshot) {
    for (const auto& [window, batch] : SAME_STATE) {
        const std::string ours = TempDir::read(saved + window);
        EXPECT_FALSE(ours.empty()) << window;
        EXPECT_TRUE(ours == TempDir::read((snapshot / batch).string()))
            << window << " differs from " << batch << " of " << snapshot;
    }
}

}  // namespace ravol::test
