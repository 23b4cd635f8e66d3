// A batch never takes the user's files: a state folder it replaces whole holds nothing but a saved
// state, and no file it writes takes the place of another it writes or reads. Names are drawn in the
// forms users write them, from a working folder laid out as:
//
//   home/keep/notes.txt           a folder of the user's beside the working folder
//   home/lnk -> work              a link to the working folder
//   home/work/                    the working folder
//             run.txt | b/run.txt the batch file, beside or in a folder of its own
//             data/user.txt       the user's files
//             in/limit.kvx        a surface the batch reads
//             old/                a state saved earlier
//             dangling -> target.out
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BatchLoading.h"
#include "interface/RunStatus.h"
#include "support/PropertyCases.h"

namespace ravol {
namespace {
namespace batch_paths {

namespace fs = std::filesystem;
using test::ERROR;
using Random = std::mt19937_64;

/// A name as written in the batch file, where it leads from the root folder, and whether a run must
/// take it whatever the rest of the file names. "K" stands for the output's own word.
struct Form {
    std::string text;
    std::string reaches;
    bool safe;
};

const std::vector<Form> STATE_FORMS = {
    {".", "home/work", false},
    {"./", "home/work", false},
    {"..", "home", false},
    {"../work", "home/work", false},
    {"@home/work", "home/work", false},
    {"../lnk", "home/work", false},
    {"../lnk/.", "home/work", false},
    {"@home", "home", false},
    {"b", "home/work/b", false},
    {"in", "home/work/in", false},
    {"./in/", "home/work/in", false},
    {"in/limit.kvx", "home/work/in/limit.kvx", false},
    {"data", "home/work/data", false},
    {"../keep", "home/keep", false},
    {"shared.out", "home/work/shared.out", false},
    {"./gone/../state", "home/work/state", false},
    {"dangling", "home/work/dangling", false},
    {"old/inner", "home/work/old/inner", false},
    {"state", "home/work/state", true},
    {"state/", "home/work/state", true},
    {"./data/../state", "home/work/state", true},
    {"@home/work/abs", "home/work/abs", true},
    {"old", "home/work/old", true},
    {"./old/", "home/work/old", true},
    {"../work/old", "home/work/old", true},
    {"../lnk/old", "home/work/old", true},
};

const std::vector<Form> OUTPUT_FORMS = {
    {"K.out", "home/work/K.out", true},
    {"../work/K.out", "home/work/K.out", true},
    {"./data/../K.out", "home/work/K.out", true},
    {"@home/work/K.abs", "home/work/K.abs", true},
    {"../lnk/K.out", "home/work/K.out", true},
    {"data/user.txt", "home/work/data/user.txt", false},
    {"shared.out", "home/work/shared.out", false},
    {"../lnk/shared.out", "home/work/shared.out", false},
    {"dangling", "home/work/dangling", false},
    {"target.out", "home/work/target.out", false},
    {"BATCH", "BATCH", false},
    {"in/limit.kvx", "home/work/in/limit.kvx", false},
    {"./in/../in/limit.kvx", "home/work/in/limit.kvx", false},
    {"old/K.out", "home/work/old/K.out", false},
};

/// The outputs of the batch, with the word that stands for "K" in their names.
const std::vector<std::pair<std::string, std::string>> OUTPUTS = {{"TOPO_FILE", "topo"},
                                                                  {"STATS_FILE", "stats"},
                                                                  {"STATS_CL_FILE", "centerline"},
                                                                  {"KVX_FILE", "block"},
                                                                  {"SLICE_FILE", "slice"}};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

/// One batch file: where it stands, whether its sequence loads the earlier state, the names of its
/// outputs and of its state folder (none when empty).
struct Case {
    bool inFolder = false;
    bool loads = false;
    std::vector<Form> outputs = std::vector<Form>(OUTPUTS.size(), Form{"K.out", "home/work/K.out", true});
    std::optional<Form> state;

