/*
 * Saves a project under a new name and checks what reaches the new folder, what stays in the
 * former one and where the project works afterwards. On success the imported files, saved
 * iterations, journal and tables are copied, the current iteration is saved there, and later runs
 * write there. On refusal or failure the project must stay on its former folder with nothing left
 * at the destination. Snapshots from treeOf(), taken before a call and compared after it, prove
 * what was left alone, and expectOn() checks the project's path, name, working folder and journal
 * together. The last two tests check the folder copy on its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

/// Every file under a folder with its content, to tell that a folder was left as it was.
std::vector<std::string> treeOf(const fs::path& folder) {
    // An entry is "path=content" for a regular file and the bare path for the rest, so a changed
    // byte shows as well as an added or removed name. Links to folders are listed but not entered.
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        files.push_back(entry.is_regular_file() ? relative + "=" + test::TempDir::read(entry.path())
                                                : relative);
    }
    // The order of a directory iteration is unspecified; without sorting, two snapshots of the
    // same folder could differ.
    std::sort(files.begin(), files.end());
    return files;
}

/// A project on a small domain, saved at iteration 0, whose statistics tables are on: one line per
/// iteration.
class ProjectSaveAs : public test::ProjectFolderTest {
protected:
    // The tables are turned on before the project is created, with an interval of 1, so that the
    // number of lines in Stats.csv follows the number of iterations run.
    void SetUp() override {
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        KernelAccess::tracer()->setStatsEveryInterval(true);
        KernelAccess::tracer()->setStatsInterval(1);
        _study = created();
        startAtZero();
    }
    // The environment belongs to the whole process, so a TMPDIR set by one test would carry over
    // into the next.
    void TearDown() override { ::unsetenv("TMPDIR"); }

    void startAtZero() {
        ASSERT_TRUE(_study->initSimulator(0, true));
        ASSERT_TRUE(_study->saveIteration());
    }
    /// Runs a sequence of `iterations`, then moves the clock to `clock` when given.
    void runSequence(uint32_t iterations, uint32_t clock = 0) {
        ASSERT_TRUE(_study->newSequence());
        ASSERT_EQ(_study->run(iterations), Project::RUN_DONE) << _study->getMessage();
        // Moved before endSequence(), while the sequence is open. A single iteration can so be
        // saved as iteration 500, without 500 iterations being run; 0 leaves the clock alone.
        if (clock != 0) _simulator->setIteration(clock);
        ASSERT_TRUE(_study->endSequence());
    }
    /// The project is still the one of `path`, working there.
    void expectOn(const std::string& path, const std::string& name) {
        EXPECT_EQ(_study->getPath(), path);
        EXPECT_EQ(_study->getName(), name);
        // A project makes its folder the working folder of the process, so a Save As has to move
        // it, and a failed one has to leave it or put it back.
        EXPECT_EQ(fs::current_path(), fs::path(path));
        EXPECT_EQ(_study->currentJournalPath(), path + "/Ravol.jnl");
    }

    std::unique_ptr<Project> _study;
};

// The accepted names come first and each moves the project, so the refused ones are tried from the
// last accepted copy, and must leave the project there.
TEST_F(ProjectSaveAs, TakesOnlyAPlainNameAndMakesNothingForAnyOther) {
    struct Case {
        std::string name;
        std::string folder;  // under the test's folder, made first
        bool accepted;
    };
    // The name with a NUL inside is built with its length of 7. Without it the string would end at
    // the NUL and become "nul", a plain name that would be accepted.
    const std::vector<Case> cases = {
        {"Copy", "", true},
        {"Étude du delta 2", "dossier à côté", true},
        {".hidden copy", "", true},
        {"", "", false},
        {".", "", false},
        {"..", "", false},
        {"a/b", "", false},
        {"../Escape", "", false},
        {"back\\slash", "", false},
        {"tab\tname", "", false},
        {std::string("nul\0end", 7), "", false},
        {"NoFolder", "missing", false},
    };
    for (const Case& c : cases) {
        const fs::path folder = _dir.path() / c.folder;
        // Made for accepted cases only: the folder "missing" has to stay absent for its case to be
        // refused.
        if (c.accepted) fs::create_directories(folder);
        const std::string former = _study->getPath();
        const std::string formerName = _study->getName();
        // Taken over the whole test folder and not just the destination, so that a name such as
        // ../Escape is also caught if it leaves something elsewhere in it.
        const std::vector<std::string> before = treeOf(_dir.path());
        ASSERT_EQ(_study->saveAs(c.name, folder.string()), c.accepted) << c.name;
        if (c.accepted) {
            expectOn((folder / (c.name + ".prj")).string(), c.name);
            EXPECT_EQ(test::TempDir::read(_study->getPath() + "/version.txt"), "ravol=8.700\n");
            EXPECT_TRUE(fs::exists(former)) << c.name;
        } else {
            expectOn(former, formerName);
            EXPECT_EQ(treeOf(_dir.path()), before) << c.name;
        }
    }
    EXPECT_TRUE(_sink.logged(test::ERROR, "Refused project file name: a/b (a plain file name is needed)"));
    // A good name does not make up for an empty folder.
    EXPECT_FALSE(_study->saveAs("Copy", ""));
}

TEST_F(ProjectSaveAs, TheTemporaryProjectSavedUnderANameLeavesItsFolderAndSendsTheNextRunsTablesToTheNewOne) {
    ::setenv("TMPDIR", _dir.path().c_str(), 1);
    // Made with an empty folder, then created after TMPDIR was pointed at the test's folder; the
    // order counts, since the environment has to be set before create() runs.
    _study = std::make_unique<Project>(*_simulator, "Ravol", "", "");
    ASSERT_TRUE(_study->create());
    const std::string temporary = _study->getPath();
    startAtZero();
    // These 5 iterations are not saved by hand. The file iter_5/simulation.dat found in the new
    // folder below therefore comes from the save that is part of saveAs().
    runSequence(5);
    const std::string tables = test::TempDir::read(temporary + "/Stats.csv");
    ASSERT_FALSE(tables.empty());

    fs::create_directory(_dir.file("named"));
    ASSERT_TRUE(_study->saveAs("Delta", _dir.file("named")));
    const std::string named = _dir.file("named/Delta.prj");
    expectOn(named, "Delta");
    EXPECT_FALSE(_study->isTemporary());
    EXPECT_EQ(_study->getFolder(), _dir.file("named"));
    // The temporary folder is left in place with its own saved iteration; it is not moved or
    // removed.
    EXPECT_TRUE(fs::exists(temporary + "/iter_0/journal_0.jnl"));
    EXPECT_TRUE(fs::exists(named + "/iter_5/simulation.dat"));
    EXPECT_EQ(test::TempDir::read(named + "/Ravol.jnl"), test::TempDir::read(temporary + "/Ravol.jnl"));

    // A Save As that fails afterwards leaves the tables where the project stands.
    EXPECT_FALSE(_study->saveAs("Delta", _dir.file("named")));
    runSequence(5);
    // The second run must add nothing to the former tables, though the tracer was writing there
    // before the Save As.
    EXPECT_EQ(test::TempDir::read(temporary + "/Stats.csv"), tables);
    EXPECT_FALSE(test::TempDir::read(named + "/Stats.csv").empty());
}

// Saves between two runs of one open sequence. The tables are copied with their lines so far and
// go on from there, while the former file stops growing.
TEST_F(ProjectSaveAs, InTheMiddleOfARunTheTablesGoOnInTheNewFolderUnderTheirHeader) {
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    ASSERT_TRUE(_study->newSequence());
    ASSERT_EQ(_study->run(5), Project::RUN_DONE);
    const std::string before = test::TempDir::read(projectPath() + "/Stats.csv");
    ASSERT_EQ(lines(before), 6) << before;  // the header and one line per iteration
    // No endSequence() before this call: the sequence opened in the former folder is run on and
    // ended in the new one.
    ASSERT_TRUE(_study->saveAs("Copy", _dir.path().string()));
    ASSERT_EQ(_study->run(5), Project::RUN_DONE);
    ASSERT_TRUE(_study->endSequence());
    runSequence(3);

    const std::string tables = test::TempDir::read(projectPath("Copy") + "/Stats.csv");
    EXPECT_TRUE(tables.starts_with(before)) << tables;
    // The header and 5 lines from before the copy, 5 from the rest of the sequence and 3 from the
    // next one: 14 lines in all.
    EXPECT_EQ(lines(tables), 6 + 5 + 3) << tables;
    // rfind() gives the last place where the header occurs. At position 0 it is also the first, so
    // no second header was written at the change of folder.
    EXPECT_EQ(tables.rfind("Time;Abstract_Time;"), 0u) << "one header line, the first";
    EXPECT_EQ(test::TempDir::read(projectPath() + "/Stats.csv"), before);
}

TEST_F(ProjectSaveAs, CopiesTheImportedFilesTheSavedIterationsAndTheJournalAndReopensAtTheSameIteration) {
    runSequence(1, 500);
    ASSERT_TRUE(_study->saveIteration());
    // Iteration 800 is not saved in the former folder, so the copy gets iter_800 from the save
    // made by saveAs(), while iter_0 and iter_500 are copied.
    runSequence(1, 800);
    _dir.write("Study.prj/wells/W1.wel", "well file");
    _dir.write("Study.prj/centerline/.line", "hidden centerline");
    _dir.write("Study.prj/graphics.txt", "not copied: the window saves it again");
    // Taken after the files are planted, so that the check below shows that saving under a new
    // name changes nothing in the source, the unsaved iteration included.
    const std::vector<std::string> former = treeOf(projectPath());

    ASSERT_TRUE(_study->saveAs("Copy", _dir.path().string()));
    const std::string copy = projectPath("Copy");
    EXPECT_EQ(treeOf(projectPath()), former);
    // The exact list also shows what is left out: graphics.txt was planted in the source and is
    // absent here.
    EXPECT_EQ(test::TempDir::entries(copy),
              (std::vector<std::string>{"Ravol.jnl", "Stats.csv", "centerline", "erodibility", "erosive",
                                        "flattening", "iter_0", "iter_500", "iter_800", "tectonic",
                                        "topography", "version.txt", "wells"}));
    EXPECT_EQ(test::TempDir::read(copy + "/Stats.csv"), test::TempDir::read(projectPath() + "/Stats.csv"));
    EXPECT_EQ(test::TempDir::read(copy + "/wells/W1.wel"), "well file");
    EXPECT_EQ(test::TempDir::read(copy + "/centerline/.line"), "hidden centerline");
    EXPECT_EQ(test::TempDir::read(copy + "/iter_500/simulation.dat"),
              test::TempDir::read(projectPath() + "/iter_500/simulation.dat"));
    EXPECT_EQ(test::TempDir::read(copy + "/Ravol.jnl"), test::TempDir::read(projectPath() + "/Ravol.jnl"));
    EXPECT_EQ(_study->getLastIteration(), 800u);
    EXPECT_EQ(_study->getBaseIteration(), 800u);

    _study = project("Copy");
    ASSERT_TRUE(_study->open());
    // The copy is complete enough to be opened by itself, and load() picks its last iteration,
    // 800.
    ASSERT_EQ(_study->load(), 0);
    EXPECT_EQ(_simulator->getIteration(), 800u);
    EXPECT_TRUE(notices().empty());
}

TEST_F(ProjectSaveAs, GivesTheReasonOfTheCallThatCouldNotMakeTheFolder) {
    _dir.write("plain", "a file");
    // The first name has 252 characters and gets ".prj" added: 256 in all, one more than the usual
    // limit of 255 for a file name. The two others have good names, and it is the parent that is
    // absent or is a file.
    const struct {
        std::string folder;
        std::string name;
        const char* reason;
    } cases[] = {
        {_dir.path().string(), std::string(252, 'n'), "File name too long"},
        {_dir.file("missing"), "Elsewhere", "No such file or directory"},
        {_dir.file("plain"), "Elsewhere", "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        _sink.clear();
        EXPECT_FALSE(_study->saveAs(c.name, c.folder));
        EXPECT_TRUE(_sink.logged(test::ERROR, "Could not create the project folder " + c.folder + "/" +
                                                  c.name + ".prj: " + c.reason))
            << _sink.logged(test::ERROR).size();
        expectOn(projectPath(), "Study");
    }
}

// An existing destination is refused whatever it is: the project's own folder, another folder, a
// file or a link. Nothing in it is replaced or merged.
TEST_F(ProjectSaveAs, RefusesADestinationThatExistsAndStaysOnItsFormerFolder) {
    fs::create_directory(_dir.file("outside"));
    struct Case {
        std::string name;
        std::function<void()> plant;
    };
    const std::vector<Case> cases = {
        {"Study", [] {}},  // the project's own folder
        {"Other", [this] { fs::create_directories(projectPath("Other") + "/iter_9"); }},
        {"Plain", [this] { _dir.write("Plain.prj", "a file"); }},
        {"Link", [this] { fs::create_directory_symlink(_dir.file("outside"), projectPath("Link")); }},
    };
    for (const Case& c : cases) {
        c.plant();
        // Taken after plant(), so that what the case itself puts there is not mistaken for a
        // change made by saveAs().
        const std::vector<std::string> before = treeOf(_dir.path());
        _sink.clear();
        EXPECT_FALSE(_study->saveAs(c.name, _dir.path().string())) << c.name;
        EXPECT_EQ(treeOf(_dir.path()), before) << c.name;
        expectOn(projectPath(), "Study");
        EXPECT_TRUE(_sink.logged(
            test::ERROR, "Could not create the project folder " + projectPath(c.name) + ": File exists"))
            << c.name;
    }
    // The link leads to this folder; had it been followed, the project's files would be in here.
    EXPECT_TRUE(fs::is_empty(_dir.file("outside")));
    const std::string tables = test::TempDir::read(projectPath() + "/Stats.csv");
    // After four refusals the project still runs and saves in its own folder, and its tables are
    // continued, not begun again.
    runSequence(2);
    ASSERT_TRUE(_study->saveIteration());
    EXPECT_TRUE(fs::exists(projectPath() + "/iter_2/simulation.dat"));
    const std::string longer = test::TempDir::read(projectPath() + "/Stats.csv");
    EXPECT_GT(longer.size(), tables.size());
    EXPECT_TRUE(longer.starts_with(tables));
}

TEST_F(ProjectSaveAs, AFailureOnTheWayRemovesTheFolderItMadeAndGoesBack) {
    _dir.write("Study.prj/wells/W1.wel", "well file");
    const std::vector<std::string> former = treeOf(projectPath());
    // 12 reports: the total, 7 folders of imported files, then the save of iteration 0 in the new
    // folder (its total, its folder, the journal written and its copy).
    for (const int32_t reports : {0, 1, 4, 8, 9, 10, 11}) {
        // The argument is the number of reports let through before one is refused: 0 stops at the
        // first total, 1 and 4 among the folders, 8 at the total of the save, and 11 at the
        // twelfth and last report.
        stopProgressAfter(reports);
        EXPECT_FALSE(_study->saveAs("Copy", _dir.path().string())) << reports;
        EXPECT_FALSE(fs::exists(projectPath("Copy"))) << reports;
        EXPECT_EQ(treeOf(projectPath()), former) << reports;
        expectOn(projectPath(), "Study");
    }
    // Lets the reports through again, so that the next failure can come from the empty file alone.
    stopProgressAfter(-1);
    _dir.write("Study.prj/erosive/empty.txt", "");
    _sink.clear();
    EXPECT_FALSE(_study->saveAs("Copy", _dir.path().string()));
    EXPECT_FALSE(fs::exists(projectPath("Copy")));
    EXPECT_TRUE(_sink.logged(test::ERROR,
                             "Could not copy " + projectPath() + "/erosive/empty.txt: the file is empty"));
    expectOn(projectPath(), "Study");

    fs::remove(projectPath() + "/erosive/empty.txt");
    stopProgressAfter(-1);
    // The same name as in the failed attempts. An existing destination is refused, so this
    // succeeds only because they left no folder behind.
    EXPECT_TRUE(_study->saveAs("Copy", _dir.path().string()));
    // A total is reported as a negative number and a step as a positive one: -7 announces the
    // seven folders of imported files.
    EXPECT_EQ(_progress.front(), -7);
    EXPECT_EQ(_progress.size(), 12u);
}

TEST_F(ProjectSaveAs, ReportsEveryStepOfItsTotalWithSavedIterations) {
    // A few saved iterations, then more than the folders of imported files.
    uint32_t clock = 0;
    for (const size_t saved : {3u, 9u}) {
        SCOPED_TRACE(saved);
        std::vector<uint32_t> iterations;
        // Saves one iteration at a time until the project lists enough of them. The second turn
        // goes on from those of the first, and the clock moves by 100 so that no two share a
        // number.
        while (_study->listIterations(iterations) && iterations.size() < saved) {
            runSequence(1, clock += 100);
            ASSERT_TRUE(_study->saveIteration());
        }
        stopProgressAfter(-1);
        const std::string name = "Copy" + std::to_string(saved);
        ASSERT_TRUE(_study->saveAs(name, _dir.path().string()));
        expectOn(projectPath(name), name);
        EXPECT_EQ(test::TempDir::entries(projectPath(name)).size(), 7 + saved + 3)
            << "the folders, the saved iterations, the journal, the tables and the version file";
        // The total first: a folder of imported files or a saved iteration a step, each step once,
        // then the save of the current iteration with a total of its own.
        const auto total = static_cast<int32_t>(7 + saved);
        // front() on an empty vector is undefined, so the test has to stop here if nothing was
        // reported.
        ASSERT_FALSE(_progress.empty());
        EXPECT_EQ(_progress.front(), -total);
        // The next negative value is the total of the save that follows, so the copy's own steps
        // lie between the two.
        const auto next =
            std::find_if(_progress.begin() + 1, _progress.end(), [](int32_t s) { return s < 0; });
        EXPECT_EQ(std::count(_progress.begin() + 1, next, 1), total);
        // With 3 saved iterations the total is 10: -10 stands at index 0, the ten steps at 1 to 10
        // and the save's total at 11. A step of 0 or 2 in between would break this count or the
        // one above.
        EXPECT_EQ(next - _progress.begin(), total + 1) << "only steps of one before the save's total";
    }
}

TEST_F(ProjectSaveAs, CopiesAFolderFlatWithoutFollowingLinks) {
    fs::create_directories(_dir.file("source/sub"));
    fs::create_directory(_dir.file("outside"));
    // Three MiB and 17 bytes, so a copy made in blocks of a round size ends on a partial one. The
    // pattern repeats after 251 bytes, a prime, and so does not line up with such blocks: one that
    // is repeated, skipped or misplaced changes the content.
    std::string large(3 * (1 << 20) + 17, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    _dir.write("source/large.dat", large);
    _dir.write("source/.hidden", "hidden");
    _dir.write("source/sub/deeper.txt", "not copied");
    _dir.write("outside/secret.txt", "secret");
    fs::create_symlink(_dir.file("outside/secret.txt"), _dir.file("source/link.txt"));
    const std::string destination = _dir.file("copy") + "/";
    _sink.clear();
    // The destination does not exist yet; copyDirectory() makes it, with the mode checked below.
    ASSERT_TRUE(_study->copyDirectory(_dir.file("source") + "/", destination));
    // Hidden files are copied, while the subfolder and the link are left out without making the
    // copy fail.
    EXPECT_EQ(test::TempDir::entries(destination), (std::vector<std::string>{".hidden", "large.dat"}));
    EXPECT_TRUE(test::TempDir::read(destination + "large.dat") == large);
    EXPECT_EQ(test::TempDir::read(destination + ".hidden"), "hidden");
    struct stat made {};
    ASSERT_EQ(::stat(destination.c_str(), &made), 0);
    // The mask keeps the special bits as well as the permissions, so the folder must be open to
    // its owner and to nobody else, with no other bit set.
    EXPECT_EQ(made.st_mode & 07777, 0700u);
    EXPECT_TRUE(_sink.logged(test::WARNING,
                             "Not copied: " + _dir.file("source") + "/link.txt is not a regular file"));
}

// Runs copyDirectory() against sources it must refuse and destinations it must not write through,
// and checks the message of each case.
TEST_F(ProjectSaveAs, ACopyFailsOnAnEmptyFileAMissingSourceItselfAndALinkInTheDestination) {
    fs::create_directory(_dir.file("outside"));
    _dir.write("outside/kept.txt", "kept");
    struct Case {
        std::string what;
        std::function<void()> plant;
        std::string source;
        std::string destination;
        std::string error;
    };
    const std::string source = _dir.file("source") + "/";
    const std::vector<Case> cases = {
        {"empty file", [this] { _dir.write("source/empty.txt", ""); }, source, _dir.file("a") + "/",
         "Could not copy " + source + "empty.txt: the file is empty"},
        {"missing source", [] {}, _dir.file("missing") + "/", _dir.file("b") + "/",
         "Could not copy " + _dir.file("missing") + "/: not a folder"},
        {"into itself", [] {}, source, source, "Could not copy " + source + " into itself"},
        {"link to a file",
         [this] {
             fs::create_directory(_dir.file("c"));
             fs::create_symlink(_dir.file("outside/kept.txt"), _dir.file("c/file.txt"));
         },
         source, _dir.file("c") + "/", "Could not copy " + source + "file.txt into " + _dir.file("c") + "/"},
        {"link to a folder", [this] { fs::create_directory_symlink(_dir.file("outside"), _dir.file("d")); },
         source, _dir.file("d") + "/", "Could not copy into " + _dir.file("d") + "/: not a folder"},
    };
    // The source is rebuilt for each case: the empty file planted by the first one would otherwise
    // make the later copies fail for the wrong reason.
    for (const Case& c : cases) {
        fs::remove_all(_dir.file("source"));
        fs::create_directory(_dir.file("source"));
        _dir.write("source/file.txt", "copied");
        c.plant();
        _sink.clear();
        EXPECT_FALSE(_study->copyDirectory(c.source, c.destination)) << c.what;
        EXPECT_TRUE(_sink.logged(test::ERROR, c.error)) << c.what;
        // Matters most for the copy into itself, where opening the destination for writing could
        // empty the source before it is read.
        EXPECT_EQ(test::TempDir::read(_dir.file("source/file.txt")), "copied") << c.what;
    }
    // The list of names catches a file added through the linked folder; the content below catches
    // a write through the linked file.
    EXPECT_EQ(test::TempDir::entries(_dir.file("outside")), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(test::TempDir::read(_dir.file("outside/kept.txt")), "kept");
}

}  // namespace
}  // namespace ravol
