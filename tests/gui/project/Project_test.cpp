/*
 * Drives a project against real folders in a temporary directory: creating, opening, version
 * checks, removals, stream copies, the temporary project, and a save followed by an open.
 * created() hands a test a project whose folder already exists, while project() gives one that
 * still has to be created or opened. Results are judged from three sides: what lies on disk, which
 * boxes were shown and which messages were logged. The kernel's parameters outlive a single
 * Project, so a test that wants to prove a value came from disk has to overwrite it before
 * loading.
 */
#include "gui/project/Project.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "interface/iParameters.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

using ProjectFolder = test::ProjectFolderTest;

// Bare names without slashes, in no meaningful order: the test that compares them with a folder
// listing sorts its own copy first.
const std::vector<std::string> SUB_FOLDERS = {"wells",    "erodibility", "topography", "erosive",
                                              "tectonic", "flattening",  "centerline"};

// Reads the entry itself with lstat, so a link would report its own mode and not that of its
// target. The mask drops the file type but keeps the set-id and sticky bits, so comparing with
// 0700 also proves that those are off.
mode_t modeOf(const std::string& path) {
    // Zeroed, so that after a failed lstat the function returns 0 and not a leftover value.
    struct stat found {};
    EXPECT_EQ(::lstat(path.c_str(), &found), 0) << path;
    return found.st_mode & 07777;
}

TEST_F(ProjectFolder, CreatesTheVersionFileAndTheSevenEmptyFoldersPrivateToTheUser) {
    // The second name has spaces and an accented letter, which must come through unchanged in the
    // path, the name and the folder on disk.
    for (const std::string name : {"Study", "Delta plain été 2"}) {
        std::unique_ptr<Project> made = project(name);
        ASSERT_TRUE(made->create()) << name;
        const std::string path = projectPath(name);
        EXPECT_EQ(made->getPath(), path);
        EXPECT_TRUE(made->isOpened());
        EXPECT_EQ(test::TempDir::read(path + "/version.txt"), "ravol=8.700\n");
        // The listing is compared as a whole, so an extra file or folder fails the test just as a
        // missing one does. entries() is matched against a sorted list, hence the sort after
        // adding version.txt.
        std::vector<std::string> expected = SUB_FOLDERS;
        expected.push_back("version.txt");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(test::TempDir::entries(path), expected);
        EXPECT_EQ(modeOf(path), 0700u);
        for (const std::string& sub : SUB_FOLDERS) {
            EXPECT_TRUE(fs::is_empty(path + "/" + sub)) << sub;
            EXPECT_EQ(modeOf(path + "/" + sub), 0700u) << sub;
        }
        // These folder paths end with a slash, so a file name can be appended directly, whereas
        // getPath() has none.
        EXPECT_EQ(made->wellsDir(), path + "/wells/");
        EXPECT_EQ(made->centerlineDir(), path + "/centerline/");
        EXPECT_EQ(made->iterationDir(1500), path + "/iter_1500/");
        // create() also moves the working directory of the process into the new project. The
        // second round therefore starts from inside the first project, and relative paths would no
        // longer mean what they did before.
        EXPECT_EQ(fs::current_path(), fs::path(path));
        EXPECT_EQ(made->getName(), name);
        EXPECT_EQ(made->getFolder(), _dir.path().string());
    }
    // A successful creation shows no box, for either name.
    EXPECT_TRUE(_boxes.boxes().empty());
}

TEST_F(ProjectFolder, LeavesAnExistingFolderUntouchedAndNeedsTheParentFolder) {
    // The first project stays on disk after its object is gone, so the second one finds its folder
    // taken. create() must then fail, leave the object closed and keep what the folder holds.
    created();
    _dir.write("Study.prj/notes.txt", "kept");
    std::unique_ptr<Project> again = project();
    EXPECT_FALSE(again->create());
    EXPECT_FALSE(again->isOpened());
    EXPECT_EQ(test::TempDir::read(projectPath() + "/notes.txt"), "kept");

    // create() makes the project folder but not its parent, and the last check shows that a failed
    // attempt leaves no part of the path behind.
    Project orphan(*_simulator, "Ravol", "Study", _dir.file("missing"));
    EXPECT_FALSE(orphan.create());
    EXPECT_FALSE(fs::exists(_dir.file("missing")));
}

