/*
 * Checks the replacement of a file by way of a temporary one on a real file system. Construction
 * looks at the target, removes stale temporaries of that target and creates a new empty one beside
 * it; the caller writes to that path and then calls commit, which puts it in the target's place.
 * Without a commit the temporary goes away with the object and the target keeps its content. If
 * construction is refused, the temporary path is empty and the refusal holds the reason. The tests
 * list the folder afterwards to show that nothing else was left or taken away.
 */
#include "kernel/foundation/base/FileReplacement.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ravol {
namespace {

using test::TempDir;

class FileReplacementTest : public ::testing::Test {
protected:
    // Gives the names as a set, because the order in which a folder is listed is not defined.
    // Links are listed as themselves.
    std::set<std::string> names() const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            found.insert(entry.path().filename());
        return found;
    }

    // The stream is closed on return, so the text is in the file before a commit follows. An
    // existing file is truncated and not made anew, so the temporary stays the very file that the
    // replacement created.
    static void write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    TempDir dir;
    // A second folder for files that must stay untouched, so that they do not turn up in names().
    TempDir elsewhere;
};

TEST_F(FileReplacementTest, CommitReplacesTheTargetAndLeavesNothingElse) {
    const std::string target = dir.write("data.txt", "old");
    {
        FileReplacement replacement(target);
        ASSERT_FALSE(replacement.tempPath().empty());
        // The temporary must be in the target's own folder: a rename works only within one file
        // system, and a general temporary folder may be on another.
        EXPECT_EQ(std::filesystem::path(replacement.tempPath()).parent_path(), dir.path());
        write(replacement.tempPath(), "new");
        // Until the commit, readers of the target see the whole old content.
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
        // The block ends without a commit, as it would when an error leaves the writing code
        // early.
        write(replacement.tempPath(), "half");
    }
    EXPECT_EQ(TempDir::read(target), "old");
    EXPECT_EQ(names(), std::set<std::string>{"data.txt"});
}

TEST_F(FileReplacementTest, TemporaryIsFreshAndUniqueAndNeverAFixedName) {
    const std::string target = dir.file("data.txt");
    // Both are alive at once for the same target, so a name derived from the target alone would
    // collide.
    FileReplacement first(target), second(target);
    EXPECT_NE(first.tempPath(), second.tempPath());
    for (const std::string& path : {first.tempPath(), second.tempPath()}) {
        EXPECT_NE(path, target + ".part");
        EXPECT_NE(path, target + ".tmp");
        // The status is taken without following links, so a link to a regular file would fail
        // here. The file exists and is empty from construction on, which reserves the name.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        EXPECT_EQ(std::filesystem::file_size(path), 0u);
    }
}

TEST_F(FileReplacementTest, LinksPlantedAtPredictableNamesAreNotFollowed) {
    const std::string victim = elsewhere.write("victim", "precious");
    const std::string target = dir.file("data.txt");
    // The links are there before the replacement is made. The third has the full form of a
    // temporary name, with 16 digits, so it also tests that the removal of stale files passes over
    // links.
    for (const char* suffix : {".part", ".tmp", ".0000000000000000.part"})
        std::filesystem::create_symlink(victim, target + suffix);
    {
        FileReplacement replacement(target);
        write(replacement.tempPath(), "new");
        ASSERT_TRUE(replacement.commit());
    }
    EXPECT_EQ(TempDir::read(victim), "precious");
    EXPECT_EQ(TempDir::read(target), "new");
    // The commit has put a regular file at the target, and the planted links are still there as
    // links.
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    for (const char* suffix : {".part", ".tmp", ".0000000000000000.part"})
        EXPECT_TRUE(std::filesystem::is_symlink(target + suffix)) << suffix;
}

TEST_F(FileReplacementTest, TemporarySwappedForALinkIsNotCommitted) {
    const std::string victim = elsewhere.write("victim", "precious");
    const std::string target = dir.write("data.txt", "old");
    FileReplacement replacement(target);
    // Swaps the temporary for a link between construction and commit. A commit that went by the
    // name alone would move the link into place, and the target would then lead to the other file.
    std::filesystem::remove(replacement.tempPath());
    std::filesystem::create_symlink(victim, replacement.tempPath());
    EXPECT_FALSE(replacement.commit());
    EXPECT_EQ(TempDir::read(target), "old");
    EXPECT_EQ(TempDir::read(victim), "precious");
}

