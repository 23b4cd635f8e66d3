/*
 * Puts in turn a link to a file, a dangling link, a link to a folder, a regular file and nothing
 * at one name, then checks what detachLink returns and leaves there. A fresh temporary folder for
 * each row keeps the rows apart.
 */
#include "kernel/foundation/base/LinkDetachment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

TEST(LinkDetachment, ReplacesALinkByWhatItPointsToAndLeavesTheTargetAlone) {
    struct Case {
        const char* name;
        const char* target;  // null: a regular file stands at the name; "" none at all
        bool detached;
        const char* content;  // of the file at the name afterwards; null: nothing there
    };
    const std::vector<Case> cases = {
        {"ToAFile", "outside.txt", true, "kept\n"},
        {"ToNothing", "missing.txt", true, ""},
        {"ToAFolder", "folder", false, nullptr},
        {"RegularFile", nullptr, true, "own\n"},
        {"Absent", "", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        dir.write("outside.txt", "kept\n");
        fs::create_directory(dir.path() / "folder");
        const std::string path = dir.file("table.csv");
        if (c.target == nullptr)
            dir.write("table.csv", "own\n");
        else if (*c.target != '\0')
            fs::create_symlink(dir.path() / c.target, path);
        EXPECT_EQ(detachLink(path), c.detached);
        EXPECT_EQ(test::TempDir::read(dir.file("outside.txt")), "kept\n");
        // A dangling link must not be written through: creating a file by way of the link would
        // make missing.txt appear beside the table.
        EXPECT_FALSE(fs::exists(dir.path() / "missing.txt"));
        EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
        // For ToAFolder and Absent the check ends here, since they have no content to compare at
        // the name.
        if (c.content == nullptr) continue;
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_EQ(test::TempDir::read(path), c.content);
    }
}

}  // namespace
}  // namespace ravol