    std::string batch() const { return inFolder ? "b/run.txt" : "run.txt"; }
    /// The form with its placeholders: "K" the output's word, "BATCH" the batch file.
    Form output(size_t k) const {
        const Form& form = outputs[k];
        if (form.text == "BATCH") return {batch(), "home/work/" + batch(), false};
        const std::string word = OUTPUTS[k].second + ".";
        return {replaced(form.text, "K.", word), replaced(form.reaches, "K.", word), form.safe};
    }
    bool safe() const {
        bool all = !state || state->safe;
        for (const Form& form : outputs) all = all && form.safe;
        return all;
    }
    std::string text(const std::string& root) const {
        std::string written = "[GLOBAL]\nSTATS_IT = 1\nKVX_DZ = 0.5\nKVX_FACIES = 1\nSLICE_Z = 0.1\n";
        for (size_t k = 0; k < OUTPUTS.size(); ++k)
            written += OUTPUTS[k].first + " = " + output(k).text + "\n";
        written += "[NEW_SEQ]\n";
        written += loads ? "SNAP_LOAD_DIR = old\n" : "SIM_SEED = 7\nDOMAIN_NX = 24\nDOMAIN_NY = 20\n";
        written += "ZUL_FILE = in/limit.kvx\nLAUNCH_IT = 3\n";
        if (state) written += "SNAP_SAVE_DIR = " + state->text + "\n";
        return replaced(written, "@", root);
    }
    std::string shown() const {
        std::string text =
            std::string(inFolder ? "batch in b/" : "batch beside") + (loads ? ", loads old" : "");
        for (size_t k = 0; k < OUTPUTS.size(); ++k) text += ", " + OUTPUTS[k].first + " = " + output(k).text;
        return text + (state ? ", SNAP_SAVE_DIR = " + state->text : "");
    }
};

/// Makes a folder the working folder while it lives.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(_former); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path _former = fs::current_path();
};

class BatchPathsTest : public test::BatchLoading {
protected:
    using Files = std::map<std::string, std::string>;

    /// Every entry under the root, by path from it: a file's bytes, a link's target, or a folder.
    Files files() const {
        Files found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(_dir.path())) {
            const std::string name = entry.path().lexically_relative(_dir.path()).string();
            if (entry.is_symlink()) {
                found[name] = "-> " + fs::read_symlink(entry.path()).string();
            } else {
                found[name] =
                    entry.is_regular_file() ? test::TempDir::read(entry.path().string()) : "(folder)";
            }
        }
        return found;
    }

    fs::path work() const { return _dir.path() / "home/work"; }
    std::string at(const std::string& reaches) const { return (_dir.path() / reaches).string(); }

    /// The layout of the file's comment, the earlier state's files as `_earlier` holds them.
    void lay(const Case& c) {
        for (const std::string& name : test::TempDir::entries(_dir.path()))
            fs::remove_all(_dir.path() / name);
        for (const char* folder : {"home/keep", "home/work/data", "home/work/in", "home/work/old"})
            fs::create_directories(_dir.path() / folder);
        if (c.inFolder) fs::create_directories(work() / "b");
        _dir.write("home/keep/notes.txt", "the user's notes\n");
        _dir.write("home/work/data/user.txt", "the user's data\n");
        _dir.write("home/work/in/limit.kvx",
                   "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION -1000 -1000 0\nKVX_ROTATION 0\n"
                   "KVX_ORIGIN 0 0\nKVX_NB_NODES 2 2\nKVX_LAGS 5000 5000\nKVX_ORDER +Y +X +Z\n"
                   "KVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Limit\nKVX_UNDEFINED_1 NA\nKVX_VALUES\n"
                   "1000\n1000\n1000\n1000\n");
        for (const auto& [name, bytes] : _earlier) _dir.write("home/work/old/" + name, bytes);
        fs::create_directory_symlink("work", _dir.path() / "home/lnk");
        fs::create_symlink("target.out", work() / "dangling");
        _dir.write("home/work/" + c.batch(), c.text(folder()));
    }

    /// Lays the case out and runs its batch file from the working folder with a fresh simulator.
    int run(const Case& c) {
        SetUp();
        _sink.clear();
        lay(c);
        const InFolder working(work());
        return BatchRunner::runFile(*_simulator, (work() / c.batch()).string());
    }

    /// The state an earlier batch saved in "old", kept for the layouts of the cases.
    void saveEarlierState() {
        Case first;
        lay(first);
        // Shorter than the cases' runs, so that a state they save over it differs.
        _dir.write("home/work/run.txt", replaced(first.text(folder()), "LAUNCH_IT = 3", "LAUNCH_IT = 2") +
                                            "SNAP_SAVE_DIR = old\n");
        {
            const InFolder working(work());
            ASSERT_EQ(BatchRunner::runFile(*_simulator, (work() / "run.txt").string()),
                      RunStatusCode::SUCCESS)
                << log();
        }
        for (const std::string& name : test::TempDir::entries(work() / "old"))
            _earlier[name] = test::TempDir::read((work() / "old" / name).string());
        ASSERT_TRUE(_earlier.contains("params.txt"));
    }

