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

std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

/// A project on a small domain, saved at iteration 0, whose statistics tables are on: one line per
/// iteration.
class ProjectSaveAs : public test::ProjectFolderTest {
protected:
    void SetUp() override {
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        KernelAccess::tracer()->setStatsEveryInterval(true);
        KernelAccess::tracer()->setStatsInterval(1);
        _study = created();
        startAtZero();
    }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    void startAtZero() {
        ASSERT_TRUE(_study->initSimulator(0, true));
        ASSERT_TRUE(_study->saveIteration());
    }
    /// Runs a sequence of `iterations`, then moves the clock to `clock` when given.
    void runSequence(uint32_t iterations, uint32_t clock = 0) {
        ASSERT_TRUE(_study->newSequence());
        ASSERT_EQ(_study->run(iterations), Project::RUN_DONE) << _study->getMessage();
        if (clock != 0) _simulator->setIteration(clock);
        ASSERT_TRUE(_study->endSequence());
    }
    /// The project is still the one of `path`, working there.
    void expectOn(const std::string& path, const std::string& name) {
        EXPECT_EQ(_study->getPath(), path);
        EXPECT_EQ(_study->getName(), name);
        EXPECT_EQ(fs::current_path(), fs::path(path));
        EXPECT_EQ(_study->currentJournalPath(), path + "/Ravol.jnl");
    }

    std::unique_ptr<Project> _study;
};

TEST_F(ProjectSaveAs, CopiesAFolderFlatWithoutFollowingLinks) {
    fs::create_directories(_dir.file("source/sub"));
    fs::create_directory(_dir.file("outside"));
    std::string large(3 * (1 << 20) + 17, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    _dir.write("source/large.dat", large);
    _dir.write("source/.hidden", "hidden");
    _dir.write("source/sub/deeper.txt", "not copied");
    _dir.write("outside/secret.txt", "secret");
    fs::create_symlink(_dir.file("outside/secret.txt"), _dir.file("source/link.txt"));
    const std::string destination = _dir.file("copy") + "/";
    _sink.clear();
    ASSERT_TRUE(_study->copyDirectory(_dir.file("source") + "/", destination));
    EXPECT_EQ(entriesOf(destination), (std::vector<std::string>{".hidden", "large.dat"}));
    EXPECT_TRUE(test::TempDir::read(destination + "large.dat") == large);
    EXPECT_EQ(test::TempDir::read(destination + ".hidden"), "hidden");
    struct stat made {};
    ASSERT_EQ(::stat(destination.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, 0700u);
    EXPECT_TRUE(_sink.logged(test::WARNING,
                             "Not copied: " + _dir.file("source") + "/link.txt is not a regular file"));
}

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
    for (const Case& c : cases) {
        fs::remove_all(_dir.file("source"));
        fs::create_directory(_dir.file("source"));
        _dir.write("source/file.txt", "copied");
        c.plant();
        _sink.clear();
        EXPECT_FALSE(_study->copyDirectory(c.source, c.destination)) << c.what;
        EXPECT_TRUE(_sink.logged(test::ERROR, c.error)) << c.what;
        EXPECT_EQ(test::TempDir::read(_dir.file("source/file.txt")), "copied") << c.what;
    }
    EXPECT_EQ(entriesOf(_dir.file("outside")), std::vector<std::string>{"kept.txt"});
    EXPECT_EQ(test::TempDir::read(_dir.file("outside/kept.txt")), "kept");
}

}  // namespace
}  // namespace ravol
