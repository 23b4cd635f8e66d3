#pragma once

#include <string>
#include <vector>

namespace ravol {

class iSimulator;

/// The process start without a window: parses the command line, echoes kernel messages to the
/// console, prints the banner and runs the batch file given with -b. Touches no display, so it
/// works on machines without one.
class BatchStart {
public:
    /// Exit codes: 0 after a batch that loaded and ran without error; -1 after help, a command-line
    /// error, a batch that failed to load or to run (any non-zero `runBatch` status, or an ERROR line
    /// logged while it ran), or a start without a batch file.
    static constexpr int SUCCESS = 0;
    static constexpr int FAILURE = -1;

    explicit BatchStart(iSimulator& simulator) : _simulator(simulator) {}

    /// Runs the start-up on the words after the program name; answers the exit code.
    int run(const std::vector<std::string>& words);

    /// The whole process start: builds the simulator and runs the start-up on the words after the
    /// program name; no exception leaves it (one that escapes ends in a console line and FAILURE).
    static int runProgram(const std::vector<std::string>& words);

private:
    iSimulator& _simulator;
};

}  // namespace ravol
