#include "CheckedRunner.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "BatchRunning.h"
#include "interface/RunStatus.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/ErrorLineWatch.h"
#include "support/RecordingSink.h"

namespace ravol::test {
namespace {

// The check that every batch of the tests goes through must not stop working unseen: a run made to
// show an ERROR line and answer success fails it, naming the line.

TEST(ErrorLineWatch, ARunThatAnswersSuccessAfterAnErrorLineFailsNamingTheLine) {
    struct Case {
        const char* what;
        int32_t level;
        RunStatus code;
        bool fails;
    };
    const Case cases[] = {
        {"an ERROR line, then success", ERROR, RunStatusCode::SUCCESS, true},
        {"a FATAL line, then success", FATAL, RunStatusCode::SUCCESS, true},
        {"an ERROR line, then a failure", ERROR, RunStatusCode::FAILURE, false},
        {"an ERROR line, then a sequence refused", ERROR, RunStatusCode::PARAMETER_ERROR, false},
        {"a WARNING line, then success", WARNING, RunStatusCode::SUCCESS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tracer tracer;
        RecordingSink sink;
        sink.attach(tracer);
        const auto run = [&] {
            tracer.message(c.level, "Planted line");
            return c.code;
        };
        if (c.fails) {
            EXPECT_NONFATAL_FAILURE(checkedRun(tracer, run), "Planted line");
        } else {
            EXPECT_EQ(checkedRun(tracer, run), c.code);
        }
        // The sink installed before got the line, and has the messages after the run again.
        tracer.info("After the run");
        ASSERT_EQ(sink.messages().size(), 2u);
        EXPECT_EQ(RecordingSink::loggedOf(sink.messages()[0]), (Logged{c.level, "Planted line"}));
    }
}

/// A real batch whose run shows an ERROR line at its first iteration, planted through the progress
/// callback, and then ends in success.
class CheckedRunnerTest : public BatchRunning {
protected:
    /// A fresh simulator and runner that plant the line.
    void renew() {
        _runner.reset();
        _simulator.reset(createSimulator());
        tracer().setVerbosity(5);
        _sink.attach(tracer());
        _runner = std::make_unique<CheckedRunner>(*_simulator);
        tracer().setProgressCallback([this, planted = false](int32_t) mutable {
            if (!planted) tracer().error("Planted line");
            planted = true;
            return true;
        });
    }

    const std::string _batch = MINIMAL_GLOBAL + "[NEW_SEQ]\n" + SMALL_GRID + "LAUNCH_IT = 2\n";
};

TEST_F(CheckedRunnerTest, EveryWayTheTestsRunABatchFailsOnTheErrorLineOfARunThatAnswersSuccess) {
    const std::pair<const char*, std::function<int()>> ways[] = {
        {"run", [&] { return load(_batch) ? _runner->run() : -1; }},
        {"step by step",
         [&] {
             if (!load(_batch)) return -1;
             _runner->begin();
             bool over = false;
             int code = RunStatusCode::SUCCESS;
             while (!over) code = _runner->step(1, over);
             return code;
         }},
        {"runFile", [&] { return CheckedRunner::runFile(*_simulator, write("run.txt", _batch)); }},
        {"runBatch", [&] { return CheckedRunner::runBatch(*_simulator, write("run.txt", _batch)); }},
    };
    for (const auto& [what, way] : ways) {
        SCOPED_TRACE(what);
        renew();
        int code = -1;
        EXPECT_NONFATAL_FAILURE(code = way(), "Planted line");
        EXPECT_EQ(code, RunStatusCode::SUCCESS) << log();
    }
}

}  // namespace
}  // namespace ravol::test
