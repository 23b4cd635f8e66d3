/*
 * Checks how a project saves, lists, loads, navigates and deletes its saved iterations on disk,
 * and what is left when one of these is stopped, is refused or meets damaged files. Each test
 * starts with iteration 0 saved, moves the clock with advanceTo or saveAt, and may then plant,
 * break or remove files by hand. Results are read back from the project folder, the progress
 * reports, the log sink and the message boxes. The helpers end a sequence before its iteration is
 * saved, and a project object built anew has to be opened before it can load.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "support/FileSizeLimit.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

/// A project on a small domain whose runs jump to the iteration wanted: one iteration is run, then
/// the clock is set, so that saved iterations such as 500 or 1500 cost one iteration each.
class ProjectIterations : public test::ProjectFolderTest {
protected:
    void SetUp() override {
        // The size is set before the project and its simulator are built, since initSimulator
        // takes the grid from the parameters. The 50 rows reappear in the progress totals the
        // tests count.
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        _study = created();
        ASSERT_TRUE(_study->initSimulator(0, true));
        // Iteration 0 goes to disk here, which is why the lists of saved iterations expected in
        // the tests begin with 0.
        ASSERT_TRUE(_study->saveIteration());
    }

    /// Runs a sequence that ends at `iteration`.
    void advanceTo(uint32_t iteration) {
        ASSERT_TRUE(_study->newSequence());
        ASSERT_EQ(_study->run(1), Project::RUN_DONE) << _study->getMessage();
        // The clock is moved after the run and before the end of the sequence, so that the
        // sequence closes at the wanted iteration. After a save at 500, advanceTo(800) computes
        // one iteration and then calls the result 800.
        _simulator->setIteration(iteration);
        ASSERT_TRUE(_study->endSequence());
    }
    // A fatal assertion in a helper returns from the helper only: the test that called it goes on,
    // with the failure recorded.
    void saveAt(uint32_t iteration) {
        advanceTo(iteration);
        ASSERT_TRUE(_study->saveIteration());
    }
    std::vector<uint32_t> saved() const {
        std::vector<uint32_t> iterations;
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // If the listing fails, the failure is recorded and the vector is returned as it stands.
        EXPECT_TRUE(_study->listIterations(iterations));
        return iterations;
    }
    /// Saved iteration folders made by hand, each holding a journal that tells them apart.
    void plantSaved(const std::vector<uint32_t>& iterations) {
        for (const uint32_t iteration : iterations) {
            // The folder comes from the project while the journal is written under Study.prj, so
            // the helper fits only the project of that name. The journal is enough for the folder
            // to be listed as a saved iteration, though no state file is in it.
            fs::create_directory(_study->iterationDir(iteration));
            _dir.write("Study.prj/iter_" + std::to_string(iteration) + "/" + mark(iteration), "old");
        }
    }
    static std::string mark(uint32_t iteration) { return "journal_" + std::to_string(iteration) + ".jnl"; }
    // A save builds its folder under a name that begins with a dot, such as
    // .iter_600.0123456789abcdef.saving. An empty answer therefore means that no work folder or
    // temporary file was left at the top of the project folder.
    std::vector<std::string> hiddenEntries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(projectPath()))
            if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename());
        return names;
    }

    // Tests that reopen a project assign a new object here. The right-hand side is evaluated
    // first, so the new Project exists before the former one is destroyed.
    std::unique_ptr<Project> _study;
};

// Goes back in time: with 500, 1000 and 1500 on disk, a run ends at 800 and is saved. Neither the
// run nor the save deletes 1000 and 1500; that takes the explicit call to removeIterationsAbove.
TEST_F(ProjectIterations, ASaveAfterGoingBackKeepsTheLaterIterationsUntilARunSupersedesThem) {
    parameters().setInt("DOMAIN_NX", 200);
    ASSERT_TRUE(_study->initSimulator(0, true));
    saveAt(500);
    plantSaved({1000, 1500});
    advanceTo(800);
    // Emptied after the run, so that the first report found below is the total announced by the
    // save itself.
    _progress.clear();
    ASSERT_TRUE(_study->saveIteration());
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 500, 800, 1000, 1500}));
    EXPECT_EQ(test::TempDir::read(_study->iterationDir(1500) + mark(1500)), "old");
    EXPECT_EQ(_study->getBaseIteration(), 800u);
    ASSERT_FALSE(_progress.empty());
    // No folder removed, none replaced: 50 rows of the block and 7 more steps.
    EXPECT_EQ(_progress.front(), -(50 + 7));
    // The first report is the negated total, so the sum starts at the second one. The steps may
    // not go past the 57 announced.
    EXPECT_LE(std::accumulate(_progress.begin() + 1, _progress.end(), 0), 57);
    EXPECT_TRUE(fs::exists(_study->iterationDir(800) + "journal_800.jnl"));
    EXPECT_TRUE(hiddenEntries().empty());

    // Only iterations strictly after the argument are given, in rising order. The argument need
    // not be saved itself: 1200 is not, and yields 1500 alone.
    EXPECT_EQ(_study->laterIterations(500), (std::vector<uint32_t>{800, 1000, 1500}));
    EXPECT_EQ(_study->laterIterations(1200), std::vector<uint32_t>{1500});
    EXPECT_TRUE(_study->laterIterations(1500).empty());
    ASSERT_TRUE(_study->removeIterationsAbove(800));
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 500, 800}));
    ASSERT_TRUE(_study->removeIterationsAbove(800)) << "nothing left to remove";
}

// Deleting iterations also trims the tables that record them. The first column decides: a line
// stays when its iteration is not above the limit, and the header line stays in each case.
TEST_F(ProjectIterations, ARunSupersedingLaterIterationsCutsTheStatisticsTablesBackToItsIteration) {
    const std::string tables[] = {"Stats.csv", "CenterlineStats.csv", "GrainsizeStats.csv"};
    const auto read = [&](const std::string& name) {
        return test::TempDir::read(projectPath() + "/" + name);
    };
    // The limit used below is 800: the lines of 1000 and 1500 go, the line of 800 itself stays.
    _dir.write("Study.prj/Stats.csv", "Time;a\n500;1\n800;2\n1000;3\n1500;4\n");
    // One iteration may own several lines, as 800 does here. Both have to survive a cut at 800.
    _dir.write("Study.prj/CenterlineStats.csv", "Iteration;b\n500;1\n800;1\n800;2\n1000;1\n");
    // Grain-size lines name no iteration: only a run from the start supersedes them.
    const std::string grains = "Side;c\n1;5\n-1;6\n";
    _dir.write("Study.prj/GrainsizeStats.csv", grains);
    plantSaved({500, 1000, 1500});

    ASSERT_TRUE(_study->removeIterationsAbove(800));
    // No folder was planted for 800, so 500 is the last one left, yet the tables are still cut at
    // 800 and not at 500.
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 500}));
    EXPECT_EQ(read(tables[0]), "Time;a\n500;1\n800;2\n");
    EXPECT_EQ(read(tables[1]), "Iteration;b\n500;1\n800;1\n800;2\n");
    EXPECT_EQ(read(tables[2]), grains);
    // A limit of 0 means a run from the start, the one case in which the grain-size lines go too.
    // Iteration 0 itself is not above the limit and stays.
    ASSERT_TRUE(_study->removeIterationsAbove(0));
    EXPECT_EQ(read(tables[0]), "Time;a\n");
    EXPECT_EQ(read(tables[1]), "Iteration;b\n");
    EXPECT_EQ(read(tables[2]), "Side;c\n");
    EXPECT_TRUE(hiddenEntries().empty());
    for (const std::string& name : tables) EXPECT_FALSE(fs::is_symlink(projectPath() + "/" + name));
}

// Cuts a table twice: first with too little room for the result, then with a symbolic link in the
// table's place. In the first case the old lines must survive whole, in the second the target of
// the link must.
TEST_F(ProjectIterations, ATableThatCannotBeCutKeepsEveryLineAndALinkAtItsNameIsNeverWrittenThrough) {
    const std::string lines = "Time;a\n500;1\n800;2\n";
    _dir.write("Study.prj/Stats.csv", lines);
    // No table to cut where a folder stands at its name.
    fs::create_directory(projectPath() + "/CenterlineStats.csv");
    {
        // As on a full disk: the kept lines do not fit.
        test::FileSizeLimit limit(4);
        // The lines to keep, the header and the one of 500, take 13 bytes, and the limit allows 4.
        // The limit lives in its own block so that the writes after it succeed again.
        EXPECT_FALSE(_study->removeIterationsAbove(500));
    }
    EXPECT_TRUE(_sink.contains("Cannot write " + projectPath() + "/Stats.csv: the file keeps its lines"));
    EXPECT_EQ(test::TempDir::read(projectPath() + "/Stats.csv"), lines);
    EXPECT_TRUE(hiddenEntries().empty());

    // A second temporary folder keeps the target of the link outside the project, where a cut has
    // no business.
    test::TempDir elsewhere;
    const std::string outside = elsewhere.write("outside.csv", lines);
    fs::remove(projectPath() + "/Stats.csv");
    fs::create_symlink(outside, projectPath() + "/Stats.csv");
    ASSERT_TRUE(_study->removeIterationsAbove(500));
    // The link gives way to a regular file holding the cut lines. Writing through the link would
    // have left it in place and shortened the outside file instead.
    EXPECT_FALSE(fs::is_symlink(projectPath() + "/Stats.csv"));
    EXPECT_EQ(test::TempDir::read(projectPath() + "/Stats.csv"), "Time;a\n500;1\n");
    EXPECT_EQ(test::TempDir::read(outside), lines);
    // The folder standing at the table's name outlives both calls, and the second one succeeds in
    // spite of it.
    EXPECT_TRUE(fs::is_directory(projectPath() + "/CenterlineStats.csv"));
}

TEST_F(ProjectIterations, TheProgressOfASaveAndOfALoadEndsAtItsTotalWhateverTheGridsShape) {
    // Wide, tall, square and small grids: a count that mixed up rows and columns could still come
    // out right on 60x60, but not on both 200x50 and 50x200.
    const struct { int nx, ny; } grids[] = {{200, 50}, {50, 200}, {60, 60}, {21, 20}};
    for (const auto& grid : grids) {
        const std::string shape = std::to_string(grid.nx) + "x" + std::to_string(grid.ny);
        parameters().setInt("DOMAIN_NX", grid.nx);
        parameters().setInt("DOMAIN_NY", grid.ny);
        // Each grid gets a project of its own, named after its shape, so no saved iteration of
        // another size is in its folder.
        _study = created(shape);
        ASSERT_TRUE(_study->initSimulator(0, true));
        ASSERT_TRUE(_study->saveIteration());
        advanceTo(500);
        // The order matters: the save writes iteration 500, which the load then reads.
        const std::function<bool()> operations[] = {[this] { return _study->saveIteration(); },
                                                    [this] { return _study->loadIteration(500); }};
        for (const auto& operation : operations) {
            // Lifts any stop and has to start a fresh record too: with the reports of the save
            // still there, the load would show two negative totals instead of one.
            stopProgressAfter(-1);
            ASSERT_TRUE(operation()) << shape;
            // One total, announced first, and reached by the steps that follow.
            ASSERT_FALSE(_progress.empty());
            EXPECT_EQ(std::count_if(_progress.begin(), _progress.end(), [](int32_t s) { return s < 0; }), 1)
                << shape;
            // The total comes first as a negative number and the steps follow as positive ones. On
            // 50 rows a save announces -57, and its steps must add up to exactly 57.
            EXPECT_EQ(std::accumulate(_progress.begin() + 1, _progress.end(), 0), -_progress.front())
                << shape;
        }
    }
}

TEST_F(ProjectIterations, ASaveStoppedBeforeItEndsLeavesTheSavedIterationsAsTheyWere) {
    saveAt(500);
    plantSaved({1000, 1500});
    advanceTo(800);
    // 58 reports before the new folder takes its place: the total, the folder, the map, 50 of the
    // block (one per row), the block, the generator state, the wells, the centerline, the journal.
    for (const int32_t reports : {0, 1, 2, 30, 53, 55, 57}) {
        // Rows are reports 4 to 53, so 0, 1 and 2 stop before the block, 30 stops inside it, and
        // 53, 55 and 57 stop among the steps after the rows. 57 is the largest number that still
        // stops the save before its folder takes its place.
        stopProgressAfter(reports);
        EXPECT_FALSE(_study->saveIteration()) << reports;
        EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 500, 1000, 1500})) << reports;
        EXPECT_EQ(test::TempDir::read(_study->iterationDir(1500) + mark(1500)), "old");
        EXPECT_TRUE(hiddenEntries().empty()) << reports;
        // The base iteration follows the saves and not the clock: the run stands at 800, but the
        // last save that succeeded is 500.
        EXPECT_EQ(_study->getBaseIteration(), 500u);
    }
    stopProgressAfter(-1);
    // The stopped attempts cost nothing of the run: the same state at 800 is saved once the stop
    // is lifted.
    ASSERT_TRUE(_study->saveIteration());
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 500, 800, 1000, 1500}));
}

TEST_F(ProjectIterations, SavingTheSameIterationAgainReplacesItsFolderWholeUnlessItHoldsAUsersFile) {
    saveAt(500);
    // What a write killed before its rename leaves goes with the folder it was written in.
    const std::string killed = "simulation.dat.0123456789abcdef.part";
    _dir.write("Study.prj/iter_500/" + killed, "from a killed save");
    // The leftover does not count as a user's file, so the save goes ahead and the whole folder is
    // replaced, the leftover included.
    ASSERT_TRUE(_study->saveIteration());
    EXPECT_FALSE(fs::exists(_study->iterationDir(500) + killed));
    EXPECT_TRUE(fs::exists(_study->iterationDir(500) + "simulation.dat"));
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 500}));

    // A file of the user's: the save writes nothing, and every file stays as it was.
    _dir.write("Study.prj/iter_500/notes.txt", "the user's");
    // Both contents are read before the refused save, so that a partial write to either the
    // project's journal or the saved block would show as a difference.
    const std::string journal = test::TempDir::read(projectPath() + "/Ravol.jnl");
    const std::string block = test::TempDir::read(_study->iterationDir(500) + "simulation.dat");
    EXPECT_FALSE(_study->saveIteration());
    EXPECT_TRUE(_sink.contains("Cannot replace the saved iteration " + projectPath() +
                               "/iter_500: it holds notes.txt, which no save writes"));
    EXPECT_EQ(test::TempDir::read(_study->iterationDir(500) + "notes.txt"), "the user's");
    EXPECT_EQ(test::TempDir::read(_study->iterationDir(500) + "simulation.dat"), block);
    EXPECT_EQ(test::TempDir::read(projectPath() + "/Ravol.jnl"), journal);
    EXPECT_TRUE(hiddenEntries().empty());

    // Save As writes the iteration afresh in the new folder; the user's file stays in the former.
    ASSERT_TRUE(_study->saveAs("Copy", _dir.path().string()));
    // projectPath with a name gives the new folder, and without one still the former folder, where
    // the refused save left the user's file.
    EXPECT_TRUE(fs::exists(projectPath("Copy") + "/iter_500/simulation.dat"));
    EXPECT_FALSE(fs::exists(projectPath("Copy") + "/iter_500/notes.txt"));
    EXPECT_EQ(test::TempDir::read(projectPath() + "/iter_500/notes.txt"), "the user's");
}

// Deletion is all or nothing. A single foreign file in the last folder keeps each later iteration
// and the lines of the table.
TEST_F(ProjectIterations, ARunSupersedesNoIterationWhileOneOfThemHoldsAUsersFile) {
    _dir.write("Study.prj/Stats.csv", "Time;a\n500;1\n1000;2\n1500;3\n");
    saveAt(500);
    saveAt(1000);
    saveAt(1500);
    const std::string kept = "Study.prj/iter_1500/notes.txt";
    _dir.write(kept, "the user's");
    const std::string refusal = projectPath() + "/iter_1500: it holds notes.txt, which no save writes";
    // supersedingRefusal only asks and deletes nothing. It names the folder and the file that
    // stand in the way, or returns an empty text when nothing does.
    EXPECT_EQ(_study->supersedingRefusal(500), refusal);
    EXPECT_EQ(_study->supersedingRefusal(1000), refusal);
    // The file lies in iteration 1500 itself, which a run from 1500 does not delete. Only the
    // folders after the given iteration are looked at.
    EXPECT_EQ(_study->supersedingRefusal(1500), "") << "nothing after it to delete";
    EXPECT_FALSE(_study->removeIterationsAbove(500));
    EXPECT_TRUE(_sink.contains("Cannot delete the saved iteration " + refusal));
    // The folder of 1000 holds nothing foreign and could have gone. It stays because the check
    // covers the later folders before the first one is deleted.
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 500, 1000, 1500})) << "iteration 1000 too";
    EXPECT_TRUE(fs::exists(_study->iterationDir(1000) + "simulation.dat"));
    EXPECT_EQ(test::TempDir::read(_dir.file(kept)), "the user's");
    // The table still has its lines above 500: a refusal comes before the cut as well.
    EXPECT_EQ(test::TempDir::read(projectPath() + "/Stats.csv"), "Time;a\n500;1\n1000;2\n1500;3\n");

    // Once the file is gone, so are they; a well the wells folder holds, though the project no longer
    // names it, is one a save wrote.
    fs::remove(_dir.file(kept));
    _dir.write("Study.prj/wells/Old", "a well imported once");
    // A state file named after a well counts as written by a save because the wells folder holds a
    // file of that name. Without wells/Old, Old.dat would be a stranger like notes.txt.
    _dir.write("Study.prj/iter_1500/Old.dat", "its state");
    EXPECT_EQ(_study->supersedingRefusal(500), "");
    EXPECT_TRUE(_study->removeIterationsAbove(500));
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 500}));
}

// The start of a batch rewrites iteration 0, so a foreign file there blocks the launch before
// anything is deleted. With the file removed, the same batch runs.
TEST_F(ProjectIterations, ABatchWhoseStartReplacesASavedIterationZeroHoldingAUsersFileIsRefused) {
    saveAt(500);
    _dir.write("Study.prj/iter_0/notes.txt", "the user's");
    const std::string batch = _dir.write("run.txt",
                                         "[GLOBAL]\nTOPO_FILE = topo.kvx\n[NEW_SEQ]\nSIM_SEED = 7\nDOMAIN_NX "
                                         "= 24\nDOMAIN_NY = 20\nLAUNCH_IT = 3\n");
    ASSERT_TRUE(_study->loadIteration(0));
    const std::string journal = test::TempDir::read(_study->iterationDir(0) + "journal_0.jnl");
    bool asked = false;
    // Stands for the user's consent to delete the later iterations. It notes that it was called,
    // and its result decides whether the batch goes on.
    const auto beforeRun = [&](const std::vector<std::string>&) {
        asked = true;
        return _study->removeIterationsAbove(0);
    };
    EXPECT_FALSE(runBatch(*_study, batch, beforeRun));
    EXPECT_FALSE(asked) << "refused before the question of the later iterations";
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back().text,
              "Error: Cannot launch the batch file: its start replaces the saved iteration\n" +
                  projectPath() + "/iter_0: it holds notes.txt, which no save writes.\nNothing was changed.");
    // Iteration 500 is still there because the callback, which would have deleted it, was not
    // reached.
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 500}));
    EXPECT_EQ(test::TempDir::read(_study->iterationDir(0) + "notes.txt"), "the user's");
    EXPECT_EQ(test::TempDir::read(_study->iterationDir(0) + "journal_0.jnl"), journal);

    fs::remove(_study->iterationDir(0) + "notes.txt");
    EXPECT_TRUE(runBatch(*_study, batch, beforeRun));
    // This time the callback ran and deleted 500. The batch leaves 0 as the only saved iteration.
    EXPECT_EQ(saved(), std::vector<uint32_t>{0});
    EXPECT_NE(test::TempDir::read(_study->iterationDir(0) + "journal_0.jnl"), journal) << "the batch's start";
}

TEST_F(ProjectIterations, NavigatesBetweenTheSavedIterations) {
    saveAt(500);
    saveAt(1000);
    ASSERT_TRUE(_study->loadPreviousIteration());
    EXPECT_EQ(_study->getLastIteration(), 500u);
    // The clock stands at 700, which is not saved. The first step forward must find the next saved
    // iteration above it, 1000, rather than the neighbour of 500.
    advanceTo(700);
    struct Step {
        bool forward;
        bool loaded;
        uint32_t last;  // after the step
    };
    // The two ends answer differently. Forward from 1000 returns false and stays there; back from
    // 0 returns true and stays at 0.
    const std::vector<Step> steps = {
        {true, true, 1000}, {true, false, 1000}, {false, true, 500},
        {false, true, 0},   {false, true, 0},    {true, true, 500},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.forward ? _study->loadNextIteration() : _study->loadPreviousIteration(), step.loaded)
            << step.last;
        EXPECT_EQ(_study->getLastIteration(), step.last);
        EXPECT_EQ(_simulator->getIteration(), step.last);
    }
    ASSERT_TRUE(_study->loadNextIteration());
    // Back from the unsaved 1200 leads to 1000, the nearest saved iteration below it, and not to
    // 500.
    advanceTo(1200);
    ASSERT_TRUE(_study->loadPreviousIteration());
    EXPECT_EQ(_study->getLastIteration(), 1000u);
    // Reaching either end of the list shows no message box.
    EXPECT_TRUE(notices().empty());
}

TEST_F(ProjectIterations, ReopensBesideALeftoverOfACrashedSaveAndClearsItAtTheNextSave) {
    saveAt(300);
    // The leftover bears the name of iteration 600, the one saved later in the test. Until then it
    // must be neither listed nor loaded as a saved iteration.
    const std::string leftover = projectPath() + "/.iter_600.0123456789abcdef.saving";
    fs::create_directory(leftover);
    _dir.write("Study.prj/.iter_600.0123456789abcdef.saving/simulation.dat", "half");
    // A new object on the same folder, as in a new session: open comes first, then load, which
    // answers 0 when it succeeds.
    _study = project();
    ASSERT_TRUE(_study->open());
    ASSERT_EQ(_study->load(), 0);
    EXPECT_EQ(_study->getLastIteration(), 300u);
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 300}));
    advanceTo(600);
    ASSERT_TRUE(_study->saveIteration());
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 300, 600}));
}

// Plants one bad folder at a time beside the good save of 300 and reopens the project. Folders
// whose names are not accepted as iterations are passed over in silence; a well-named but unusable
// one gives a warning, and the load falls back to 300.
TEST_F(ProjectIterations, OpenLoadsTheLastGoodSaveBesideStrayOrBrokenIterationFolders) {
    saveAt(300);
    const std::string good = test::TempDir::read(_study->iterationDir(300) + "simulation.dat");
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* skipped;  // the folder the warning names; none for a stray name
    };
    // The fifth entry is used again by its index after the loop, so the order of this table
    // matters.
    const std::vector<Case> cases = {
        {"NotCanonical", [this] { fs::create_directory(projectPath() + "/iter_002"); }, ""},
        {"Signed", [this] { fs::create_directory(projectPath() + "/iter_+2"); }, ""},
        {"BeyondTheIterations", [this] { fs::create_directory(projectPath() + "/iter_4294967295"); }, ""},
        {"EmptyAbove", [this] { fs::create_directory(projectPath() + "/iter_900"); }, "iter_900"},
        {"UnreadableAbove",
         [this] {
             // A copy of a good save whose journal is renamed to suit its folder, so the broken
             // block is the only thing wrong with iteration 900.
             fs::copy(_study->iterationDir(300), projectPath() + "/iter_900");
             fs::rename(projectPath() + "/iter_900/journal_300.jnl",
                        projectPath() + "/iter_900/journal_900.jnl");
             _dir.write("Study.prj/iter_900/simulation.dat", "broken\n");
         },
         "iter_900"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        _sink.clear();
        _study = project();
        ASSERT_TRUE(_study->open());
        ASSERT_EQ(_study->load(), 0);
        EXPECT_EQ(_study->getLastIteration(), 300u);
        EXPECT_EQ(_simulator->getIteration(), 300);
        const std::string warning = projectPath() + "/" + c.skipped + " is incomplete or unreadable: skipped";
        // The logged answer is compared with whether a folder is named at all: for a stray name
        // the text is empty and the warning must be absent.
        EXPECT_EQ(_sink.logged(test::WARNING, "Saved iteration " + warning), *c.skipped != '\0');
        // Removes what the case planted, so that the next one starts again from iterations 0 and
        // 300.
        for (const fs::directory_entry& entry : fs::directory_iterator(projectPath()))
            if (entry.path().filename().string().starts_with("iter_") &&
                entry.path().filename() != "iter_0" && entry.path().filename() != "iter_300")
                fs::remove_all(entry.path());
    }
    EXPECT_EQ(test::TempDir::read(_study->iterationDir(300) + "simulation.dat"), good);
    // Cancelled in the progress display, before its broken block is measured: no earlier save is tried.
    cases[4].plant();
    _study = project();
    ASSERT_TRUE(_study->open());
    _sink.clear();
    // A load the user stops differs from a load that fails: it answers 2 at once, without a
    // warning about the save and without falling back to 300.
    stopProgressAfter(1);
    EXPECT_EQ(_study->load(), 2);
    EXPECT_FALSE(_sink.loggedStartingWith(test::WARNING, "Saved iteration "));
    stopProgressAfter(-1);
    fs::remove_all(projectPath() + "/iter_900");
    // With no good save at all the project does not open.
    _dir.write("Study.prj/iter_300/simulation.dat", "broken\n");
    // Iteration 0 loses its journal and 300 has a broken block, so no saved iteration is left to
    // fall back to.
    fs::remove(_study->iterationDir(0) + "journal_0.jnl");
    _study = project();
    ASSERT_TRUE(_study->open());
    EXPECT_EQ(_study->load(), 2);
}

// Loading a saved iteration also rewrites the project's current journal. When that write fails,
// the error must name the journal and not send the load from one save to the next as if they were
// damaged.
TEST_F(ProjectIterations, OpenWhileWritesFailSaysTheJournalCannotBeWrittenNotThatEverySaveIsBroken) {
    saveAt(300);
    _study = project();
    ASSERT_TRUE(_study->open());
    _sink.clear();
    int32_t loaded = 0;
    {
        // A file size limit stands for a full disk: the current journal cannot be rewritten.
        const test::FileSizeLimit limit(100);
        // The answer is kept in a variable declared outside the block, so that it is checked once
        // the limit has ended.
        loaded = _study->load();
    }
    EXPECT_EQ(loaded, 2);
    EXPECT_FALSE(_sink.loggedStartingWith(test::WARNING, "Saved iteration ")) << "the saves are sound";
    EXPECT_TRUE(_sink.logged(test::ERROR, "Cannot write the current journal " + _study->currentJournalPath() +
                                              " from " + _study->iterationDir(300) +
                                              "journal_300.jnl: File too large"));
    // With room again, the same project opens.
    _study = project();
    ASSERT_TRUE(_study->open());
    EXPECT_EQ(_study->load(), 0);
    EXPECT_EQ(_study->getLastIteration(), 300u);
}

/// A journal line as the writer makes it: the value in its column, then the label path.
std::string journalLine(const std::string& value, const std::string& labels) {
    // Pads the value to 15 characters: "60" gets 13 blanks. The size is tested first because the
    // subtraction is unsigned and would wrap round for a longer value.
    return value + std::string(value.size() < 15 ? 15 - value.size() : 0, ' ') + " # " + labels;
}

TEST_F(ProjectIterations, ASavedJournalBeyondTheLimitsOfALaunchIsRefusedNamingTheKeyword) {
    saveAt(300);
    const std::string path = _study->iterationDir(300) + "journal_300.jnl";
    const std::string journal = test::TempDir::read(path);
    const std::string lagX = "Domain / Lags / Lag X (m)";
    const std::string nodesX = "Domain / Dimensions / Number of nodes along X";
    const std::string unreadable = "Error: Cannot read parameters from journal file.";
    struct Case {
        std::string line;  // the line of the saved journal replaced
        std::string replacement;
        std::string keyword;
        std::string box;  // how the box begins
    };
    // The first two values are refused while the journal is read, the third only when the
    // simulator is initialised. The box tells the two stages apart.
    const std::vector<Case> cases = {
        // Beyond the hard limits: refused as the journal is replayed.
        {journalLine("10", lagX), journalLine("1e308", lagX), "DOMAIN_DX = 1e+308", unreadable},
        {journalLine("10", lagX), journalLine("1e-300", lagX), "DOMAIN_DX = 1e-300", unreadable},
        // Within them but out of the range a launch accepts: refused before the grid is built.
        {journalLine("60", nodesX), journalLine("100000", nodesX), "DOMAIN_NX = 100000",
         "Error: Cannot initialize simulator.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        std::string text = journal;
        const size_t at = text.find(c.line);
        // Checked before the replacement: had the saved journal another layout, the case would
        // otherwise change nothing or fail in a confusing way.
        ASSERT_NE(at, std::string::npos) << c.line;
        text.replace(at, c.line.size(), c.replacement);
        _dir.write("Study.prj/iter_300/journal_300.jnl", text);
        _sink.clear();
        test::RecordingBoxes boxes;
        EXPECT_FALSE(_study->loadIteration(300));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_TRUE(boxes.boxes()[0].text.starts_with(c.box)) << boxes.boxes()[0].text;
        EXPECT_TRUE(_sink.contains(c.keyword));
        // The simulator may have no domain left, or still its former one. A wider one would mean
        // that the refused size had been built.
        EXPECT_TRUE(_simulator->getDomain() == nullptr || _simulator->getDomain()->getNx() <= 60);
    }
    _dir.write("Study.prj/iter_300/journal_300.jnl", journal);
    // With its journal put back, the iteration loads: the refusals spoiled neither the other saved
    // files nor the project.
    EXPECT_TRUE(_study->loadIteration(300));
}

TEST_F(ProjectIterations, AJournalGridTheSavedBlockCannotHoldIsRefusedBeforeItIsBuilt) {
    saveAt(300);
    const std::string path = _study->iterationDir(300) + "journal_300.jnl";
    const std::string journal = test::TempDir::read(path);
    const std::string nodesX = "Domain / Dimensions / Number of nodes along X";
    std::string text = journal;
    const size_t at = text.find(journalLine("60", nodesX));
    ASSERT_NE(at, std::string::npos);
    // Within the ranges of a launch, ten times the columns the block holds.
    text.replace(at, journalLine("60", nodesX).size(), journalLine("600", nodesX));
    _dir.write("Study.prj/iter_300/journal_300.jnl", text);
    _sink.clear();
    test::RecordingBoxes boxes;
    EXPECT_FALSE(_study->loadIteration(300));
    EXPECT_TRUE(boxes.shown("Error!",
                            "Error: The format of the binary simulation file is not correct.\nLook at "
                            "the Message Window for more details.\n"));
    EXPECT_TRUE(_sink.loggedStartingWith(
        test::ERROR, "Simulation block " + _study->iterationDir(300) + "simulation.dat holds "));
    EXPECT_TRUE(_simulator->getDomain() == nullptr || _simulator->getDomain()->getNx() == 60);
    _dir.write("Study.prj/iter_300/journal_300.jnl", journal);
    EXPECT_TRUE(_study->loadIteration(300));
}

// A centerline that is absent is only a warning. One that is present but unreadable fails the
// load, as a later test shows.
TEST_F(ProjectIterations, AMissingCenterlineOnlyWarns) {
    saveAt(300);
    fs::remove(_study->iterationDir(300) + "centerline.txt");
    _sink.clear();
    ASSERT_TRUE(_study->loadIteration(300));
    EXPECT_TRUE(_sink.logged(
        test::WARNING, "No centerline at this time of the simulation (will be created at next launch)"));
    EXPECT_TRUE(notices().empty());
}

TEST_F(ProjectIterations, AnUnreadableJournalFailsTheLoadBeforeAnyStateFileIsRead) {
    saveAt(300);
    ASSERT_TRUE(_study->loadIteration(0));
    _dir.write("Study.prj/iter_300/journal_300.jnl", "abc\n");
    // The block is removed as a probe: a load that went past the journal would complain about it.
    // The single box, which names the journal, shows that it stopped earlier.
    fs::remove(_study->iterationDir(300) + "simulation.dat");
    EXPECT_FALSE(_study->loadIteration(300));
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_TRUE(
        _boxes.shown("Error!",
                     "Error: Cannot read parameters from journal file.\nLook at the Message Window for more "
                     "details.\n"));
    // The project still names 0 as its last iteration, but the simulator is not ready after the
    // failed load.
    EXPECT_EQ(_study->getLastIteration(), 0u);
    EXPECT_FALSE(_simulator->isReady(false));
}

// Breaks one state file at a time and expects the box that belongs to it. Each file is put back
// before the next case, so a box can only come from the file just broken.
TEST_F(ProjectIterations, EachUnreadableStateFileGivesItsBox) {
    saveAt(300);
    const std::string more = "\nLook at the Message Window for more details.\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"current_params.txt", "Error: The format of the Dynamic Parameters file is not correct." + more},
        {"erodibility.txt", "Error: Problem when reading the erodibility map file." + more},
        {"simulation.dat", "Error: The format of the binary simulation file is not correct." + more},
        {"centerline.txt",
         "Error: Input centerline file has a bad format or centerline is too short." + more},
    };
    for (const auto& [file, box] : cases) {
        const std::string path = _study->iterationDir(300) + file;
        const std::string good = test::TempDir::read(path);
        _dir.write("Study.prj/iter_300/" + file, "broken\n");
        test::RecordingBoxes boxes;
        EXPECT_FALSE(_study->loadIteration(300)) << file;
        EXPECT_TRUE(boxes.shown("Error!", box)) << file;
        _dir.write("Study.prj/iter_300/" + file, good);
    }
    EXPECT_TRUE(_study->loadIteration(300));
}

TEST_F(ProjectIterations, AnErodibilityMapOfUndefinedValuesOnlyGivesItsBox) {
    saveAt(300);
    const std::string path = _study->iterationDir(300) + "erodibility.txt";
    const std::string good = test::TempDir::read(path);
    // The header as saved, then the undefined text in place of every value.
    std::string undefined;
    bool values = false;
    std::istringstream in(good);
    // The flag is raised after its line is copied, so the KVX_VALUES line itself is kept and the
    // replacement begins with the line after it.
    for (std::string line; std::getline(in, line);) {
        undefined += (values ? "NA" : line) + "\n";
        values = values || line.starts_with("KVX_VALUES");
    }
    _dir.write("Study.prj/iter_300/erodibility.txt", undefined);
    test::RecordingBoxes boxes;
    _sink.clear();
    EXPECT_FALSE(_study->loadIteration(300));
    EXPECT_TRUE(boxes.shown("Error!",
                            "Error: Problem when reading the erodibility map file.\nLook at the "
                            "Message Window for more details.\n"));
    EXPECT_TRUE(_sink.contains("Every value of the grid is undefined: it gives no column an erodibility"));
    _dir.write("Study.prj/iter_300/erodibility.txt", good);
    EXPECT_TRUE(_study->loadIteration(300));
}

TEST_F(ProjectIterations, AReadOnlyProjectFolderRefusesTheSaveAndKeepsWhatItHolds) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    saveAt(300);
    advanceTo(600);
    // The owner can still list and enter the folder but cannot add or rename entries in it, so the
    // save has no place for its new folder.
    fs::permissions(projectPath(), fs::perms::owner_read | fs::perms::owner_exec);
    const bool savedThere = _study->saveIteration();
    // Writing is allowed again before the first check, so that a failed check does not leave a
    // temporary folder that cannot be removed.
    fs::permissions(projectPath(), fs::perms::owner_all);
    EXPECT_FALSE(savedThere);
    EXPECT_EQ(saved(), (std::vector<uint32_t>{0, 300}));
    EXPECT_EQ(_study->getBaseIteration(), 300u);
    ASSERT_TRUE(_study->loadIteration(300));
}

TEST_F(ProjectIterations, NothingIsSavedOrLoadedBeforeTheProjectIsOpened) {
    const std::unique_ptr<Project> closed = project("Other");
    // With no project open, a save answers true and writes nothing, while the loads and the
    // listing report failure. A caller cannot take true as proof that files exist.
    EXPECT_TRUE(closed->saveIteration());
    EXPECT_FALSE(fs::exists(projectPath("Other")));
    EXPECT_EQ(closed->load(), 2);
    EXPECT_FALSE(closed->loadIteration(0));
    EXPECT_FALSE(closed->loadNextIteration());
    std::vector<uint32_t> iterations;
    EXPECT_FALSE(closed->listIterations(iterations));
}

}  // namespace
}  // namespace ravol
