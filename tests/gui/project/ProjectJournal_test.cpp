/*
 * Checks how a project reads, refuses, replays and writes its journal, the text that records its
 * parameters and the sequences run. Most tests assemble a journal from a static part and one or
 * more sequences, hand it to countSequences, and compare the count, the seed in force and the
 * logged errors. The later ones run real sequences and make the journal file fail, vanish or
 * change meanwhile, then replay the result. For a replay, an input journal is set or taken from
 * the backup, launched, and stepped through until it is no longer active.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "support/FileSizeLimit.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

/// Journals made of the parts of the written reference of a headless run: its static part (seed
/// 4242) and its sequence, with the seed and the iteration count of each sequence changed.
class ProjectJournal : public test::ProjectFolderTest {
protected:
    void SetUp() override {
        const std::string reference = test::TempDir::read(RAVOL_TEST_DATA_DIR "/project/fluvial-300.jnl");
        // The first blank line divides the reference. The static part keeps its own line end and
        // the sequence begins with the blank line, so the static part followed by any number of
        // sequences is again a well-formed journal.
        const size_t split = reference.find("\n\n");
        ASSERT_NE(split, std::string::npos);
        _static = reference.substr(0, split + 1);
        _sequence = reference.substr(split + 1);
        _study = created();
    }

    /// A sequence of `iterations` with the seed `seed`.
    std::string sequence(int32_t iterations, int32_t seed = 4242) const {
        // Works on a copy, so the stored sequence keeps its original seed of 4242 and its 300
        // iterations for the next call.
        std::string text = _sequence;
        replace(text, "4242            # Simulation / Seed Value",
                padded(seed) + " # Simulation / Seed Value");
        replace(text, "300             # Number", padded(iterations) + " # Number");
        return text;
    }
    static std::string padded(int32_t value) {
        std::string text = std::to_string(value);
        // Fills the value up to 15 characters, so 100 gets 12 blanks. A longer text gets none; the
        // test of the size keeps the unsigned subtraction from wrapping round.
        return text + std::string(text.size() < 15 ? 15 - text.size() : 0, ' ');
    }
    static void replace(std::string& text, const std::string& from, const std::string& to) {
        // Changes the first match only. When the text is not found, the failure is recorded and
        // the journal stays as it was.
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    // Each call overwrites the same input.jnl, so a path returned earlier then leads to the newest
    // text.
    std::string journal(const std::string& text) { return _dir.write("input.jnl", text); }
    int32_t seed() { return parameters().getInt("SIM_SEED"); }

    std::string _static;
    std::string _sequence;
    std::unique_ptr<Project> _study;
};

TEST_F(ProjectJournal, CountsAndAppliesTheSequencesUpToTheFirstWithoutIterations) {
    struct Case {
        std::string name;
        std::string text;
        bool read;
        uint32_t count;
        int32_t seed;  // in force afterwards
    };
    // In the third case the sequence without iterations is not counted, yet its seed 33 is
    // applied; the one after it, with 44, is not reached. In the fourth the flag false ends the
    // reading first, so the seed of the static part stays.
    const std::vector<Case> cases = {
        {"static part alone", _static, true, 0, 4242},
        {"two sequences", _static + sequence(100, 11) + sequence(200, 22), true, 2, 22},
        {"no iteration ends it", _static + sequence(100, 11) + sequence(0, 33) + sequence(50, 44), true, 1,
         33},
        {"false ends it", _static + "\nfalse           # Define a new sequence\n" + sequence(50, 44), true, 0,
         4242},
        {"negative count", _static + sequence(-5, 55), false, 0, 4242},
        {"cut short", _static + sequence(100, 11).substr(0, 400), false, 0, 4242},
    };
    for (const Case& c : cases) {
        // The seed and the count start at values no case expects, so a call that sets neither
        // cannot pass by chance.
        parameters().setInt("SIM_SEED", 1);
        uint32_t count = 99;
        EXPECT_EQ(_study->countSequences(journal(c.text), count), c.read) << c.name;
        // For a refused journal only the refusal is checked, not what was applied before the
        // reading stopped.
        if (!c.read) continue;
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(seed(), c.seed) << c.name;
    }
    uint32_t count = 99;
    EXPECT_FALSE(_study->countSequences(_dir.file("missing.jnl"), count));
    // A file that cannot be opened sets the count to 0 rather than leaving the caller's 99.
    EXPECT_EQ(count, 0u);
}

TEST_F(ProjectJournal, NamesTheLineOfASeedItRefuses) {
    const std::string text = _static + sequence(100, 11) + sequence(200, -5);
    // The search runs from the end because the refused seed is in the last sequence. The number of
    // its line is one more than the line ends before it.
    const size_t at = text.rfind("-5 ");
    const int64_t line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
    const std::string path = journal(text);
    uint32_t count = 0;
    EXPECT_FALSE(_study->countSequences(path, count));
    // The whole list is compared: one error and no other, although the first sequence was read
    // without trouble.
    EXPECT_EQ(_sink.logged(test::ERROR),
              std::vector<std::string>{"Refused Seed Value on line " + std::to_string(line) + " of " + path +
                                       ": -5 (a whole number from 0 to 2147483647 is needed)"});
}

TEST_F(ProjectJournal, ReadsCommentLinesOfAnyLengthBeforeTheFirstValue) {
    // The lengths lie just below, at and well above 256, and the last one is beyond 65535. A
    // comment cut into pieces would have its remainder read as the first value.
    for (const size_t length : {size_t{255}, size_t{256}, size_t{999}, size_t{70000}}) {
        _sink.clear();
        parameters().setInt("SIM_SEED", 1);
        uint32_t count = 99;
        const std::string comment = "# " + std::string(length, 'c') + "\n";
        EXPECT_TRUE(_study->countSequences(journal(comment + _static + sequence(100, 11)), count)) << length;
        EXPECT_EQ(count, 1u) << length;
        EXPECT_EQ(seed(), 11) << length;
        EXPECT_EQ(_sink.logged(test::ERROR), std::vector<std::string>{}) << length;
    }
}

TEST_F(ProjectJournal, RefusesWholeNumbersWrittenOtherwiseNamingTheLineAndTheValue) {
    // 777777 stands for the seed, 888888 for the iteration count of the second sequence.
    const std::string text = _static + sequence(100, 11) + sequence(888888, 777777);
    const struct {
        const char* placeholder;
        const char* value;
        const char* item;
    } cases[] = {
        {"777777", "1e3", "Seed Value"},
        {"777777", "0x10", "Seed Value"},
        {"777777", "5.0", "Seed Value"},
        {"888888", "-5", "Number of iterations for this sequence"},
        {"888888", "3e2", "Number of iterations for this sequence"},
        {"888888", "300.0", "Number of iterations for this sequence"},
    };
    for (const auto& c : cases) {
        _sink.clear();
        std::string refused = text;
        const size_t at = refused.find(c.placeholder);
        refused.replace(at, 6, c.value);
        // Counted in the changed text up to the value, whose position is the same as that of the
        // marker it replaced.
        const int64_t line =
            1 + std::count(refused.begin(), refused.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        const std::string path = journal(refused);
        uint32_t count = 0;
        EXPECT_FALSE(_study->countSequences(path, count)) << c.value;
        EXPECT_EQ(_sink.logged(test::ERROR),
                  std::vector<std::string>{std::string("Refused ") + c.item + " on line " +
                                           std::to_string(line) + " of " + path + ": " + c.value +
                                           " (a whole number from 0 to 2147483647 is needed)"})
            << c.value;
    }
}

TEST_F(ProjectJournal, RefusesEveryDamagedJournalNamingTheLineTheLabelAndTheReason) {
    const std::string whole = _static + sequence(100, 11) + sequence(200, 12);
    // 300 characters in all: 1e followed by 298 nines, far beyond what a double can hold. The
    // message must shorten it.
    const std::string overflowing = "1e" + std::string(298, '9');
    // Each case writes `value` in place of the first value of the item `label`.
    const struct {
        const char* name;
        const char* label;
        std::string value;
        const char* reason;
    } cases[] = {
        {"a boolean written maybe", "Wells / Closure activated", "maybe", "true or false is needed"},
        {"a boolean written over", "Avulsions / Levee breach during overbank flow", "over",
         "true or false is needed"},
        {"a boolean kept with *", "Grain Size / Activate variable grain size in PB", "*",
         "true or false is needed"},
        {"a real written nan", "Channel / Width (m)", "nan", "a real number is needed"},
        {"a real written inf", "Channel / Max Depth (m)", "inf", "a real number is needed"},
        {"a real written as a word", "Domain / Origin / X (m)", "Domain", "a real number is needed"},
        {"a real of 300 characters", "Channel / Wavelength (m)", overflowing, "a real number is needed"},
        {"a real with a decimal comma", "Channel / Width (m)", "45,5", "a real number is needed"},
        {"a real followed by letters", "Channel / Slope along flow direction", "0.5abc",
         "a real number is needed"},
        {"two numbers for a real", "Domain / Lags / Lag X (m)", "5 6", "a real number is needed"},
        {"a distribution value with a decimal comma", "Channel / Scale / constant distribution value", "45,5",
         "a real number is needed"},
        {"the flag of a sequence written maybe", "Define a new sequence", "maybe", "true or false is needed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _sink.clear();
        std::string damaged = whole;
        // The line end is part of the search, so a label that only begins with the wanted text
        // does not match.
        const size_t labelAt = damaged.find(std::string("# ") + c.label + "\n");
        ASSERT_NE(labelAt, std::string::npos);
        const size_t lineStart = damaged.rfind('\n', labelAt) + 1;
        // Replaces the text from the start of the line to its first blank, which is the old value.
        // The padding and the label stay, so the value is the only damage.
        damaged.replace(lineStart, damaged.find(' ', lineStart) - lineStart, c.value);
        const int64_t line =
            1 + std::count(damaged.begin(), damaged.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
        const std::string path = journal(damaged);
        uint32_t count = 0;
        EXPECT_FALSE(_study->countSequences(path, count));
        // At most 80 characters of a refused value are shown, then three dots. The value of 300
        // characters appears as its first 80.
        const std::string shown = c.value.size() > 80 ? c.value.substr(0, 80) + "..." : c.value;
        // The group that stopped may say so in its own words first.
        const std::vector<std::string> errors = _sink.logged(test::ERROR);
        ASSERT_FALSE(errors.empty());
        EXPECT_LE(errors.size(), 2u);
        // Only the last error is compared in full, since one more may come before it.
        EXPECT_EQ(errors.back(), std::string("Refused ") + c.label + " on line " + std::to_string(line) +
                                     " of " + path + ": " + shown + " (" + c.reason + ")");
    }
}

TEST_F(ProjectJournal, RefusesAJournalCutShortNamingWhereItEnds) {
    const std::string whole = _static + sequence(100, 11);
    // Cut in a part the groups read, and where the aggradation's word should stand.
    for (const double share : {0.2, 0.9}) {
        SCOPED_TRACE(share);
        _sink.clear();
        // Cut at the end of a line, where a value should follow.
        const size_t cut =
            whole.rfind('\n', static_cast<size_t>(share * static_cast<double>(whole.size()))) + 1;
        // The cut falls just after a line end, so the text holds whole lines only and the reader
        // meets the end of the file where the next value should stand.
        const std::string text = whole.substr(0, cut);
        const int64_t lines = std::count(text.begin(), text.end(), '\n');
        const size_t lastLabel = text.rfind("# ") + 2;
        // Takes the label of the last line without the two characters before it and without the
        // final line end.
        const std::string label = text.substr(lastLabel, text.size() - 1 - lastLabel);
        const std::string path = journal(text);
        uint32_t count = 0;
        EXPECT_FALSE(_study->countSequences(path, count));
        const std::vector<std::string> errors = _sink.logged(test::ERROR);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), "Refused " + path + ": it ends on line " + std::to_string(lines + 1) +
                                     " before its values are whole (the last one read: " + label + ")");
    }
}

TEST_F(ProjectJournal, ReadsLinesEndedByACarriageReturnAloneOrBeforeALineFeed) {
    const std::string whole = _static + sequence(100, 11) + sequence(200, 12);
    for (const char* end : {"\r", "\r\n"}) {
        _sink.clear();
        std::string text;
        // Rewrites each line end in turn. A carriage return followed by a line feed has to count
        // as one end, or blank lines would appear between the values.
        for (const char c : whole) text += c == '\n' ? std::string(end) : std::string(1, c);
        uint32_t count = 0;
        EXPECT_TRUE(_study->countSequences(journal(text), count)) << _sink.logged(test::ERROR).size();
        EXPECT_EQ(count, 2u);
        EXPECT_EQ(seed(), 12);
        EXPECT_EQ(_sink.logged(test::ERROR), std::vector<std::string>{});
    }
}

TEST_F(ProjectJournal, ReadsAJournalOlderThanTheGrainSizeSections) {
    // The grain-size, sediment and mass-balance sections taken out of a part.
    const auto older = [](std::string part) {
        // Erases from the first grain-size line up to, but not including, the aggradation type.
        // The same cut is made in the static part and in the sequence, so both look as they did
        // before these sections existed.
        const size_t from = part.find("false           # Grain Size");
        part.erase(from, part.find("overbank        # Aggradation / Type") - from);
        return part;
    };
    // Set to something other than the default first: the check below then shows that a section
    // absent from the journal puts its parameters back to their defaults instead of leaving the
    // former values.
    parameters().setDouble("SED_LOAD_MEAN", 0.3);
    uint32_t count = 99;
    ASSERT_TRUE(_study->countSequences(journal(older(_static) + older(sequence(10, 11))), count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(seed(), 11);
    EXPECT_EQ(parameters().getDouble("SED_LOAD_MEAN"), parameters().getDoubleDefault("SED_LOAD_MEAN"));
    EXPECT_EQ(parameters().getInt("AG_TYPE"), parameters().getIntDefault("AG_TYPE"));
}

// Launching applies the first sequence, and each call of nextSequence applies the one after it.
// The seed shows which sequence is in force.
TEST_F(ProjectJournal, ReplaysOneSequenceAtATime) {
    _study->setInputJournal(journal(_static + sequence(100, 11) + sequence(200, 22)));
    ASSERT_TRUE(_study->launchJournal());
    EXPECT_TRUE(_study->isJournalActive());
    EXPECT_EQ(_study->getNbSequences(), 2u);
    EXPECT_EQ(_study->getSequenceIterations(), 100);
    EXPECT_EQ(seed(), 11);
    ASSERT_TRUE(_study->nextSequence());
    EXPECT_EQ(_study->getSequenceIterations(), 200);
    EXPECT_EQ(_study->getSequenceIndex(), 1u);
    EXPECT_EQ(seed(), 22);
    // Stepping past the last sequence still answers true. The end shows in the iteration count of
    // 0 and in the journal being no longer active.
    EXPECT_TRUE(_study->nextSequence());
    EXPECT_EQ(_study->getSequenceIterations(), 0);
    EXPECT_FALSE(_study->isJournalActive());

    _study->setInputJournal(journal(_static));
    ASSERT_TRUE(_study->launchJournal());
    // A journal without sequences is active too, with 0 iterations to run, until it is left by
    // exitJournal.
    EXPECT_TRUE(_study->isJournalActive());
    EXPECT_EQ(_study->getSequenceIterations(), 0);
    _study->exitJournal();
    EXPECT_FALSE(_study->isJournalActive());
}

// A reset moves the journal to a backup and replays it from there. The backup has to come from
// what the project holds in memory, since the file may have been removed or overwritten meanwhile.
TEST_F(ProjectJournal, ResetReplaysTheJournalItHoldsWhateverBecameOfItsFile) {
    // Nothing run yet: no journal to replay.
    EXPECT_FALSE(_study->moveJournalToBackup());
    EXPECT_EQ(test::TempDir::read(projectPath() + "/Ravol_bck.jnl"), "");

    parameters().setInt("DOMAIN_NX", 60);
    parameters().setInt("DOMAIN_NY", 50);
    const struct {
        const char* name;
        std::function<void(const std::string&)> damage;
    } cases[] = {
        {"kept", [](const std::string&) {}},
        {"removed", [](const std::string& path) { fs::remove(path); }},
        {"replaced", [this](const std::string&) { _dir.write("Study.prj/Ravol.jnl", "no journal\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The simulator left by the former case is dropped, so each case runs its 10 iterations
        // from a new start.
        _study->resetSimulator();
        ASSERT_TRUE(_study->initSimulator(0, true));
        ASSERT_TRUE(_study->saveIteration());
        ASSERT_TRUE(_study->newSequence());
        ASSERT_EQ(_study->run(10), Project::RUN_DONE) << _study->getMessage();
        ASSERT_TRUE(_study->endSequence());
        // Read before the damage, as the text that the backup must equal in all three cases.
        const std::string held = test::TempDir::read(_study->currentJournalPath());
        c.damage(_study->currentJournalPath());
        ASSERT_TRUE(_study->moveJournalToBackup());
        EXPECT_FALSE(fs::exists(_study->currentJournalPath()));
        EXPECT_EQ(test::TempDir::read(projectPath() + "/Ravol_bck.jnl"), held);
        // No input journal is set here: the move to the backup has already made it the one to
        // replay.
        ASSERT_TRUE(_study->launchJournal());
        EXPECT_EQ(_study->getNbSequences(), 1u);
        EXPECT_EQ(_study->getSequenceIterations(), 10);
        // Leaves the replay, so that the next case starts without an active journal.
        _study->exitJournal();
    }
}

TEST_F(ProjectJournal, RefusesFileNamesThatAreNotPlainNames) {
    struct Case {
        const char* line;
        const char* replacement;
        const char* message;
    };
    // A path that climbs out of its folder, an absolute path, and the parent folder alone. The new
    // values are padded to the width of the old ones, so the label stays in its column.
    const std::vector<Case> cases = {
        {"none            # Domain / Flattening Surface File",
         "../../flat.txt  # Domain / Flattening Surface File",
         "Refused flattening file name: ../../flat.txt (a plain file name is needed)"},
        {"none            # Surface / Erosive Surface File",
         "/etc/passwd     # Surface / Erosive Surface File",
         "Refused erosive file name: /etc/passwd (a plain file name is needed)"},
        {"none            # Surface / Tectonic File", "..              # Surface / Tectonic File",
         "Refused tectonic file name: .. (a plain file name is needed)"},
    };
    for (const Case& c : cases) {
        std::string text = _static;
        replace(text, c.line, c.replacement);
        _sink.clear();
        uint32_t count = 0;
        EXPECT_FALSE(_study->countSequences(journal(text), count)) << c.line;
        EXPECT_TRUE(_sink.logged(test::ERROR, c.message)) << c.line;
    }
}

// The recorded name is read up to its first blank, so "my surface.grd" becomes "my". The file with
// the full name exists, but the one looked for does not, and the warning gives the path that was
// tried.
TEST_F(ProjectJournal, SaysWhichRecordedFileIsMissingInsteadOfDroppingItSilently) {
    // A name with a blank, as older versions wrote it, reads back cut at the blank.
    std::string text = _static;
    replace(text, "none            # Surface / Erosive Surface File",
            "my surface.grd  # Surface / Erosive Surface File");
    _dir.write("Study.prj/erosive/my surface.grd", "KVX_DIM 2\n");
    uint32_t count = 0;
    // A missing file does not stop the reading: the journal is accepted, and the warning is the
    // only sign.
    ASSERT_TRUE(_study->countSequences(journal(text), count));
    EXPECT_TRUE(_sink.logged(test::WARNING,
                             "The erosive file " + _study->erosiveDir() + "my is missing: it is not used"));
    _sink.clear();
    // The same journal with none as its file name gives no warning, so the warning above comes
    // from the name alone.
    ASSERT_TRUE(_study->countSequences(journal(_static), count));
    EXPECT_TRUE(_sink.logged(test::WARNING).empty());
}

TEST_F(ProjectJournal, RecordsTheWellsOfTheStaticPartOnly) {
    WellsParams wells;
    wells.n_wells = 2;
    wells.well_names = {"w1.txt", "w2.txt", "w3.txt"};  // at most the count is taken
    // The answer is true when the wells are refused and false when they are taken, the opposite of
    // most calls here. Of the three names the first two are kept, as the count says.
    ASSERT_FALSE(_study->applyWellsParams(wells, true));
    EXPECT_EQ(_study->getNbWells(), 2);
    wells.n_wells = 1;
    wells.well_names = {"other.txt"};
    // With false the wells belong to a sequence: the call succeeds but the two recorded wells
    // stay.
    ASSERT_FALSE(_study->applyWellsParams(wells, false));
    EXPECT_EQ(_study->getNbWells(), 2);
    // The last name is plain but is refused as well: the state of a well is saved as its name
    // followed by .dat, which would be simulation.dat, the file of the block. A refusal leaves the
    // wells recorded before in force.
    for (const char* refused : {"../w1.txt", "", "a/b", "simulation"}) {
        wells.well_names = {refused};
        _sink.clear();
        EXPECT_TRUE(_study->applyWellsParams(wells, true)) << refused;
        EXPECT_EQ(_study->getNbWells(), 2);
        EXPECT_TRUE(_sink.loggedStartingWith(test::ERROR, "Refused well file name: ")) << refused;
    }
    wells.n_wells = 5;  // more than the names
    wells.well_names = {"w9.txt"};
    ASSERT_FALSE(_study->applyWellsParams(wells, true));
    // A count larger than the list is cut to the names there are: 5 wells with one name give 1.
    EXPECT_EQ(_study->getNbWells(), 1);
    WellsParams shown;
    _study->getWellsParams(shown);
    EXPECT_EQ(shown.well_names, std::vector<std::string>{"w9.txt"});

    // A journal naming a well that the wells folder lacks replays, and the simulator refuses to start.
    ASSERT_TRUE(_study->writeJournal());
    uint32_t count = 0;
    ASSERT_TRUE(_study->countSequences(_study->currentJournalPath(), count));
    EXPECT_FALSE(_study->initSimulator(0, true));
}

/// A project on the small domain, iteration 0 saved and a sequence started.
class ProjectJournalFile : public ProjectJournal {
protected:
    void SetUp() override {
        // The base comes first because it creates the project that the remaining lines use.
        ProjectJournal::SetUp();
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        ASSERT_TRUE(_study->initSimulator(0, true));
        ASSERT_TRUE(_study->saveIteration());
    }
    /// A sequence of `iterations` run and ended; the answer of its end.
    bool runSequence(uint32_t iterations) {
        EXPECT_TRUE(_study->newSequence());
        EXPECT_EQ(_study->run(iterations), Project::RUN_DONE);
        // The iterations are computed before the journal is written, so false means that the file
        // did not take the sequence, not that the run was lost.
        return _study->endSequence();
    }
    /// The iterations of each sequence of the journal at `path`, replayed.
    std::vector<int32_t> sequencesOf(const std::string& path) {
        // Replaying applies the recorded parameters to the project, which is why the tests call
        // this after their other checks. A journal that cannot be launched gives an empty list.
        _study->setInputJournal(path);
        std::vector<int32_t> counts;
        if (!_study->launchJournal()) return counts;
        // Ends because nextSequence makes the journal inactive once the last sequence has been
        // passed.
        while (_study->isJournalActive()) {
            counts.push_back(_study->getSequenceIterations());
            _study->nextSequence();
        }
        return counts;
    }
};

TEST_F(ProjectJournalFile, KeepsASequenceTheFileCannotTakeAndWritesItWholeWithTheNextSave) {
    // The journal as the save of iteration 0 left it. It is the text the file must still hold
    // after the failed write.
    const std::string before = test::TempDir::read(_study->currentJournalPath());
    bool ended = true;
    {
        // A file size limit stands for a full disk: the sequence is cut short partway.
        const test::FileSizeLimit limit(before.size() + 500);
        // The limit leaves 500 bytes beyond the present journal, too few for a sequence, so the
        // write starts and then fails.
        ended = runSequence(3);
    }
    EXPECT_FALSE(ended);
    EXPECT_TRUE(_sink.logged(
        test::ERROR, "Cannot write the journal file " + _study->currentJournalPath() + ": File too large"));
    EXPECT_EQ(test::TempDir::read(_study->currentJournalPath()), before) << "never a fragment";
    EXPECT_EQ(_study->getLastIteration(), 3u) << "the sequence ran: the project keeps it";
    ASSERT_TRUE(_study->saveIteration());
    // The save writes what the file lacked: the old text comes first, unchanged, and the sequence
    // of 3 iterations follows whole.
    const std::string journal = test::TempDir::read(_study->currentJournalPath());
    EXPECT_EQ(journal.substr(0, before.size()), before);
    EXPECT_EQ(test::TempDir::read(_study->iterationDir(3) + "journal_3.jnl"), journal);
    EXPECT_EQ(sequencesOf(_study->currentJournalPath()), (std::vector<int32_t>{3}));
}

/// What can become of the journal file while its project is open, and how it comes back.
struct JournalFate {
    // Also the end of the project's name, so it has to be fit for a folder.
    const char* name;
    bool sequenceRecorded;  // the sequence run meanwhile reaches the file
    void (*befall)(const std::string& path);
    // Called before the next sequence, to undo what would still keep the file from being written.
    void (*mend)(const std::string& path);
};

// Only the folder makes a sequence fail to reach the file. A removed or overwritten journal is
// simply written anew, so nothing has to be mended there.
const JournalFate JOURNAL_FATES[] = {
    {"Removed", true, [](const std::string& path) { fs::remove(path); }, [](const std::string&) {}},
    {"ReplacedByAFolder", false,
     [](const std::string& path) {
         fs::remove(path);
         fs::create_directory(path);
     },
     [](const std::string& path) { fs::remove(path); }},
    {"ReplacedByAnotherJournal", true,
     [](const std::string& path) { std::ofstream(path) << "1234            # Simulation / Seed Value\n"; },
     [](const std::string&) {}},
};

TEST_F(ProjectJournalFile, AJournalFileRemovedOrReplacedNeverBecomesAFragment) {
    for (const JournalFate& fate : JOURNAL_FATES) {
        SCOPED_TRACE(fate.name);
        // Each fate on a project of its own, at iteration 0 saved.
        _study->resetSimulator();
        _study = created(std::string("Fate") + fate.name);
        ASSERT_TRUE(_study->initSimulator(0, true));
        ASSERT_TRUE(_study->saveIteration());
        ASSERT_TRUE(runSequence(3));
        const std::string path = _study->currentJournalPath();
        // The text after the first sequence, of 3 iterations. Whatever becomes of the file, the
        // final journal must begin with it.
        const std::string recorded = test::TempDir::read(path);
        fate.befall(path);
        // The sequence of 2 iterations runs while the damage is in place. With a folder at the
        // path its end answers false, but the project keeps the sequence for later.
        EXPECT_EQ(runSequence(2), fate.sequenceRecorded);
        fate.mend(path);
        // This end writes the pending sequence as well as its own, so the file catches up without
        // a special call.
        ASSERT_TRUE(runSequence(4));
        ASSERT_TRUE(_study->saveIteration());
        const std::string journal = test::TempDir::read(path);
        EXPECT_EQ(journal.substr(0, recorded.size()), recorded) << "the journal goes on whole";
        // 3, 2 and 4 iterations bring the clock to 9, which names the saved folder and its copy of
        // the journal.
        EXPECT_EQ(test::TempDir::read(_study->iterationDir(9) + "journal_9.jnl"), journal);
        // The middle 2 is there in all three fates, also where its own write had failed, and in
        // the order the sequences were run.
        EXPECT_EQ(sequencesOf(path), (std::vector<int32_t>{3, 2, 4}));
    }
}

}  // namespace
}  // namespace ravol
