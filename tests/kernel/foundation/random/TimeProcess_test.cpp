/*
 * Checks how event processes are built from a parameter record, how they decide at which iteration
 * an event is due, and how their state passes through a text file of KEY=value lines. A process
 * carries a pending flag, the iteration of its next event and a shift. Asking about an event can
 * change the flag and the next event, so the order of the calls matters in these tests. The file
 * tests save or hand-write such lines, load them into another process, and compare state, later
 * events or the messages caught by the recording sink.
 */
#include "kernel/foundation/random/TimeProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/random/ConstantTimeProcess.h"
#include "kernel/foundation/random/PoissonTimeProcess.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "support/RecordingSink.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

// Both ends are included and the iterations are asked in ascending order, because a process moves
// its state on as it is asked. A later call can go on at to + 1, as 0 to 1000 followed by 1001 to
// 3000 does below.
std::vector<uint32_t> processFirings(TimeProcess& process, uint32_t from, uint32_t to) {
    std::vector<uint32_t> out;
    for (uint32_t i = from; i <= to; ++i) {
        if (process.isEventDue(i)) out.push_back(i);
    }
    return out;
}

TEST(TimeProcessParamsTest, NewRecordDefaults) {
    const TimeProcessParams params;
    EXPECT_EQ(params.kind, 0);
    EXPECT_EQ(params.period, 100);
    EXPECT_EQ(params.meanPeriod, 100);
}

TEST(TimeProcessTest, FactoryBuildsAPendingProcessOfTheRecordsKind) {
    struct Case {
        int32_t kind;
        // A std::type_info cannot be copied, so the case holds a reference. The objects that
        // typeid yields live until the program ends.
        const std::type_info& type;
        uint32_t period;
    };
    // The record offers 30 and 45, so the resulting period shows which field was used: kind 1
    // takes 30 and kind 2 takes 45. Kinds 0, 3 and -2 all give a constant process with period 0.
    const std::vector<Case> cases = {
        {0, typeid(ConstantTimeProcess), 0},  {1, typeid(ConstantTimeProcess), 30},
        {2, typeid(PoissonTimeProcess), 45},  {3, typeid(ConstantTimeProcess), 0},
        {-2, typeid(ConstantTimeProcess), 0},
    };
    SeedGenerator seed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const TimeProcessParams params{c.kind, 30, 45};
        const auto process = TimeProcess::create(seed, params, 12);
        // Dereferencing inside typeid yields the type of the object built, not of the pointer's
        // static type.
        EXPECT_EQ(typeid(*process), c.type);
        EXPECT_EQ(process->getPeriod(), c.period);
        EXPECT_TRUE(process->isPending());
        EXPECT_EQ(process->getNextEventIteration(), 12u);
        EXPECT_EQ(process->getShift(), 0);
        // Must hold for kinds 3 and -2 as well, although they are built as a period-0 constant
        // process.
        EXPECT_FALSE(process->differs(params));
    }
}

class TimeProcessFileTest : public ::testing::Test {
protected:
    void SetUp() override { sink.attach(tracer); }

    test::TempDir dir;
    Tracer tracer;
    test::RecordingSink sink;
    SeedGenerator seed;
};

TEST_F(TimeProcessFileTest, SaveWritesPendingFlagNextEventAndShift) {
    ConstantTimeProcess process(70);
    process.restart(0);
    const std::string path = dir.file("dyparams.txt");
    {
        // The inner block destroys the writer before the path is read back.
        OutDataFile file(path);
        EXPECT_TRUE(process.save("EP", file));
        // Taking the pending event at 0 clears the flag and moves the next event to 0 + 70. With
        // the shift of -3, the second group of keys then differs from the first in all three
        // values.
        process.isEventAt(0);
        process.shift(-3);
        EXPECT_TRUE(process.save("AGG", file));
    }
    EXPECT_EQ(test::TempDir::read(path),
              "EP_INIT=1\nEP_NEXT=0\nEP_SHIFT=0\nAGG_INIT=0\nAGG_NEXT=70\nAGG_SHIFT=-3\n");
}

TEST_F(TimeProcessFileTest, AShiftSavedComesBackAndPostponesTheEventAsBefore) {
    // Wells held the event at 70 back by 5 iterations when the run was saved.
    ConstantTimeProcess original(70);
    original.restart(0);
    original.isEventAt(0);
    original.shift(5);
    const std::string path = dir.file("dyparams.txt");
    {
        OutDataFile file(path);
        ASSERT_TRUE(original.save("LAV", file));
    }
    ConstantTimeProcess restored(70);
    InDataFile file(path);
    ASSERT_TRUE(restored.load("LAV", file, &tracer));
    EXPECT_EQ(restored.getShift(), 5);
    // Both processes are asked in lockstep, since each query may advance them. The 150 iterations
    // span two periods of 70 plus two shifts of 5.
    for (uint32_t i = 1; i <= 150; ++i) EXPECT_EQ(restored.isEventDue(i), original.isEventDue(i)) << i;
}

