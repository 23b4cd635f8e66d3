/*
 * Exercises the settings functions against a real file in a temporary folder. The fixture points
 * XDG_CONFIG_HOME there, so a sub key becomes the file Keldane/<subKey> with one name=content line
 * per value. The tests cover reading, replacing and deleting, names and contents that need
 * escaping, damaged or oversized files, and the choice of folder. The last one lets two processes
 * write to the same file at once.
 */
#include "kernel/foundation/base/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::ScopedEnv;

class SettingsStoreTest : public ::testing::Test {
protected:
    std::string storeFile(const std::string& subKey) const {
        return (dir.path() / "Keldane" / subKey).string();
    }

    // Must be declared before config, whose initializer asks for its path. Members are destroyed
    // in reverse order, so config goes first while the folder still exists.
    test::TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.path().string()};
};

TEST_F(SettingsStoreTest, MissingValuesReadEmpty) {
    EXPECT_EQ(getRegistryValue("ravol", "Recent1"), "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Keldane"));
    ASSERT_TRUE(setRegistryValue("ravol", "Recent1", "/data/p1"));
    EXPECT_EQ(getRegistryValue("ravol", "Recent2"), "");
    EXPECT_EQ(getRegistryValue("other", "Recent1"), "");
}

TEST_F(SettingsStoreTest, WritesCreateThePathAndTheLastWriteWins) {
    ASSERT_TRUE(setRegistryValue("ravol", "Recent1", "/data/first"));
    EXPECT_TRUE(std::filesystem::is_regular_file(storeFile("ravol")));
    ASSERT_TRUE(setRegistryValue("ravol", "Recent2", "/data/second"));
    ASSERT_TRUE(setRegistryValue("ravol", "Recent1", "/data/again"));
    EXPECT_EQ(getRegistryValue("ravol", "Recent1"), "/data/again");
    EXPECT_EQ(getRegistryValue("ravol", "Recent2"), "/data/second");
    // Writing Recent1 again replaces its line in place: it still comes before Recent2 and no
    // second Recent1 line is added.
    EXPECT_EQ(test::TempDir::read(storeFile("ravol")), "Recent1=/data/again\nRecent2=/data/second\n");
    const auto leftovers = std::distance(std::filesystem::directory_iterator(dir.path() / "Keldane"),
                                         std::filesystem::directory_iterator());
    EXPECT_EQ(leftovers, 1) << "no temporary file is left behind";
}

// The limit applies to reading: 1023 characters come back whole, while the write of 1024 reports
// success and the value then reads as empty.
TEST_F(SettingsStoreTest, ValuesOf1024CharactersOrMoreReadEmpty) {
    ASSERT_TRUE(setRegistryValue("ravol", "fits", std::string(1023, 'a')));
    ASSERT_TRUE(setRegistryValue("ravol", "long", std::string(1024, 'b')));
    EXPECT_EQ(getRegistryValue("ravol", "fits"), std::string(1023, 'a'));
    EXPECT_EQ(getRegistryValue("ravol", "long"), "");
}

TEST_F(SettingsStoreTest, DeletingIsSilentWhenMissing) {
    deleteRegistryValue("ravol", "Recent1");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Keldane")) << "deleting creates nothing";
    ASSERT_TRUE(setRegistryValue("ravol", "Recent1", "x"));
    ASSERT_TRUE(setRegistryValue("ravol", "Recent2", "y"));
    deleteRegistryValue("ravol", "Recent1");
    EXPECT_EQ(getRegistryValue("ravol", "Recent1"), "");
    deleteRegistryValue("ravol", "Recent1");
    EXPECT_EQ(getRegistryValue("ravol", "Recent2"), "y");
}

