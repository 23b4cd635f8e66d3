/*
 * Feeds small batch texts to the loader and runner, then checks the return code, the log, the
 * files written and the simulator's state. Texts are put together from shared global sections and
 * sequence lines, so a case differs from its neighbours by the few lines it is about. The
 * simulator, the batch folder and the message sink are shared through the fixture: loops that try
 * several cases call SetUp() again, and clear the sink where messages are counted, while files in
 * the folder outlive SetUp() and carry saved states from one batch to the next. A few tests change
 * or fill a sequence record in code and run it without the text saying so.
 */
#include "kernel/batch/BatchSequenceRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BatchRunning.h"
#include "interface/RunStatus.h"
#include "interface/iParameters.h"
#include "kernel/batch/BatchSequence.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/ParameterTable.h"
#include "support/Occurrences.h"
#include "support/PropertyCases.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::BatchRunning;
using test::MINIMAL_GLOBAL;
using test::SMALL_GRID;

using test::CheckedRunner;
using test::ERROR;
using test::INFO;
using test::WARNING;

// The text ends inside the global section, so further global lines can be appended before the
// first sequence. Its limits and step come back in the saving message, "between {-5m, 5m} by 1m",
// and its period in the file names, as run_000100.kvx: change them together with the expectations.
const std::string BLOCK_EVERY_100 =
    "[GLOBAL]\nKVX_IT = 100\nKVX_DZ = 1\nKVX_FACIES = 1\nKVX_ZBOT = -5\nKVX_ZTOP = 5\n";
// Ends inside the global section too, so tests add lines such as USE_TURBIDITE directly after it.
// Its header "[GLOBAL]" and newline take 9 characters, a length one test relies on to cut the
// header off: keep the header first and alone on its line.
const std::string RUN_TOPO_ONLY = "[GLOBAL]\nTOPO_FILE = @topo.kvx\n";
/// Non-expert targets of a sequence, up to the value of the sand-body extension index.
const std::string NEXUS_TARGETS = "NEXUS_HMAX = 3\nNEXUS_SAND = 50\nNEXUS_ISBX = ";
// What a value of 161 put after NEXUS_TARGETS must produce, one past the upper bound of 160. The
// same words are expected under an error heading when the batch stops and under a warning heading
// when it is forced on.
const std::string INDEX_OUT_OF_RANGE =
    "Following parameters are out of range:\n- Sand bodies extension index (161) must be >= 20 and <= 160";

// Meant for the opening sequence of a batch, since it sets the grid and the seed; sequences after
// it are mostly written with a bare "[NEW_SEQ]". `lines` must end with a newline, because another
// section is often appended straight behind it.
std::string runSequence(const std::string& lines) {
    return "[NEW_SEQ]\n" + SMALL_GRID + lines;
}

// The tests on messages told once need occurrences() rather than countHolding(): the latter looks
// at a single level and counts a message once even when it holds the text twice, so a repetition
// inside one message or at another level would go unseen.
class BatchSequenceRunTest : public BatchRunning {
protected:
    /// How many times the log holds `text`, at any level and in continuation lines.
    size_t occurrences(const std::string& text) const { return test::occurrences(log(), text); }
    /// Stops every run at its first iteration (code 9): like the interface, a step that comes with no
    /// announced total answers stop, while announced operations (file writing) go through.
    void stopEveryRun() {
        // The count lives inside the callback, hence `mutable`. A step of -3 announces three
        // operations and sets `left` to 3; steps 1, 2 and 3 are then granted and a fourth is
        // refused. With no announcement `left` is 0, so the first positive step is refused at
        // once.
        tracer().setProgressCallback([left = int32_t{0}](int32_t step) mutable {
            if (step < 0) left = -step;
            if (step <= 0) return true;
            // The test is made before the decrement: at 1 the step still passes, at 0 it does not.
            // Below zero the answer stays false until a new negative step sets the count again.
            return left-- > 0;
        });
    }
};

// With a period of 100, the 250 iterations split into chunks of 100, 100 and 50. Blocks are due at
// 100 and 200; the end at 250 is no multiple of the period and leaves no block, and no file
// without an iteration number appears either.
TEST_F(BatchSequenceRunTest, RunsInChunksEndingOnEachBlockPeriod) {
    EXPECT_EQ(loadAndRun(BLOCK_EVERY_100 + runSequence("LAUNCH_IT = 250\n")), RunStatusCode::SUCCESS)
        << log();
    EXPECT_EQ(_simulator->getIteration(), 250u);
    EXPECT_GT(size("run_000100.kvx"), 0);
    EXPECT_GT(size("run_000200.kvx"), 0);
    EXPECT_FALSE(exists("run_000250.kvx"));
    EXPECT_FALSE(exists("run.kvx"));
    EXPECT_EQ(countHolding(INFO, "Saving " + folder() + "run_000100.kvx between {-5m, 5m} by 1m..."), 1);
    EXPECT_TRUE(logged(INFO, "End of the simulation..."));
    EXPECT_TRUE(logged(INFO, "End of batch!"));
}

// The first sequence ends at iteration 100 and writes the block there. The second starts from that
// same iteration and writes it once more before going on to 200 and 250. Hence two messages for
// block 100, one for block 200, and no file for 250.
TEST_F(BatchSequenceRunTest, SequenceStartingOnAMultipleWritesThatBlockAgain) {
    EXPECT_EQ(loadAndRun(BLOCK_EVERY_100 + runSequence("LAUNCH_IT = 100\n") + "[NEW_SEQ]\nLAUNCH_IT = 150\n"),
              RunStatusCode::SUCCESS)
        << log();
    EXPECT_EQ(_simulator->getIteration(), 250u);
    EXPECT_EQ(countHolding(INFO, "run_000100.kvx between"), 2);
    EXPECT_EQ(countHolding(INFO, "run_000200.kvx between"), 1);
    EXPECT_FALSE(exists("run_000250.kvx"));
}

TEST_F(BatchSequenceRunTest, FailedIntermediateBlockEndsTheSequenceAndFailsTheBatch) {
    // A folder that already bears the name of the first block makes its file impossible to write,
    // which provokes the failure at a known iteration without depending on access rights.
    std::filesystem::create_directory(folder() + "run_000100.kvx");
    // substr(9) drops the "[GLOBAL]" line and leaves the TOPO_FILE line, which joins the global
    // section opened by BLOCK_EVERY_100. The export is asked for so that its absence at the end
    // means something.
    EXPECT_EQ(loadAndRun(BLOCK_EVERY_100 + RUN_TOPO_ONLY.substr(9) + runSequence("LAUNCH_IT = 250\n") +
                         "[NEW_SEQ]\nLAUNCH_IT = 10\n"),
              RunStatusCode::FAILURE);
    EXPECT_EQ(_simulator->getIteration(), 100u);  // no chunk after the failed block
    EXPECT_EQ(count(ERROR, "Cannot save the simulation in KVX file"), 1);
    // The sequence was ended: the reached seed went back into the parameters.
    EXPECT_EQ(_simulator->getParameters()->getInt("SIM_SEED"), _simulator->getSeed());
    // Gives the equality above its meaning: were the seed still the 4321 of the batch text, the
    // two would agree even if nothing had been written back.
    EXPECT_NE(_simulator->getSeed(), 4321);
    EXPECT_FALSE(logged(INFO, "End of sequence #0"));
    EXPECT_FALSE(logged(INFO, "Preparing sequence #1 for #IT = 10"));
    EXPECT_EQ(size("topo.kvx"), -1);  // no export after a failed sequence
}

