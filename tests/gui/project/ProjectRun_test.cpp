/*
 * Drives a project through initialization, sequences, saves, reloads and batch files, and checks
 * the result codes, messages and files that come out. The tests by hand follow one order:
 * initSimulator(), saveIteration() for iteration 0, newSequence(), one or more run() calls, then
 * endSequence(). A batch file stands in for these steps and is refused once the simulation is
 * started. The journal ties the tests together: a reopened project gets its parameters back from
 * it, and keepLastSaved() returns it to its last saved text when later runs are dropped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "gui/project/SavedIterations.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

using ProjectRun = test::ProjectFolderTest;

/// Runs a batch file whatever its journal cannot record.
bool runAnyway(const std::vector<std::string>&) {
    return true;
}

/// The parameters in force, but the mass-balance coefficient: the journal holds it only for an active
/// balance, so a replayed journal leaves an inactive balance's coefficient unset.
std::map<std::string, std::string> comparedParameters(const iParameters& parameters) {
    std::map<std::string, std::string> lines = parameters.exportLines();
    // The count of 1 proves that the line was there to be removed. If the parameter were renamed
    // or no longer exported, the comparison would fail here and not go on with a pointless
    // exception.
    EXPECT_EQ(lines.erase("MASS_BAL_COEF"), 1u);
    return lines;
}

// Takes a reference from the first session (journal text, domain file, parameters, seed), then
// drops both project and simulator, so that whatever matches after load() can come only from the
// files on disk.
TEST_F(ProjectRun, RecordsAHeadlessRunAndReopensAtItsLastSavedIteration) {
    std::unique_ptr<Project> study = created();
    parameters().setInt("SIM_SEED", 4242);  // not the seed a fresh simulator starts from
    parameters().setInt("DOMAIN_NX", 60);
    parameters().setInt("DOMAIN_NY", 50);
    ASSERT_TRUE(study->initSimulator(0, true));
    ASSERT_TRUE(study->saveIteration());
    // Nothing has run yet, so the folder of iteration 0 holds its journal alone. The simulation,
    // centerline and erodibility files appear in the check at iteration 300.
    EXPECT_EQ(test::TempDir::entries(study->iterationDir(0)), std::vector<std::string>{"journal_0.jnl"});
    collectPages(*study);
    ASSERT_TRUE(study->newSequence());
    // Three runs of 100 inside one open sequence reach iteration 300, and the expected journal
    // holds them as a single sequence of 300, not as three.
    for (int chunk = 0; chunk < 3; ++chunk)
        ASSERT_EQ(study->run(100), Project::RUN_DONE) << study->getMessage();
    ASSERT_TRUE(study->endSequence());
    ASSERT_TRUE(study->saveIteration());
    EXPECT_EQ(test::TempDir::entries(study->iterationDir(300)),
              (std::vector<std::string>{"centerline.txt", "current_params.txt", "erodibility.txt",
                                        "journal_300.jnl", "simulation.dat"}));
    const std::string journal = test::TempDir::read(study->currentJournalPath());
    // The default fluvial static part on the small domain, with the seed set above, then one
    // sequence of 300 iterations: every section in the journal's order with its items.
    EXPECT_EQ(journal, test::TempDir::read(RAVOL_TEST_DATA_DIR "/project/fluvial-300.jnl"));
    EXPECT_EQ(test::TempDir::read(study->iterationDir(300) + "journal_300.jnl"), journal);
    ASSERT_TRUE(_simulator->saveDomain(_dir.file("before.dat")));
    const std::map<std::string, std::string> before = comparedParameters(parameters());
    const int32_t seed = _simulator->getInitialSeed();
    // The project was made on the current simulator, so it goes before that simulator is replaced.
    study.reset();

    // A new session in three steps whose order matters: the new kernel is made, then installed,
    // and the sink is attached last because tracer() is asked of KernelAccess after the
    // installation.
    _simulator.reset(createSimulator());
    KernelAccess::install(_simulator.get());
    _sink.attach(*KernelAccess::tracer());
    std::unique_ptr<Project> reopened = project();
    ASSERT_TRUE(reopened->open());
    // load() gives 0 when a saved iteration was loaded; a project without one gives 1, as a later
    // test shows.
    ASSERT_EQ(reopened->load(), 0);
    EXPECT_EQ(_simulator->getIteration(), 300u);
    ASSERT_TRUE(_simulator->saveDomain(_dir.file("after.dat")));
    // Compared as booleans: a byte dump of two blocks helps nobody.
    EXPECT_TRUE(test::TempDir::read(_dir.file("after.dat")) == test::TempDir::read(_dir.file("before.dat")));
    EXPECT_EQ(comparedParameters(parameters()), before);
    EXPECT_EQ(seed, 4242);
    EXPECT_EQ(_simulator->getInitialSeed(), seed);
    // Reopening replays the journal but must leave its text byte for byte as it was.
    EXPECT_EQ(test::TempDir::read(reopened->currentJournalPath()), journal);

    ASSERT_TRUE(reopened->exportBatch(_dir.file("again.txt")));
    // The line breaks on both sides make this a match of the whole line: 14242 or 42420 would not
    // pass.
    EXPECT_NE(test::TempDir::read(_dir.file("again.txt")).find("\nSIM_SEED=4242\n"), std::string::npos);
    collectPages(*reopened);
    ASSERT_TRUE(reopened->newSequence());
    ASSERT_EQ(reopened->run(100), Project::RUN_DONE) << reopened->getMessage();
    ASSERT_TRUE(reopened->endSequence());
    uint32_t sequences = 0;
    ASSERT_TRUE(reopened->countSequences(reopened->currentJournalPath(), sequences));
    // The sequence of 300 read back from the journal and the one of 100 run after reopening. A
    // count of 1 would mean that the new sequence had replaced the old one or was not recorded.
    EXPECT_EQ(sequences, 2u);
}

/// A project on a small domain, started at iteration 0 with its first sequence.
class ProjectRunControl : public test::ProjectFolderTest {
protected:
    // The domain size is set before the project is created and well before initSimulator(), which
    // start() or the test calls later.
    void SetUp() override {
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        _study = created();
    }
    // Leaves the first sequence open, so a test can call run() at once. A failed ASSERT in here
    // returns from this helper only; the test itself goes on.
    void start() {
        ASSERT_TRUE(_study->initSimulator(0, true));
        ASSERT_TRUE(_study->saveIteration());
        ASSERT_TRUE(_study->newSequence());
    }
    // Puts one surface in force between runs. The tests pass operation 0 for a limit that stops
    // the run and 1 for a replacement, and an elevation of 1e30 to leave the surface unset.
    void surface(int32_t type, int32_t operation, double elevation) {
        SurfaceParams record;
        record.type = type;
        record.operation = operation;
        record.constantElevation = elevation;
        ASSERT_FALSE(_study->applySurfaceParams(record, true));
    }

    std::unique_ptr<Project> _study;
};

TEST_F(ProjectRunControl, TurnsTheSimulatorsStatusIntoItsResult) {
    start();
    // With 0 the first progress report is already refused, which makes the run fail; -1 further
    // down lets all reports through again.
    stopProgressAfter(0);
    EXPECT_EQ(_study->run(10), Project::RUN_ERROR);
    EXPECT_TRUE(_study->getMessage().starts_with("Cannot run simulator:\n")) << _study->getMessage();
    EXPECT_EQ(_study->getMessage(), "Cannot run simulator:\n" + _simulator->getLastMessage());
    stopProgressAfter(-1);
    // The sequence opened by start() is still usable after the failed run, and a run that succeeds
    // clears the message the failure left.
    EXPECT_EQ(_study->run(10), Project::RUN_DONE);
    EXPECT_EQ(_study->getMessage(), "");

    // An upper limit below the floodplain is reached at once.
    surface(1, 0, -1000.0);
    ASSERT_TRUE(_study->newSequence());
    EXPECT_EQ(_study->run(10), Project::RUN_UPPER_LIMIT);
}

TEST_F(ProjectRunControl, MakesAPendingReplacementInsteadOfRunning) {
    start();
    surface(1, 1, 5.0);
    ASSERT_TRUE(_study->newSequence());
    // Taken after newSequence(), so that the difference checked below comes from the two run()
    // calls alone.
    const uint32_t before = _simulator->getIteration();
    EXPECT_EQ(_study->run(50), Project::RUN_REPLACED);
    // The replacement stays pending after it was made: a second call makes it again and still runs
    // none of the 50 iterations asked for.
    EXPECT_EQ(_study->run(50), Project::RUN_REPLACED);
    EXPECT_EQ(_simulator->getIteration(), before + 2);  // each replacement counts as one iteration
    // An unset elevation withdraws the replacement, and the same call now runs normally.
    surface(0, 1, 1e30);
    EXPECT_EQ(_study->run(50), Project::RUN_DONE);
}

TEST_F(ProjectRunControl, NamesATossPointThatGivesNoChannel) {
    parameters().setDouble("DOMAIN_OX", 5000.0);  // (100, 200) lies west of the domain
    start();
    NetworkParams channel;
    // Starts from the values in force, so that the toss point is the one thing this record
    // changes.
    channel.fromKernel();
    channel.tossCenterline = true;
    channel.tossX = 100.0;
    channel.tossY = 200.0;
    ASSERT_FALSE(_study->applyNetworkParams(channel, true));
    EXPECT_EQ(_study->run(10), Project::RUN_ERROR);
    // The coordinates are printed with six decimals, hence 100.000000 for 100.0, and the text ends
    // with a line break.
    EXPECT_EQ(_study->getMessage(),
              "Cannot replace centerline from point: {100.000000,200.000000}\nLook at the Message Window for "
              "more details.\n");
    channel.tossY = 1e30;  // one coordinate unset: no toss point
    ASSERT_FALSE(_study->applyNetworkParams(channel, true));
    EXPECT_EQ(_study->run(10), Project::RUN_DONE);
}

TEST_F(ProjectRunControl, RunsABatchFileBeforeTheSimulationStarts) {
    int prepared = 0;
    // Counts its calls and returns true, since the count is above 0 from the first call on. The
    // count tells whether runBatch() got as far as preparing.
    const auto prepare = [&prepared](const std::vector<std::string>&) { return ++prepared > 0; };
    EXPECT_FALSE(runBatch(*_study, _dir.file("missing.txt"), prepare));
    EXPECT_TRUE(_boxes.shown("Error!",
                             "Error: Cannot launch the batch file (see Message Window)!\n"
                             "Error opening batch file: " +
                                 _dir.file("missing.txt") + ": No such file or directory"));
    EXPECT_EQ(prepared, 0) << "a refused file prepares nothing";
    // Relative names resolve in the batch file's folder, whatever the working folder.
    fs::create_directories(_dir.path() / "runs" / "out");
    // TOPO_FILE is relative to the folder of the batch file: out/topo.kvx has to land in runs/out,
    // which is why that folder is made first.
    const std::string batch = _dir.write("runs/small.txt",
                                         "[GLOBAL]\nTOPO_FILE = out/topo.kvx\n"
                                         "[NEW_SEQ]\nDOMAIN_NX = 40\nDOMAIN_NY = 40\nLAUNCH_IT = 20\n");
    // Kept to check that the working folder is the same after the batch, however the relative
    // names were resolved.
    const fs::path before = fs::current_path();
    EXPECT_TRUE(runBatch(*_study, batch, prepare)) << _simulator->getLastMessage();
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(_simulator->getIteration(), 20u);
    EXPECT_GT(fs::file_size(_dir.path() / "runs" / "out" / "topo.kvx"), 0u);
    EXPECT_EQ(fs::current_path(), before);
}

// A batch leaves the project as a run by hand would: unsaved, at the batch's last iteration, with
// a journal that can be saved and loaded again.
TEST_F(ProjectRunControl, ABatchRunToItsEndBecomesTheProjectsUnsavedIterationWithItsJournal) {
    const std::string batch =
        _dir.write("own.txt",
                   "[GLOBAL]\nTOPO_FILE = own_topo.kvx\n[NEW_SEQ]\nDOMAIN_NX = 40\nDOMAIN_NY = 40\n"
                   "SIM_SEED = 77\nLAUNCH_IT = 20\n");
    ASSERT_TRUE(runBatch(*_study, batch, runAnyway)) << _simulator->getLastMessage();
    EXPECT_FALSE(_study->isSaved());
    EXPECT_EQ(_study->getLastIteration(), 20u);
    const std::string journal = test::TempDir::read(_study->currentJournalPath());
    EXPECT_TRUE(journal.starts_with("77              # Simulation / Seed Value\n"))
        << "the batch's first seed";
    uint32_t sequences = 0;
    ASSERT_TRUE(_study->countSequences(_study->currentJournalPath(), sequences));
    // One NEW_SEQ section in the batch gives one sequence in the journal.
    EXPECT_EQ(sequences, 1u);
    ASSERT_TRUE(_study->saveIteration());
    EXPECT_EQ(test::TempDir::read(_study->iterationDir(20) + "journal_20.jnl"), journal);
    // The saved iteration opens as the project's own.
    ASSERT_TRUE(_study->loadIteration(20));
    EXPECT_EQ(_simulator->getIteration(), 20u);
    EXPECT_EQ(_simulator->getInitialSeed(), 77);
}

// keepLastSaved() gives back the journal but does not rewind the simulator, so the iterations add
// up over the test: 5 dropped, 10 saved, 15 dropped, 20 saved, then 25 after the reload. This is
// why the saved copies compared are those of 0, 10 and 20.
TEST_F(ProjectRunControl, AProjectLetGoWithoutSavingKeepsItsJournalAsLastSaved) {
    // What the window does at a launch: the pages collected, a sequence, the project unsaved.
    const auto runFor = [this](uint32_t iterations) {
        collectPages(*_study);
        ASSERT_TRUE(_study->newSequence());
        // Marks the project as changed. keepLastSaved() leaves the journal of a saved project
        // alone, so without this line it would restore nothing.
        _study->setSaved(false);
        ASSERT_EQ(_study->run(iterations), Project::RUN_DONE) << _study->getMessage();
        ASSERT_TRUE(_study->endSequence());
    };
    const auto journal = [this] { return test::TempDir::read(_study->currentJournalPath()); };
    const auto savedCopy = [this](uint32_t iteration) {
        return test::TempDir::read(_study->iterationDir(iteration) + SavedIterations::journalName(iteration));
    };
    // Saved at iteration 0, then run: the static part alone.
    ASSERT_TRUE(_study->initSimulator(0, true));
    ASSERT_TRUE(_study->saveIteration());
    runFor(5);
    // Shows that the run did change the journal; otherwise the equality after keepLastSaved()
    // would prove nothing.
    ASSERT_NE(journal(), savedCopy(0));
    EXPECT_TRUE(_study->keepLastSaved());
    EXPECT_EQ(journal(), savedCopy(0));
    // Saved after a run, then run on, with a link planted at the journal's name: replaced, not followed.
    runFor(5);
    ASSERT_TRUE(_study->saveIteration());
    runFor(5);
    const std::string outside = _dir.write("outside.txt", "not a journal");
    // The journal has to go first, because create_symlink() fails on a name that exists.
    fs::remove(_study->currentJournalPath());
    fs::create_symlink(outside, _study->currentJournalPath());
    EXPECT_TRUE(_study->keepLastSaved());
    EXPECT_FALSE(fs::is_symlink(_study->currentJournalPath()));
    EXPECT_EQ(journal(), savedCopy(10));
    // Had the journal been written through the link, the text of this outside file would have been
    // overwritten.
    EXPECT_EQ(test::TempDir::read(outside), "not a journal");
    // Saved: nothing to give back, whatever stands there.
    runFor(5);
    ASSERT_TRUE(_study->saveIteration());
    _dir.write("Study.prj/Ravol.jnl", "edited by hand");
    EXPECT_TRUE(_study->keepLastSaved());
    EXPECT_EQ(journal(), "edited by hand");

    // Loaded, then run: the loaded iteration's journal.
    _study = project();
    ASSERT_TRUE(_study->open());
    ASSERT_EQ(_study->load(), 0);
    ASSERT_EQ(_simulator->getIteration(), 20u);
    runFor(5);
    EXPECT_TRUE(_study->keepLastSaved());
    EXPECT_EQ(journal(), savedCopy(20));
}

// With no saved iteration to go back to, keepLastSaved() restores what stood there before the
// batch: the former text, or no file at all.
TEST_F(ProjectRunControl, AProjectWithoutASavedIterationLetGoWithoutSavingKeepsTheJournalItHad) {
    const std::string batch =
        _dir.write("own.txt",
                   "[GLOBAL]\nTOPO_FILE = own_topo.kvx\n[NEW_SEQ]\nDOMAIN_NX = 40\nDOMAIN_NY = 40\n"
                   "LAUNCH_IT = 5\n");
    const std::string own = "a journal of the user's\n";
    for (const bool hadOne : {false, true}) {
        SCOPED_TRACE(hadOne ? "a journal of its own" : "no journal");
        const std::string name = hadOne ? "Own" : "Bare";
        _study = created(name);
        const std::string path = _study->currentJournalPath();
        // Written before open() and load(), so that the project finds it there as its own journal.
        if (hadOne) _dir.write(name + ".prj/Ravol.jnl", own);
        ASSERT_TRUE(_study->open());
        ASSERT_EQ(_study->load(), 1) << "no saved iteration";
        ASSERT_TRUE(runBatch(*_study, batch, runAnyway)) << _simulator->getLastMessage();
        ASSERT_NE(test::TempDir::read(path), own) << "the batch's journal";
        EXPECT_TRUE(_study->keepLastSaved());
        // Without a former journal, the one the batch wrote must be gone, not left behind or
        // emptied.
        EXPECT_EQ(fs::exists(path), hadOne);
        if (hadOne) {
            EXPECT_EQ(test::TempDir::read(path), own);
        }
        // The batch left the simulation started, and a batch is refused in that state, so the
        // second turn needs a simulator that is reset.
        _study->resetSimulator();
    }
}

TEST_F(ProjectRunControl, RunsNothingBeforeTheSimulatorIsReady) {
    EXPECT_EQ(_study->run(10), Project::RUN_ERROR);
    EXPECT_EQ(_study->getMessage(), "Simulator not created.");
}

TEST_F(ProjectRunControl, RecordsNoSequenceWithoutAnIterationAndRefusesBatchesAtTheWrongTime) {
    EXPECT_FALSE(_study->exportBatch(_dir.file("early.txt")));
    EXPECT_TRUE(
        _boxes.shown("Error!", "Error: Cannot export the batch file when simulation is not started!"));
    EXPECT_FALSE(fs::exists(_dir.file("early.txt")));
    start();
    ASSERT_EQ(_study->run(5), Project::RUN_DONE);
    ASSERT_TRUE(_study->endSequence());
    const std::string journal = test::TempDir::read(_study->currentJournalPath());
    // Drops the messages logged so far, so that the exact list compared below holds those of the
    // second endSequence() alone.
    _sink.clear();
    // The first endSequence() closed the sequence and no iteration has run since, so there is
    // nothing to record: the call fails and the journal keeps its text.
    EXPECT_FALSE(_study->endSequence());
    EXPECT_EQ(_sink.logged(test::ERROR),
              std::vector<std::string>{"Number of iteration for current sequence is negative or null!"});
    EXPECT_EQ(test::TempDir::read(_study->currentJournalPath()), journal);
    // The file late.txt does not exist either, yet the message is about the started simulation and
    // not about a file that cannot be opened.
    EXPECT_FALSE(runBatch(*_study, _dir.file("late.txt"), runAnyway));
    EXPECT_TRUE(_boxes.shown("Error!", "Error: Cannot launch the batch file when simulation is started!"));
}

}  // namespace
}  // namespace ravol