TEST_F(ProjectFolder, NamesTheProjectAFolderLiesIn) {
    created("Outer");
    fs::create_directories(_dir.path() / "Outer.prj" / "wells" / "deep");
    fs::create_directories(_dir.path() / "Plain.prj" / "inside");  // no version file: no project
    const std::string outer = projectPath("Outer");
    // Paths are judged by where they lead, not by their text. "wells/deep/.." is still inside
    // Outer.prj, and "not_yet" does not exist but its parents do, so both give the outer project.
    // "Outer.prj/../elsewhere" begins with the project's path yet lands beside it and gives
    // nothing. The answer has no trailing slash, even when the question had one.
    const struct {
        std::string folder;
        std::string enclosing;
    } cases[] = {
        {_dir.path().string(), ""},
        {outer, outer},
        {outer + "/", outer},
        {outer + "/wells", outer},
        {outer + "/wells/deep/..", outer},
        {outer + "/wells/deep/not_yet", outer},
        {_dir.file("Plain.prj/inside"), ""},
        {_dir.file("Outer.prj/../elsewhere"), ""},
    };
    for (const auto& one : cases)
        EXPECT_EQ(Project::enclosingProject(one.folder), one.enclosing) << one.folder;
}

// The box tells two refusals apart: a well-formed but higher version is "newer", while an absent
// or unreadable one is "corrupted". Both name the version file, not the folder.
TEST_F(ProjectFolder, ChecksTheVersionFile) {
    struct Case {
        const char* content;  // null: no version file
        bool accepted;
        std::string box;  // after the path of the version file
    };
    // The number must be plain digits, optionally with a point that has digits on both sides, so
    // "8.7" and "0" pass but ".5" and "5." do not. Signs, exponents, hexadecimal, inf and nan are
    // refused although the C library's number parsing would take them. Blanks around the key and
    // the value and a carriage return before the newline are tolerated, but further text such as "
    // beta" is not.
    const std::vector<Case> cases = {
        {"ravol=8.700\n", true, ""},
        {"ravol=5.000\n", true, ""},
        {"ravol=9.000\n", false, " has been created with a newer version!"},
        {nullptr, false, " is not a valid project (version.txt is corrupted)!"},
        {"release=8.700\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=abc\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=8.7\n", true, ""},
        {"ravol=0\n", true, ""},
        {"ravol = 5.000 \r\n", true, ""},
        {"ravol=-1\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=+5.000\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=5e0\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=inf\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=nan\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=.5\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=5.\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=0x8\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=8.700 beta\n", false, " is not a valid project (version.txt is corrupted)!"},
        {"ravol=\n", false, " is not a valid project (version.txt is corrupted)!"},
    };
    // One project serves all cases because checkVersion() works on the folder it is given. This
    // project is never created or opened.
    const std::unique_ptr<Project> checking = project();
    for (const Case& c : cases) {
        const fs::path folder = _dir.path() / "checked.prj";
        // Rebuilt for each case, otherwise the case without a version file would find the one
        // written by the case before.
        fs::remove_all(folder);
        fs::create_directory(folder);
        if (c.content != nullptr) _dir.write("checked.prj/version.txt", c.content);
        // A new recorder per case, so a box from an earlier case cannot satisfy this one.
        test::RecordingBoxes boxes;
        EXPECT_EQ(checking->checkVersion(folder.string()), c.accepted) << c.box;
        if (c.accepted) {
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            EXPECT_TRUE(boxes.shown("Warning!", "Warning: " + (folder / "version.txt").string() + c.box))
                << c.box;
        }
    }
    test::RecordingBoxes boxes;
    // A folder that does not exist gets its own text, with the folder's path in place of the
    // version file's.
    EXPECT_FALSE(checking->checkVersion(_dir.file("nowhere.prj")));
    EXPECT_TRUE(
        boxes.shown("Warning!", "Warning: " + _dir.file("nowhere.prj") + " is not a valid project path!"));
}

TEST_F(ProjectFolder, OpensOnlyAFolderItsVersionAccepts) {
    created();
    // Both attempts use the same object: a refused open() leaves it closed but usable, and the
    // version file is read again on the next call.
    _dir.write("Study.prj/version.txt", "ravol=9.000\n");
    const std::unique_ptr<Project> reopened = project();
    EXPECT_FALSE(reopened->open());
    EXPECT_FALSE(reopened->isOpened());
    _dir.write("Study.prj/version.txt", "ravol=5.000\n");
    EXPECT_TRUE(reopened->open());
    // Nothing was ever saved in this project, and load() answers 1. It answers 0 in the later test
    // that loads saved iterations.
    EXPECT_EQ(reopened->load(), 1);
}

