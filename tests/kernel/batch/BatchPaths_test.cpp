// A batch never takes the user's files: a state folder it replaces whole holds nothing but a saved
// state, and no file it writes takes the place of another it writes or reads. Names are drawn in the
// forms users write them, from a working folder laid out as:
//
//   home/keep/notes.txt           a folder of the user's beside the working folder
//   home/lnk -> work              a link to the working folder
//   home/work/                    the working folder
//             run.txt | b/run.txt the batch file, beside or in a folder of its own
//             data/user.txt       the user's files
//             in/limit.kvx        a surface the batch reads (or under another name, ZUL_FILE's)
//             old/                a state saved earlier, at iteration 2
//             dangling -> target.out
//
// A batch runs 3 iterations, from 0 or from the state in old; with KVX_IT it writes the block
// "run_<iteration in six digits>.kvx" beside the batch file at each multiple of the period it reaches.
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
using test::CheckedRunner;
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
    {"old/params.txt", "home/work/old/params.txt", false},
    {"../lnk/old/dyparams.txt", "home/work/old/dyparams.txt", false},
    {"./old/simu.dat", "home/work/old/simu.dat", false},
};

/// The iteration at which the earlier state was saved, and the iterations each case's batch runs.
constexpr int EARLIER_ITERATIONS = 2;
constexpr int ITERATIONS = 3;

/// The limit surface a batch reads.
const std::string LIMIT =
    "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION -1000 -1000 0\nKVX_ROTATION 0\n"
    "KVX_ORIGIN 0 0\nKVX_NB_NODES 2 2\nKVX_LAGS 5000 5000\nKVX_ORDER +Y +X +Z\n"
    "KVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Limit\nKVX_UNDEFINED_1 NA\nKVX_VALUES\n"
    "1000\n1000\n1000\n1000\n";

/// The name of the block written at `iteration` every KVX_IT iterations by the batch file "run.txt".
std::string blockName(int iteration) {
    const std::string digits = std::to_string(iteration);
    return "run_" + std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits + ".kvx";
}

/// True when `path` is `folder` or lies under it, both written from the root.
bool under(const std::string& path, const std::string& folder) {
    return (path + "/").starts_with(folder + "/");
}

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

/// One batch file: where it stands, whether its sequence loads the earlier state, the period of its
/// blocks (a block at the end when none), the names of its outputs (an empty one not given, so named
/// after the batch file), of the upper limit it reads and of its state folder (none when empty), lines
/// of its own and the sequences after its first.
struct Case {
    bool inFolder = false;
    bool loads = false;
    std::optional<int> period;
    std::vector<Form> outputs = std::vector<Form>(OUTPUTS.size(), Form{"K.out", "home/work/K.out", true});
    Form limit = {"in/limit.kvx", "home/work/in/limit.kvx", true};
    std::optional<Form> state;
    std::string extra;
    std::string next;

