/*
 * Runs short batch texts through a fresh simulator and checks what the lines of the [GLOBAL]
 * section do before the first sequence starts: act, be refused while the file is loaded, or stop
 * the start with INIT_FAILED. The tests share the fixture's simulator, the runner built on it and
 * the sink that records its messages. A test that needs several runs replaces the simulator,
 * attaches the sink to the new tracer if it reads messages, and builds a new runner before it
 * loads the next text. Some tests go round the batch text and write the settings or the parameters
 * themselves, to reach values or an order of steps that a file would not give.
 */
#include "kernel/batch/BatchGlobalSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "BatchRunning.h"
#include "interface/RunStatus.h"
#include "interface/iParameters.h"
#include "kernel/batch/BatchSettings.h"
#include "kernel/engine/Simulator.h"
#include "support/TextEdits.h"

namespace ravol {
namespace {

using test::BatchRunning;
using test::replaced;
using test::replacedAll;
using test::SMALL_GRID;

using test::CheckedRunner;
using test::ERROR;
using test::INFO;
using test::WARNING;

// Its first line, "[GLOBAL]" and the newline, is 9 characters long, so TOPO_ONLY.substr(9) is the
// TOPO_FILE line alone. Tests append that to a global section they have already opened, to give
// the run an output. Putting anything before TOPO_FILE here would shift that cut.
const std::string TOPO_ONLY = "[GLOBAL]\nTOPO_FILE = @topo.kvx\n";

// The caller's lines must end with a newline, since some tests append another [NEW_SEQ] right
// after the result.
std::string sequence(const std::string& lines) {
    return "[NEW_SEQ]\n" + SMALL_GRID + lines;
}

// The helper below writes into the fixture's folder, so the batch texts of a test can name its
// file without a path.
class BatchGlobalSetupTest : public BatchRunning {
protected:
    /// A well file extracted from a first run on another simulator, as "@well.rvw".
    void extractWell() {
        // A simulator of its own leaves the fixture's simulator and log untouched: the test that
        // follows starts from a simulator that has not run.
        std::unique_ptr<iSimulator> other(createSimulator());
        CheckedRunner runner(*other);
        ASSERT_TRUE(runner.load(
            write("first.txt", "[GLOBAL]\nEXP_WELL = 20;20;-100;100\n" + sequence("LAUNCH_IT = 300\n"))));
        // ASSERT_ macros return from the function they stand in, which must therefore be void; a
        // failure here ends the helper and is recorded against the calling test.
        ASSERT_EQ(runner.run(), RunStatusCode::SUCCESS);
        // The export names the file after its indices, column 20 and row 20; the new name is the
        // one the batch texts use.
        std::filesystem::rename(folder() + "w_20_20.rvw", folder() + "well.rvw");
    }
};

// The indices count from 1 on the 40 x 40 grid, so 0 and 41 are the nearest values outside it. The
// three pairs try the column too low, the column too high and the row too high.
TEST_F(BatchGlobalSetupTest, ExtractedWellOutsideTheGridIsRefusedBeforeAnyWell) {
    for (const std::string indices : {"0;5", "41;5", "5;41"}) {
        _runner = std::make_unique<CheckedRunner>(*_simulator);
        _sink.clear();
        EXPECT_EQ(loadAndRun("[GLOBAL]\nEXP_WELL = " + indices + ";-10;10\n" + sequence("LAUNCH_IT = 2\n")),
                  RunStatusCode::INIT_FAILED);
        // The refusal quotes the indices as given and the grid's size, and is expected exactly
        // once.
        EXPECT_EQ(count(ERROR, "Extract well indices [" + indices + "] out of range [40;40]"), 1) << log();
        // The next pass needs a simulator that has not been through a start. The sink follows it
        // at once because the new simulator brings a new tracer; the runner is rebuilt at the head
        // of the loop.
        _simulator.reset(createSimulator());
        _sink.attach(tracer());
    }
}

TEST_F(BatchGlobalSetupTest, UserClassesTheSimulatorRefusesFailWithItsReason) {
    // Settings filled in code: a batch file with these classes is refused as it is loaded.
    BatchSettings settings;
    settings._user_class_type = 2;
    // Facies 8 comes before facies 2, which is the order refused here; the LAS test below gives 2
    // and then 8 and is accepted.
    settings._user_class_facies = {8, 2};
    settings._user_class_atts = {"shale", "sand"};
    // No sequence is loaded in this test, so the grid size that SMALL_GRID would bring is set by
    // hand.
    _simulator->getParameters()->setValue("DOMAIN_NX", 40.0);
    _simulator->getParameters()->setValue("DOMAIN_NY", 40.0);
    EXPECT_EQ(BatchGlobalSetup(settings, *_simulator).apply(), 2);
    EXPECT_TRUE(
        logged(ERROR, "Error loading user classes: Your classes must be ordered in decreasing grain size"))
        << log();
}

// Two sequences run in one batch, so a count of one for "Adding conditioning well W" shows that
// the well is not added again when the second sequence starts.
TEST_F(BatchGlobalSetupTest, WellsAreAddedOnceAndAFailedInferenceLetsTheBatchGoOn) {
    extractWell();
    EXPECT_EQ(loadAndRun("[GLOBAL]\nWELL_FILE = well.rvw\nWELL_NAME = W\nSTATS_COND_FILE = @cond.csv\n" +
                         sequence("LAUNCH_IT = 2\n") + "[NEW_SEQ]\nLAUNCH_IT = 2\n"),
              RunStatusCode::SUCCESS)
        << log();
    EXPECT_EQ(count(INFO, "Adding conditioning well W"), 1);
    // A single well gives no spread of sand bodies to infer from.
    const int failure = position("Cannot calculate Nexus from input wells: ");
    // This has to hold for the order check below to mean anything: a missing message has a
    // negative position, and any message found would then count as coming after it.
    EXPECT_GE(failure, 0);
    EXPECT_EQ(countHolding(WARNING, "Cannot calculate Nexus from input wells: "), 1) << log();
    // The inference line is still written after the failure, with an undefined depth, and the
    // failure itself is a warning, which is why the batch ends with success.
    EXPECT_GT(position("Nexus automatic inference from input wells gives MaxDepth = Undefined"), failure);
    EXPECT_EQ(countHolding(INFO, "Nexus automatic inference from input wells gives "), 1);
    EXPECT_TRUE(logged(INFO, "Saving conditioning wells statistics in " + folder() + "cond.csv..."));
    EXPECT_GT(size("cond.csv"), 0);
    EXPECT_TRUE(logged(INFO, "End of batch!"));
}

/// Global lines beside a first sequence that loads a state: refused at the line of `refusedAt` as the
/// file is loaded, or run, with `written` written or the start refused with `error`.
struct BesideLoad {
    // Goes between the TOPO_FILE line and [NEW_SEQ], so it must end with a newline.
    std::string lines;
    // The key alone; the test looks for it followed by " = ". When it is set, the text is loaded
    // and not run, and the two fields below are not read.
    std::string refusedAt;
    // A file name inside the test's folder; the file must exist and hold something after a
    // successful run.
    std::string written;
    // Read when refusedAt is empty: the text then loads, and the run must end with INIT_FAILED and
    // this message logged once.
    std::string error;
};

// A first run saves a state in "snap", and each case then loads that state in a new simulator
// beside one group of global lines. Wells, flattening and basement surfaces are refused at load.
// The out-of-range EXP_WELL passes the load and fails at the start, although the text gives no
// grid size: the 40 x 40 it is measured against is that of the saved run.
TEST_F(BatchGlobalSetupTest, EveryGlobalLineBesideALoadedStateActsOrIsRefusedAtItsLine) {
    EXPECT_EQ(loadAndRun(TOPO_ONLY + sequence("LAUNCH_IT = 5\nSNAP_SAVE_DIR = @snap\n")),
              RunStatusCode::SUCCESS)
        << log();
    extractWell();
    const std::string classes =
        "WELL_FILE = well.rvw\nUSER_CLASS_TYPE = 2\nUSER_CLASS_FAC_ID = 2\n"
        "USER_CLASS_ATT = sand\n";
    // Where a group holds several lines, the one named is the line that cannot act, not the first
    // of the group: with BASEMENT_FACIES followed by BASEMENT_TOPO, the error is at BASEMENT_TOPO.
    const std::vector<BesideLoad> cases = {
        {"WELL_FILE = well.rvw\n", "WELL_FILE", "", ""},
        {"WELL_NAME = W\nWELL_FILE = well.rvw\nWELL_TRAJ = well.rvw\n", "WELL_FILE", "", ""},
        {classes, "WELL_FILE", "", ""},
        {"FLATTENING_FILE = @topo.kvx\n", "FLATTENING_FILE", "", ""},
        {"BASEMENT_TOPO = @topo.kvx\n", "BASEMENT_TOPO", "", ""},
        {"BASEMENT_FACIES = 3\nBASEMENT_TOPO = @topo.kvx\n", "BASEMENT_TOPO", "", ""},
        {"EXP_WELL = 41;5;-10;10\n", "", "", "Extract well indices [41;5] out of range [40;40]"},
        {"STATS_IT = 1\nSTATS_FILE = @stats.csv\n", "", "stats.csv", ""},
        {"USE_TURBIDITE = 0\nFORCE_SIMU = 1\nVERBOSE = 1\nUSER_CLASS_TYPE = 1\nBASEMENT_FACIES = 0\n", "",
         "out.kvx", ""},
    };
    for (const BesideLoad& beside : cases) {
        SCOPED_TRACE(beside.lines);
        // Outputs of an earlier case would mislead the checks below. The STATS_IT case asks for
        // out.kvx as well, so the last case could find that file and pass without having written
        // its own.
        std::filesystem::remove(folder() + "out.kvx");
        std::filesystem::remove(folder() + "stats.csv");
        // Kept for the comparison at the end of the pass: all cases load the same state, so a run
        // that changed it would change what the next case starts from.
        const std::string snapshot = content("snap/simu.dat");
        _simulator.reset(createSimulator());
        _sink.clear();
        _sink.attach(tracer());
        _runner = std::make_unique<CheckedRunner>(*_simulator);
        const std::string text = "[GLOBAL]\nTOPO_FILE = @out.kvx\n" + beside.lines +
                                 "[NEW_SEQ]\nLAUNCH_IT = 2\nSNAP_LOAD_DIR = @snap\n";
        if (!beside.refusedAt.empty()) {
            EXPECT_FALSE(load(text));
            // One error in all, and it quotes the refused line; the log also names the
            // SNAP_LOAD_DIR it conflicts with, in sequence #0, the first one.
            EXPECT_EQ(countLevel(ERROR), 1) << log();
            EXPECT_EQ(countHolding(ERROR, ", line '" + beside.refusedAt + " = "), 1) << log();
            EXPECT_GE(position("SNAP_LOAD_DIR of sequence #0"), 0) << log();
            EXPECT_FALSE(exists("out.kvx"));
        } else if (!beside.error.empty()) {
            // The start fails before the outputs, so the topography file must be absent.
            EXPECT_EQ(loadAndRun(text), RunStatusCode::INIT_FAILED);
            EXPECT_EQ(count(ERROR, beside.error), 1) << log();
            EXPECT_FALSE(exists("out.kvx"));
        } else {
            EXPECT_EQ(loadAndRun(text), RunStatusCode::SUCCESS) << log();
            EXPECT_GT(size(beside.written), 0) << log();
        }
        EXPECT_EQ(content("snap/simu.dat"), snapshot);
    }
}

TEST_F(BatchGlobalSetupTest, WellFileThatIsNoWellStopsTheBatch) {
    // It has a section mark like a LAS file but no readable content behind it.
    write("bad.las", "~Version\nnot a well\n");
    EXPECT_EQ(
        loadAndRun("[GLOBAL]\nWELL_FILE = bad.las\n" + TOPO_ONLY.substr(9) + sequence("LAUNCH_IT = 2\n")),
        RunStatusCode::INIT_FAILED);
    // No WELL_NAME is given, so the well goes by its file's name without the extension: bad.las
    // becomes "bad".
    EXPECT_GE(position("Error loading well: bad\n"), 0) << log();
    EXPECT_FALSE(logged(INFO, "End of batch!"));
}

/// Adds no well and logs nothing, as the facade answers when adding a well ran out of memory; or lets
/// the shortage through.
class WordlessWellSimulator : public Simulator {
public:
    explicit WordlessWellSimulator(bool raises) : _raises(raises) {}
    // Both outcomes are silent: neither the exception nor the false answer logs a reason, so any
    // message in the log comes from the caller.
    bool addWell(const std::string&, const Core&) override {
        if (_raises) throw std::bad_alloc();
        return false;
    }

private:
    bool _raises;
};

TEST_F(BatchGlobalSetupTest, AWellThatFailsWithoutAWordIsToldWithItsFile) {
    extractWell();
    // The two passes expect the same result, so an exception raised while a well is added must end
    // as INIT_FAILED with a message and not escape from the run.
    for (const bool raises : {false, true}) {
        SCOPED_TRACE(raises ? "raises" : "answers false");
        _simulator.reset(new WordlessWellSimulator(raises));
        tracer().setVerbosity(5);
        _sink.clear();
        _sink.attach(tracer());
        _runner = std::make_unique<CheckedRunner>(*_simulator);
        EXPECT_EQ(loadAndRun("[GLOBAL]\nWELL_FILE = well.rvw\nWELL_NAME = W\n" + TOPO_ONLY.substr(9) +
                             sequence("LAUNCH_IT = 2\n")),
                  RunStatusCode::INIT_FAILED);
        EXPECT_EQ(countLevel(ERROR), 1) << log();
        // The batch text names the file without a folder; the message gives the full path,
        // resolved to the test's folder.
        EXPECT_GE(position("Cannot add well W from file " + folder() + "well.rvw:\n"), 0) << log();
        EXPECT_FALSE(logged(INFO, "End of batch!"));
    }
}

TEST_F(BatchGlobalSetupTest, EveryRefusedLasWellNamesItsReason) {
    // LAS files whose depth index is left to the reader (missing, not first, not a depth) and other
    // shapes that a LAS reader may meet, with a vertical trajectory inside the 400 m x 400 m grid.
    const std::string version = "~Version\n VERS. 2.0 : v\n WRAP. NO : one line per step\n";
    // The cases below edit this text and the version section by exact match, for example "STOP.M
    // 3.0" into "STOP.M 1.49", which makes the row at depth 2 the first one past the end. Changing
    // the spacing or the numbers here would leave those edits without a match.
    const std::string well =
        "~Well\n STRT.M 0.0 : s\n STOP.M 3.0 : s\n STEP.M 1.0 : s\n NULL. -999.25 : n\n"
        " WELL. W-1 : name\n";
    const std::string curves = "~Curve\n DEPT.M : depth\n FACIES. : facies\n";
    // Four rows of depth and facies, at depths 0 to 3 in steps of 1, matching the STRT, STOP and
    // STEP of the header.
    const std::string rows = "~A\n0 1\n1 2\n2 3\n3 1\n";
    // Measured depth runs from 0 to 10 while Z goes from 0 to -10 at a fixed X and Y, so the path
    // covers all the logged depths.
    const std::string inside = "MD X Y Z\n~A\n0 55 65 0\n10 55 65 -10\n";
    struct Case {
        // Shown in the failure messages to tell the cases apart; it plays no part in the run.
        std::string name;
        std::string las;
        std::string trajectory;
        std::string reason;  // "<las>" stands for the LAS file's path
    };
    // The reader's refusals come after the well's name; the simulator's name the well themselves.
    const Case cases[] = {
        {"no curve section", version + well + rows, inside,
         "Unknown well file format in file <las>: no X_WELL key (well file) and no ~Curve section (LAS "
         "file)"},
        {"no header section at all", rows, inside,
         "Unknown well file format in file <las>: no X_WELL key (well file) and no ~Version, ~Well, ~Curve "
         "section (LAS file)"},
        {"no depth curve: the first curve is the index",
         version + well + "~Curve\n FACIES. : facies\n~A\n1\n2\n3\n", inside,
         "Error: the index curve FACIES is not a depth (DEPT, DEPTH, MD or INDEX) in file <las>"},
        {"no user class for an INDEX depth", version + well + "~Curve\n INDEX. : i\n FACIES. : f\n" + rows,
         inside,
         "Unable to load well W: Well W has no sample of a known facies: its samples are undefined or match "
         "no user class"},
        {"two attribute curves", version + well + curves + " GR.API : g\n~A\n0 1 5\n1 2 5\n2 3 5\n3 1 5\n",
         inside, "Error: Only one <attribute> column is authorized in file <las>"},
        {"LAS 3.0 with the sections of 2.0", replaced(version, "2.0", "3.0") + well + curves + rows, inside,
         "Unknown well file format in file <las>: LAS version 3.0 is not read"},
        {"wrapped lines", replaced(version, "WRAP. NO", "WRAP. YES") + well + curves + rows, inside,
         "Error: WRAP must be NO in file <las>"},
        {"decreasing depths",
         version + replaced(replaced(well, "STRT.M 0.0", "STRT.M 3.0"), "STOP.M 3.0", "STOP.M 0.0") + curves +
             "~A\n3 1\n2 2\n1 3\n0 1\n",
         inside, "Error: decreasing depths (STRT > STOP) are not read in file <las>"},
        {"no curve but the depth", version + well + "~Curve\n DEPT.M : depth\n" + rows, inside,
         "Error: no <attribute> curve beside the depth curve DEPT in file <las>"},
        {"no data row", version + well + curves + "~A\n", inside, "Error: no data row in file <las>"},
        {"depth in the second column",
         version + well + "~Curve\n FACIES. : f\n DEPT.M : d\n~A\n1 0\n2 1\n3 2\n1 3\n", inside,
         "Unable to load well W: Well W has no sample of a known facies: its samples are undefined or match "
         "no user class"},
        {"no user class for one defined row, the last",
         version + well + curves + "~A\n0 -999.25\n1 -999.25\n2 -999.25\n3 1\n", inside,
         "Unable to load well W: Well W has no sample of a known facies: its samples are undefined or match "
         "no user class"},
        {"rows going on below STOP", version + replaced(well, "STOP.M 3.0", "STOP.M 1.49") + curves + rows,
         inside, "Error: sample bottom elevation is below well bottom in well <las>\n2 3"},
        {"a trajectory outside the grid", version + well + curves + rows,
         "MD X Y Z\n~A\n0 -500 65 0\n10 -500 65 -10\n",
         "Unable to load well W: Well W head at [-500 65 0]m is not inside the grid!"},
    };
    // The files w.las and traj.txt are overwritten in each pass; the simulator, its log and the
    // runner start afresh, so the counts below are those of one case.
    for (const Case& c : cases) {
        _simulator.reset(createSimulator());
        _sink.clear();
        _sink.attach(tracer());
        _runner = std::make_unique<CheckedRunner>(*_simulator);
        const std::string las = write("w.las", c.las);
        write("traj.txt", c.trajectory);
        EXPECT_EQ(loadAndRun("[GLOBAL]\nWELL_FILE = w.las\nWELL_TRAJ = traj.txt\nWELL_NAME = W\n" +
                             TOPO_ONLY.substr(9) + sequence("LAUNCH_IT = 2\n")),
                  RunStatusCode::INIT_FAILED)
            << c.name;
        std::string reason = c.reason;
        // The path is known once the file has been written, hence the placeholder. It is 5
        // characters long and occurs at most once in a reason; reasons without it stay as they
        // are.
        if (const size_t at = reason.find("<las>"); at != std::string::npos) reason.replace(at, 5, las);
        const std::string byName = "Unable to load well W: ";
        const bool named = reason.starts_with(byName);
        // Two shapes are expected. "Error: no data row in file ..." must follow the line "Error
        // loading well: W", while a reason that begins with "Unable to load well W: " already
        // names the well and must stand alone.
        EXPECT_TRUE(logged(ERROR, named ? reason : "Error loading well: W\n" + reason)) << c.name << "\n"
                                                                                        << log();
        // Said once, as an error: no warning that the well is ignored before it is refused.
        EXPECT_EQ(countHolding(ERROR, reason.substr(named ? byName.size() : 0)), 1) << c.name << "\n"
                                                                                    << log();
        EXPECT_EQ(countHolding(WARNING, "Empty well"), 0) << c.name << "\n" << log();
        // Messages are built by joining a heading and a reason with a newline. This catches a join
        // that leaves an empty line between them or a newline at the end.
        for (const std::string& error : _sink.logged(ERROR)) {
            EXPECT_EQ(error.find("\n\n"), std::string::npos) << c.name << ": " << error;
            EXPECT_NE(error.back(), '\n') << c.name << ": " << error;
        }
    }
}

TEST_F(BatchGlobalSetupTest, LasWellsAsLasWritesThemAreAdded) {
    // Sand (1) only on the first row, shale (2) below, with a vertical trajectory inside the grid.
    const std::string las =
        "~Version\n VERS. 2.0 : v\n WRAP. NO : one line per step\n~Well\n STRT.feet 0.0 : s\n"
        " STOP.feet 3.0 : s\n STEP.feet 0 : irregular\n NULL. -999.25 : n\n WELL. W-1 : name\n"
        "~Curve\n MD.feet : depth\n FACIES. : facies\n~A\n0 1\n1 2\n2 2\n3 2\n";
    // Value 1 becomes facies 2 and value 2 becomes facies 8, so the first row of the file is of
    // the first class and the other three are of the second.
    const std::string discrete =
        "USER_CLASS_TYPE = 2\nUSER_CLASS_ATT = 1\nUSER_CLASS_FAC_ID = 2\nUSER_CLASS_ATT = 2\n"
        "USER_CLASS_FAC_ID = 8\n";
    // Intervals ]1, 1.5] and ]1.5, 2]: the lowest value belongs to the whole range.
    const std::string continuous =
        "USER_CLASS_TYPE = 3\nUSER_CLASS_MIN_ITV = 1\nUSER_CLASS_MAX_ITV = 1.5\nUSER_CLASS_FAC_ID = 2\n"
        "USER_CLASS_MIN_ITV = 1.5\nUSER_CLASS_MAX_ITV = 2\nUSER_CLASS_FAC_ID = 8\n";
    struct Case {
        std::string name;
        std::string las;
        std::string classes;
    };
    // The last case is the first with its line ends changed to bare carriage returns, which must
    // be read as line ends too.
    const Case cases[] = {
        {"discrete classes", las, discrete},
        {"continuous classes", las, continuous},
        {"lone carriage returns", replacedAll(las, "\n", "\r"), discrete},
    };
    for (const Case& c : cases) {
        _simulator.reset(createSimulator());
        _sink.attach(tracer());
        _runner = std::make_unique<CheckedRunner>(*_simulator);
        write("w.las", c.las);
        write("traj.txt", "MD X Y Z\n~A\n0 55 65 0\n10 55 65 -10\n");
        // The class lines stand in the global section with the well's, and the appended TOPO_FILE
        // line gives the run an output.
        EXPECT_EQ(loadAndRun("[GLOBAL]\nWELL_FILE = w.las\nWELL_TRAJ = traj.txt\nWELL_NAME = W\n" +
                             c.classes + TOPO_ONLY.substr(9) + sequence("LAUNCH_IT = 2\n")),
                  RunStatusCode::SUCCESS)
            << c.name << "\n"
            << log();
        EXPECT_TRUE(logged(INFO, "Adding conditioning well W")) << c.name << "\n" << log();
    }
}

// The same sequence runs twice: the channel width of 1 stops the start without FORCE_SIMU and is
// accepted with it.
TEST_F(BatchGlobalSetupTest, ForceSimuInitialisesDespiteOutOfRangeValues) {
    const std::string wide = sequence("LAUNCH_IT = 1\nCHNL_WIDTH = 1\n");
    EXPECT_EQ(loadAndRun(TOPO_ONLY + wide), RunStatusCode::INIT_FAILED);
    // A refused start must leave the simulator not ready, in contrast to the check after the
    // forced one.
    EXPECT_FALSE(_simulator->isReady(false));
    _simulator.reset(createSimulator());
    _sink.attach(tracer());
    _runner = std::make_unique<CheckedRunner>(*_simulator);
    EXPECT_EQ(loadAndRun("[GLOBAL]\nFORCE_SIMU = 1\nTOPO_FILE = @topo.kvx\n" + wide), RunStatusCode::SUCCESS)
        << log();
    EXPECT_TRUE(_simulator->isReady(false));
}

TEST_F(BatchGlobalSetupTest, SystemTypeAndStatisticsSettings) {
    struct Case {
        std::string lines;
        // The system type the simulator has before the batch text is loaded.
        bool turbiditeBefore;
        bool turbiditeAfter;
        // What the tracer must report after the run: false where STATS_IT is absent or 0, true
        // where it is 3.
        bool everyInterval;
    };
    // USE_TURBIDITE 1 and 2 both end as turbidite. The last case goes the other way: the simulator
    // is set to turbidite and the value 0 must take it back.
    const Case cases[] = {
        {"USE_TURBIDITE = 2\nSTATS_AV = 1\n", false, true, false},
        {"USE_TURBIDITE = 1\nSTATS_IT = 0\nSTATS_AV = 1\n", false, true, false},
        {"USE_TURBIDITE = 0\nSTATS_IT = 3\n", true, false, true},
    };
    for (const Case& c : cases) {
        _simulator.reset(createSimulator());
        _runner = std::make_unique<CheckedRunner>(*_simulator);
        if (c.turbiditeBefore) _simulator->getParameters()->setTurbidite();
        ASSERT_TRUE(load("[GLOBAL]\nSTATS_FILE = @stats.csv\n" + c.lines +
                         "[NEW_SEQ]\nLAUNCH_IT = -1\n"
                         "ZUL_TOPO = -1000\n"));
        _simulator->getParameters()->setTurbidite();  // the run sets the type again
        // The status is left unread, since the type and the statistics mode are what is compared.
        _runner->run();
        EXPECT_EQ(_simulator->getParameters()->isTurbidite(), c.turbiditeAfter) << c.lines;
        EXPECT_EQ(tracer().isStatsEveryInterval(), c.everyInterval) << c.lines;
    }
}

TEST_F(BatchGlobalSetupTest, UnknownSystemTypeLeavesItUnchanged) {
    ASSERT_TRUE(load(TOPO_ONLY + "[NEW_SEQ]\nLAUNCH_IT = 1\n"));
    // Written into the settings after the load, so the run meets a value other than the 0, 1 and 2
    // used above.
    _runner->_settings._use_turbidite = 3;
    // With turbidite set beforehand, a run that treated the unknown value like 0 would show as a
    // change of type.
    _simulator->getParameters()->setTurbidite();
    _runner->run();
    EXPECT_TRUE(_simulator->getParameters()->isTurbidite());
}

// Each surface gets its own batch because the first unreadable one already ends the start, and the
// second would not be reached.
TEST_F(BatchGlobalSetupTest, SurfacesThatCannotBeReadStopTheBatch) {
    write("flat.txt", "not a grid\n");
    write("base.txt", "not a grid\n");
    EXPECT_EQ(loadAndRun("[GLOBAL]\nFLATTENING_FILE = @flat.txt\n" + TOPO_ONLY.substr(9) +
                         sequence("LAUNCH_IT = 1\n")),
              RunStatusCode::INIT_FAILED);
    EXPECT_GE(position("Cannot read flattening surface from input file: " + folder() + "flat.txt:\n"), 0)
        << log();

    _simulator.reset(createSimulator());
    _sink.attach(tracer());
    _runner = std::make_unique<CheckedRunner>(*_simulator);
    EXPECT_EQ(loadAndRun("[GLOBAL]\nBASEMENT_TOPO = @base.txt\n" + TOPO_ONLY.substr(9) +
                         sequence("LAUNCH_IT = 1\n")),
              RunStatusCode::INIT_FAILED);
    // The deprecated key still acts: it is warned about, and its file is then opened and refused
    // with an error.
    EXPECT_TRUE(
        logged(WARNING,
               "BASEMENT_TOPO now deprecated. Please use NEW_TOPO & NEW_TOPO_FACIES and the value 1 for "
               "NEW_TOPO_MODE in the first sequence"));
    EXPECT_TRUE(logged(ERROR, "Cannot access to basement topography file: " + folder() + "base.txt"));
}

}  // namespace
}  // namespace ravol
