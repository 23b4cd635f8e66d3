/*
 * Checks the refusal text for paths that are not regular files, first from nonRegularFileRefusal
 * itself and then through the text and grid classes that open files. The second test crosses a
 * table of openers with the entries of NonRegularFiles and expects the same wording from both
 * routes.
 */
#include "kernel/foundation/base/NonRegularFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/NonRegularFiles.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::NonRegularFiles;
using test::TempDir;

TEST(NonRegularFile, RegularOrAbsentFilesPassAndLinksAreJudgedByTheirTarget) {
    TempDir dir;
    const std::string regular = dir.write("regular.txt", "x");
    std::filesystem::create_symlink(regular, dir.file("to-regular"));
    const std::string pipe = dir.file("pipe");
    // Nothing ever opens the other end of this pipe, so a check that opened it for plain reading
    // would wait for ever.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink(pipe, dir.file("to-pipe"));
    EXPECT_EQ(nonRegularFileRefusal(regular), "");
    EXPECT_EQ(nonRegularFileRefusal(dir.file("to-regular")), "");
    EXPECT_EQ(nonRegularFileRefusal(dir.file("missing")), "");
    // The text names the path that was asked about, here the link, and not the pipe behind it.
    EXPECT_EQ(nonRegularFileRefusal(dir.file("to-pipe")),
              dir.file("to-pipe") + " is a named pipe, not a regular file");
}

/// Each opener of the foundation, as input or output: the refusal it reports for `path`.
struct Opener {
    const char* name;
    std::function<std::string(const std::string&)> refusalFor;
};

// On success a row returns a word such as "opened" or "read", which differs from a refusal text,
// so an opener that lets an entry through fails the comparison instead of passing unnoticed.
const Opener OPENERS[] = {
    {"text input",
     [](const std::string& path) {
         InDataFile file(path);
         return file.good() ? std::string("opened") : file.refusal();
     }},
    {"text output",
     [](const std::string& path) {
         OutDataFile file(path);
         return file.good() ? std::string("opened") : file.refusal();
     }},
    {"grid input",
     [](const std::string& path) {
         GridReal grid;
         return grid.read_file(path) ? std::string("read") : grid.get_last_error();
     }},
    {"grid output",
     [](const std::string& path) {
         GridReal grid(10.0, 10.0, 2, 2, 0.0, 0.0, 1.0);
         return grid.write_file(path, nullptr, GRID_FORMAT_KVX, "+Y +X +Z") ? std::string("written")
                                                                            : grid.get_last_error();
     }},
};

TEST(NonRegularFile, EveryOpenerRefusesNonRegularFilesByNameWithoutBlockingOrReplacing) {
    const NonRegularFiles nonRegular;
    for (const Opener& opener : OPENERS) {
        for (const NonRegularFiles::Entry& entry : nonRegular.entries()) {
            SCOPED_TRACE(std::string(opener.name) + " " + entry.kind);
            EXPECT_EQ(nonRegularFileRefusal(entry.path), entry.refusal());
            EXPECT_EQ(opener.refusalFor(entry.path), entry.refusal());
        }
    }
    // Asked once after the loops, when the output openers have also tried to write over the
    // entries.
    EXPECT_TRUE(nonRegular.untouched());
}

}  // namespace
}  // namespace ravol
