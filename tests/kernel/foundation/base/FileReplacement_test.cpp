#include "kernel/foundation/base/FileReplacement.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/TempDir.h"

namespace ravol {
namespace {

using test::TempDir;

class FileReplacementTest : public ::testing::Test {
protected:
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            found.insert(entry.path().filename());
        return found;
    }

    static void write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    TempDir dir;
    TempDir elsewhere;
};

TEST_F(FileReplacementTest, CommitReplacesTheTargetAndLeavesNothingElse) {
    const std::string target = dir.write("data.txt", "old");
    {
        FileReplacement replacement(target);
        ASSERT_FALSE(replacement.tempPath().empty());
        EXPECT_EQ(std::filesystem::path(replacement.tempPath()).parent_path(), dir.path());
        write(replacement.tempPath(), "new");
        EXPECT_EQ(TempDir::read(target), "old");
        ASSERT_TRUE(replacement.commit());
    }
    EXPECT_EQ(TempDir::read(target), "new");
    EXPECT_EQ(names(), std::set<std::string>{"data.txt"});
}

TEST_F(FileReplacementTest, WithoutCommitTheTargetStaysAndTheTemporaryGoes) {
    const std::string target = dir.write("data.txt", "old");
    {
        FileReplacement replacement(target);
        write(replacement.tempPath(), "half");
    }
    EXPECT_EQ(TempDir::read(target), "old");
    EXPECT_EQ(names(), std::set<std::string>{"data.txt"});
}

TEST_F(FileReplacementTest, TemporaryIsFreshAndUniqueAndNeverAFixedName) {
    const std::string target = dir.file("data.txt");
    FileReplacement first(target), second(target);
    EXPECT_NE(first.tempPath(), second.tempPath());
    for (const std::string& path : {first.tempPath(), second.tempPath()}) {
        EXPECT_NE(path, target + ".part");
        EXPECT_NE(path, target + ".tmp");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        EXPECT_EQ(std::filesystem::file_size(path), 0u);
    }
}

TEST_F(FileReplacementTest, LinksPlantedAtPredictableNamesAreNotFollowed) {
    const std::string victim = elsewhere.write("victim", "precious");
    const std::string target = dir.file("data.txt");
    for (const char* suffix : {".part", ".tmp", ".0000000000000000.part"})
        std::filesystem::create_symlink(victim, target + suffix);
    {
        FileReplacement replacement(target);
        write(replacement.tempPath(), "new");
        ASSERT_TRUE(replacement.commit());
    }
    EXPECT_EQ(TempDir::read(victim), "precious");
    EXPECT_EQ(TempDir::read(target), "new");
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    for (const char* suffix : {".part", ".tmp", ".0000000000000000.part"})
        EXPECT_TRUE(std::filesystem::is_symlink(target + suffix)) << suffix;
}

TEST_F(FileReplacementTest, TemporarySwappedForALinkIsNotCommitted) {
    const std::string victim = elsewhere.write("victim", "precious");
    const std::string target = dir.write("data.txt", "old");
    FileReplacement replacement(target);
    std::filesystem::remove(replacement.tempPath());
    std::filesystem::create_symlink(victim, replacement.tempPath());
    EXPECT_FALSE(replacement.commit());
    EXPECT_EQ(TempDir::read(target), "old");
    EXPECT_EQ(TempDir::read(victim), "precious");
}

TEST_F(FileReplacementTest, TargetThatIsNotARegularFileIsRefused) {
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    const struct {
        std::string target;
        std::string refusal;
    } cases[] = {
        {fifo, fifo + " is a named pipe, not a regular file"},
        {folder, folder + " is a folder, not a regular file"},
        {"/dev/null", "/dev/null is a character device, not a regular file"},
    };
    for (const auto& c : cases) {
        FileReplacement replacement(c.target);
        EXPECT_EQ(replacement.refusal(), c.refusal);
        EXPECT_EQ(replacement.tempPath(), "");
        EXPECT_FALSE(replacement.commit());
    }
    EXPECT_EQ(names(), (std::set<std::string>{"folder", "pipe"}));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace ravol
