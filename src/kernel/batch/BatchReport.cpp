/*
 * Words the problems a batch meets, sends them to the tracer, and decides which run codes let a
 * batch go on to its next sequence.
 */
#include "kernel/batch/BatchReport.h"

#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

namespace {

// The levels of the messages the continuation lines belong to.
constexpr int32_t ERROR_LEVEL = 2;
constexpr int32_t INFORMATION_LEVEL = 4;

}  // namespace

void BatchReport::continuation(Tracer& tracer, const std::string& text) {
    tracer.continuation(INFORMATION_LEVEL, text);
}

void BatchReport::simulatorProblem(iSimulator& simulator, const std::string& action,
                                   const std::string& former) {
    Tracer& tracer = *simulator.getTracer();
    const std::string last = simulator.getLastMessage();
    // Decided before the error below is sent, since that would change what lastError() returns.
    // The simulator's message is added only when it is new: neither held before the action nor
    // already traced.
    const bool untold = !last.empty() && last != former && last != tracer.lastError();
    tracer.error("Problem with simulator action: " + action);
    if (untold) tracer.continuation(ERROR_LEVEL, last);
}

bool BatchReport::fail(Tracer& tracer, const std::string& message) {
    tracer.error(message);
    return false;
}

void BatchReport::finalFailure(Tracer& tracer, const std::string& message) {
    tracer.emit(Tracer::levelPrefix(2) + message + "\n", 2);
}

// A run that ended at its limit, on its wells or by a stop still leads to the next sequence.
bool BatchReport::letsBatchGoOn(int code) {
    return code == RunStatusCode::SUCCESS || code == RunStatusCode::UPPER_LIMIT_REACHED ||
           code == RunStatusCode::WELLS_HONORED || code == RunStatusCode::STOPPED;
}

}  // namespace ravol
