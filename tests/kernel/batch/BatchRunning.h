#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BatchLoading.h"
#include "interface/iDomain.h"

namespace ravol::test {

/// Runs small batch files on the real simulator, on a 40 x 40 grid so that runs stay quick.
class BatchRunning : public BatchLoading {
protected:
    /// Loads `text` (with "@" the folder) and runs it; the load must succeed.
    int loadAndRun(const std::string& text) {
        EXPECT_TRUE(load(text)) << log();
        return _runner->run();
    }

    /// The content of a file of the folder; empty when missing.
    std::string content(const std::string& name) const {
        std::ifstream in(folder() + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(folder() + name); }

    /// Size of a file of the folder; -1 when missing.
    long long size(const std::string& name) const {
        std::error_code ignored;
        const auto bytes = std::filesystem::file_size(folder() + name, ignored);
        return ignored ? -1 : static_cast<long long>(bytes);
    }

    /// Position of the first message holding `text`, -1 when none: for checking the order of messages.
    int position(const std::string& text) const {
        const auto& messages = _sink.messages();
        for (size_t k = 0; k < messages.size(); ++k) {
            if (messages[k].text.find(text) != std::string::npos) return static_cast<int>(k);
        }
        return -1;
    }

    /// The continuation line of `text` as the sink receives it.
    static std::string continued(const std::string& text) { return Tracer::CONTINUATION + text + "\n"; }

    /// True when the sink received this continuation line at level 6.
    bool continuedLine(const std::string& text) const {
        for (const auto& message : _sink.messages()) {
            if (message.level == 6 && message.text == continued(text)) return true;
        }
        return false;
    }

    /// Messages of a level that hold `text`.
    int countHolding(int32_t level, const std::string& text) const {
        int n = 0;
        for (const auto& message : _sink.messages()) {
            n += message.level == level && message.text.find(text) != std::string::npos;
        }
        return n;
    }

    iDomain& domain() { return *_simulator->getDomain(); }
};

/// The grid of every test sequence: small enough for quick runs with the default channel.
inline const std::string SMALL_GRID = "DOMAIN_NX = 40\nDOMAIN_NY = 40\nSIM_SEED = 4321\n";

}  // namespace ravol::test