    std::string batch() const { return inFolder ? "b/run.txt" : "run.txt"; }
    std::string batchFolder() const { return inFolder ? "home/work/b/" : "home/work/"; }
    /// KVX_FILE names nothing beside KVX_IT.
    bool counts(size_t k) const { return !period || OUTPUTS[k].first != "KVX_FILE"; }
    /// True when the run writes a block at `reaches`.
    bool writesBlock(const std::string& reaches) const {
        const int start = loads ? EARLIER_ITERATIONS : 0;
        for (int iteration = start; period && iteration <= start + ITERATIONS; ++iteration) {
            if (iteration > 0 && iteration % *period == 0 && reaches == batchFolder() + blockName(iteration))
                return true;
        }
        return false;
    }
    /// Why the batch must be refused, whatever the rest names; empty when nothing says it must.
    std::string mustRefuse() const {
        std::set<std::string> written;
        for (size_t k = 0; k < OUTPUTS.size(); ++k) {
            const std::string reaches = output(k).reaches;
            if (!counts(k) || outputs[k].text.empty()) continue;
            if (!written.insert(reaches).second) return "two outputs at " + reaches;
            if (reaches == limit.reaches) return "an output over the limit";
            if (writesBlock(reaches)) return "an output over a block";
            if (loads && under(reaches, "home/work/old")) return "an output in the state it loads";
            if (state && under(reaches, state->reaches)) return "an output in the state folder";
        }
        if (writesBlock(limit.reaches)) return "a block over the limit";
        if (state && (under(limit.reaches, state->reaches) || writesBlock(state->reaches)))
            return "a state folder over a file it reads or writes";
        if (loads && state && state->reaches != "home/work/old" && under(state->reaches, "home/work/old"))
            return "a state folder in the state it loads";
        return {};
    }
    /// The form with its placeholders: "K" the output's word, "BATCH" the batch file.
    Form output(size_t k) const {
        const Form& form = outputs[k];
        if (form.text == "BATCH") return {batch(), "home/work/" + batch(), false};
        const std::string word = OUTPUTS[k].second + ".";
        return {replaced(form.text, "K.", word), replaced(form.reaches, "K.", word), form.safe};
    }
    bool safe() const {
        bool all = (!state || state->safe) && limit.safe && mustRefuse().empty();
        for (size_t k = 0; k < OUTPUTS.size(); ++k) all = all && (outputs[k].safe || !counts(k));
        return all;
    }
    std::string text(const std::string& root) const {
        std::string written = "[GLOBAL]\nSTATS_IT = 1\nKVX_DZ = 0.5\nKVX_FACIES = 1\nSLICE_Z = 0.1\n" + extra;
        if (period) written += "KVX_IT = " + std::to_string(*period) + "\n";
        for (size_t k = 0; k < OUTPUTS.size(); ++k) {
            if (!outputs[k].text.empty()) written += OUTPUTS[k].first + " = " + output(k).text + "\n";
        }
        written += "[NEW_SEQ]\n";
        written += loads ? "SNAP_LOAD_DIR = old\n" : "SIM_SEED = 7\nDOMAIN_NX = 24\nDOMAIN_NY = 20\n";
        written += "ZUL_FILE = " + limit.text + "\nLAUNCH_IT = " + std::to_string(ITERATIONS) + "\n";
        if (state) written += "SNAP_SAVE_DIR = " + state->text + "\n";
        written += next;
        return replaced(written, "@", root);
    }
    std::string shown() const {
        std::string text =
            std::string(inFolder ? "batch in b/" : "batch beside") + (loads ? ", loads old" : "");
        if (period) text += ", KVX_IT = " + std::to_string(*period);
        for (size_t k = 0; k < OUTPUTS.size(); ++k) text += ", " + OUTPUTS[k].first + " = " + output(k).text;
        text += ", ZUL_FILE = " + limit.text;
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
        _dir.write("home/work/in/limit.kvx", LIMIT);
        _dir.write(c.limit.reaches, LIMIT);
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
        return CheckedRunner::runFile(*_simulator, (work() / c.batch()).string());
    }

