#include "kernel/batch/BatchReport.h"

#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

void BatchReport::continuation(Tracer& tracer, const std::string& text) {
    tracer.emit(Tracer::CONTINUATION + text + "\n", 6);
}

void BatchReport::simulatorProblem(iSimulator& simulator, const std::string& action) {
    Tracer& tracer = *simulator.getTracer();
    tracer.error("Problem with simulator action: " + action);
    const std::string& last = simulator.getLastMessage();
    if (!last.empty()) continuation(tracer, last);
}

bool BatchReport::fail(Tracer& tracer, const std::string& message) {
    tracer.error(message);
    return false;
}

void BatchReport::finalFailure(Tracer& tracer, const std::string& message) {
    tracer.emit(Tracer::levelPrefix(2) + message + "\n", 2);
}

bool BatchReport::letsBatchGoOn(int code) {
    return code == RunStatusCode::SUCCESS || code == RunStatusCode::UPPER_LIMIT_REACHED ||
           code == RunStatusCode::WELLS_HONORED || code == RunStatusCode::STOPPED;
}

}  // namespace ravol