    /// True when every error but the batch's end is `refusal`, and nothing changed.
    void expectRefused(const Files& before, const std::string& refusal) {
        EXPECT_TRUE(logged(ERROR, "Error loading batch file!")) << log();
        EXPECT_EQ(countLevel(ERROR), 2) << "one refusal, then the end of the batch\n" << log();
        if (!refusal.empty()) {
            EXPECT_TRUE(logged(ERROR, refusal)) << refusal << "\nis not in\n" << log();
        }
        EXPECT_EQ(_simulator->getIteration(), 0u);
        EXPECT_TRUE(files() == before) << "every file as it was";
    }

    Files _earlier;
};

/// A form drawn among the safe ones or the others.
Form drawn(const std::vector<Form>& forms, bool safe, Random& random) {
    std::vector<Form> kind;
    for (const Form& form : forms) {
        if (form.safe == safe) kind.push_back(form);
    }
    return kind[random() % kind.size()];
}

/// The case with the state folder `text`, which leads to `reaches`.
Case stateCase(const std::string& text, const std::string& reaches, bool inFolder = false,
               bool loads = false) {
    Case c;
    c.inFolder = inFolder;
    c.loads = loads;
    c.state = Form{text, reaches, false};
    return c;
}

TEST_F(BatchPathsTest, AStateFolderHoldingWhatTheUserKeepsIsRefusedAtLoadNamingTheLineTheFolderAndWhy) {
    ASSERT_NO_FATAL_FAILURE(saveEarlierState());
    const std::string working = at("home/work");
    const struct {
        std::string text;
        std::string reaches;
        bool inFolder;
        std::string reason;
    } cases[] = {
        {".", "home/work", false, "it is the working folder"},
        {"./", "home/work", false, "it is the working folder"},
        {"../work", "home/work", false, "it is the working folder"},
        {"@home/work", "home/work", false, "it is the working folder"},
        {"../lnk", "home/work", false, "it is the working folder"},
        {"..", "home", false, "it holds the working folder " + working},
        {"@home", "home", false, "it holds the working folder " + working},
        {"b", "home/work/b", true, "it holds " + at("home/work/b/run.txt") + " (the batch file)"},
        {"in", "home/work/in", false, "it holds " + at("home/work/in/limit.kvx") + " (ZUL_FILE)"},
        {"in/limit.kvx", "home/work/in/limit.kvx", false,
         "it is " + at("home/work/in/limit.kvx") + " (ZUL_FILE)"},
        {"topo.out", "home/work/topo.out", false, "it is " + at("home/work/topo.out") + " (TOPO_FILE)"},
        {"data", "home/work/data", false, "it holds user.txt, which no saved state holds"},
        {"../keep", "home/keep", false, "it holds notes.txt, which no saved state holds"},
        {"./gone/../state", "home/work/state", false,
         "the folder above it, ./gone/.., is no folder that exists"},
        {"dangling", "home/work/dangling", false, at("home/work/dangling") + " is not a folder"},
    };
    for (const auto& row : cases) {
        const Case c = stateCase(row.text, row.reaches, row.inFolder);
        SCOPED_TRACE(c.shown());
        lay(c);
        const Files before = files();
        EXPECT_EQ(run(c), RunStatusCode::FAILURE);
        expectRefused(before, "Value refused in batch file " + (work() / c.batch()).string() +
                                  ", line 'SNAP_SAVE_DIR = " + replaced(row.text, "@", folder()) +
                                  "': the state folder " + at(row.reaches) +
                                  " would be replaced whole, and " + row.reason +
                                  ": a state folder must be absent, empty or hold a saved state only");
    }
}

TEST_F(BatchPathsTest, AStateFolderSavedEarlierIsReplacedAndOneThatLoadsAndSavesItsFolderRuns) {
    ASSERT_NO_FATAL_FAILURE(saveEarlierState());
    for (const Case& c :
         {stateCase("old", "home/work/old"), stateCase("old", "home/work/old", false, true),
          stateCase("../lnk/old/", "home/work/old", true, true), stateCase("state", "home/work/state"),
          stateCase("@home/work/data/../abs", "home/work/abs")}) {
        SCOPED_TRACE(c.shown());
        ASSERT_EQ(run(c), RunStatusCode::SUCCESS) << log();
        const std::vector<std::string> saved = test::TempDir::entries(at(c.state->reaches));
        EXPECT_EQ(saved, test::TempDir::entries(work() / "old")) << "a state, whole";
        EXPECT_FALSE(test::TempDir::read(at(c.state->reaches + "/dyparams.txt")) == _earlier["dyparams.txt"])
            << "the run's own state";
        EXPECT_EQ(test::TempDir::read(at("home/work/data/user.txt")), "the user's data\n");
    }
}

TEST_F(BatchPathsTest, TwoOutputsAtOnePathOrAnOutputOverAnInputAreRefusedAtLoadNamingBothKeywordsAndThePath) {
    const std::string batch = at("home/work/run.txt");
    const struct {
        const char* name;
        std::vector<std::string> outputs;  // TOPO_FILE, STATS_FILE, STATS_CL_FILE, KVX_FILE, SLICE_FILE
        std::string clash;
    } cases[] = {
        {"statistics over the topography",
         {"t.kvx", "t.kvx", "c.csv", "b.kvx", "z.kvx"},
         "TOPO_FILE and STATS_FILE both name " + at("home/work/t.kvx")},
        {"block over the topography",
         {"t.kvx", "s.csv", "c.csv", "./t.kvx", "z.kvx"},
         "KVX_FILE and TOPO_FILE both name " + at("home/work/t.kvx")},
        {"centerline over the statistics",
         {"t.kvx", "s.csv", "../work/s.csv", "b.kvx", "z.kvx"},
         "STATS_FILE and STATS_CL_FILE both name " + at("home/work/s.csv")},
        {"through a link to the working folder",
         {"../lnk/t.kvx", "t.kvx", "c.csv", "b.kvx", "z.kvx"},
         "TOPO_FILE and STATS_FILE both name " + at("home/work/t.kvx")},
        {"topography over the batch file",
         {"run.txt", "s.csv", "c.csv", "b.kvx", "z.kvx"},
         "TOPO_FILE names " + batch + ", which it reads as the batch file"},
        {"block over a surface it reads",
         {"t.kvx", "s.csv", "c.csv", "./in/../in/limit.kvx", "z.kvx"},
         "KVX_FILE names " + at("home/work/in/limit.kvx") + ", which it reads as ZUL_FILE"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        Case c;
        for (size_t k = 0; k < OUTPUTS.size(); ++k) c.outputs[k] = Form{row.outputs[k], "", false};
        lay(c);
        const Files before = files();
        EXPECT_EQ(run(c), RunStatusCode::FAILURE);
        expectRefused(before, "");
        EXPECT_TRUE(_sink.contains("Output refused in batch file " + batch + ": " + row.clash)) << log();
    }
}

TEST_F(BatchPathsTest,
       ABatchNamingItsFilesInAnyFormRunsWithOnlyItsOutputsChangedOrIsRefusedWithNothingChanged) {
    ASSERT_NO_FATAL_FAILURE(saveEarlierState());
    const test::PropertyCases cases("batch paths", 30);
    Random random(cases.seed);
    int refused = 0;
    for (int n = 0; n < cases.count; ++n) {
        Case c;
        c.inFolder = random() % 2 == 0;
        c.loads = random() % 3 == 0;
        // Safe names most of the time, so that a fair share of the cases run.
        for (Form& form : c.outputs) form = drawn(OUTPUT_FORMS, random() % 5 != 0, random);
        if (random() % 5 != 0) c.state = drawn(STATE_FORMS, random() % 2 == 0, random);
        SCOPED_TRACE("case " + std::to_string(n) + " of seed " + std::to_string(cases.seed) + ": " +
                     c.shown());
        lay(c);
        const Files before = files();
        const int code = run(c);
        if (code != RunStatusCode::SUCCESS) {
            EXPECT_FALSE(c.safe()) << log();
            ++refused;
            expectRefused(before, "");
            continue;
        }
        // What the run may change: its outputs, and whatever lies in its state folder.
        std::set<std::string> outputs;
        for (size_t k = 0; k < OUTPUTS.size(); ++k) outputs.insert(c.output(k).reaches);
        const auto isOutput = [&](const std::string& name) {
            return outputs.contains(name) || (c.state && (name + "/").starts_with(c.state->reaches + "/"));
        };
        const Files after = files();
        for (const auto& [name, bytes] : before) {
            const auto found = after.find(name);
            if (found == after.end() || found->second != bytes) {
                EXPECT_TRUE(isOutput(name))
                    << name << " changed or went: "
                    << (found == after.end() ? "(gone)" : found->second.substr(0, 40));
            }
        }
        for (const auto& [name, bytes] : after)
            EXPECT_TRUE(before.contains(name) || isOutput(name)) << name << " appeared";
    }
    std::cout << "batch paths: " << refused << " of " << cases.count << " cases refused" << std::endl;
}

}  // namespace batch_paths
}  // namespace
}  // namespace ravol