    /// The state an earlier batch saved in "old", kept for the layouts of the cases.
    void saveEarlierState() {
        Case first;
        lay(first);
        // Shorter than the cases' runs, so that a state they save over it differs.
        _dir.write("home/work/run.txt",
                   replaced(first.text(folder()), "LAUNCH_IT = " + std::to_string(ITERATIONS),
                            "LAUNCH_IT = " + std::to_string(EARLIER_ITERATIONS)) +
                       "SNAP_SAVE_DIR = old\n");
        {
            const InFolder working(work());
            ASSERT_EQ(CheckedRunner::runFile(*_simulator, (work() / "run.txt").string()),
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

/// A name like that of a block the batch of `c` writes, at an iteration it may reach or not, in one of
/// the forms users write, or one that only looks like it: without its zeros, or with one too many.
Form blockForm(const Case& c, Random& random) {
    const std::string iteration = std::to_string(1 + random() % 6);
    const std::string within = c.inFolder ? "b/" : "";
    const std::string name = blockName(std::stoi(iteration));
    const std::vector<std::pair<std::string, std::string>> forms = {
        {within + name, name},
        {"./" + within + name, name},
        {"../lnk/" + within + name, name},
        {"@home/work/" + within + name, name},
        {within + "run_" + iteration + ".kvx", "run_" + iteration + ".kvx"},
        {within + "run_0" + name.substr(4), "run_0" + name.substr(4)},
    };
    const auto& [text, file] = forms[random() % forms.size()];
    return {text, c.batchFolder() + file, true};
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
    const std::string longName(256, 's');
    std::string longPath;
    for (int n = 0; n < 2100; ++n) longPath += "./";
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
        // Names the system refuses say why in its words: a name of 256 bytes, a path of over 4096.
        {longName, "home/work/" + longName, false,
         at("home/work/" + longName) + " cannot be reached: File name too long"},
        {longPath + "st", "home/work/st", false,
         "the folder above it, " + longPath.substr(0, longPath.size() - 1) +
             ", is no folder that exists: File name too long"},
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
       ABlockTheRunWritesOrAFileOfTheStateItLoadsIsNoOtherOutputNorAnInputButNamesItNeverWritesAre) {
    ASSERT_NO_FATAL_FAILURE(saveEarlierState());
    const std::string batch = at("home/work/run.txt");
    const std::string old = at("home/work/old");
    const auto make = [](std::optional<int> period, bool loads, const std::string& topography,
                         const std::string& limit = "in/limit.kvx") {
        Case c;
        c.period = period;
        c.loads = loads;
        c.outputs[0] = Form{topography, "", false};
        c.limit = Form{limit, "home/work/" + limit, false};
        return c;
    };
    // Output k named after the batch file, with lines of its own.
    const auto without = [&make](size_t k, const std::string& topography, const std::string& extra = "") {
        Case c = make(std::nullopt, false, topography);
        c.outputs[k].text.clear();
        c.extra = extra;
        return c;
    };
    Case inFolder = make(2, false, "b/run_000002.kvx");
    inFolder.inFolder = true;
    Case inState = make(std::nullopt, true, "t.kvx");
    inState.state = Form{"old/inner", "home/work/old/inner", false};
    // A second sequence goes on where the first stopped, or from the state it loads.
    const std::string goesOn = "[NEW_SEQ]\nLAUNCH_IT = 3\n";
    const std::string loadsOld = "[NEW_SEQ]\nSNAP_LOAD_DIR = old\nLAUNCH_IT = 3\n";
    Case second = make(5, false, "run_000005.kvx");
    second.next = goesOn;
    Case reloaded = make(6, false, "run_000006.kvx");
    reloaded.next = loadsOld;
    Case savedThenLoaded = reloaded;
    savedThenLoaded.state = Form{"old", "home/work/old", true};
    Case atBlock = make(3, false, "t.kvx");
    atBlock.state = Form{"run_000003.kvx", "home/work/run_000003.kvx", false};
    const struct {
        const char* name;
        Case c;
        std::string refusal;  // empty when the batch runs
    } cases[] = {
        {"topography over a block", make(1, false, "run_000003.kvx"),
         "Output refused in batch file " + batch +
             ": KVX_IT's block of iteration 3 and TOPO_FILE both name " + at("home/work/run_000003.kvx")},
        {"through a link", make(3, false, "../lnk/run_000003.kvx"),
         "Output refused in batch file " + batch +
             ": KVX_IT's block of iteration 3 and TOPO_FILE both name " + at("home/work/run_000003.kvx")},
        {"beside a batch file in a folder", inFolder,
         "Output refused in batch file " + at("home/work/b/run.txt") +
             ": KVX_IT's block of iteration 2 and TOPO_FILE both name " + at("home/work/b/run_000002.kvx")},
        {"a block of the run that goes on", make(5, true, "run_000005.kvx"),
         "Output refused in batch file " + batch +
             ": KVX_IT's block of iteration 5 and TOPO_FILE both name " + at("home/work/run_000005.kvx")},
        {"a block of a second sequence", second,
         "Output refused in batch file " + batch +
             ": KVX_IT's block of iteration 5 and TOPO_FILE both name " + at("home/work/run_000005.kvx")},
        {"a block of a sequence that loads the state an earlier one saved", savedThenLoaded,
         "Output refused in batch file " + batch +
             ": KVX_IT's block of iteration 6 and TOPO_FILE both name " + at("home/work/run_000006.kvx")},
        {"a limit named like a block", make(3, false, "t.kvx", "run_000003.kvx"),
         "Output refused in batch file " + batch + ": KVX_IT's block of iteration 3 names " +
             at("home/work/run_000003.kvx") + ", which it reads as ZUL_FILE"},
        {"a file of the state it loads", make(std::nullopt, true, "old/params.txt"),
         "Output refused in batch file " + batch + ": TOPO_FILE names " + old +
             "/params.txt, which it reads as SNAP_LOAD_DIR of sequence #0"},
        {"through a link to the working folder", make(1, true, "../lnk/old/simu.dat"),
         "Output refused in batch file " + batch + ": TOPO_FILE names " + old +
             "/simu.dat, which it reads as SNAP_LOAD_DIR of sequence #0"},
        {"a file in the state it loads", make(std::nullopt, true, "old/t.kvx"),
         "Output refused in batch file " + batch + ": TOPO_FILE names " + old +
             "/t.kvx, in the state folder " + old +
             " it loads (SNAP_LOAD_DIR of sequence #0): a state folder holds a saved state only"},
        {"a state folder in the state it loads", inState,
         "Value refused in batch file " + batch + ", line 'SNAP_SAVE_DIR = old/inner': the state folder " +
             old + "/inner would be replaced whole, and it lies in " + old +
             ", the state folder SNAP_LOAD_DIR of sequence #0 loads"},
        {"a state folder at a block", atBlock,
         "Value refused in batch file " + batch +
             ", line 'SNAP_SAVE_DIR = run_000003.kvx': the state folder " + at("home/work/run_000003.kvx") +
             " would be replaced whole, and it is " + at("home/work/run_000003.kvx") +
             " (KVX_IT's block of iteration 3)"},
        {"statistics named after the batch file", without(1, "run.csv"),
         "Output refused in batch file " + batch + ": TOPO_FILE and STATS_FILE both name " +
             at("home/work/run.csv")},
        {"a slice named after the batch file", without(4, "run.slice_z=0.1.kvx"),
         "Output refused in batch file " + batch + ": TOPO_FILE and SLICE_FILE both name " +
             at("home/work/run.slice_z=0.1.kvx")},
        {"an extracted well", without(4, "w_3_4.rvw", "EXP_WELL = 3;4;0;10\n"),
         "Output refused in batch file " + batch + ": TOPO_FILE and EXP_WELL both name " +
             at("home/work/w_3_4.rvw")},
        {"a block past the last iteration", make(2, false, "run_000004.kvx"), ""},
        {"a block at no multiple of the period", make(2, false, "run_000003.kvx"), ""},
        {"a block without its zeros", make(1, false, "run_3.kvx"), ""},
        {"a limit with one zero too many", make(1, false, "t.kvx", "run_0000003.kvx"), ""},
        {"a block before the state it loads", make(1, true, "run_000001.kvx"), ""},
        {"a block name in another folder", make(1, false, "data/run_000001.kvx"), ""},
        {"a block past a sequence that goes back to an earlier state", reloaded, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.name) + ": " + row.c.shown());
        lay(row.c);
        const Files before = files();
        const int code = run(row.c);
        if (row.refusal.empty()) {
            EXPECT_EQ(code, RunStatusCode::SUCCESS) << log();
            EXPECT_TRUE(fs::exists(work() / row.c.outputs[0].text)) << "the topography, written";
            continue;
        }
        EXPECT_EQ(code, RunStatusCode::FAILURE);
        expectRefused(before, "");
        EXPECT_TRUE(_sink.contains(row.refusal)) << row.refusal << "\nis not in\n" << log();
    }
}

// A loaded state whose wells.txt lists wells is a state all the same: an output is never written into it.
TEST_F(BatchPathsTest, AnOutputIntoALoadedStateIsRefusedWhateverWellsTheStateLists) {
    ASSERT_NO_FATAL_FAILURE(saveEarlierState());
    const std::string old = at("home/work/old");
    const struct {
        const char* name;
        std::string wells;
        std::vector<std::string> wellFiles;
    } states[] = {
        {"no well", "NB_WELLS=0\n", {}},
        {"two wells", "NB_WELLS=2\nWELL_1=W1\nWELL_2=W 2\n", {"W1.dat", "W 2.dat"}},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        _earlier["wells.txt"] = state.wells;
        for (const std::string& name : state.wellFiles) _earlier[name] = "a well";
        Case c;
        c.loads = true;
        c.outputs[0] = Form{"old/t.kvx", "", false};
        lay(c);
        const Files before = files();
        EXPECT_EQ(run(c), RunStatusCode::FAILURE);
        expectRefused(before, "");
        EXPECT_TRUE(_sink.contains("TOPO_FILE names " + old + "/t.kvx, in the state folder " + old +
                                   " it loads (SNAP_LOAD_DIR of sequence #0): a state folder holds a saved "
                                   "state only"))
            << log();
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
        if (random() % 2 == 0) c.period = 1 + static_cast<int>(random() % 4);
        // A name like a block's, for an output, the limit it reads or the state folder.
        if (c.period && random() % 2 == 0) c.outputs[random() % OUTPUTS.size()] = blockForm(c, random);
        if (c.period && random() % 4 == 0) c.limit = blockForm(c, random);
        if (c.period && random() % 8 == 0) c.state = blockForm(c, random);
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
        EXPECT_EQ(c.mustRefuse(), "") << "ran";
        // What the run may change: its outputs, its blocks, and whatever lies in its state folder.
        std::set<std::string> outputs;
        for (size_t k = 0; k < OUTPUTS.size(); ++k) {
            if (c.counts(k)) outputs.insert(c.output(k).reaches);
        }
        const auto isOutput = [&](const std::string& name) {
            return outputs.contains(name) || c.writesBlock(name) ||
                   (c.state && under(name, c.state->reaches));
        };
        const Files after = files();
        for (int iteration = 1; iteration <= EARLIER_ITERATIONS + ITERATIONS; ++iteration) {
            const std::string block = c.batchFolder() + blockName(iteration);
            if (c.writesBlock(block)) {
                EXPECT_TRUE(after.contains(block)) << block << ", counted, is written";
            }
        }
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
