/*
 * Checks that a folder's contents are swapped through a staging folder: a replacement is made for
 * the target, files are put under its stagingPath(), and commit() makes them the target's
 * contents. An empty stagingPath() means the start was refused, with the reason in refusal(), so
 * each test asserts on it before writing. The fixture supplies an existing target in a temporary
 * folder, and listing that folder at the end shows whether a staging was left behind.
 */
#include "kernel/foundation/base/FolderReplacement.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/TempDir.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

void put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class FolderReplacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(target());
        dir.write("snap/old.txt", "old");
    }
    std::string target() const { return dir.file("snap"); }
    // Hidden entries are listed too, since directory_iterator leaves out just "." and "..", so a
    // leftover staging such as ".snap.0123456789abcdef.saving" would show up here.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir.path())) found.insert(entry.path().filename());
        return found;
    }

    TempDir dir;
};

TEST_F(FolderReplacementTest, TwoSavesUnderWayKeepEachOthersStaging) {
    FolderReplacement first(target());
    ASSERT_FALSE(first.stagingPath().empty()) << first.refusal();
    put(first.stagingPath() + "/a.txt", "first");
    FolderReplacement second(target());
    ASSERT_FALSE(second.stagingPath().empty()) << second.refusal();
    EXPECT_TRUE(fs::exists(first.stagingPath() + "/a.txt"))
        << "the second save took the first one's for stale";
    put(second.stagingPath() + "/a.txt", "second");
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(TempDir::read(target() + "/a.txt"), "first");
    ASSERT_TRUE(second.commit());
    EXPECT_EQ(TempDir::read(target() + "/a.txt"), "second");
    EXPECT_EQ(names(), std::set<std::string>{"snap"});
}

TEST_F(FolderReplacementTest, StagingOfAnotherLiveProcessIsLeftAloneAndAKilledOnesRemoved) {
    // Both pipes must exist before the fork so that the two processes share them: ready carries
    // the child's staging path to the parent, release tells the child to end.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another process saving the same folder: it holds its staging until told to end.
        bool made = false;
        {
            FolderReplacement other(target());
            const std::string path = other.stagingPath();
            made = !path.empty() && ::write(ready[1], path.c_str(), path.size()) > 0;
            // The read blocks until the parent writes its byte, so the staging stays held during
            // the parent's whole save.
            char byte = 0;
            if (made && ::read(release[0], &byte, 1) != 1) made = false;
        }
        ::_exit(made ? 0 : 1);
    }
    char buffer[4096] = {};
    // Waiting for the path ensures the child's staging exists before the parent starts its own. No
    // terminator is sent, so the returned length bounds the string.
    const ssize_t length = ::read(ready[0], buffer, sizeof(buffer) - 1);
    ASSERT_GT(length, 0);
    const std::string live(buffer, static_cast<size_t>(length));
    // The leftover of a save killed before its end: nobody holds it.
    const std::string killed = dir.file(".snap.0123456789abcdef.saving");
    fs::create_directory(killed);
    {
        FolderReplacement mine(target());
        ASSERT_FALSE(mine.stagingPath().empty()) << mine.refusal();
        EXPECT_TRUE(fs::is_directory(live)) << "the live save of another process was removed";
        EXPECT_FALSE(fs::exists(killed));
        ASSERT_TRUE(mine.commit());
    }
    EXPECT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    // The child drops its staging just before it exits; listing the folder before this wait could
    // still find it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(names(), std::set<std::string>{"snap"});
}

TEST_F(FolderReplacementTest, TargetAtTheLongestNameHasAStaging) {
    // 255 bytes is the usual limit for one name. A staging named like the leftover above, with a
    // dot, the target's name, 16 digits and ".saving", would need 1 + 255 + 1 + 16 + 7 = 280.
    const std::string name(255, 's');
    fs::create_directory(dir.path() / name);
    FolderReplacement replacement(dir.file(name));
    ASSERT_FALSE(replacement.stagingPath().empty()) << replacement.refusal();
    EXPECT_LE(fs::path(replacement.stagingPath()).filename().string().size(), 255u);
    put(replacement.stagingPath() + "/a.txt", "new");
    ASSERT_TRUE(replacement.commit());
    EXPECT_EQ(TempDir::read(dir.file(name) + "/a.txt"), "new");
}

}  // namespace
}  // namespace ravol