TEST_F(BatchSequenceRunTest, StoppedSequencesLetTheBatchGoOn) {
    // Must come before the batch runs, since the callback is what cuts each of the two sequences
    // short.
    stopEveryRun();
    EXPECT_EQ(loadAndRun(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 50\n") + "[NEW_SEQ]\nLAUNCH_IT = 50\n"),
              RunStatusCode::SUCCESS)
        << log();
    EXPECT_TRUE(logged(INFO, "Preparing sequence #1 for #IT = 50"));
    EXPECT_TRUE(logged(INFO, "End of sequence #1"));
    // Both sequences ask for 50 iterations and are stopped after their first, so the counter ends
    // at 1 + 1 = 2. A stop that ended the whole batch would leave it at 1.
    EXPECT_EQ(_simulator->getIteration(), 2u);
    // The final export still goes through the stopping callback, because the writing of a file
    // announces its operations first.
    EXPECT_GT(size("topo.kvx"), 0);
}

TEST_F(BatchSequenceRunTest, EachSequenceSetsEveryExpertOptionFromItsLinesOrTheDefaults) {
    // The first sequence switches options on; the second names two others only, an option switched
    // off among them: each line acts, and what the second does not name is back at its default.
    const std::string first =
        "LAUNCH_IT = 3\nSCOUR_FACTOR = 9\nCURVATURE_PTS_NB = 5\nBANK_EROD_COEFF = 0.4\n"
        "NO_ABANDONED_CHANNEL_FILLING = 1\n";
    EXPECT_EQ(loadAndRun(RUN_TOPO_ONLY + runSequence(first) +
                         "[NEW_SEQ]\nLAUNCH_IT = 2\nSINUOSITY_INTERVAL = 0\nOLD_FILLING_ALGORITHM = 1\n"),
              RunStatusCode::SUCCESS)
        << log();
    // Read once the whole batch is over, so it shows what the second sequence left: SCOUR_FACTOR
    // was 9 and reads -1, CURVATURE_PTS_NB was 5 and reads 3, although the second sequence names
    // neither.
    const iParameters& store = *_simulator->getParameters();
    EXPECT_EQ(store.getScourFactor(), -1.0);
    EXPECT_EQ(store.getCurvaturePointsNb(), 3);
    EXPECT_FALSE(store.isBankErodActive());
    EXPECT_FALSE(store.getNoAbandonedChannelFilling());
    EXPECT_EQ(store.getSinuosityInterval(), 0u);
    EXPECT_TRUE(store.getOldFillingAlgorithm());
    EXPECT_EQ(countLevel(ERROR), 0) << log();
}

TEST_F(BatchSequenceRunTest, ParameterErrorStopsTheBatchUnlessForced) {
    // The fault sits in the middle sequence on purpose: the one before it shows that earlier work
    // is kept, the one after it that nothing further is prepared.
    const std::string sequences = runSequence("LAUNCH_IT = 5\n") +
                                  "[NEW_SEQ]\nLAUNCH_IT = 5\nCHNL_WIDTH = 1\n" + "[NEW_SEQ]\nLAUNCH_IT = 5\n";
    EXPECT_EQ(loadAndRun(RUN_TOPO_ONLY + sequences), RunStatusCode::PARAMETER_ERROR) << log();
    EXPECT_TRUE(logged(WARNING, "Consistency errors!... Batch stops!"));
    EXPECT_TRUE(logged(WARNING, "Use FORCE_SIMU = 1 if you want to ignore consistency errors"));
    EXPECT_FALSE(logged(INFO, "Preparing sequence #2 for #IT = 5"));
    EXPECT_EQ(size("topo.kvx"), -1);
    // The 5 iterations of the first sequence; the second is refused before it adds its own.
    EXPECT_EQ(_simulator->getIteration(), 5u);
}

TEST_F(BatchSequenceRunTest, ForcedParameterErrorGoesOn) {
    EXPECT_EQ(loadAndRun("[GLOBAL]\nFORCE_SIMU = 1\nTOPO_FILE = @topo.kvx\n" +
                         runSequence("LAUNCH_IT = 5\n") + "[NEW_SEQ]\nLAUNCH_IT = 1\nCHNL_WIDTH = 1\n"),
              RunStatusCode::SUCCESS)
        << log();
    EXPECT_TRUE(logged(WARNING, "Consistency errors!... Batch continues (FORCE_SIMU=1)!"));
    // 5 iterations from the first sequence and 1 from the second, which shows that the sequence
    // with the width out of range was run and not skipped.
    EXPECT_EQ(_simulator->getIteration(), 6u);
    // What the user went on past is told as warnings, the same words as the errors that stop a batch.
    EXPECT_EQ(countHolding(WARNING, "Following parameters are out of range:\n  - CHNL_WIDTH = 1 out of"), 1)
        << log();
    EXPECT_EQ(countLevel(ERROR), 0) << log();
}

TEST_F(BatchSequenceRunTest, RefusedTargetsStopTheBatchWithTheirText) {
    // The value is glued to the end of NEXUS_TARGETS, whose last line stops after "NEXUS_ISBX = ".
    // The newline after 161 is therefore needed to close that line.
    EXPECT_EQ(loadAndRun(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 1\n" + NEXUS_TARGETS + "161\n")), 2)
        << log();
    EXPECT_TRUE(logged(ERROR, "Error calculating Nexus:\n" + INDEX_OUT_OF_RANGE)) << log();
}

TEST_F(BatchSequenceRunTest, ForcedTargetsWarnInTheirOwnSequenceOnly) {
    // The first sequence asks for 161, out of range, and the second for 80, within 20 to 160. One
    // warning in the whole log then shows that the findings of the first sequence are not carried
    // into the second.
    loadAndRun("[GLOBAL]\nFORCE_SIMU = 1\nTOPO_FILE = @topo.kvx\n" +
               runSequence("LAUNCH_IT = 1\n" + NEXUS_TARGETS + "161\n") + "[NEW_SEQ]\nLAUNCH_IT = 1\n" +
               NEXUS_TARGETS + "80\n");
    EXPECT_TRUE(
        logged(WARNING, "Consistency errors: batch continues (FORCE_SIMU = 1):\n" + INDEX_OUT_OF_RANGE))
        << log();
    EXPECT_EQ(countHolding(WARNING, "Consistency errors: batch continues (FORCE_SIMU = 1)"), 1) << log();
}

TEST_F(BatchSequenceRunTest, UnknownParameterStopsWithTheListOfParameters) {
    // A batch file never brings one (its loading refuses it): a record filled in code may.
    ASSERT_TRUE(load(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 5\n"))) << log();
    // Written into the loaded record between load() and run(), the one moment when the check of
    // the file is past and the sequence has not started.
    _runner->_settings._sequences.at(0)._parameters["CHNL_WIDHT"] = 30.0;
    EXPECT_EQ(_runner->run(), RunStatusCode::INIT_FAILED);
    EXPECT_TRUE(logged(ERROR, "Unknown parameter :CHNL_WIDHT"));
    EXPECT_TRUE(logged(INFO, "Available parameters are :"));
    const int listing = position("DOMAIN_NX = 251 (251)");
    // position() gives -1 for a missing text, so this comparison alone would also pass with the
    // heading absent; the check of the heading just before closes that gap. A missing listing
    // gives -1 here and fails.
    EXPECT_GT(listing, position("Available parameters are :"));
    EXPECT_FALSE(_simulator->isReady(false));  // stopped before the initialisation
}

TEST_F(BatchSequenceRunTest, OlderKeywordsAreAcceptedAndTheBatchRunsWithTheirNotices) {
    // KVX_IT and KVX_FILE are given together so that the periodic blocks win over the named file.
    // With two sequences of 2 iterations and a period of 2, blocks fall due at iterations 2 and 4.
    EXPECT_EQ(loadAndRun("[GLOBAL]\nKVX_IT = 2\nKVX_FILE = @older.kvx\nKVX_DZ = 1\nKVX_FACIES = 1\n"
                         "BASEMENT_FACIES = 0\n" +
                         runSequence("LAUNCH_IT = 2\nTURB_AGG_HEIGHT_COEF = 2\nCOND_WELLS_NEW_ALGO = 1\n") +
                         "[NEW_SEQ]\nLAUNCH_IT = 2\nLAUNCH_ZUL = 500\n"),
              RunStatusCode::SUCCESS)
        << log();
    EXPECT_EQ(_simulator->getIteration(), 4u);
    // Each older keyword gets one notice of the same kind, a warning: the run did not fail.
    for (const char* notice :
         {"KVX_FILE keyword is ignored while using KVX_IT.",
          "BASEMENT_FACIES now deprecated. Please use NEW_TOPO & NEW_TOPO_FACIES and the value 1 for "
          "NEW_TOPO_MODE in the first sequence",
          "LAUNCH_ZUL keyword is deprecated. Please, use LAUNCH_IT = -1 and ZUL_FILE/ZUL_TOPO = 500",
          "TURB_AGG_HEIGHT_COEF keyword is deprecated. Use AG_TURB_HEIGHT_COEF instead",
          "COND_WELLS_NEW_ALGO keyword is deprecated. New algo (>v5.5 always used)"}) {
        // Counted rather than merely looked for, so that a notice given once at loading and again
        // at the run would fail.
        EXPECT_EQ(count(WARNING, notice), 1) << notice << "\n" << log();
    }
    // The older conversion keyword acts on a map of its sequence only.
    write("map.txt", "1\n");
    _sink.clear();
    // Starts a second batch while the folder keeps the files of the first, which the last checks
    // of this test rely on.
    SetUp();
    EXPECT_TRUE(load(MINIMAL_GLOBAL + runSequence("LAUNCH_IT = 2\nEMAP_FILE = @map.txt\nEMAP_OFFSET = 3\n")))
        << log();
    EXPECT_EQ(count(WARNING, "EMAP_OFFSET keyword is deprecated. Use EMAP_CONVERT and EROD_OFFSET instead"),
              1)
        << log();
    EXPECT_EQ(countLevel(ERROR), 0) << log();
    // The second batch is loaded and never run, so both files tell about the first one: its
    // periodic block at iteration 2 was written, and the file named by the ignored KVX_FILE was
    // not.
    EXPECT_GT(size("run_000002.kvx"), 0);
    EXPECT_FALSE(exists("older.kvx"));
}

TEST_F(BatchSequenceRunTest, UpperLimitTypeZeroIsNoLimit) {
    // A limit far below the surface is reached at once; type 0 then lets the next sequence run whole.
    EXPECT_EQ(loadAndRun(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 5\nZUL_TOPO = -1000\n") +
                         "[NEW_SEQ]\nLAUNCH_IT = 3\nZUL_TYPE = 0\n"),
              RunStatusCode::SUCCESS)
        << log();
    // Tells two things at once: the first sequence stopped at its limit without a single iteration
    // of its 5, and the second ran its 3. Had the limit been missed in the first, the count would
    // be 8; had it held in the second, less than 3.
    EXPECT_EQ(_simulator->getIteration(), 3u);
    EXPECT_EQ(_simulator->getParameters()->getInt("ZUL_TYPE"), 0);
    EXPECT_EQ(countLevel(ERROR), 0) << log();
}

TEST_F(BatchSequenceRunTest, UserParametersApplyInKeywordOrderAndShowWithTheirHeadingOnly) {
    // The same batch runs once with its messages hidden and once with them shown, since the list
    // of parameters must go or stay together with its heading.
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "informative");
        SetUp();
        _sink.clear();
        // The lines are written out instead of using runSequence(), because their order matters:
        // seed, NY, NX in the text, against NX, NY, seed expected in the log.
        EXPECT_EQ(loadAndRun(std::string("[GLOBAL]\nVERBOSE = ") + (quiet ? "0" : "1") +
                             "\nTOPO_FILE = @topo.kvx\n[NEW_SEQ]\nLAUNCH_IT = 3\n"
                             "SIM_SEED = 99\nDOMAIN_NY = 40\nDOMAIN_NX = 40\n"),
                  RunStatusCode::SUCCESS);
        const int heading = position("User defined parameters:");
        const int nx = position(continued("  DOMAIN_NX = 40"));
        const int ny = position(continued("  DOMAIN_NY = 40"));
        const int seed = position(continued("  SIM_SEED = 99"));
        if (quiet) {
            // A message shows whole or not at all: no line of the list without its heading.
            EXPECT_EQ(heading, -1) << log();
            EXPECT_EQ(nx, -1) << log();
            EXPECT_EQ(seed, -1) << log();
            EXPECT_FALSE(logged(INFO, "End of sequence #0"));
            EXPECT_EQ(position("Oldest Age (# it)"), -1) << log();
            continue;
        }
        // Anchors the chain below. position() gives -1 for a missing line, so a heading at 0 or
        // later, followed by strictly growing positions, proves that all four messages are there
        // as well as in order.
        EXPECT_GE(heading, 0);
        EXPECT_LT(heading, nx);
        EXPECT_LT(nx, ny);
        EXPECT_LT(ny, seed);
    }
}

TEST_F(BatchSequenceRunTest, AFailureHiddenByTheTraceLevelHidesItsContinuationToo) {
    for (const char* level : {"1", "2"}) {
        SCOPED_TRACE(level);
        SetUp();
        _sink.clear();
        // The seed of 0 lies just under its lowest value of 1, so the sequence is refused at its
        // start. The return code must be the same at both trace levels: hiding a message does not
        // hide the failure from the caller.
        EXPECT_EQ(loadAndRun(std::string("[GLOBAL]\nTRACE_LEVEL = ") + level + "\nTOPO_FILE = @topo.kvx\n" +
                             runSequence("LAUNCH_IT = 5\nSIM_SEED = 0\n")),
                  RunStatusCode::INIT_FAILED)
            << log();
        // Level 2 lets errors through and level 1 does not. The detail of the failure is searched
        // in the whole log, so a continuation line left without its hidden error would be found at
        // level 1.
        const bool errors = std::string(level) == "2";
        EXPECT_EQ(occurrences("SIM_SEED = 0 out of [1, 2147483647]"), errors ? 1 : 0) << log();
    }
}

TEST_F(BatchSequenceRunTest, EachFailureOfASequenceIsToldOnce) {
    // `toldOnce` lists the texts that must appear exactly once in the whole log, the reason as
    // well as the heading above it. `throwsInTheRun` makes the failure come from the progress
    // callback and not from the batch text.
    struct Case {
        const char* name;
        std::string batch;
        int code;
        std::vector<std::string> toldOnce;
        bool throwsInTheRun = false;
    };
    const Case cases[] = {
        {"out of range",
         RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 5\nSIM_SEED = 0\n"),
         RunStatusCode::INIT_FAILED,
         {"Following parameters are out of range:", "SIM_SEED = 0 out of [1, 2147483647]"}},
        // The consistency findings logged before the refusal are not the reason: they are not told again.
        {"refused by the new sequence",
         "[GLOBAL]\nFORCE_SIMU = 1\nTOPO_FILE = @topo.kvx\n" +
             runSequence("LAUNCH_IT = 5\nCHNL_WIDTH = 100\nCHNL_WAVELENGTH = 150\n"),
         RunStatusCode::PARAMETER_ERROR,
         {"Channel wavelength MUST be greater than 2 times channel width.",
          "Consistency errors!... Batch stops!",
          "Inconsistency between width and wavelength of the channel"}},
        // The simulator logs what it caught: the report of the run does not repeat it.
        {"an exception in the run",
         RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 5\n"),
         RunStatusCode::FAILURE,
         {"Simulator::run : disk gone", "Problem with simulator action: Sequence Run"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.throwsInTheRun)
            tracer().setProgressCallback([](int32_t step) -> bool {
                // Steps of zero or less are let through, so the exception leaves from the first
                // real step of progress, when the sequence is already running.
                if (step > 0) throw std::runtime_error("disk gone");
                return true;
            });
        EXPECT_EQ(loadAndRun(c.batch), c.code) << log();
        for (const std::string& text : c.toldOnce) EXPECT_EQ(occurrences(text), 1u) << text << "\n" << log();
        // Holds for all the cases: a failure already reported from inside the sequence must not be
        // wrapped in a second report by the launch around it.
        EXPECT_EQ(occurrences("Problem with simulator action: launch"), 0u) << log();
    }
}

TEST_F(BatchSequenceRunTest, AValueOutOfRangeIsToldOnceBySequence) {
    const std::string forced = "[GLOBAL]\nFORCE_SIMU = 1\nTOPO_FILE = @topo.kvx\n";
    // The wavelength is raised along with the width to keep it above twice that width, 3000
    // against 1200. Otherwise the sequence would also break the rule between the two and mix
    // another finding into the count.
    const std::string wide = "CHNL_WIDTH = 600\nCHNL_WAVELENGTH = 3000\n";
    const std::string wideTold = "CHNL_WIDTH = 600 out of [5, 500]";
    // A channel already laid goes on under a sediment load out of range.
    const std::string heavy = "SED_LOAD_MEAN = 0.6\n";
    const std::string heavyTold = "SED_LOAD_MEAN = 0.6 out of [0.001, 0.5]";
    const std::string later = runSequence("LAUNCH_IT = 2\n") + "[NEW_SEQ]\nLAUNCH_IT = 2\n" + heavy;
    // The cases cross the place of the value, in the first or a later sequence, with forcing or
    // not. The last one names no width at all in the batch under test: the value out of range
    // comes from the state saved by the batch in `saving`, and must be told all the same.
    const struct {
        const char* name;
        std::string batch;
        int code;
        std::string value;
        /// A batch run first, for the state the batch loads.
        std::string saving = "";
    } cases[] = {
        {"first sequence", RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 2\n" + wide), RunStatusCode::INIT_FAILED,
         wideTold},
        {"first sequence, forced", forced + runSequence("LAUNCH_IT = 2\n" + wide), RunStatusCode::SUCCESS,
         wideTold},
        {"later sequence", RUN_TOPO_ONLY + later, RunStatusCode::PARAMETER_ERROR, heavyTold},
        {"later sequence, forced", forced + later, RunStatusCode::SUCCESS, heavyTold},
        {"loaded state, forced", forced + "[NEW_SEQ]\nLAUNCH_IT = 2\nSNAP_LOAD_DIR = @snap\n",
         RunStatusCode::SUCCESS, wideTold,
         forced + runSequence("LAUNCH_IT = 2\nSNAP_SAVE_DIR = @snap\n" + wide)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The saving batch runs first on its own and must succeed, otherwise there is no state to
        // load. SetUp() then follows again so that the batch under test does not continue from the
        // run that saved.
        if (!c.saving.empty()) {
            ASSERT_EQ(loadAndRun(c.saving), RunStatusCode::SUCCESS) << log();
            SetUp();
        }
        // Has to come after the saving batch, which is forced past the same width and logs the
        // same warning: without the clearing, the counts below would find it twice.
        _sink.clear();
        EXPECT_EQ(loadAndRun(c.batch), c.code) << log();
        EXPECT_EQ(occurrences("Following parameters are out of range:"), 1u) << log();
        EXPECT_EQ(occurrences(c.value), 1u) << log();
        // Forced past, the values out of range are a warning; otherwise an error that stops the batch.
        const int32_t level = c.code == RunStatusCode::SUCCESS ? WARNING : ERROR;
        EXPECT_EQ(countHolding(level, "Following parameters are out of range:"), 1) << log();
    }
}

/// A number a keyword always in force takes beyond its usual range but within its hard limits, as
/// `FORCE_SIMU` lets it through: just past either end, an integer by one, a real by up to half its size.
struct BeyondRange {
    std::string keyword;
    std::string text;
};

std::vector<BeyondRange> beyondRanges(std::mt19937_64& random) {
    // One entry at most per keyword, in the order of the table. The generator is the caller's and
    // is advanced here, so a given seed yields the same candidates and then the same draws from
    // them.
    std::vector<BeyondRange> found;
    std::uniform_real_distribution<double> share(0.01, 0.5);
    for (const KeywordRow& row : ParameterTable::rows()) {
        const KeywordDefinition fluvial = ParameterTable::fluvialDefinition(row);
        // A keyword with a parent is left out because it is not in force by itself, and a Boolean
        // because it has no range to step beyond.
        if (!fluvial.parent.empty() || fluvial.type == ParameterType::Boolean) continue;
        const bool integer = fluvial.type == ParameterType::Integer;
        const auto step = [&](double end) {
            // The size is taken as at least 1, so that an end at 0 still moves by 0.01 or more
            // instead of staying inside the range. For a real of usual range [5, 500] and a share
            // of 0.1, the values become 550 above and 4.5 below; an integer of that range gives
            // 501 and 4.
            return integer ? 1.0 : std::max(std::abs(end), 1.0) * share(random);
        };
        const double above = fluvial.maximum + step(fluvial.maximum);
        const double below = fluvial.minimum - step(fluvial.minimum);
        std::vector<double> values;
        // The hard limits are tested with their ends included. A value past them would be another
        // kind of refusal than the one FORCE_SIMU can let through.
        if (above <= row.hard.maximum) values.push_back(above);
        if (below >= row.hard.minimum) values.push_back(below);
        // Happens when the hard limits leave no room on either side of the usual range; going on
        // would also take a remainder by zero just below.
        if (values.empty()) continue;
        const double value = values[random() % values.size()];
        // The number is kept as text because the same text is used twice, in the batch line and in
        // the expected message. Both must show the value in the same form for the search to find
        // it.
        found.push_back({std::string(row.keyword), integer ? NumberText::integer(static_cast<int64_t>(value))
                                                           : NumberText::roundTrip(value)});
    }
    return found;
}

TEST_F(BatchSequenceRunTest, AnyValueOutOfItsUsualRangeIsToldOnceInTheSequenceThatSetsIt) {
    const test::PropertyCases cases("a value out of range is told once", 12);
    // One generator serves both the building of the candidates and the draws, so the seed alone is
    // enough to replay a failing case.
    std::mt19937_64 random(cases.seed);
    const std::vector<BeyondRange> candidates = beyondRanges(random);
    // Stops here if the table yields too few keywords: the draws would say little, and with an
    // empty list the remainder below would divide by zero.
    ASSERT_GE(candidates.size(), 10u);
    for (int n = 0; n < cases.count; ++n) {
        const BeyondRange& drawn = candidates[random() % candidates.size()];
        const bool forced = random() % 2 == 0;
        const bool later = random() % 2 == 0;
        const std::string line = drawn.keyword + " = " + drawn.text + "\n";
        // FORCE_SIMU belongs to the global section, so it has to be added before the first
        // sequence opens.
        const std::string global =
            std::string("[GLOBAL]\nTOPO_FILE = @topo.kvx\n") + (forced ? "FORCE_SIMU = 1\n" : "");
        // Put in a later sequence, the value comes after a sequence that ran within its ranges.
        // Put in the first, it meets the start of the run. The message must be told once in either
        // place.
        const std::string batch =
            global + (later ? runSequence("LAUNCH_IT = 2\n") + "[NEW_SEQ]\nLAUNCH_IT = 2\n" + line
                            : runSequence("LAUNCH_IT = 2\n" + line));
        // The whole batch text goes into the failure message, so a failing draw can be read and
        // run again by hand.
        SCOPED_TRACE(batch);
        SetUp();
        _sink.clear();
        // The return code is left unchecked because it depends on the draw: forced or not, first
        // or later sequence. What is checked is the telling, which must not depend on them.
        loadAndRun(batch);
        EXPECT_EQ(occurrences("Following parameters are out of range:"), 1u) << log();
        EXPECT_EQ(occurrences(drawn.keyword + " = " + drawn.text + " out of"), 1u) << log();
    }
}

/// The figure a continuation line that starts with `label` gives, NaN when there is none.
double figureAfter(const std::vector<test::RecordingSink::Message>& messages, const std::string& label) {
    // The prefix is part of the search, so the label must open the line. A label met in the middle
    // of another message, or in a message of its own, does not count.
    const std::string start = Tracer::CONTINUATION + label;
    for (const auto& message : messages) {
        if (message.level != 6 || !message.text.starts_with(start)) continue;
        double value = 0.0;
        const std::string figure = message.text.substr(start.size());
        // A figure for reading is written in its digits, never with an exponent.
        if (figure.find('e') == std::string::npos && NumberText::parseDoubleExact(figure, value))
            return value;
    }
    // A figure that is missing or written with an exponent ends up here, and makes the caller
    // fail: no distance to NaN is within a tolerance.
    return std::nan("");
}

TEST_F(BatchSequenceRunTest, ReportsTheForecastsAndTheEndOfTheSequenceInSixFigures) {
    // A plain 123.4 m above the datum once read 1.2e+02 at the end of the sequence.
    for (const char* datum : {"", "DOMAIN_ZREF = 123.4\n"}) {
        SCOPED_TRACE(datum);
        SetUp();
        _sink.clear();
        EXPECT_EQ(loadAndRun(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 40\n" + std::string(datum))),
                  RunStatusCode::SUCCESS);
        EXPECT_LT(position("Launching sequence #0..."), position("Forecast Net to Gross (%): "));
        EXPECT_TRUE(logged(INFO, "End of sequence #0"));
        EXPECT_TRUE(continuedLine("  Oldest Age (# it): 40"));
        const int32_t index = _simulator->getMeanSandBodyExtensionIndex();
        // An index below 1 stands for no figure and is expected as "NA"; from 1 on it is written
        // as a plain integer.
        EXPECT_TRUE(continuedLine("  Mean Sand Bodies Extension Index: " +
                                  (index < 1 ? std::string("NA") : NumberText::integer(index))));
        // The expected values are asked from the simulator after the run and scaled as the labels
        // say: shares to percent, rates to metres per 10000 iterations. The forecasts logged at
        // the start must thus still match what the simulator forecasts at the end.
        const std::pair<const char*, double> figures[] = {
            {"  Forecast Net to Gross (%): ", _simulator->forecastNetToGross() * 100.0},
            {"  Forecast Aggradation Rate (m/10000 it): ", _simulator->forecastAggradationRate() * 10000.0},
            {"  Forecast Migration Rate (m/10000 it): ", _simulator->forecastMigrationRate() * 10000.0},
            {"  Global Net to Gross (%): ", _simulator->getNetToGross() * 100.0},
            {"  Mean Topography (m): ", domain().getMeanTopGeo(true)},
            {"  Global Aggradation Rate (m/10000 it): ", _simulator->getAggradationRate() * 10000.0},
        };
        for (const auto& [label, value] : figures) {
            // Rounding to six figures moves a value by at most 5e-6 of its size: 123.4567 is
            // written 123.457, off by 0.0003 where 0.0006 is allowed. Two or three figures would
            // not pass. The small constant keeps the tolerance above zero when the value is 0.
            EXPECT_NEAR(figureAfter(_sink.messages(), label), value, 5e-6 * std::fabs(value) + 1e-9)
                << label << "\n"
                << log();
        }
    }
}

TEST_F(BatchSequenceRunTest, OpeningMessageNamesTheIterationsAndTheUpperLimit) {
    struct Case {
        int32_t launch;
        double topo;
        std::string file;
        std::string text;
    };
    // Crosses the count, given or undefined, with the limit as a constant, as a file or absent.
    // The wording changes with them: "it" follows the count when a limit is named after it, and
    // the dots close the message when the limit is a constant.
    const Case cases[] = {
        {UNDEFINED_INT, 12.5, "", "Preparing sequence #3 for ZUL = 12.5m..."},
        {UNDEFINED_INT, UNDEFINED_REAL, "zul.kvx", "Preparing sequence #3 for ZUL = zul.kvx"},
        {UNDEFINED_INT, UNDEFINED_REAL, "", "Preparing sequence #3"},
        {250, 12.5, "", "Preparing sequence #3 for #IT = 250it with ZUL = 12.5m..."},
        {250, UNDEFINED_REAL, "zul.kvx", "Preparing sequence #3 for #IT = 250it with ZUL = zul.kvx"},
        {250, UNDEFINED_REAL, "", "Preparing sequence #3 for #IT = 250"},
        // Both given: the constant wins.
        {250, 12.5, "zul.kvx", "Preparing sequence #3 for #IT = 250it with ZUL = 12.5m..."},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that no field set for one case lingers in the next. It is
        // run directly with the fixture's runner and no batch file is loaded.
        BatchSequence record(*_simulator);
        record._number = 3;
        record._launch_it = c.launch;
        record._zul_topo = c.topo;
        record._zul_file = c.file;
        // A missing snapshot ends the run right after the opening message.
        record._snap_load_on = true;
        record._snap_load_dir = folder() + "missing";
        _sink.clear();
        // The failure is expected and serves to keep the cases short; the error checked below
        // confirms that the run ended for that reason and no other.
        EXPECT_EQ(record.run(*_runner), 2);
        EXPECT_TRUE(logged(INFO, c.text)) << log();
        EXPECT_TRUE(logged(ERROR, "Error loading snapshot"));
    }
}

/// A centerline file of the given rows (x y z) for the 40 x 40 grid of 10 m cells.
std::string centerlineFile(const std::string& rows) {
    // The header announces four points, so `rows` must hold exactly four lines.
    return "N_DIMENSIONS=3D\nN_POINTS=4\nN_VARIABLES=0\n~Ascii\n" + rows;
}

// A far point (a world coordinate with the wrong origin) is refused before any iteration: a few
// lines of log, no run.
TEST_F(BatchSequenceRunTest, ACenterlineReachingFarOutsideTheDomainIsRefusedBeforeTheRun) {
    // The last of 40 nodes lies 39 steps of 10 m from the origin, hence 390. A change of
    // SMALL_GRID would change these bounds.
    const std::string extent = "x in [0, 390], y in [0, 390] m after the domain's origin and rotation";
    struct Case {
        const char* name;
        std::string sequence;
        std::string says;
    };
    // write() returns the path, kept because the refusal quotes it. One point out of four is far,
    // and the message must name it as number 3, counted from one.
    const std::string farPoint =
        write("far.txt", centerlineFile("0 200 0\n100 200 0\n1e7 200 0\n390 200 0\n"));
    // All the points are outside here, and the first one met is the one named.
    const std::string outside =
        write("outside.txt", centerlineFile("500005 200 0\n500200 200 0\n500400 200 0\n500590 200 0\n"));
    // The abscissa is an ordinary one and the ordinate is huge but still a finite number, so the
    // refusal has to come from the bounds and from either coordinate.
    const std::string huge =
        write("huge.txt", centerlineFile("0 200 0\n100 1e300 0\n200 200 0\n390 200 0\n"));
    const Case cases[] = {
        {"far point", "NEW_CL_FILE = @far.txt\n",
         "Refused centerline file " + farPoint +
             ": point 3 of 4 at (1e+07, 200) in the domain's local frame "
             "lies outside the domain: " +
             extent},
        {"wholly outside", "NEW_CL_FILE = @outside.txt\n",
         "Refused centerline file " + outside +
             ": point 1 of 4 at (500005, 200) in the domain's local frame "
             "lies outside the domain: " +
             extent},
        {"huge ordinate", "NEW_CL_FILE = @huge.txt\n",
         "Refused centerline file " + huge +
             ": point 2 of 4 at (100, 1e+300) in the domain's local frame "
             "lies outside the domain: " +
             extent},
        {"far start point", "NEW_CL_POINT = 1e7;200\n",
         "Centerline point is not inside the domain! The point (1e+07, 200) lies at (1e+07, 200) in the "
         "domain's local frame, outside " +
             extent},
    };
    // The last case gives a start point by its coordinates and no file, yet must be refused as
    // early as the others, with the bounds given in the same words.
    for (const Case& c : cases) {
        SetUp();
        _sink.clear();
        EXPECT_EQ(loadAndRun(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 50\n" + c.sequence)),
                  RunStatusCode::INIT_FAILED)
            << c.name;
        EXPECT_EQ(countHolding(ERROR, c.says), 1) << c.name << "\n" << log();
        EXPECT_EQ(_simulator->getIteration(), 0u) << c.name;
        // Bounds the length of the log as well: a refusal that came after some work, or was
        // repeated for point after point, would go past 40 messages.
        EXPECT_LT(_sink.messages().size(), 40u) << c.name << "\n" << log();
    }
}

TEST_F(BatchSequenceRunTest, SnapshotFolderWithoutParentFailsTheSequence) {
    // A parent missing at load refuses the file then; one removed while the batch runs fails the save,
    // naming the folder once.
    EXPECT_FALSE(load(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 3\nSNAP_SAVE_DIR = @no/such/folder\n")));
    // The parent exists while the file is loaded, so that this time the loading accepts it.
    std::filesystem::create_directory(folder() + "gone");
    _runner->reset();
    ASSERT_TRUE(load(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 3\nSNAP_SAVE_DIR = @gone/folder\n"))) << log();
    // Between load() and run(): earlier, the loading would refuse the file; later, the snapshot
    // would already be saved.
    std::filesystem::remove(folder() + "gone");
    EXPECT_EQ(_runner->run(), RunStatusCode::FAILURE);
    EXPECT_EQ(countHolding(ERROR, "Cannot create the snapshot directory " + inFolder("@gone/folder")), 1)
        << log();
    EXPECT_TRUE(logged(ERROR, "Cannot save the snapshot"));
}

TEST_F(BatchSequenceRunTest, SnapshotSavedByOneBatchStartsAnother) {
    EXPECT_EQ(loadAndRun(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 20\nSNAP_SAVE_DIR = @snap\n")),
              RunStatusCode::SUCCESS)
        << log();
    EXPECT_TRUE(exists("snap/params.txt"));
    // Read before the second simulator loads the state, to be compared with where that one ends.
    const uint32_t reached = _simulator->getIteration();

    // A second simulator with its own runner, so nothing can reach the new batch except through
    // the files of the snapshot folder.
    std::unique_ptr<iSimulator> other(createSimulator());
    CheckedRunner runner(*other);
    _sink.attach(*other->getTracer());
    const std::string path = write("again.txt",
                                   "[GLOBAL]\nTOPO_FILE = @topo2.kvx\n[NEW_SEQ]\nLAUNCH_IT = 5\n"
                                   "SNAP_LOAD_DIR = @snap\n");
    ASSERT_TRUE(runner.load(path));
    EXPECT_EQ(runner.run(), RunStatusCode::SUCCESS) << log();
    // The loaded state brings its iteration count along: saved at 20, the other simulator ends at
    // 25, and not at 5.
    EXPECT_EQ(other->getIteration(), reached + 5);
}

// Shared by the tests that expect the refusal at loading and at the start of the run: both must
// use the same words. The "@" is replaced through inFolder() before the comparison.
const std::string TURBIDITE_STATE =
    "The state in @snap is of a turbiditic run (SIM_TYPE = Turbidite in its params.txt), while the "
    "batch file's USE_TURBIDITE = 0 (its default) asks for a fluvial one: set USE_TURBIDITE = 1 in its "
    "[GLOBAL] section to continue this state";

TEST_F(BatchSequenceRunTest, AStateOfTheOtherSystemIsRefusedInWordsBeforeAnythingRuns) {
    const std::string FLUVIAL_STATE =
        "The state in @snap is of a fluvial run (SIM_TYPE = Fluvial in its params.txt), while the batch "
        "file's USE_TURBIDITE = 1 asks for a turbiditic one: set USE_TURBIDITE = 0 in its [GLOBAL] section "
        "to continue this state";
    // `saved` and `loading` are lines for the global sections of the batch that writes the state
    // and of the one that reads it. The middle case names the keyword and the last leaves it out,
    // and both must be refused in the same words.
    const struct {
        const char* saved;
        const char* loading;
        std::string refusal;
    } cases[] = {{"", "USE_TURBIDITE = 1\n", FLUVIAL_STATE},
                 {"USE_TURBIDITE = 1\n", "USE_TURBIDITE = 0\n", TURBIDITE_STATE},
                 // Without the keyword the batch is fluvial: the state does not decide.
                 {"USE_TURBIDITE = 1\n", "", TURBIDITE_STATE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("saved with '") + c.saved + "', loaded with '" + c.loading + "'");
        // Removes the state of the case before, so that the one read below was saved by this case
        // and is of the system it names.
        std::filesystem::remove_all(folder() + "snap");
        SetUp();
        ASSERT_EQ(loadAndRun(RUN_TOPO_ONLY + c.saved + runSequence("LAUNCH_IT = 2\nSNAP_SAVE_DIR = @snap\n")),
                  RunStatusCode::SUCCESS)
            << log();
        std::unique_ptr<iSimulator> other(createSimulator());
        CheckedRunner runner(*other);
        _sink.clear();
        _sink.attach(*other->getTracer());
        // Refused by load() itself, and run() is not called: the absent export and the count at 0
        // below show that the loading alone starts nothing.
        EXPECT_FALSE(
            runner.load(write("again.txt", "[GLOBAL]\nTOPO_FILE = @topo2.kvx\n" + std::string(c.loading) +
                                               "[NEW_SEQ]\nLAUNCH_IT = 2\nSNAP_LOAD_DIR = @snap\n")));
        EXPECT_EQ(countLevel(ERROR), 1) << log();
        EXPECT_TRUE(told(ERROR, inFolder(c.refusal))) << log();
        EXPECT_FALSE(exists("topo2.kvx"));
        EXPECT_EQ(other->getIteration(), 0u);
    }
}

TEST_F(BatchSequenceRunTest, AStateOfTheOtherSystemSavedAfterTheBatchWasLoadedIsRefusedAtItsStart) {
    ASSERT_EQ(loadAndRun(RUN_TOPO_ONLY + "USE_TURBIDITE = 1\n" +
                         runSequence("LAUNCH_IT = 2\nSNAP_SAVE_DIR = @turbidite\n")),
              RunStatusCode::SUCCESS)
        << log();
    SetUp();
    ASSERT_EQ(loadAndRun(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 2\nSNAP_SAVE_DIR = @snap\n")),
              RunStatusCode::SUCCESS)
        << log();
    SetUp();
    ASSERT_TRUE(load("[GLOBAL]\nTOPO_FILE = @topo2.kvx\n[NEW_SEQ]\nLAUNCH_IT = 2\nSNAP_LOAD_DIR = @snap\n"))
        << log();
    // The batch was loaded while @snap held a fluvial state; the swap puts a turbiditic one under
    // the same name. The old folder must go first, as a folder cannot be renamed onto one that is
    // not empty. The check made at loading is then out of date, and the run has to make its own.
    std::filesystem::remove_all(folder() + "snap");
    std::filesystem::rename(folder() + "turbidite", folder() + "snap");
    EXPECT_EQ(_runner->run(), 2);
    EXPECT_TRUE(told(ERROR, inFolder(TURBIDITE_STATE))) << log();
    EXPECT_FALSE(_simulator->isReady(false)) << "the state replaced nothing";
    // Accepts either a missing file, -1, or an empty one, 0: what matters is that nothing was
    // exported.
    EXPECT_LE(size("topo2.kvx"), 0);
}

TEST_F(BatchSequenceRunTest, AStateTheBatchSavesBeforeLoadingItIsOfItsOwnSystem) {
    ASSERT_EQ(loadAndRun(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 2\nSNAP_SAVE_DIR = @snap\n")),
              RunStatusCode::SUCCESS)
        << log();
    SetUp();
    // When this batch is loaded, @snap still holds the fluvial state of the batch before, which a
    // turbiditic batch may not load. Its own first sequence replaces that state before the second
    // one reads it, so the loading must not refuse the file for what the folder holds at that
    // moment.
    EXPECT_EQ(loadAndRun(RUN_TOPO_ONLY + "USE_TURBIDITE = 1\n" +
                         runSequence("LAUNCH_IT = 2\nSNAP_SAVE_DIR = @snap\n") +
                         "[NEW_SEQ]\nLAUNCH_IT = 2\nSNAP_LOAD_DIR = @snap\n"),
              RunStatusCode::SUCCESS)
        << log();
    // The second sequence continues the state saved at 2 by the first and adds 2 more. Starting
    // from the older state would give the same count, so it is the success above that shows which
    // system was loaded.
    EXPECT_EQ(_simulator->getIteration(), 4u);
}

/// Every file of a folder, by name, with its bytes.
std::map<std::string, std::string> folderFiles(const std::string& folder) {
    // A folder is listed in no set order; the map sorts by name, so two folders with the same
    // files compare equal however they are listed. Folders inside the folder are not walked
    // through.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = test::TempDir::read(entry.path().string());
    return files;
}

/// A batch whose second sequence loads a state and is refused at its start by what that state holds.
struct RefusedLoad {
    const char* name;
    std::string global;   // lines of the global section
    std::string first;    // the first sequence, which saves its end state in "@before"
    std::string loading;  // the second sequence's lines beside its SNAP_LOAD_DIR = @plain
    std::string refusal;  // the start of its refusal
};

TEST_F(BatchSequenceRunTest, ASequenceRefusedByTheStateItLoadsLeavesTheRunAsItWas) {
    // The refusals that come from a line of the batch must quote that line. The last case concerns
    // the global section's well and carries no such opening.
    const std::string AT_LINE = "Value refused in batch file @run.txt, line '";
    const std::string wellGrid = "DOMAIN_NX = 40\nDOMAIN_NY = 40\nDOMAIN_OX = 1000\nDOMAIN_OY = 750\n";
    // Saved by other batches: no limit and no wells on the 40 x 40 grid, and the same with a well.
    ASSERT_EQ(
        loadAndRun(RUN_TOPO_ONLY + runSequence("SIM_SEED = 99\nLAUNCH_IT = 3\nSNAP_SAVE_DIR = @plain\n")),
        RunStatusCode::SUCCESS)
        << log();
    SetUp();
    ASSERT_EQ(loadAndRun(RUN_TOPO_ONLY + "WELL_FILE = " RAVOL_EXAMPLES_DIR "/wells/W1.txt\n[NEW_SEQ]\n" +
                         wellGrid + "LAUNCH_IT = 2\nSNAP_SAVE_DIR = @wells\n"),
              RunStatusCode::SUCCESS)
        << log();
    // The first sequence of each case is fit for what is asked, and the loaded state is not. In
    // the last one, the well at 45;45 lies inside the 50 x 50 grid of the first sequence but
    // outside the 40 x 40 grid of @plain, so the fault shows when the state is considered and not
    // before.
    const RefusedLoad cases[] = {
        {"a domain line against the state's grid", "", runSequence("LAUNCH_IT = 1\n"), "DOMAIN_DX = 5\n",
         AT_LINE +
             "DOMAIN_DX = 5': DOMAIN_DX = 5 would change the grid of the run, which the state in @plain "
             "set once"},
        {"a limit type the state has no limit for", "", runSequence("ZUL_TOPO = 500\nLAUNCH_IT = 1\n"),
         "ZUL_TYPE = 1\n", AT_LINE + "ZUL_TYPE = 1': ZUL_TYPE asks for an upper limit"},
        {"a stop at the wells of a state without wells", "",
         "[NEW_SEQ]\nSNAP_LOAD_DIR = @wells\nLAUNCH_IT = 1\n", "COND_WELL_STOP_HONORED = 1\n",
         AT_LINE + "COND_WELL_STOP_HONORED = 1': COND_WELL_STOP_HONORED asks for a stop once the wells are "
                   "honoured"},
        {"a well to extract outside the state's grid", "EXP_WELL = 45;45;-10;10\n",
         "[NEW_SEQ]\nDOMAIN_NX = 50\nDOMAIN_NY = 50\nLAUNCH_IT = 1\n", "",
         "Extract well indices [45;45] out of range [40;40]"},
    };
    for (const RefusedLoad& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied of the case before: the comparison covers all their files, and
        // a leftover would falsify it.
        std::filesystem::remove_all(folder() + "before");
        std::filesystem::remove_all(folder() + "after");
        SetUp();
        _sink.clear();
        EXPECT_EQ(loadAndRun(RUN_TOPO_ONLY + c.global + c.first +
                             "SNAP_SAVE_DIR = @before\n[NEW_SEQ]\nSNAP_LOAD_DIR = @plain\nLAUNCH_IT = 1\n" +
                             c.loading),
                  2)
            << log();
        EXPECT_TRUE(_sink.loggedStartingWith(ERROR, inFolder(c.refusal))) << log();
        // The state itself could be read; the refusal must give the reason for which it does not
        // suit, and not pass for a failure to load.
        EXPECT_EQ(count(ERROR, "Error loading snapshot"), 0) << log();
        std::filesystem::create_directory(folder() + "after");
        // Saves what the simulator holds after the refusal. Its files must match, byte for byte,
        // those saved at the end of the first sequence, before the second tried to load its state.
        ASSERT_TRUE(_simulator->save(folder() + "after")) << log();
        // Compared inside EXPECT_TRUE so that a difference does not print the whole content of
        // both folders.
        EXPECT_TRUE(folderFiles(folder() + "after") == folderFiles(folder() + "before"))
            << "the state replaced what the run held";
    }
}

/// The iterations of a statistics table's lines.
std::vector<int> statisticsLines(const std::string& table) {
    std::vector<int> iterations;
    std::istringstream lines(table);
    std::string line;
    // Drops the first line, which holds the headings and would not convert to a number. From then
    // on the iteration is what stands before the first ';': "301;..." gives 301.
    std::getline(lines, line);
    while (std::getline(lines, line)) iterations.push_back(std::stoi(line.substr(0, line.find(';'))));
    return iterations;
}

TEST_F(BatchSequenceRunTest, StatisticsAskedByTheBatchThatLoadsAStateComeFromItsNextIterationDue) {
    // Saved without statistics, with a line every 100 iterations, and every 7: cut at 300 iterations.
    const struct {
        const char* saved;
        const char* asked;
        std::vector<int> lines;
    } cases[] = {{"", "STATS_IT = 1\n", {301, 302, 303, 304, 305}},
                 {"STATS_IT = 100\nSTATS_FILE = @saved.csv\n", "STATS_IT = 1\n", {301, 302, 303, 304, 305}},
                 {"STATS_IT = 100\nSTATS_FILE = @saved.csv\n", "STATS_IT = 2\n", {302, 304}},
                 {"STATS_IT = 7\nSTATS_FILE = @saved.csv\n", "STATS_IT = 7\n", {301}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.saved) + " then " + c.asked);
        std::filesystem::remove_all(folder() + "snap");
        SetUp();
        EXPECT_EQ(loadAndRun("[GLOBAL]\nTOPO_FILE = @topo.kvx\n" + std::string(c.saved) +
                             runSequence("LAUNCH_IT = 300\nSNAP_SAVE_DIR = @snap\n")),
                  RunStatusCode::SUCCESS)
            << log();
        std::unique_ptr<iSimulator> other(createSimulator());
        CheckedRunner runner(*other);
        ASSERT_TRUE(
            runner.load(write("again.txt", "[GLOBAL]\nTOPO_FILE = @topo2.kvx\n" + std::string(c.asked) +
                                               "STATS_FILE = @again.csv\n[NEW_SEQ]\nLAUNCH_IT = 5\n"
                                               "SNAP_LOAD_DIR = @snap\n")));
        EXPECT_EQ(runner.run(), RunStatusCode::SUCCESS);
        // Compares the whole list, so a line missing, repeated or written at the wrong iteration
        // fails alike.
        EXPECT_EQ(statisticsLines(content("again.csv")), c.lines);
    }
}

TEST_F(BatchSequenceRunTest, LaterSequenceCannotAdaptTheGridToItsTargets) {
    const std::string text = RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 2\n") +
                             "[NEW_SEQ]\nLAUNCH_IT = 2\nNEXUS_GRID = 1\n" + NEXUS_TARGETS + "80\n";
    ASSERT_TRUE(load(text));
    _runner->run();
    EXPECT_TRUE(
        logged(WARNING, "Nexus cannot update grid (simulation is started, please use NEXUS_GRID = 0)"));
    // The run switches the option off in the sequence's own record, after the warning.
    EXPECT_FALSE(_runner->_settings._sequences[1]._nexus.adapt_grid);
    // The expected text is built from the record after the run, with the option already off, so
    // the calculation must be announced with the options it really uses.
    EXPECT_TRUE(
        logged(INFO, "Calculating Nexus for " + _runner->_settings._sequences[1]._nexus.toString(true)));
}

TEST_F(BatchSequenceRunTest, ACountPastTheLastIterationIsRefusedBeforeItsFirstIteration) {
    ASSERT_TRUE(load(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 2\n")));
    ASSERT_EQ(_runner->run(), RunStatusCode::SUCCESS);
    // From 2147483000 there are 2147483647 - 2147483000 = 647 iterations left. 648 is the smallest
    // count too large; the other one, added to the iteration reached, goes beyond what a signed
    // 32-bit number holds, and the comparison must not be misled by it.
    for (const int32_t count : {648, 2147483000}) {
        // Sets the counter directly, since no test could run that far. Done again for each count,
        // so both start from the same iteration.
        _simulator->setIteration(2147483000u);
        BatchSequence record(*_simulator);
        record._number = 1;
        record._launch_it = count;
        // Periodic blocks would cut the run into chunks: the count is still refused whole.
        record._block_periodic = true;
        // The first chunk of 100 would fit in the 647 left. Checking chunk by chunk would run
        // several before refusing, which the unchanged iteration below rules out.
        record._block_it = 100;
        _sink.clear();
        EXPECT_EQ(record.run(*_runner), RunStatusCode::FAILURE) << count;
        EXPECT_EQ(_simulator->getIteration(), 2147483000u) << count;
        EXPECT_TRUE(logged(ERROR, "Cannot run " + std::to_string(count) +
                                      " iterations from iteration 2147483000: 647 remain before the last "
                                      "iteration, 2147483647"))
            << log();
    }
}

TEST_F(BatchSequenceRunTest, ASnapshotAtTheLastIterationIsRefusedSayingNoneRemain) {
    ASSERT_EQ(loadAndRun(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 20\nSNAP_SAVE_DIR = @snap\n")),
              RunStatusCode::SUCCESS)
        << log();
    std::string dyparams = content("snap/dyparams.txt");
    // The newlines on both sides keep the search to a whole line, so neither a longer key ending
    // in AGE nor a value such as 200 can match. They are part of the 8 characters replaced below,
    // and are written back with the new value.
    const size_t age = dyparams.find("\nAGE=20\n");
    ASSERT_NE(age, std::string::npos);
    write("snap/dyparams.txt", dyparams.replace(age, 8, "\nAGE=2147483647\n"));
    std::unique_ptr<iSimulator> other(createSimulator());
    CheckedRunner runner(*other);
    _sink.clear();
    _sink.attach(*other->getTracer());
    ASSERT_TRUE(runner.load(write(
        "again.txt", "[GLOBAL]\nTOPO_FILE = @topo2.kvx\n[NEW_SEQ]\nLAUNCH_IT = 5\nSNAP_LOAD_DIR = @snap\n")));
    EXPECT_EQ(runner.run(), RunStatusCode::FAILURE);
    EXPECT_TRUE(logged(
        ERROR,
        "Cannot run 5 iterations from iteration 2147483647: 0 remain before the last iteration, 2147483647"))
        << log();
    // The state was loaded, count included, and the refusal came before its first iteration.
    EXPECT_EQ(other->getIteration(), 2147483647u);
}

TEST_F(BatchSequenceRunTest, ExceptionsEndTheBatchCleanly) {
    // Derives from nothing, so a handler for standard exceptions does not catch it and there is no
    // text to report: the message can only say "unknown exception".
    struct Thrown {};
    const std::string text = RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 2\n");
    for (bool standard : {true, false}) {
        test::RecordingSink received;
        tracer().setMessageCallback([&received, standard](const std::string& message, int32_t level) {
            // Recorded before the throw, so that the message that sets it off is kept too and the
            // log stays complete up to the failure.
            received.record(message, level);
            // Picks the one message that tells the sequence is being launched. The others pass,
            // including the report of the failure, which would otherwise throw again.
            if (message.find("Launching sequence #0") == std::string::npos) return;
            if (standard) throw std::runtime_error("disk gone");
            throw Thrown{};
        });
        // A new runner for each kind of exception, on the same simulator, so that the second pass
        // starts with nothing left over from the batch that failed.
        _runner = std::make_unique<CheckedRunner>(*_simulator);
        ASSERT_TRUE(load(text));
        EXPECT_EQ(_runner->run(), RunStatusCode::FAILURE);
        const std::string expected = standard ? "disk gone" : "unknown exception";
        // The report must be the last message received: nothing, such as an end of sequence or of
        // batch, may follow it.
        EXPECT_EQ(received.logged().back(),
                  (test::Logged{ERROR, "Problem with simulator action: " + expected}));
    }
}

/// A surface file without geometry: `count` values of `value`, in GSLIB form or plain ASCII.
std::string surfaceText(bool gslib, int count, const std::string& value) {
    // The GSLIB heading takes a title, the number of variables and the name of the one variable.
    // Neither form says how the values are laid out, so their number is all that can be matched
    // with the domain.
    std::string text = gslib ? "surface\n1\nZ\n" : "";
    for (int n = 0; n < count; ++n) text += value + "\n";
    return text;
}

TEST_F(BatchSequenceRunTest, SurfacesWithoutGeometryTakeTheDomainsWhenTheirValuesFitIt) {
    // `lines` goes into the sequence and `global` into the global section, where the flattening
    // surface belongs. `failure` is the opening of the refusal, which names the use the surface
    // was meant for.
    const struct {
        const char* keyword;
        std::string lines;
        std::string value;
        const char* failure;
        std::string global = "";
    } surfaces[] = {
        {"NEW_TOPO", "NEW_TOPO = @surface.txt\nNEW_TOPO_MODE = 1\n", "-0.5",
         "Cannot read topography from input file: "},
        {"ZUL_FILE", "ZUL_FILE = @surface.txt\nZUL_TYPE = 1\n", "50",
         "Cannot read upper limit topography from input file: "},
        {"EROSIVE_FILE", "EROSIVE_FILE = @surface.txt\n", "-1",
         "Cannot read erosive surface from input file: "},
        {"FLATTENING_FILE", "", "0",
         "Cannot read flattening surface from input file: ", "FLATTENING_FILE = @surface.txt\n"},
    };
    for (const auto& surface : surfaces) {
        for (const bool gslib : {true, false}) {
            // The domain has 40 x 40 nodes.
            for (const int count : {1600, 1599, 1601}) {
                // Exactly the 1600 nodes, then one value too few and one too many: the nearest
                // counts that must be refused, and in both forms of file.
                SCOPED_TRACE(std::string(surface.keyword) + (gslib ? " GSLIB " : " ASCII ") +
                             std::to_string(count));
                SetUp();
                _sink.clear();
                write("surface.txt", surfaceText(gslib, count, surface.value));
                const int code = loadAndRun(RUN_TOPO_ONLY + surface.global +
                                            runSequence("LAUNCH_IT = 5\n" + surface.lines));
                if (count == 1600) {
                    EXPECT_EQ(code, RunStatusCode::SUCCESS) << log();
                    continue;
                }
                EXPECT_EQ(code, 2) << log();
                // The refusal gives the number of values found beside the calculation for the
                // domain, so its text changes with `count` and is built here.
                EXPECT_TRUE(logged(ERROR, surface.failure + folder() +
                                              "surface.txt:\nThe file gives no grid geometry and holds " +
                                              std::to_string(count) +
                                              " values where the domain has 40 x 40 = 1600 nodes"))
                    << log();
            }
        }
    }
}

TEST_F(BatchSequenceRunTest, AnUpperLimitFileThatLimitsNoColumnStopsTheBatchNamingItAndWhy) {
    // The domain's 40 x 40 nodes, 10 m apart from the origin.
    const auto limit = [](const std::string& origin, const std::string& value) {
        // Unlike the surfaces without geometry, this file states its own grid. With the origin at
        // "0 0" it matches the domain node for node; another origin moves it away as a whole.
        std::string text = "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN " +
                           origin +
                           "\nKVX_NB_NODES 40 40\nKVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\n"
                           "KVX_VARIABLE_1 Z\nKVX_UNDEFINED_1 NA\nKVX_VALUES \n";
        for (int n = 0; n < 1600; ++n) text += value + "\n";
        return text;
    };
    // Each file has one thing wrong. The first lies right on the domain but holds no defined
    // value; the second holds good values but starts 100000 m away, where the domain ends at 390
    // m.
    const struct {
        const char* name;
        std::string file;
        std::string why;
    } cases[] = {
        {"no value", limit("0 0", "NA"),
         "Every value of the grid is undefined: it limits no column of the domain"},
        {"far away", limit("100000 100000", "50"),
         "The grid lies wholly outside the domain: it limits no column of it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        _sink.clear();
        write("limit.kvx", c.file);
        EXPECT_EQ(
            loadAndRun(RUN_TOPO_ONLY + runSequence("LAUNCH_IT = 5\nZUL_FILE = @limit.kvx\nZUL_TYPE = 1\n")),
            2)
            << log();
        // The complete list of errors is compared, so the refusal must be there, with the file and
        // the reason, and no second error may come with it.
        EXPECT_EQ(_sink.logged(ERROR),
                  std::vector<std::string>{"Cannot read upper limit topography from input file: " + folder() +
                                           "limit.kvx:\n" + c.why})
            << log();
        EXPECT_EQ(_simulator->getIteration(), 0u);
    }
}

}  // namespace
}  // namespace ravol
