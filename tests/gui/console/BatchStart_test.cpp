/*
 * Runs the batch start with planted batch functions in place of a real simulation and checks the
 * exit code against what was printed. Each function logs one line through the simulator's tracer
 * and then answers success or failure. An ERROR line turns a success into a failure, and a WARNING
 * does not.
 */
#include "gui/console/BatchStart.h"

#include <gtest/gtest.h>

#include <string>

#include "interface/RunStatus.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

// Searched for in the captured output; it appears only when the batch itself answered success
// after an ERROR line.
const std::string FAILURE_LINE = "##  ERROR  ## : Error launching batch!";

// An ERROR line means a failure: "ravol -b" never exits 0 after one, whatever the batch answered.
TEST(BatchStart, ABatchThatLogsAnErrorLineEndsInFailureWhateverItAnswers) {
    struct Case {
        const char* what;
        Simulator::BatchRunFunction batch;
        int code;
        bool failureLine;
    };
    const Case cases[] = {
        {"an ERROR line, then success",
         [](iSimulator& simulator, const std::string&) -> RunStatus {
             simulator.getTracer()->error("Planted line");
             return RunStatusCode::SUCCESS;
         },
         BatchStart::FAILURE, true},
        {"a WARNING line, then success",
         [](iSimulator& simulator, const std::string&) -> RunStatus {
             simulator.getTracer()->warning("Planted line");
             return RunStatusCode::SUCCESS;
         },
         BatchStart::SUCCESS, false},
        // The runner tells its own failure: nothing more is said.
        {"an ERROR line, then a failure",
         [](iSimulator& simulator, const std::string&) -> RunStatus {
             simulator.getTracer()->error("Planted line");
             return RunStatusCode::FAILURE;
         },
         BatchStart::FAILURE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new simulator for each case, so a line logged in one cannot count in the next.
        Simulator simulator(c.batch);
        // The capture must surround run(), because both the planted line and the failure line are
        // looked for on standard output.
        testing::internal::CaptureStdout();
        const int code = BatchStart(simulator).run({"-b", "run.txt"});
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code) << printed;
        EXPECT_NE(printed.find("Planted line"), std::string::npos) << printed;
        EXPECT_EQ(printed.find(FAILURE_LINE) != std::string::npos, c.failureLine) << printed;
    }
}

}  // namespace
}  // namespace ravol