TEST_F(TimeProcessFileTest, LoadRestoresFlagAndNextEventButNotTheShift) {
    // Neither group has a _SHIFT key, so the shift of 4 set beforehand must survive both loads,
    // without a failure or a message. The LAV lines end in CR LF and the RAV lines in LF alone,
    // and 4000000000 is above the signed 32-bit maximum, so it has to be read as unsigned.
    const std::string path =
        dir.write("dyparams.txt", "LAV_INIT=0\r\nLAV_NEXT=4000000000\r\nRAV_INIT=7\nRAV_NEXT=12\n");
    ConstantTimeProcess process(70);
    process.shift(4);
    InDataFile file(path);
    EXPECT_TRUE(process.load("LAV", file, &tracer));
    EXPECT_FALSE(process.isPending());
    EXPECT_EQ(process.getNextEventIteration(), 4000000000u);
    EXPECT_EQ(process.getShift(), 4);
    EXPECT_TRUE(process.load("RAV", file, &tracer));
    EXPECT_TRUE(process.isPending());  // any value but 0
    EXPECT_EQ(process.getNextEventIteration(), 12u);
    EXPECT_TRUE(sink.messages().empty());
}

TEST_F(TimeProcessFileTest, RestoredProcessContinuesExactly) {
    // A Poisson process and the seed generator it draws from, saved in the middle of a run.
    const TimeProcessParams params{2, 100, 9};
    seed.setSeed(55);
    const auto original = TimeProcess::create(seed, params, 0);
    processFirings(*original, 0, 1000);
    const std::string path = dir.file("dyparams.txt");
    {
        OutDataFile file(path);
        ASSERT_TRUE(seed.save(file));
        ASSERT_TRUE(original->save("STATS", file));
    }
    // Computed after saving, because this run moves both the original process and its seed
    // generator past the saved point.
    const std::vector<uint32_t> expected = processFirings(*original, 1001, 3000);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(expected.empty());

    SeedGenerator otherSeed;
    // The process is created before its generator's state is loaded, so anything drawn during
    // creation is overwritten. This works only if the process draws from otherSeed itself and not
    // from a copy.
    const auto restored = TimeProcess::create(otherSeed, params, 0);
    InDataFile file(path);
    ASSERT_TRUE(otherSeed.load(file));
    ASSERT_TRUE(restored->load("STATS", file));
    EXPECT_EQ(processFirings(*restored, 1001, 3000), expected);
}

TEST_F(TimeProcessFileTest, MissingKeysFailWithAMessage) {
    struct Case {
        std::string name;
        std::string content;
        bool pending;
        uint32_t next;
        std::string message;
    };
    // Loading stops at the first bad key. Without a usable INIT the process becomes pending and
    // keeps its next event at 70, even where NEXT=5 is readable. With INIT=0 but no usable NEXT,
    // the flag is taken and the next event goes to 2147483647. The value 4294967296 is one more
    // than a uint32_t can hold.
    const std::vector<Case> cases = {
        {"no INIT", "EP_NEXT=5\n", true, 70, "key EP_INIT missing or unreadable"},
        {"INIT not a number", "EP_INIT=yes\nEP_NEXT=5\n", true, 70, "key EP_INIT missing"},
        {"no NEXT", "EP_INIT=0\n", false, 2147483647, "key EP_NEXT missing or unreadable"},
        {"NEXT beyond 32 bits", "EP_INIT=0\nEP_NEXT=4294967296\n", false, 2147483647, "key EP_NEXT"},
        {"other name only", "AGG_INIT=0\nAGG_NEXT=5\n", true, 70, "key EP_INIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.clear();
        ConstantTimeProcess process(70);
        process.isEventAt(0);  // not pending, next event 70
        InDataFile file(dir.write("dyparams.txt", c.content));
        EXPECT_FALSE(process.load("EP", file, &tracer));
        EXPECT_EQ(process.isPending(), c.pending);
        EXPECT_EQ(process.getNextEventIteration(), c.next);
        // One message per failed load, also when the second key was never reached.
        ASSERT_EQ(sink.messages().size(), 1u);
        EXPECT_EQ(sink.messages()[0].level, 3);
        EXPECT_TRUE(sink.contains(c.message)) << sink.texts()[0];
        EXPECT_TRUE(sink.contains("dyparams.txt"));
    }
}

// A file that cannot be opened differs from a missing key: the flag stays false here, whereas a
// missing INIT sets the process to pending.
TEST_F(TimeProcessFileTest, FailedFilesChangeNothing) {
    ConstantTimeProcess process(70);
    process.isEventAt(0);
    InDataFile in(dir.file("missing.txt"));
    EXPECT_FALSE(process.load("EP", in));
    EXPECT_FALSE(process.isPending());
    EXPECT_EQ(process.getNextEventIteration(), 70u);
    OutDataFile out(dir.file("no-such-folder/dyparams.txt"));
    EXPECT_FALSE(process.save("EP", out));
}

}  // namespace
}  // namespace ravol
