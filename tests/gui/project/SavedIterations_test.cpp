#include "gui/project/SavedIterations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

TEST(SavedIterations, ReadsTheIterationOfAFolderName) {
    struct Case {
        const char* name;
        std::optional<uint32_t> iteration;
    };
    const std::vector<Case> cases = {
        {"iter_0", 0u},
        {"iter_1500", 1500u},
        {"iter_007", 7u},
        {"iter_+12", 12u},
        {"iter_4294967295", 4294967295u},
        {"iter_4294967296", std::nullopt},
        {"iter_", std::nullopt},
        {"iter_abc", std::nullopt},
        {"iter_12a", std::nullopt},
        {"iter_-1", std::nullopt},
        {"iter_ 5", std::nullopt},
        {"Iter_5", std::nullopt},
        {".iter_5.0123456789abcdef.saving", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SavedIterations::iterationOf(c.name), c.iteration) << c.name;
}

TEST(SavedIterations, ListsTheFoldersOnlyInAscendingOrder) {
    test::TempDir dir;
    for (const char* folder : {"iter_1000", "iter_0", "iter_007", "iter_7", "iter_", "iter_abc", "wells"})
        fs::create_directory(dir.path() / folder);
    dir.write("iter_9", "a file");
    fs::create_directory_symlink(dir.path() / "iter_1000", dir.path() / "iter_2000");
    std::vector<uint32_t> listed = {42};
    ASSERT_TRUE(SavedIterations::list(dir.path().string(), listed));
    EXPECT_EQ(listed, (std::vector<uint32_t>{0, 7, 1000}));
    EXPECT_FALSE(SavedIterations::list(dir.file("missing"), listed));
    EXPECT_TRUE(listed.empty());
}

TEST(SavedIterations, FindsTheNextAndThePreviousSavedIteration) {
    const std::vector<uint32_t> saved = {0, 500, 1000};
    struct Case {
        uint32_t last;
        std::optional<uint32_t> next;
        std::optional<uint32_t> previous;
    };
    const std::vector<Case> cases = {
        {700, 1000u, 500u},          {1000, std::nullopt, 500u}, {0, 500u, 0u},
        {1200, std::nullopt, 1000u}, {500, 1000u, 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SavedIterations::next(saved, c.last), c.next) << c.last;
        EXPECT_EQ(SavedIterations::previous(saved, c.last), c.previous) << c.last;
    }
    EXPECT_EQ(SavedIterations::previous({300}, 200), std::nullopt);
    EXPECT_EQ(SavedIterations::next({}, 0), std::nullopt);
    EXPECT_EQ(SavedIterations::previous({}, 0), std::nullopt);
}

}  // namespace
}  // namespace ravol