TEST_F(ProjectFolder, RemovesATreeWithHiddenFilesInsideTheProject) {
    const std::unique_ptr<Project> made = created();
    // One hidden file directly in the folder and one hidden folder further down: a walk that
    // skipped dot names would leave them, and a folder that is not empty cannot be removed.
    _dir.write("Study.prj/wells/.hidden", "x");
    fs::create_directories(projectPath() + "/wells/deep/.deeper");
    _dir.write("Study.prj/wells/deep/.deeper/file", "x");
    // wellsDir() ends with a slash, so the removal has to cope with one.
    EXPECT_TRUE(made->removeDirectory(made->wellsDir()));
    EXPECT_FALSE(fs::exists(projectPath() + "/wells"));
    EXPECT_TRUE(fs::exists(projectPath() + "/version.txt"));
}

// Every refused folder lies inside the test's own folder: a removal wrongly allowed destroys only it.
TEST_F(ProjectFolder, RefusesEveryFolderOutsideTheProject) {
    const std::unique_ptr<Project> made = created();
    fs::create_directory(_dir.file("outside"));
    // The parent with and without a slash, a sibling, the project's own folder and an empty path.
    // Two more start with the project's path but leave it through "..": "wells/../../outside" ends
    // at the sibling, so comparing the beginning of the text would not be enough to refuse it.
    const std::vector<std::string> refused = {_dir.path().string(),
                                              _dir.path().string() + "/",
                                              _dir.file("outside"),
                                              projectPath(),
                                              projectPath() + "/..",
                                              projectPath() + "/wells/../../outside",
                                              ""};
    for (const std::string& path : refused) {
        // Cleared on each turn, so the message has to come from this very call.
        _sink.clear();
        EXPECT_FALSE(made->removeDirectory(path)) << path;
        EXPECT_TRUE(
            _sink.logged(test::ERROR,
                         "You asked remDirRF() to delete a possible root directory.\nThis is disabled by "
                         "default.  If you really need to delete " +
                             path + "please alter the remDirRF() definition."))
            << path;
    }
    EXPECT_TRUE(fs::exists(_dir.file("outside")));
    EXPECT_TRUE(fs::exists(projectPath() + "/wells"));
}

TEST_F(ProjectFolder, RemovesAPlantedLinkButNeverWhatItPointsTo) {
    const std::unique_ptr<Project> made = created();
    fs::create_directory(_dir.file("outside"));
    _dir.write("outside/precious.txt", "keep me");
    // A removal that walked into this link would delete precious.txt. The link has to be unlinked
    // as an entry of wells, and the same holds for the link to the file.
    fs::create_directory_symlink(_dir.file("outside"), projectPath() + "/wells/link");
    fs::create_symlink(_dir.file("outside/precious.txt"), projectPath() + "/wells/file-link");
    // Links inside the folder do not make the removal fail: they go with it.
    EXPECT_TRUE(made->removeDirectory(made->wellsDir()));
    EXPECT_EQ(test::TempDir::read(_dir.file("outside/precious.txt")), "keep me");

    // A link standing for the folder to remove is not a folder, and the path through it leads outside.
    fs::create_directory_symlink(_dir.file("outside"), projectPath() + "/erosive-link");
    EXPECT_FALSE(made->removeDirectory(projectPath() + "/erosive-link"));
    EXPECT_FALSE(made->removeDirectory(projectPath() + "/erosive-link/inner"));
    EXPECT_EQ(test::TempDir::read(_dir.file("outside/precious.txt")), "keep me");
}

TEST_F(ProjectFolder, SaysAMissingFolderDoesNotExist) {
    const std::unique_ptr<Project> made = created();
    // The path lies inside the project, so the refusal for outside folders does not apply and the
    // log names the real cause.
    const std::string missing = projectPath() + "/iter_12";
    EXPECT_FALSE(made->removeDirectory(missing));
    EXPECT_TRUE(_sink.logged(test::ERROR, missing + " does not exist.  Could not remove directory."));
}