TEST_F(FileReplacementTest, TargetThatIsNotARegularFileIsRefused) {
    const std::string fifo = dir.file("pipe");
    // A pipe must be recognised by its type without a plain open, which would wait for a process
    // at the other end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    // A link names the pipe as the pipe itself does; a faulty replacement replaces only the link.
    const std::string link = dir.file("to-pipe");
    std::filesystem::create_symlink(fifo, link);
    const struct {
        std::string target;
        std::string refusal;
    } cases[] = {
        {fifo, fifo + " is a named pipe, not a regular file"},
        {folder, folder + " is a folder, not a regular file"},
        {link, link + " is a named pipe, not a regular file"},
    };
    for (const auto& c : cases) {
        // Refusal does not throw. Callers have to look at the temporary path before they write,
        // and a commit after a refusal returns false.
        FileReplacement replacement(c.target);
        EXPECT_EQ(replacement.refusal(), c.refusal);
        EXPECT_EQ(replacement.tempPath(), "");
        EXPECT_FALSE(replacement.commit());
    }
    // The refused attempts left no temporary behind, and the link is still a link to the pipe.
    EXPECT_EQ(names(), (std::set<std::string>{"folder", "pipe", "to-pipe"}));
    EXPECT_TRUE(std::filesystem::is_symlink(link) && std::filesystem::is_fifo(link));
}

TEST_F(FileReplacementTest, AWriteRemovesOnlyTheStaleTemporariesOfItsOwnTarget) {
    // What a killed write of "block.kvx" leaves, and names that only look like it.
    const std::string victim = elsewhere.write("victim", "precious");
    const std::string hex = "0123456789abcdef";
    // The content of a stale file does not matter, as the cases differ by name, type, lock or
    // owner.
    const auto stale = [&](const std::string& name) { write(dir.file(name), "half a block"); };
    // These descriptors stay open until the write is over, because closing one would release its
    // lock and make the file look abandoned.
    std::vector<int> liveHolders;
    // Another program's hold: a record lock on a byte range (of an open file description, so that it
    // stands for another process's lock without one).
    const auto recordLocked = [&](short type, off_t start, off_t length) {
        // The three arguments are copied, since the returned function runs after this call has
        // ended. The other names are taken by reference and live until the end of the test.
        return [&, type, start, length](const std::string& name) {
            stale(name);
            // A write lock needs a descriptor open for writing, hence O_RDWR here, while the flock
            // case further down is content with O_RDONLY.
            liveHolders.push_back(::open(dir.file(name).c_str(), O_RDWR | O_CLOEXEC));
            // The braces set the remaining fields to zero; F_OFD_SETLK requires l_pid to be 0 and
            // fails otherwise.
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            lock.l_start = start;
            // A length of 0 reaches to the end of the file, however long it grows. So the first
            // record lock case covers the whole file and the second, with start 5 and length 1, a
            // single byte.
            lock.l_len = length;
            ASSERT_EQ(::fcntl(liveHolders.back(), F_OFD_SETLK, &lock), 0);
        };
    };
    struct Case {
        std::string name;
        std::function<void(const std::string&)> make;
        bool removed;
    };
    // A stale temporary is the target's name, a dot, exactly 16 lower-case hexadecimal digits and
    // ".part". Capitals, 15 or 17 digits, another ending or another name before the digits keep a
    // file. Even with a fitting name, links, folders, pipes and locked files stay.
    std::vector<Case> cases = {
        {"block.kvx." + hex + ".part", stale, true},
        {"block.kvx.fedcba9876543210.part", stale, true},
        {"block.kvx.0123456789ABCDEF.part", stale, false},
        {"block.kvx.0123456789abcde.part", stale, false},
        {"block.kvx.0123456789abcdef0.part", stale, false},
        {"block.kvx." + hex + ".part.old", stale, false},
        {"block.kvx." + hex + ".tmp", stale, false},
        {"block.kvx.part", stale, false},
        {"block." + hex + ".part", stale, false},
        {"other.kvx." + hex + ".part", stale, false},
        {"xblock.kvx." + hex + ".part", stale, false},
        {"block.kvx.1111111111111111.part",
         [&](const std::string& name) { std::filesystem::create_symlink(victim, dir.file(name)); }, false},
        {"block.kvx.2222222222222222.part",
         [&](const std::string& name) { std::filesystem::create_directory(dir.file(name)); }, false},
        {"block.kvx.3333333333333333.part",
         [&](const std::string& name) { ASSERT_EQ(::mkfifo(dir.file(name).c_str(), 0600), 0); }, false},
        // The temporary of a write still under way in another process.
        {"block.kvx.4444444444444444.part",
         [&](const std::string& name) {
             stale(name);
             liveHolders.push_back(::open(dir.file(name).c_str(), O_RDONLY | O_CLOEXEC));
             // The lock belongs to this open descriptor and not to the process, so another open of
             // the same file in this test meets it as it would meet a foreign one.
             ASSERT_EQ(::flock(liveHolders.back(), LOCK_EX), 0);
         },
         false},
        {"block.kvx.6666666666666666.part", recordLocked(F_WRLCK, 0, 0), false},
        {"block.kvx.7777777777777777.part", recordLocked(F_RDLCK, 5, 1), false},
    };
    // Another user's file can only be planted by the administrator.
    if (::geteuid() == 0) {
        cases.push_back({"block.kvx.5555555555555555.part",
                         [&](const std::string& name) {
                             stale(name);
                             // The administrator could remove this file, so its survival shows
                             // that the owner is compared and not just that the removal was
                             // denied.
                             ASSERT_EQ(::chown(dir.file(name).c_str(), 65534, 65534), 0);
                         },
                         false});
    }
    // The target itself is expected too, since the commit replaces it under the same name.
    std::set<std::string> kept = {"block.kvx"};
    write(dir.file("block.kvx"), "old");
    for (const Case& c : cases) {
        c.make(c.name);
        if (!c.removed) kept.insert(c.name);
    }
    {
        // Everything planted must exist by now, because the removal happens while the replacement
        // is made.
        FileReplacement replacement(dir.file("block.kvx"));
        write(replacement.tempPath(), "new");
        ASSERT_TRUE(replacement.commit());
    }
    for (int holder : liveHolders) ::close(holder);
    // Comparing the whole set catches both a file removed by mistake and a stale one left behind.
    EXPECT_EQ(names(), kept);
    EXPECT_EQ(TempDir::read(dir.file("block.kvx")), "new");
    EXPECT_EQ(TempDir::read(victim), "precious");
}

