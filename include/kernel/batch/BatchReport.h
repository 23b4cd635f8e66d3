#pragma once

#include <string>

namespace ravol {

class iSimulator;
class Tracer;

/// The messages that a batch run shares between its steps: continuation lines under a message, and
/// the report of a simulator action that failed, followed by the simulator's last message.
class BatchReport {
public:
    /// A continuation line under an information message: the continuation prefix, `text` and a line
    /// feed, shown only when information messages are.
    static void continuation(Tracer& tracer, const std::string& text);
    /// The error "Problem with simulator action: " + `action`, then the simulator's last message as a
    /// continuation line when the action left one of its own (another than `former`, the last message
    /// before it) that it did not log already.
    static void simulatorProblem(iSimulator& simulator, const std::string& action, const std::string& former);
    /// Logs the error and answers false.
    static bool fail(Tracer& tracer, const std::string& message);
    /// The error that ends a failed batch, shown whatever the verbosity: a run told to show fatal
    /// messages only still says that it failed.
    static void finalFailure(Tracer& tracer, const std::string& message);
    /// True for the codes after which a batch goes on: success, upper limit reached, all wells honoured
    /// and stopped through the progress callback.
    static bool letsBatchGoOn(int code);
};

}  // namespace ravol
