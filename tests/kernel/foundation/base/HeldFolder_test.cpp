/*
 * Checks that files taken from a held folder stay readable as they were, while unchanged() tells
 * whether their names still lead to them. A HeldFolder is opened on a path, take() hands out files
 * by name, and each TakenFileBuffer or InDataFile then reads from such a file rather than from its
 * path. Refusals come back as text: from refusal() for the folder, and through take()'s string
 * argument for a file.
 */
#include "kernel/foundation/base/HeldFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <istream>
#include <string>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/TakenFileBuffer.h"
#include "support/NonRegularFiles.h"
#include "support/TempDir.h"

namespace ravol::test {
namespace {

namespace fs = std::filesystem;

// Each call makes its own buffer, so reading starts at the first byte whatever other readers have
// done. The iterator skips no white space, so line ends are kept.
std::string whole(const TakenFile& file) {
    TakenFileBuffer buffer(file);
    std::istream in(&buffer);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HeldFolder, WhatWasTakenIsReadWholeWhateverIsDoneToTheFolderAfterwards) {
    TempDir root;
    fs::create_directory(root.path() / "state");
    root.write("state/a.txt", "KEY=1\n");
    root.write("state/b.txt", "first\n");
    HeldFolder held(root.file("state"));
    ASSERT_EQ(held.refusal(), "");
    std::string refusal;
    const auto a = held.take("a.txt", refusal);
    const auto b = held.take("b.txt", refusal);
    // An absent file gives null with an empty refusal. Callers must look at both to tell "not
    // there" from "not allowed".
    const auto c = held.take("c.txt", refusal);
    ASSERT_TRUE(a && b) << refusal;
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(refusal, "");
    EXPECT_TRUE(held.unchanged());
    // Another folder swapped in under the name, the old one removed.
    fs::rename(root.path() / "state", root.path() / "old");
    // The new folder has the same path but KEY=2, so a read that went back to the path would be
    // noticed below.
    fs::create_directory(root.path() / "state");
    root.write("state/a.txt", "KEY=2\n");
    fs::remove_all(root.path() / "old");
    EXPECT_FALSE(held.unchanged());
    // b is read here for the first time, after its folder was removed, so its text has to come
    // from what take() kept.
    EXPECT_EQ(whole(*b), "first\n");
    InDataFile file(*a);
    int32_t key = 0;
    ASSERT_TRUE(file.getInt("KEY", key));
    EXPECT_EQ(key, 1);
    // The name still shows the path the file was taken under, although another file stands there
    // now.
    EXPECT_EQ(file.getFileName(), root.file("state") + "/a.txt");
}

TEST(HeldFolder, ANameThatNoLongerLeadsToWhatWasTakenIsTold) {
    TempDir root;
    const struct {
        const char* name;
        void (*change)(const TempDir&);
    } cases[] = {
        {"removed", [](const TempDir& d) { fs::remove(d.file("a.txt")); }},
        {"replaced", [](const TempDir& d) { fs::rename(d.write("a.new", "x"), d.file("a.txt")); }},
        {"an absent one written", [](const TempDir& d) { d.write("c.txt", "x"); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share one folder, so each round puts a.txt back and removes the c.txt that an
        // earlier row may have written. Removing an absent file is no error.
        root.write("a.txt", "a\n");
        fs::remove(root.file("c.txt"));
        HeldFolder held(root.path().string());
        std::string refusal;
        const auto a = held.take("a.txt", refusal);
        // The result is ignored on purpose: asking for an absent name is enough for unchanged() to
        // notice when it is written later, as the third row does.
        held.take("c.txt", refusal);
        ASSERT_TRUE(held.unchanged());
        row.change(root);
        EXPECT_FALSE(held.unchanged());
        EXPECT_EQ(whole(*a), "a\n");
    }
}

TEST(HeldFolder, AReaderSeeksAnywhereAndEachReaderKeepsItsOwnPlace) {
    TempDir root;
    std::string content;
    // The letter gives the offset modulo 26, so a read from a wrong place shows up: offset 3 holds
    // 'd'.
    for (int k = 0; k < 30000; ++k) content += static_cast<char>('a' + k % 26);
    root.write("big", content);
    HeldFolder held(root.path().string());
    std::string refusal;
    const auto big = held.take("big", refusal);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->size(), content.size());
    TakenFileBuffer first(*big), second(*big);
    std::istream one(&first), two(&second);
    std::string head(10, ' ');
    one.read(head.data(), 10);
    EXPECT_EQ(head, content.substr(0, 10));
    // This lands on 29995 of 30000 while the first reader stands at 10; the first reader's later
    // seeks must not depend on it.
    two.seekg(-5, std::ios::end);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(two), {}), content.substr(content.size() - 5));
    one.seekg(29990);
    one.read(head.data(), 10);
    EXPECT_EQ(head, content.substr(29990, 10));
    one.seekg(3);
    EXPECT_EQ(one.tellg(), std::streampos(3));
    EXPECT_EQ(one.get(), 'd');
}

TEST(HeldFolder, AFileThatIsNotARegularFileIsRefusedByNameAndNotOpened) {
    TempDir root;
    const NonRegularFiles nonRegular;
    for (const NonRegularFiles::Entry& entry : nonRegular.entries()) {
        SCOPED_TRACE(entry.kind);
        // Removes the link of the previous round, not the file it leads to.
        fs::remove(root.file("f"));
        // The name in the folder is a link to the special file, so the check has to follow links,
        // while the refusal names the link's own path.
        fs::create_symlink(entry.path, root.file("f"));
        HeldFolder held(root.path().string());
        std::string refusal;
        EXPECT_EQ(held.take("f", refusal), nullptr);
        EXPECT_EQ(refusal, root.file("f") + " is a " + entry.kind + ", not a regular file");
    }
    EXPECT_TRUE(nonRegular.untouched());
    // A folder that cannot be opened does not throw here: the object is made and refusal() holds
    // the reason. The search allows for more text around the expected words.
    HeldFolder missing(root.file("nowhere"));
    EXPECT_NE(missing.refusal().find(root.file("nowhere") + " cannot be opened as a folder"),
              std::string::npos);
}

}  // namespace
}  // namespace ravol::test
