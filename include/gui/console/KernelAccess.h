#pragma once

namespace ravol {

class iParameters;
class iSimulator;
class MeanderCalculator;
class Tracer;

/// The one way the interface reaches the kernel: the simulator of the process, installed by the
/// application at start-up (or by a test, without any window). Pages, project and journal ask
/// it for the parameter store, the message log and the meander calculator.
class KernelAccess {
public:
    /// Installs the simulator the interface works on (not owned); null uninstalls it.
    static void install(iSimulator* simulator);

    /// The installed simulator, or null.
    static iSimulator* simulator();
    /// The installed simulator's parameter store, message log and meander calculator; null
    /// when no simulator is installed.
    static iParameters* parameters();
    static Tracer* tracer();
    static MeanderCalculator* meanderCalculator();

    /// The message log's level of debugging messages: from it on, the window shows its debugging
    /// controls too.
    static constexpr int DEBUG_LEVEL = 5;

private:
    static iSimulator* _simulator;
};

}  // namespace ravol