// Deleting returns nothing, so its refusal shows only in the folder checks at the end. "../x"
// would lead from Keldane to x in the temporary folder, which is why that path is checked too.
TEST_F(SettingsStoreTest, SubKeyMustBeAPlainFileName) {
    const std::vector<std::string> subKeys = {
        "", ".", "..", "a/b", "../x", "a\\b", "a\nb", std::string("a\0b", 3), "\x7f"};
    for (const auto& subKey : subKeys) {
        EXPECT_FALSE(setRegistryValue(subKey, "n", "v")) << subKey;
        EXPECT_EQ(getRegistryValue(subKey, "n"), "") << subKey;
        deleteRegistryValue(subKey, "n");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Keldane"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
}

// An unescaped '=' in a name would move the split between name and content, and a line end would
// break the entry in two. A backslash needs escaping as well, or the literal text \x41 would come
// back as "A".
TEST_F(SettingsStoreTest, NamesAndContentsCannotBreakTheFile) {
    const std::pair<std::string, std::string> values[] = {
        {"a=b", "c=d"},     {"line\nend", "two\nlines\r\n"}, {"back\\x41", "\\x4"},
        {"", "empty name"}, {"nul", std::string("a\0b", 3)}, {"plain", "/data/my project"}};
    for (const auto& [name, content] : values) ASSERT_TRUE(setRegistryValue("ravol", name, content)) << name;
    for (const auto& [name, content] : values) EXPECT_EQ(getRegistryValue("ravol", name), content) << name;
    std::istringstream file(test::TempDir::read(storeFile("ravol")));
    std::string line;
    size_t lines = 0;
    while (std::getline(file, line)) ++lines;
    // Six values must give six lines, so no line end from a name or content reached the file as it
    // is.
    EXPECT_EQ(lines, std::size(values));
}

TEST_F(SettingsStoreTest, MalformedLinesAreSkipped) {
    std::filesystem::create_directories(dir.path() / "Keldane");
    // Three lines are damaged: one has no '=', one an unknown escape, one an escape with a single
    // hex digit. In the good line \x3D stands for '=', and the '\r' before the line end belongs to
    // the content.
    dir.write("Keldane/ravol", "no separator\nbad=\\q\nbad2=\\x4\ngood=\\x3Dok\r\n");
    EXPECT_EQ(getRegistryValue("ravol", "good"), "=ok\r");
    EXPECT_EQ(getRegistryValue("ravol", "bad"), "");
    ASSERT_TRUE(setRegistryValue("ravol", "new", "1"));
    // Writing another value rewrites the file, and the good entry must survive that with its '='
    // and '\r'.
    EXPECT_EQ(getRegistryValue("ravol", "good"), "=ok\r");
}

TEST_F(SettingsStoreTest, OversizedFileIsNeitherReadNorReplaced) {
    std::filesystem::create_directories(dir.path() / "Keldane");
    // The first line is well formed, so the empty result below comes from the size, a little over
    // 2 MiB, and not from damaged text.
    const std::string big = "a=1\n" + std::string(2u << 20, 'x');
    dir.write("Keldane/ravol", big);
    EXPECT_EQ(getRegistryValue("ravol", "a"), "");
    EXPECT_FALSE(setRegistryValue("ravol", "a", "2"));
    EXPECT_EQ(std::filesystem::file_size(storeFile("ravol")), big.size());
}

TEST_F(SettingsStoreTest, FallsBackToHomeConfigFolder) {
    // Overrides the variable set by the fixture for the length of this test.
    ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", dir.path().string());
    ASSERT_TRUE(setRegistryValue("ravol", "Recent1", "p"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / ".config" / "Keldane" / "ravol"));
    EXPECT_EQ(getRegistryValue("ravol", "Recent1"), "p");

    ScopedEnv relative("XDG_CONFIG_HOME", std::string("relative/folder"));
    EXPECT_EQ(getRegistryValue("ravol", "Recent1"), "p") << "a relative configuration folder is ignored";
}

TEST_F(SettingsStoreTest, TwoProcessesWritingAtOnceKeepEveryValue) {
    constexpr int WRITES = 60;
    constexpr int NAMES = 5;
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
        children[writer] = ::fork();
        ASSERT_GE(children[writer], 0);
        if (children[writer] == 0) {
            // The child leaves through _exit, which runs no destructors; otherwise it would remove
            // the temporary folder that the parent and the other child still use.
            bool ok = true;
            for (int i = 0; i < WRITES; ++i) {
                // The writers use separate names, a0 to a4 and b0 to b4, so a value lost when one
                // process overwrites the other's file shows up as missing or out of date.
                const std::string name =
                    std::string(1, static_cast<char>('a' + writer)) + std::to_string(i % NAMES);
                // The call stands before && so that the remaining writes still take place after
                // one has failed.
                ok = setRegistryValue("ravol", name, std::to_string(i)) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    // Both children must have ended before the file is read, or their last writes might not be in
    // it.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const char writer : {'a', 'b'}) {
        for (int n = 0; n < NAMES; ++n) {
            const std::string name = std::string(1, writer) + std::to_string(n);
            // The last round of writes runs from 55 to 59, so name n ends with 60 - 5 + n: a0
            // holds 55 and a4 holds 59.
            EXPECT_EQ(getRegistryValue("ravol", name), std::to_string(WRITES - NAMES + n)) << name;
        }
    }
    std::istringstream file(test::TempDir::read(storeFile("ravol")));
    std::string line;
    size_t lines = 0;
    while (std::getline(file, line)) ++lines;
    EXPECT_EQ(lines, 2u * NAMES);
}

}  // namespace
}  // namespace ravol
