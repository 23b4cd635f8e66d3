#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"

namespace ravol::test {

/// What a save from the window can meet at the file it was given, and what must follow: a disk that
/// fills before the file is whole (the former file stays as it was), a folder removed since the
/// file was chosen, a link planted at the name (the link is replaced by the file, what it names is
/// left alone). A failure is an "Error!" box that opens with `headline`, names the file and gives
/// the system's reason; a save that succeeds shows no box. Tests run as root, whom a read-only
/// folder does not stop: the disk limit and the missing folder stand for the folders that refuse.
inline void checkSaveTroubles(const std::function<void(const std::string& path)>& save,
                              const RecordingBoxes& boxes, const std::string& headline) {
    namespace fs = std::filesystem;
    enum class Trouble { FULL_DISK, FOLDER_GONE, LINK_PLANTED };
    const struct {
        const char* name;
        Trouble trouble;
        const char* reason;  // empty: saved
    } troubles[] = {
        {"a full disk", Trouble::FULL_DISK, "File too large"},
        {"a folder gone", Trouble::FOLDER_GONE, "No such file or directory"},
        {"a link planted at the name", Trouble::LINK_PLANTED, ""},
    };
    for (const auto& trouble : troubles) {
        SCOPED_TRACE(trouble.name);
        const TempDir dir;
        const TempDir elsewhere;
        const std::string outside = elsewhere.write("outside.txt", "outside\n");
        std::string path = dir.file("saved.txt");
        const size_t before = boxes.boxes().size();
        if (trouble.trouble == Trouble::FULL_DISK) {
            dir.write("saved.txt", "previous\n");
            const FileSizeLimit limit(16);
            save(path);
        } else if (trouble.trouble == Trouble::FOLDER_GONE) {
            path = dir.file("gone/saved.txt");
            save(path);
        } else {
            fs::create_symlink(outside, path);
            save(path);
        }
        EXPECT_EQ(TempDir::read(outside), "outside\n");
        if (*trouble.reason == '\0') {
            EXPECT_EQ(boxes.boxes().size(), before);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            EXPECT_GT(fs::file_size(path), 100u);
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), before + 1);
        const MessageBoxRequest& box = boxes.boxes().back();
        EXPECT_EQ(box.title, "Error!");
        EXPECT_TRUE(box.text.starts_with(headline + "\n")) << box.text;
        EXPECT_NE(box.text.find(path), std::string::npos) << box.text;
        EXPECT_TRUE(box.text.ends_with(trouble.reason)) << box.text;
        // Nothing half-written is left: the former file or nothing, and no temporary beside it.
        const std::vector<std::string> left =
            fs::exists(dir.path()) ? TempDir::entries(dir.path()) : std::vector<std::string>{};
        if (fs::exists(dir.file("saved.txt"))) {
            EXPECT_EQ(TempDir::read(dir.file("saved.txt")), "previous\n");
            EXPECT_EQ(left, std::vector<std::string>{"saved.txt"});
        } else {
            EXPECT_EQ(left, std::vector<std::string>{});
        }
    }
}

}  // namespace ravol::test