TEST_F(ProjectFolder, CopiesAWholeFileThroughItsBufferAndRefusesAnEmptyOne) {
    // 3145745 bytes: the 17 beyond three mebibytes make the last read a short one for a buffer
    // whose size is a larger power of two.
    std::string large(3 * (1 << 20) + 17, '\0');
    // The pattern repeats every 251 bytes, a prime, so it never lines up with blocks of a power of
    // two and a repeated or swapped block would show. Its values run from 0 to 250, so null bytes
    // and bytes above 127 are copied too.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    std::istringstream source(large);
    std::ostringstream copy;
    EXPECT_TRUE(Project::copyFile(source, copy));
    EXPECT_EQ(copy.str(), large);

    // An empty source counts as a failure, so a caller cannot take an empty copy for a finished
    // one.
    std::istringstream empty;
    std::ostringstream nothing;
    EXPECT_FALSE(Project::copyFile(empty, nothing));

    std::istringstream small("journal");
    std::ostringstream broken;
    // With badbit set every write fails, and copyFile() has to report that even though the source
    // was read without trouble.
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(Project::copyFile(small, broken));
}

TEST_F(ProjectFolder, KeepsTheTemporaryProjectInAPrivateFolderOfTheUser) {
    ::setenv("TMPDIR", _dir.path().c_str(), 1);
    // An empty name selects the temporary project. The folder argument then plays no part: the
    // path comes from TMPDIR and the user's id, and getFolder() gives the home folder.
    Project temporary(*_simulator, "Ravol", "", "/ignored");
    const std::string privateFolder = _dir.file("ravol-" + std::to_string(::getuid()));
    EXPECT_EQ(temporary.getPath(), privateFolder + "/ravol8.700Default.prj");
    // Checked before create(): the constructor already makes the enclosing private folder, but not
    // the project inside it.
    EXPECT_EQ(modeOf(privateFolder), 0700u);
    EXPECT_EQ(temporary.getName(), "Untitled Project");
    EXPECT_EQ(temporary.getFolder(), std::string(std::getenv("HOME")));
    EXPECT_TRUE(temporary.isTemporary());

    // The folder an earlier start left is removed, with what it held.
    fs::create_directories(temporary.getPath() + "/iter_5");
    _dir.write("ravol-" + std::to_string(::getuid()) + "/ravol8.700Default.prj/iter_5/journal_5.jnl", "old");
    // A named project refuses to be created over an existing folder, while the temporary one
    // replaces it.
    EXPECT_TRUE(temporary.create());
    EXPECT_FALSE(fs::exists(temporary.getPath() + "/iter_5"));
    EXPECT_EQ(modeOf(temporary.getPath()), 0700u);
    ::unsetenv("TMPDIR");
}

TEST_F(ProjectFolder, RefusesATemporaryFolderThatIsNotARealFolderOfItsOwn) {
    ::setenv("TMPDIR", _dir.path().c_str(), 1);
    fs::create_directory(_dir.file("elsewhere"));
    // A link waits under the exact name that the private folder would have. Following it would put
    // the project in a folder chosen by whoever made the link.
    fs::create_directory_symlink(_dir.file("elsewhere"), _dir.file("ravol-" + std::to_string(::getuid())));
    Project temporary(*_simulator, "Ravol", "", "");
    // An empty path marks a temporary project without a place. create() and open() must both fail
    // on it, and the emptiness of the target shows that nothing was written through the link.
    EXPECT_EQ(temporary.getPath(), "");
    EXPECT_FALSE(temporary.create());
    EXPECT_FALSE(temporary.open());
    EXPECT_TRUE(fs::is_empty(_dir.file("elsewhere")));
    EXPECT_TRUE(_sink.loggedStartingWith(test::ERROR, _dir.file("ravol-")));
    ::unsetenv("TMPDIR");
}

