/*
 * Drives a Tracer with a recording sink in place of its output and checks the text, level and
 * order of what arrives. The fixture attaches the sink before each test, so a message goes from a
 * level method through the verbosity filter and the prefixes to the sink. Raw emits and call
 * traces reach the same sink but skip the filter. Progress has a callback of its own, whose false
 * return asks the running operation to stop.
 */
#include "kernel/foundation/Tracer.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::RecordingSink;

class TracerTest : public ::testing::Test {
protected:
    void SetUp() override { sink.attach(tracer); }

    Tracer tracer;
    RecordingSink sink;
};

TEST_F(TracerTest, DefaultsAndLevelPrefixes) {
    EXPECT_EQ(tracer.getVerbosity(), 4);
    EXPECT_EQ(tracer.getPrefixId(), INT_MAX);
    EXPECT_EQ(tracer.getStatsInterval(), 50u);
    // At the default of 4 the debug message, which has level 5, would be held back.
    tracer.setVerbosity(6);
    tracer.fatal("f");
    tracer.error("e");
    tracer.warning("w");
    tracer.info("i");
    tracer.debug("d");
    const std::vector<RecordingSink::Message> expected = {{"### FATAL ### : f\n", 1},
                                                          {"##  ERROR  ## : e\n", 2},
                                                          {"#  WARNING  # : w\n", 3},
                                                          {"    Info      : i\n", 4},
                                                          {"    Debug     : d\n", 5}};
    ASSERT_EQ(sink.messages().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sink.messages()[i].text, expected[i].text);
        EXPECT_EQ(sink.messages()[i].level, expected[i].level);
        // Prefixes of equal width make the message texts start in one column whatever the level.
        EXPECT_EQ(Tracer::levelPrefix(expected[i].level).size(), 16u);
    }
    EXPECT_EQ(Tracer::CONTINUATION, "              : ");
}

TEST_F(TracerTest, VerbosityFiltersMessagesButNotEmit) {
    tracer.setVerbosity(3);
    tracer.info("hidden");
    tracer.warning("shown");
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "#  WARNING  # : shown\n");
    EXPECT_EQ(sink.messages()[0].level, 3);

    // Verbosity 0 holds back even a fatal message, level 1. The raw text of level 5 still arrives,
    // without level prefix or added line end.
    tracer.setVerbosity(0);
    tracer.fatal("silenced");
    tracer.emit("raw", 5);
    ASSERT_EQ(sink.messages().size(), 2u);
    EXPECT_EQ(sink.messages()[1].text, "raw");

    // The switch does not remember the 0 set above: false sets verbosity 3, which stops after
    // warnings, and true sets 4, which adds info.
    tracer.setVerbose(false);
    EXPECT_EQ(tracer.getVerbosity(), 3);
    EXPECT_FALSE(tracer.isLevelEnabled(4));
    tracer.setVerbose(true);
    EXPECT_EQ(tracer.getVerbosity(), 4);
    EXPECT_TRUE(tracer.isLevelEnabled(4));
    EXPECT_FALSE(tracer.isLevelEnabled(5));
}

TEST_F(TracerTest, PrefixIdComesBeforeTheLevelPrefix) {
    tracer.setPrefixId(7);
    tracer.error("bad");
    // INT_MAX stands for no id and takes the bracketed part away again, while a negative id is
    // printed like a positive one.
    tracer.setPrefixId(INT_MAX);
    tracer.error("bad");
    tracer.setPrefixId(-3);
    tracer.emit("x", 4);
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{"[7] ##  ERROR  ## : bad\n", "##  ERROR  ## : bad\n", "[-3] x"}));
}

TEST_F(TracerTest, CallTraceIndentsByDepthWhateverTheVerbosity) {
    // Trace lines have level 6, far above this verbosity, and still arrive. The indent is one
    // blank at depth one and three at depth two, and an exit line takes the indent of its enter
    // line.
    tracer.setVerbosity(1);
    tracer.traceEnter("run");
    tracer.traceEnter("migrate");
    tracer.traceExit("migrate");
    tracer.traceExit("run");
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{" => run\n", "   => migrate\n", "   ## migrate\n", " ## run\n"}));
    for (const auto& message : sink.messages()) EXPECT_EQ(message.level, 6);
}

TEST_F(TracerTest, FatalReachesTheSinkWhichThenRaises) {
    // The exception comes from the sink, not from the tracer, and the message is recorded before
    // it is thrown, so one entry is there afterwards.
    sink.setRaiseOnFatal(true);
    EXPECT_THROW(tracer.fatal("stop"), test::FatalMessage);
    ASSERT_EQ(sink.messages().size(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "### FATAL ### : stop\n");
    EXPECT_NO_THROW(tracer.error("goes on"));
}

TEST_F(TracerTest, DefaultSinkWritesToStandardOutputUnchanged) {
    // A null callback detaches the recording sink and brings back the default output, which is why
    // the sink must stay empty below.
    tracer.setMessageCallback(nullptr);
    testing::internal::CaptureStdout();
    tracer.warning("w");
    tracer.emit("plain", 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "#  WARNING  # : w\nplain");
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(TracerTest, ProgressWithoutCallbackAlwaysContinues) {
    EXPECT_FALSE(tracer.getProgressCallback());
    for (int32_t step : {-10, 1, 0, 5}) EXPECT_TRUE(tracer.reportProgress(step));
}

// An operation of `total` steps run the way kernel operations report progress.
int32_t runSteps(Tracer& tracer, int32_t total) {
    // The negated total opens the operation and tells its length. A false here means that nothing
    // was done, hence 0.
    if (!tracer.reportProgress(-total)) return 0;
    for (int32_t done = 1; done <= total; ++done) {
        // The refused step counts as done: with a cancel at step 2 of 5 the function returns 2,
        // not 1.
        if (!tracer.reportProgress(1)) return done;
    }
    return total;
}

TEST_F(TracerTest, ProgressProtocolStopsOnFalse) {
    test::ProgressDouble progress;
    progress.attach(tracer);
    EXPECT_TRUE(tracer.getProgressCallback());
    EXPECT_EQ(runSteps(tracer, 4), 4);
    EXPECT_EQ(progress.steps(), (std::vector<int32_t>{-4, 1, 1, 1, 1}));
    // The four steps add up to the announced total, which closes the operation without a further
    // call.
    EXPECT_FALSE(progress.isOpen());

    progress.setCancelAt(2);
    EXPECT_EQ(runSteps(tracer, 5), 2);
    // The cancel has closed the operation as well, so a late step is refused too.
    EXPECT_FALSE(tracer.reportProgress(1)) << "no operation open";

    tracer.setProgressCallback(nullptr);
    EXPECT_TRUE(tracer.reportProgress(1));
}

TEST_F(TracerTest, TraceFlags) {
    EXPECT_FALSE(tracer.isTraceAvulsionOrConstruction());
    // Either flag alone is enough for the combined question, so the two are tried one after the
    // other and not together.
    tracer.setTraceConstruction(true);
    EXPECT_TRUE(tracer.isTraceAvulsionOrConstruction());
    tracer.setTraceConstruction(false);
    tracer.setTraceAvulsion(true);
    EXPECT_TRUE(tracer.isTraceAvulsionOrConstruction());
    tracer.setTraceMigration(true);
    tracer.setTraceConditioning(true);
    EXPECT_TRUE(tracer.isTraceMigration());
    EXPECT_TRUE(tracer.isTraceConditioning());
    EXPECT_FALSE(tracer.isTraceAggradation());
    EXPECT_FALSE(tracer.isTraceManagement());
}

}  // namespace
}  // namespace ravol
