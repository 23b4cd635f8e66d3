#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interface/iSimulator.h"
#include "kernel/batch/BatchRunner.h"
#include "support/ErrorLineWatch.h"

namespace ravol::test {

/// The batch runner as the tests drive it: a batch that answers success after an ERROR line, shown
/// while it was loaded or while it ran, fails the test naming the line (ErrorLineWatch). Tests run
/// every batch through it: the runner's own `load`, `run` and `step`, `runFile` on a simulator and the
/// simulator's `runBatch`.
class CheckedRunner : public BatchRunner {
public:
    using BatchRunner::BatchRunner;

    /// `BatchRunner::runFile`, checked.
    static RunStatus runFile(iSimulator& simulator, const std::string& path) {
        return checkedRun(*simulator.getTracer(), [&] { return BatchRunner::runFile(simulator, path); });
    }
    /// The simulator's `runBatch`, checked.
    static RunStatus runBatch(iSimulator& simulator, const std::string& path) {
        return checkedRun(*simulator.getTracer(), [&] { return simulator.runBatch(path); });
    }

    /// Loads the file; the ERROR lines it shows count against the batch's end.
    bool load(const std::string& path) {
        ErrorLineWatch watch(*_simulator.getTracer());
        const bool loaded = BatchRunner::load(path);
        _loading = watch.lines();
        return loaded;
    }
    int run() {
        ErrorLineWatch watch(*_simulator.getTracer());
        const int code = BatchRunner::run();
        ErrorLineWatch::judge(code, shown(watch.lines()));
        return code;
    }
    void begin() {
        _stepped.clear();
        BatchRunner::begin();
    }
    int step(uint32_t iterations, bool& over) {
        ErrorLineWatch watch(*_simulator.getTracer());
        const int code = BatchRunner::step(iterations, over);
        _stepped.insert(_stepped.end(), watch.lines().begin(), watch.lines().end());
        if (over) ErrorLineWatch::judge(code, shown(_stepped));
        return code;
    }

private:
    /// The lines of the load followed by `running`.
    std::vector<std::string> shown(const std::vector<std::string>& running) const {
        std::vector<std::string> lines = _loading;
        lines.insert(lines.end(), running.begin(), running.end());
        return lines;
    }

    std::vector<std::string> _loading;
    std::vector<std::string> _stepped;
};

}  // namespace ravol::test