TEST_F(FileReplacementTest, TwoWritesOfOneTargetUnderWayKeepEachOthersTemporary) {
    const std::string target = dir.file("block.kvx");
    FileReplacement first(target);
    write(first.tempPath(), "first");
    // Making the second replacement looks for stale temporaries of the same target. The first one
    // fits the name pattern but is still in use and has to be spared.
    FileReplacement second(target);
    write(second.tempPath(), "second");
    EXPECT_TRUE(std::filesystem::exists(first.tempPath()));
    ASSERT_TRUE(first.commit());
    EXPECT_EQ(TempDir::read(target), "first");
    // The commits do not exclude each other: the later one wins, and both report success.
    ASSERT_TRUE(second.commit());
    EXPECT_EQ(TempDir::read(target), "second");
    EXPECT_EQ(names(), std::set<std::string>{"block.kvx"});
}

TEST_F(FileReplacementTest, NamesUpToTheLongestLegalOneAreWrittenAndALongerOneSaysWhy) {
    // 255 bytes is the longest name the file system takes; the temporary must not be what fails.
    for (const size_t length : {1, 232, 233, 234, 240, 254, 255}) {
        SCOPED_TRACE(length);
        const std::string target = dir.file(std::string(length, 'n'));
        FileReplacement replacement(target);
        ASSERT_FALSE(replacement.tempPath().empty()) << replacement.refusal();
        EXPECT_LE(std::filesystem::path(replacement.tempPath()).filename().string().size(), 255u);
        write(replacement.tempPath(), "written");
        ASSERT_TRUE(replacement.commit());
        EXPECT_EQ(TempDir::read(target), "written");
        // Clears the folder for the next length, so that the check after the loop finds a leftover
        // temporary of any of them.
        std::filesystem::remove(target);
    }
    EXPECT_TRUE(names().empty());
    // At 256 bytes the target's own name is too long, so shortening the temporary cannot help. The
    // refusal carries the system's reason.
    FileReplacement tooLong(dir.file(std::string(256, 'n')));
    EXPECT_TRUE(tooLong.tempPath().empty());
    EXPECT_EQ(tooLong.refusal(),
              "Cannot create a file beside " + dir.file(std::string(256, 'n')) + ": File name too long");
    EXPECT_TRUE(names().empty());
}

TEST_F(FileReplacementTest, StaleTemporaryOfALongNameIsRemovedByTheNextWrite) {
    // With 250 bytes the name is past the 233 that leave room for the usual ending, so the next
    // write has to recognise the shortened form as its own.
    const std::string target = dir.file(std::string(250, 'n'));
    std::string stale;
    {
        FileReplacement killed(target);
        // The name is kept because the destructor removes the file at the end of the block; the
        // copy is put back under it afterwards.
        stale = killed.tempPath();
        ASSERT_FALSE(stale.empty());
        // A write killed before its end leaves its temporary behind: copy it under its own name.
        std::filesystem::copy_file(stale, elsewhere.file("kept"));
    }
    // The file put back has the right name and no lock on it, just as after a process that died.
    std::filesystem::copy_file(elsewhere.file("kept"), stale);
    FileReplacement next(target);
    // The stale file is gone as soon as the next replacement exists, before anything is written or
    // committed.
    EXPECT_FALSE(std::filesystem::exists(stale));
    write(next.tempPath(), "new");
    ASSERT_TRUE(next.commit());
    EXPECT_EQ(names(), std::set<std::string>{std::string(250, 'n')});
}

}  // namespace
}  // namespace ravol
