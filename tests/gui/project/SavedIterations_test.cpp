/*
 * Checks the rules that decide what on disk counts as a saved iteration: which folder names are
 * read as a number, which folders are listed, complete or replaceable, which files are admitted,
 * and which saved iteration comes next or before. The functions are static and get their path or
 * list from the caller, so no state passes from one test to another. Refusals come back as text,
 * and an empty text means permission. The shared idea is that only what a save itself writes is
 * accepted, since a looser match could load or delete something of the user's.
 */
#include "gui/project/SavedIterations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/NonRegularFiles.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

TEST(SavedIterations, ReadsTheIterationOfAFolderName) {
    struct Case {
        const char* name;
        std::optional<uint32_t> iteration;
    };
    // A name is accepted only if writing its number again gives the same name, so "iter_7" and
    // "iter_007" cannot both stand for 7. The limit is 2147483647, although the result is
    // unsigned: 2147483648 is refused. So is 4294967296, which would wrap to 0 in 32 bits and pass
    // for the first iteration.
    const std::vector<Case> cases = {
        {"iter_0", 0u},
        {"iter_1500", 1500u},
        {"iter_2147483647", 2147483647u},
        // Only the names a save writes: another spelling of a number is a stray folder.
        {"iter_007", std::nullopt},
        {"iter_00", std::nullopt},
        {"iter_002", std::nullopt},
        {"iter_+12", std::nullopt},
        {"iter_+2", std::nullopt},
        {"iter_2147483648", std::nullopt},
        {"iter_4294967295", std::nullopt},
        {"iter_4294967296", std::nullopt},
        {"iter_99999999999999999999", std::nullopt},
        {"iter_5 ", std::nullopt},
        {"iter_5\n", std::nullopt},
        {"iter_0x10", std::nullopt},
        {"iter_1e3", std::nullopt},
        {"iter_", std::nullopt},
        {"iter_abc", std::nullopt},
        {"iter_12a", std::nullopt},
        {"iter_12x", std::nullopt},
        {"iter_0012", std::nullopt},
        {"iter_45,5", std::nullopt},
        {"iter_0.5", std::nullopt},
        {"iter_1e400", std::nullopt},
        {"iter_nan", std::nullopt},
        {"iter_ 12 ", std::nullopt},
        {"iter_-1", std::nullopt},
        {"iter_ 5", std::nullopt},
        {"Iter_5", std::nullopt},
        {".iter_5.0123456789abcdef.saving", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SavedIterations::iterationOf(c.name), c.iteration) << c.name;
}

TEST(SavedIterations, ListsTheFoldersOnlyInAscendingOrder) {
    test::TempDir dir;
    // "iter_007" lies beside "iter_7", so reading it loosely would list 7 twice.
    for (const char* folder :
         {"iter_1000", "iter_0", "iter_007", "iter_7", "iter_+8", "iter_", "iter_abc", "wells"})
        fs::create_directory(dir.path() / folder);
    dir.write("iter_9", "a file");
    // The name is well formed and the target is a real saved folder, yet a link is not listed.
    // Neither is the plain file iter_9.
    fs::create_directory_symlink(dir.path() / "iter_1000", dir.path() / "iter_2000");
    // Starts with a stray value to show that list() replaces the content and does not append to
    // it.
    std::vector<uint32_t> listed = {42};
    ASSERT_TRUE(SavedIterations::list(dir.path().string(), listed));
    // The order is that of the numbers: sorted as text, iter_1000 would come before iter_7.
    EXPECT_EQ(listed, (std::vector<uint32_t>{0, 7, 1000}));
    // A folder that cannot be read gives false and also empties the list, so results of an earlier
    // call do not linger.
    EXPECT_FALSE(SavedIterations::list(dir.file("missing"), listed));
    EXPECT_TRUE(listed.empty());
}

TEST(SavedIterations, IsCompleteWithItsJournalAndTheStateFilesAfterIterationZero) {
    test::TempDir dir;
    // Needed for iteration 300 but not for iteration 0, which is complete with its journal alone.
    const std::vector<std::string> state = {"erodibility.txt", "simulation.dat", "current_params.txt"};
    for (const char* folder : {"iter_0", "iter_300"}) fs::create_directory(dir.path() / folder);
    EXPECT_FALSE(SavedIterations::isComplete(dir.path().string(), 0)) << "empty";
    // An empty journal counts as no journal: the file has to hold something.
    dir.write("iter_0/journal_0.jnl", "");
    EXPECT_FALSE(SavedIterations::isComplete(dir.path().string(), 0)) << "empty journal";
    dir.write("iter_0/journal_0.jnl", "1 # Simulation / Seed\n");
    EXPECT_TRUE(SavedIterations::isComplete(dir.path().string(), 0));
    dir.write("iter_300/journal_300.jnl", "1 # Simulation / Seed\n");
    // Each turn takes away one state file while the other two are present, then puts it back, so
    // the refusal can only come from that file. On the first turn there is nothing to remove yet,
    // which fs::remove accepts without an error.
    for (const std::string& missing : state) {
        for (const std::string& file : state)
            if (file != missing) dir.write("iter_300/" + file, "x");
        fs::remove(dir.path() / "iter_300" / missing);
        EXPECT_FALSE(SavedIterations::isComplete(dir.path().string(), 300)) << missing;
        dir.write("iter_300/" + missing, "x");
        EXPECT_TRUE(SavedIterations::isComplete(dir.path().string(), 300)) << missing;
    }
    // A link in place of a state file is no file a save wrote.
    fs::remove(dir.path() / "iter_300" / "simulation.dat");
    // The target is a regular file with content, so only the link itself can be the reason for the
    // refusal.
    fs::create_symlink(dir.path() / "iter_300" / "erodibility.txt",
                       dir.path() / "iter_300" / "simulation.dat");
    EXPECT_FALSE(SavedIterations::isComplete(dir.path().string(), 300));
    EXPECT_FALSE(SavedIterations::isComplete(dir.path().string(), 7)) << "no folder";
}

TEST(SavedIterations, IsReplacedOrRemovedOnlyWhenItHoldsNothingButWhatASaveWrites) {
    // The files a save of iteration 20 writes, a well named W among them.
    const std::vector<std::string> written = {"journal_20.jnl",     "erodibility.txt", "simulation.dat",
                                              "current_params.txt", "centerline.txt",  "W.dat"};
    // A temporary name is the file's name, sixteen hexadecimal digits and ".part". A write cut
    // short leaves one behind, and it must not block the next save.
    const std::string killed = "simulation.dat.0123456789abcdef.part";
    struct Case {
        const char* what;
        uint32_t iteration;
        std::vector<std::string> files;
        std::vector<std::string> folders;
        const char* refusal;  // the file named; none when the folder may go
    };
    // The rule depends on the iteration: simulation.dat is accepted at 20 but foreign at 0, and a
    // journal must carry the folder's own number. When several entries are foreign, the first by
    // name is reported: of zz.txt and notes.txt it is notes.txt, while simulation.dat is passed
    // over. A right name is not enough, as a folder called simulation.dat is refused too.
    const std::vector<Case> cases = {
        {"empty", 20, {}, {}, nullptr},
        {"iteration 0: its journal", 0, {"journal_0.jnl"}, {}, nullptr},
        {"iteration 0 holds no state", 0, {"journal_0.jnl", "simulation.dat"}, {}, "simulation.dat"},
        {"every file of a save", 20, written, {}, nullptr},
        {"a killed write's temporary", 20, {"journal_20.jnl", killed}, {}, nullptr},
        {"a user's file", 20, {"journal_20.jnl", "notes.txt"}, {}, "notes.txt"},
        {"the first in name order", 20, {"zz.txt", "notes.txt", "simulation.dat"}, {}, "notes.txt"},
        {"another iteration's journal", 20, {"journal_10.jnl"}, {}, "journal_10.jnl"},
        {"a well the project never had", 20, {"simulation.dat", "V.dat"}, {}, "V.dat"},
        {"a backup beside a file", 20, {"simulation.dat.bak"}, {}, "simulation.dat.bak"},
        {"a temporary not of a write's form", 20, {"simulation.dat.x.part"}, {}, "simulation.dat.x.part"},
        {"a folder at a file's name", 20, {}, {"simulation.dat"}, "simulation.dat"},
        {"a folder of the user's", 20, {"journal_20.jnl"}, {"maps"}, "maps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, since most cases use the same folder name, iter_20.
        test::TempDir dir;
        const std::string folder = (dir.path() / SavedIterations::folderName(c.iteration)).string();
        fs::create_directory(folder);
        for (const std::string& file : c.files)
            dir.write(SavedIterations::folderName(c.iteration) + "/" + file, "x");
        for (const std::string& sub : c.folders) fs::create_directory(folder + "/" + sub);
        // W is the only well given, so W.dat belongs to a save and V.dat does not.
        EXPECT_EQ(
            SavedIterations::replacementRefusal(folder, c.iteration, {"W"}),
            c.refusal == nullptr ? "" : "it holds " + std::string(c.refusal) + ", which no save writes");
    }
    test::TempDir dir;
    // Nothing stands in the way of a folder that does not exist yet, so it is not refused.
    EXPECT_EQ(SavedIterations::replacementRefusal(dir.file("iter_5"), 5, {}), "") << "absent";
    const std::string file = dir.write("iter_6", "a file");
    // A plain file under the folder's name is refused by its full path, before any talk of what it
    // holds.
    EXPECT_EQ(SavedIterations::replacementRefusal(file, 6, {}), file + " is not a folder");
}

TEST(SavedIterations, AdmitsOnlyARegularFileOfItsOwnThatHoldsSomething) {
    test::TempDir dir;
    const std::string good = dir.write("good.dat", "x");
    const std::string empty = dir.write("empty.dat", "");
    const std::string link = dir.file("link.dat");
    // The link leads to the file admitted below, so a check that followed links would let it
    // through.
    fs::create_symlink(good, link);
    const std::string missing = dir.file("missing.dat");
    EXPECT_EQ(SavedIterations::fileRefusal(good), "");
    EXPECT_EQ(SavedIterations::fileRefusal(empty), empty + " is empty");
    EXPECT_EQ(SavedIterations::fileRefusal(missing), missing + " is missing");
    const auto linkRefusal = [](const std::string& path) {
        return path + " is a link: a saved iteration holds only files of its own";
    };
    EXPECT_EQ(SavedIterations::fileRefusal(link), linkRefusal(link));
    // The fixture's link to its socket is refused as a link before its kind is looked at.
    test::NonRegularFiles others;
    // Each entry brings the refusal expected for its kind, except that a link always gets the
    // link's text, whatever it points to.
    for (const test::NonRegularFiles::Entry& entry : others.entries())
        EXPECT_EQ(SavedIterations::fileRefusal(entry.path),
                  fs::is_symlink(entry.path) ? linkRefusal(entry.path) : entry.refusal());
}

TEST(SavedIterations, FindsTheNextAndThePreviousSavedIteration) {
    const std::vector<uint32_t> saved = {0, 500, 1000};
    struct Case {
        uint32_t last;
        std::optional<uint32_t> next;
        std::optional<uint32_t> previous;
    };
    // The last iteration need not be a saved one: from 700 the neighbours are 1000 and 500, and
    // from 1200 only 1000 is left behind it. At 0, the first saved one, previous() gives 0 again
    // and not nothing.
    const std::vector<Case> cases = {
        {700, 1000u, 500u},          {1000, std::nullopt, 500u}, {0, 500u, 0u},
        {1200, std::nullopt, 1000u}, {500, 1000u, 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SavedIterations::next(saved, c.last), c.next) << c.last;
        EXPECT_EQ(SavedIterations::previous(saved, c.last), c.previous) << c.last;
    }
    // The only saved iteration comes after 200, so there is no previous one: the first in the list
    // is no fallback.
    EXPECT_EQ(SavedIterations::previous({300}, 200), std::nullopt);
    EXPECT_EQ(SavedIterations::next({}, 0), std::nullopt);
    // With an empty list even 0 has no previous, so the 0 found in the table comes from the list
    // and is not a default.
    EXPECT_EQ(SavedIterations::previous({}, 0), std::nullopt);
}

}  // namespace
}  // namespace ravol
