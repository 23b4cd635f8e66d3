/*
 * Checks the file helpers of the batch code on real files in temporary folders: splitting paths,
 * creating a folder, copying a file into a folder, and asking whether a file can be written or
 * appended to. Failures are tested as closely as successes, for what they report and for what they
 * leave on disk. The copy depends on the folder helper, so the limit of one new folder level shows
 * in both.
 */
#include "kernel/batch/FileHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "support/TempDir.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// One path with the parts expected from it. The folder keeps its closing separator, so folder and
// full name can be joined as they are.
struct PathCase {
    std::string path;
    std::string directory;
    std::string nameWithExtension;
    std::string nameWithoutExtension;
};

TEST(FileHelpersTest, SplitsPathsIntoFolderAndName) {
    // The last separator of either kind ends the folder, so "a/b\\c.txt" splits after the
    // backslash. The last dot ends the name: "archive.tar.gz" gives "archive.tar". A dot that
    // opens the name starts no extension, and a dot in a folder name is not looked at. A separator
    // in first place gives "./" and empty names.
    const PathCase cases[] = {
        {"", "", "", ""},
        {"run.txt", "", "run.txt", "run"},
        {"data/run.txt", "data/", "run.txt", "run"},
        {"/run.txt", "./", "", ""},
        {"\\run.txt", "./", "", ""},
        {"a/b\\c.txt", "a/b\\", "c.txt", "c"},
        {"a\\b/c.txt", "a\\b/", "c.txt", "c"},
        {"dir/archive.tar.gz", "dir/", "archive.tar.gz", "archive.tar"},
        {"a.b.c", "", "a.b.c", "a.b"},
        {"dir/.hidden", "dir/", ".hidden", ".hidden"},
        {".cfg", "", ".cfg", ".cfg"},
        {"dir/", "dir/", "", ""},
        {"dir/noext", "dir/", "noext", "noext"},
        {"my.dir/noext", "my.dir/", "noext", "noext"},
        {"runs/w.1/out.", "runs/w.1/", "out.", "out"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(getDirectory(c.path), c.directory);
        EXPECT_EQ(getFileName(c.path, true), c.nameWithExtension);
        EXPECT_EQ(getFileName(c.path, false), c.nameWithoutExtension);
    }
}

TEST(FileHelpersTest, CreatesOneFolderLevel) {
    TempDir dir;
    const std::string fresh = dir.file("fresh");
    std::string reason;
    EXPECT_TRUE(createDirectory(fresh, reason));
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_TRUE(createDirectory(fresh, reason));  // already there

    const std::string plain = dir.write("plain.txt", "x");
    // A regular file under that name also gives true and is left as it is, so true means that the
    // name exists, not that it is a folder.
    EXPECT_TRUE(createDirectory(plain, reason));
    EXPECT_TRUE(fs::is_regular_file(plain));
    // Still empty after three successful calls: the reason is filled in on failure.
    EXPECT_EQ(reason, "");

    // The system's reason, not a line on the console.
    const std::string deep = dir.file("a/b/c");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(createDirectory(deep, reason));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(reason, std::make_error_code(std::errc::no_such_file_or_directory).message());
    // Not even the first missing level is created on the way to the failure.
    EXPECT_FALSE(fs::exists(dir.file("a")));
}

TEST(FileHelpersTest, CopiesIntoFolderUnderOwnName) {
    TempDir dir;
    // The explicit length of 20 keeps the zero byte in the middle, where a plain literal would
    // end, and takes in the closing one too. Along with "\r\n" this shows that the copy is byte
    // for byte.
    const std::string source = dir.write("well.txt", std::string("line 1\r\nline 2\n\0end", 20));
    const std::string folder = dir.file("wells") + "/";
    // The folder does not exist yet; the copy creates it.
    EXPECT_TRUE(copyFile(source, folder));
    EXPECT_EQ(TempDir::read(folder + "well.txt"), TempDir::read(source));

    // An existing target is replaced, an empty source gives an empty target.
    const std::string empty = dir.write("well2.txt", "");
    dir.write("wells/well2.txt", "old content");
    EXPECT_TRUE(copyFile(empty, folder));
    EXPECT_EQ(TempDir::read(folder + "well2.txt"), "");
    // Two files and nothing else: the copies leave no temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(FileHelpersTest, CopyOntoItselfKeepsTheFile) {
    TempDir dir;
    const std::string source = dir.write("grid.txt", "1 2 3\n");
    // Source and target are the same file here. Opening the target for writing first would empty
    // it before it is read.
    EXPECT_TRUE(copyFile(source, dir.path().string() + "/"));
    EXPECT_EQ(TempDir::read(source), "1 2 3\n");
}

TEST(FileHelpersTest, FailedCopiesReportAndLeaveNoTarget) {
    TempDir dir;
    const std::string folder = dir.file("out") + "/";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(copyFile(dir.file("missing.txt"), folder));
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message.rfind("Error copying file: ", 0), 0u) << message;
    // The folder is made before the missing source is noticed, so it stays, but empty.
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));

    const std::string source = dir.write("a.txt", "a");
    testing::internal::CaptureStderr();
    // Both "x" and "x/y" are missing and only one level can be created, so the copy fails at the
    // folder, before the source matters.
    EXPECT_FALSE(copyFile(source, dir.file("x/y") + "/"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Error copying file: cannot create the folder " + dir.file("x/y") +
                  "/: " + std::make_error_code(std::errc::no_such_file_or_directory).message() + "\n");

    testing::internal::CaptureStderr();
    // A path that ends in a separator names a folder and leaves no file name to copy under.
    EXPECT_FALSE(copyFile(dir.path().string() + "/", folder));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error copying file: "), std::string::npos);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(FileHelpersTest, WritableNeedsAnExistingFileAppendableCreatesIt) {
    TempDir dir;
    const std::string missing = dir.file("missing.csv");
    EXPECT_FALSE(isWritableFile(missing));
    EXPECT_FALSE(fs::exists(missing));
    // An empty answer means that appending is possible. Asking creates the file if it is missing,
    // unlike `isWritableFile` above.
    EXPECT_EQ(appendRefusal(missing), "");
    EXPECT_TRUE(fs::exists(missing));
    EXPECT_EQ(fs::file_size(missing), 0u);

    const std::string existing = dir.write("existing.csv", "kept\n");
    EXPECT_TRUE(isWritableFile(existing));
    EXPECT_EQ(appendRefusal(existing), "");
    // Asking must not truncate a file that already has content.
    EXPECT_EQ(TempDir::read(existing), "kept\n");

    EXPECT_FALSE(isWritableFile(dir.path().string()));
    EXPECT_EQ(appendRefusal(dir.path().string()), dir.path().string() + " is a folder, not a regular file");
    // A name the system refuses says why, in the system's words.
    EXPECT_EQ(appendRefusal(dir.file("no/such/folder.csv")), "No such file or directory");
    // One character more than the 255 that a single file name may have on common Linux file
    // systems.
    EXPECT_EQ(appendRefusal(dir.file(std::string(256, 'n'))), "File name too long");
    // Repeated slashes count as one when a path is followed, so the length of the whole path is
    // what gets it refused.
    EXPECT_EQ(appendRefusal(dir.file(std::string(4096, '/') + "out.csv")), "File name too long");

    // A link that names nothing is left to the writer that follows it: nothing is created through it.
    TempDir elsewhere;
    const std::string link = dir.file("link.csv");
    // The folder the link points into exists, so opening the link for appending would create
    // made.csv there. A separate folder makes that visible.
    fs::create_symlink(elsewhere.file("made.csv"), link);
    EXPECT_EQ(appendRefusal(link), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

}  // namespace
}  // namespace ravol