TEST_F(ProjectFolder, ForgetsTheImportedSurfacesButNotTheCenterlineAndTheTossPoint) {
    const std::unique_ptr<Project> made = created();
    _dir.write("Study.prj/erosive/cut.txt", "grid");
    _dir.write("Study.prj/topography/top.txt", "grid");
    _dir.write("Study.prj/centerline/line.txt", "points");
    SurfaceParams surface;
    surface.type = 2;
    surface.operation = 0;
    surface.surfaceFile = "top.txt";
    surface.erosiveFile = "cut.txt";
    // The apply calls give false here although the values are taken up, so false does not mean
    // failure.
    EXPECT_FALSE(made->applySurfaceParams(surface, true));
    NetworkParams channel;
    channel.useCenterlineFile = true;
    channel.centerlineFile = "line.txt";
    channel.tossCenterline = true;
    channel.tossX = 10.0;
    channel.tossY = 20.0;
    EXPECT_FALSE(made->applyNetworkParams(channel, true));
    made->resetImportedFiles();
    // Read into new structures, so the values compared come from the project and not from what the
    // test filled in above.
    SurfaceParams shown;
    made->getSurfaceParams(shown);
    EXPECT_EQ(shown.type, 0);
    EXPECT_EQ(shown.erosiveFile, "");
    NetworkParams kept;
    made->getNetworkParams(kept);
    EXPECT_EQ(kept.centerlineFile, "line.txt");
    EXPECT_TRUE(kept.tossCenterline);
    EXPECT_EQ(kept.tossX, 10.0);
    EXPECT_EQ(kept.tossY, 20.0);
}

// These values need full doubles. In single precision, numbers near four million are 0.25 apart,
// so 4000123.51 would come back as 4000123.5 and the exact comparisons would fail.
TEST_F(ProjectFolder, KeepsADomainAtWorldCoordinatesThroughASaveAndAnOpen) {
    const double ox = 500123.37;
    const double oy = 4000123.51;
    const double rotation = 17.3;
    parameters().setInt("DOMAIN_NX", 60);
    parameters().setInt("DOMAIN_NY", 50);
    parameters().setDouble("DOMAIN_OX", ox);
    parameters().setDouble("DOMAIN_OY", oy);
    parameters().setDouble("DOMAIN_GRID_DIR", rotation);
    std::unique_ptr<Project> made = created();
    collectPages(*made);
    ASSERT_TRUE(made->initSimulator(0, true));
    ASSERT_TRUE(made->saveIteration());
    ASSERT_TRUE(made->newSequence());
    ASSERT_EQ(made->run(2), Project::RUN_DONE) << made->getMessage();
    ASSERT_TRUE(made->endSequence());
    ASSERT_TRUE(made->saveIteration());

    // Replaces the parameters set above. Otherwise the kernel would still hold them, and the
    // checks after load() would pass without anything having been read.
    parameters().setFluvial();
    made = project();
    ASSERT_TRUE(made->open());
    ASSERT_EQ(made->load(), 0) << made->getMessage();
    EXPECT_EQ(parameters().getDouble("DOMAIN_OX"), ox);
    EXPECT_EQ(parameters().getDouble("DOMAIN_OY"), oy);
    EXPECT_EQ(parameters().getDouble("DOMAIN_GRID_DIR"), rotation);
    // The grid turns about its origin, so index (0, 0) must land exactly on it whatever the
    // rotation.
    const Point2D corner = _simulator->getDomain()->indexToGeo(0, 0);
    EXPECT_EQ(corner.get_abscissa(), ox);
    EXPECT_EQ(corner.get_ordinate(), oy);
    EXPECT_EQ(_simulator->getDomain()->getRotation(), rotation);
    // The page's values are the third place checked, after the kernel's parameters and the
    // simulator's domain.
    DomainParams shown;
    made->getDomainParams(shown);
    EXPECT_EQ(shown.originX, ox);
    EXPECT_EQ(shown.originY, oy);
    EXPECT_EQ(shown.gridDirection, rotation);
}

TEST_F(ProjectFolder, TellsAChangedGridOnce) {
    const std::unique_ptr<Project> made = created();
    EXPECT_FALSE(made->gridChanged());  // no domain yet
    parameters().setInt("DOMAIN_NX", 60);
    parameters().setInt("DOMAIN_NY", 50);
    ASSERT_TRUE(made->initSimulator(0, true));
    EXPECT_FALSE(made->gridChanged());  // recorded by the first initialisation
    parameters().setInt("DOMAIN_NX", 70);
    ASSERT_TRUE(made->initSimulator(0, true));
    // Asking also clears the answer, so a caller that needs it twice has to keep it.
    EXPECT_TRUE(made->gridChanged());
    EXPECT_FALSE(made->gridChanged());
}

}  // namespace
}  // namespace ravol
