#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CheckedRunner.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol::test {

/// Loads small batch files written into a temporary folder with a fresh simulator and runner, and
/// records every message at the debug level. The runner fails the test of a batch that answers success
/// after an ERROR line (`CheckedRunner`). In a batch text "@" stands for the folder, followed by "/".
class BatchLoading : public ::testing::Test {
protected:
    void SetUp() override {
        _simulator.reset(createSimulator());
        tracer().setVerbosity(5);
        _sink.attach(tracer());
        _runner = std::make_unique<CheckedRunner>(*_simulator);
    }

    Tracer& tracer() { return *_simulator->getTracer(); }

    /// The folder followed by "/".
    std::string folder() const { return _dir.path().string() + "/"; }

    /// `text` with every "@" replaced by the folder.
    std::string inFolder(const std::string& text) const {
        std::string result;
        for (char c : text) result += c == '@' ? folder() : std::string(1, c);
        return result;
    }

    /// Writes the file (with "@" replaced) and returns its path.
    std::string write(const std::string& name, const std::string& text) const {
        return _dir.write(name, inFolder(text));
    }

    /// Writes `text` as "run.txt" in the folder and loads it.
    bool load(const std::string& text) { return _runner->load(write("run.txt", text)); }

    /// True when a message of exactly this level and text was logged.
    bool logged(int32_t level, const std::string& text) const { return _sink.logged(level, text); }

    /// True when a message of this level and text was logged, or, for an error, when it refused a line
    /// of a batch file for this reason: "<what> refused in batch file <path>, line '<line>': <text>".
    bool told(int32_t level, const std::string& text) const {
        if (logged(level, text)) return true;
        for (const std::string& message : _sink.logged(level)) {
            if (level == ERROR && message.find(" refused in batch file ") != std::string::npos &&
                message.ends_with("': " + text))
                return true;
        }
        return false;
    }

    /// Number of messages of exactly this level and text.
    int count(int32_t level, const std::string& text) const { return _sink.countLogged(level, text); }

    /// Every message, one a line, for failure reports.
    std::string log() const {
        std::string text;
        for (const auto& message : _sink.messages()) text += message.text;
        return text;
    }

    /// Number of messages at the given level.
    int countLevel(int32_t level) const {
        int n = 0;
        for (const auto& message : _sink.messages()) n += message.level == level;
        return n;
    }

    TempDir _dir;
    RecordingSink _sink;
    std::unique_ptr<iSimulator> _simulator;
    std::unique_ptr<CheckedRunner> _runner;
};

/// A global section asking for one output, the final topography.
inline const std::string MINIMAL_GLOBAL = "[GLOBAL]\nTOPO_FILE = @topo.txt\n";

}  // namespace ravol::test
