// A batch file launched over a saved run (iterations 0 and 20, then Reset): the saved run goes only once
// the batch's first sequence has begun. A first sequence refused at its start, for its parameters, a
// file it reads or the state it loads, leaves the project's folder as the launch found it, byte for
// byte: its saved iterations, its journals and its statistics tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/grids/KvxGridFile.h"
#include "support/RestartSystems.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

/// The batch's global lines and its first sequence's, which its start refuses, and what the refusal says.
struct RefusedFirst {
    const char* name;
    // Goes into the [GLOBAL] section as it stands, so it must end with a newline or its last line
    // would run into the [NEW_SEQ] that follows.
    std::string global;
    // The test appends "LAUNCH_IT = 10" to these lines, so they too must end with a newline and
    // leave the iteration count out.
    std::string lines;
    // A fragment looked for anywhere in the project's message, not the whole message.
    const char* told;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the row
// type. A failure then shows the row's name instead of its raw bytes.
void PrintTo(const RefusedFirst& row, std::ostream* out) {
    *out << row.name;
}

// 40 by 30 nodes match raised.kvx, nowhere.kvx and the state in "elsewhere", so a row fails for
// the reason it names and not for a grid of another size.
const std::string GRID = "SIM_SEED = 5\nDOMAIN_NX = 40\nDOMAIN_NY = 30\n";
// The grid around the well.
const std::string WELL_GRID =
    "SIM_SEED = 5\nDOMAIN_OX = 1000\nDOMAIN_OY = 750\nDOMAIN_NX = 70\nDOMAIN_NY = 50\n";
const std::string WELL = "WELL_FILE = " RAVOL_EXAMPLES_DIR "/wells/W1.txt\n";
const std::string NONE;

// The rows copy the strings above, which are initialised in order of definition, so those must
// stay above this array. The rows that load a state omit GRID because the state sets the grid.
const RefusedFirst REFUSED_FIRST[] = {
    {"AConditionedRunAWidthItsDepthRefuses", WELL, WELL_GRID + "CHNL_WIDTH = 100\n",
     "Inconsistency between width and maximum depth"},
    {"AWellOutsideTheGrid", WELL, GRID, "Unable to load well W1"},
    {"AnUpperLimitItCannotRead", NONE, GRID + "ZUL_FILE = fewvalues.txt\n",
     "Cannot read upper limit topography from input file: fewvalues.txt"},
    {"AnUpperLimitThatLimitsNothing", NONE, GRID + "ZUL_FILE = nowhere.kvx\n", "it limits no column"},
    {"AnErodibilityMapItCannotRead", NONE, GRID + "EMAP_FILE = fewvalues.txt\n",
     "Cannot read erodibility map from input file"},
    {"AnErosiveSurfaceItCannotRead", NONE, GRID + "EROSIVE_FILE = fewvalues.txt\n",
     "Cannot read erosive surface from input file"},
    {"ATectonicMapItCannotRead", NONE, GRID + "TECTO_FILE = fewvalues.txt\n",
     "Cannot read tectonic deformation map from input file"},
    {"ATopographyItCannotRead", NONE, GRID + "NEW_TOPO = fewvalues.txt\n",
     "Cannot read topography from input file"},
    {"ATopographyThenAChannelFileItCannotRead", NONE,
     GRID + "NEW_TOPO = raised.kvx\nNEW_CL_FILE = raised.kvx\n",
     "Cannot read centerline from input file: raised.kvx"},
    {"AChannelPointOutsideTheDomain", NONE, GRID + "NEW_CL_POINT = 1e7;150\n",
     "Centerline point is not inside the domain"},
    // Refused before the state loads, and after.
    {"AStateOfAnotherCellSize", NONE, "SNAP_LOAD_DIR = elsewhere\nDOMAIN_DX = 5\n",
     "would change the grid of the run, which the state in elsewhere set"},
    {"AStateThenAWidthItsDepthRefuses", NONE, "SNAP_LOAD_DIR = elsewhere\nCHNL_WIDTH = 100\n",
     "Inconsistency between width and maximum depth"},
};

/// A project saved at iterations 0 and 20 on a small domain, then Reset, and the files its batches read.
class ProjectBatchSavedRun : public test::ProjectFolderTest {
protected:
    // The input files and the state in "elsewhere" come first, then the project's own run, so each
    // test finds both ready.
    void SetUp() override {
        // The height at i = 10 and j = 20 is 3.0 + 0.01 * 30 = 3.3. The file is a valid
        // topography, and the row that also gives it as NEW_CL_FILE relies on it not being a
        // centerline.
        writeGrid("raised.kvx",
                  test::restart::nodeGrid(40, 30, [](int32_t i, int32_t j) { return 3.0 + 0.01 * (i + j); }));
        std::string nowhere =
            "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\nKVX_NB_NODES 40 "
            "30\n"
            "KVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Z\nKVX_UNDEFINED_1 NA\n"
            "KVX_VALUES \n";
        // One NA for each of the 1200 nodes the header announces: the grid can be read, yet it
        // holds no value that could limit a column.
        for (int node = 0; node < 40 * 30; ++node) nowhere += "NA\n";
        _dir.write("nowhere.kvx", nowhere);
        _dir.write("fewvalues.txt", "1 2 3 4 5\n");
        // A simulator apart from the project's, so that making this state leaves the project's run
        // alone.
        const std::unique_ptr<iSimulator> other(createSimulator());
        ASSERT_EQ(other->runBatch(batchFile(
                      "elsewhere", GRID + "LAUNCH_IT = 5\nSNAP_SAVE_DIR = " + _dir.file("elsewhere") + "\n")),
                  RunStatusCode::SUCCESS)
            << other->getLastMessage();

        // A statistics line every 5 iterations.
        KernelAccess::tracer()->setStatsEveryInterval(true);
        KernelAccess::tracer()->setStatsInterval(5);
        // The seed and the grid differ from those of the batches (seed 5, 40 by 30 or 70 by 50
        // nodes), so the saved run cannot pass for a batch's.
        parameters().setInt("SIM_SEED", 4242);
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        _study = created();
        collectPages(*_study);
        ASSERT_TRUE(_study->initSimulator(0, true));
        // Saved before any sequence opens: this gives iteration 0, and the save after the 20
        // iterations gives the other entry of {0, 20}.
        ASSERT_TRUE(_study->saveIteration());
        ASSERT_TRUE(_study->newSequence());
        ASSERT_EQ(_study->run(20), Project::RUN_DONE) << _study->getMessage();
        ASSERT_TRUE(_study->endSequence());
        ASSERT_TRUE(_study->saveIteration());
        // Reset: the journal becomes the backup, replayed from iteration 0.
        ASSERT_TRUE(_study->moveJournalToBackup());
        ASSERT_TRUE(_study->launchJournal());
        // The tests start here, back at iteration 0 with the saved run still on disk and the
        // backup journal launched but not yet replayed.
        ASSERT_TRUE(_study->resetSimulator());
    }
    // Returns void because ASSERT_TRUE can only be used in a function that returns nothing.
    void writeGrid(const std::string& name, GridReal grid) {
        ASSERT_TRUE(KvxGridFile::write(grid, _dir.file(name), nullptr, "+Y +X +Z"));
    }
    /// The batch file "<name>.txt" of one sequence.
    std::string batchFile(const std::string& name, const std::string& sequence,
                          const std::string& global = "") {
        return _dir.write(name + ".txt", "[GLOBAL]\nTOPO_FILE = " + _dir.file(name + "_topo.kvx") + "\n" +
                                             global + "[NEW_SEQ]\n" + sequence);
    }
    /// Every entry of the project's folder, by path from it: a file's bytes, or a folder.
    std::map<std::string, std::string> projectFolder() const {
        // The map sorts by path, so two snapshots compare equal whatever order the directory is
        // walked in.
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(projectPath())) {
            const std::string name = entry.path().lexically_relative(projectPath()).string();
            // Folders are recorded too, so an empty one added or removed also shows as a
            // difference.
            found[name] = entry.is_regular_file() ? test::TempDir::read(entry.path().string()) : "(folder)";
        }
        return found;
    }
    std::vector<uint32_t> saved() const {
        std::vector<uint32_t> iterations;
        EXPECT_TRUE(_study->listIterations(iterations));
        return iterations;
    }

    std::unique_ptr<Project> _study;
};

// The parameter is added here and not in the base fixture, which a plain TEST_F also uses.
class ProjectBatchRefusedFirst : public ProjectBatchSavedRun,
                                 public testing::WithParamInterface<RefusedFirst> {};

TEST_P(ProjectBatchRefusedFirst, LeavesTheProjectsFolderAsTheLaunchFoundItByteForByte) {
    const std::map<std::string, std::string> before = projectFolder();
    ASSERT_EQ(saved(), (std::vector<uint32_t>{0, 20}));
    // Makes sure the snapshot includes the backup journal; without it the comparison below would
    // say nothing about that file.
    ASSERT_TRUE(before.contains("Ravol_bck.jnl"));
    // The launch itself must succeed: the refusal under test comes from the first sequence's
    // start, reached by stepping. The callback accepts whatever it is asked about.
    ASSERT_TRUE(
        _study->launchBatch(batchFile("refused", GetParam().lines + "LAUNCH_IT = 10\n", GetParam().global),
                            [](const std::vector<std::string>&) { return true; }))
        << "refused at its start, not as it is loaded: " << notices().back().text;
    // Steps of 7 iterations, as a window would drive the batch. The 10 iterations asked for would
    // take two steps, 7 then 3, if the sequence were not refused.
    int32_t result = Project::BATCH_GOING;
    while (result == Project::BATCH_GOING) result = _study->stepBatch(7);
    EXPECT_EQ(result, Project::BATCH_FAILED);
    EXPECT_TRUE(_study->getMessage().starts_with(
        "Error: Cannot launch batch file (see Message Window)!\nIt ran nothing"))
        << _study->getMessage();
    EXPECT_NE(_study->getMessage().find(GetParam().told), std::string::npos) << _study->getMessage();
    // Compared inside EXPECT_TRUE so that a failure does not print the bytes of every file.
    EXPECT_TRUE(projectFolder() == before) << "every saved iteration, journal and table as it was";
    EXPECT_TRUE(_study->isJournalActive()) << "the journal Reset replays still waits";
    EXPECT_EQ(_study->getLastIteration(), 0u);
}

INSTANTIATE_TEST_SUITE_P(AtItsStart, ProjectBatchRefusedFirst, testing::ValuesIn(REFUSED_FIRST),
                         [](const testing::TestParamInfo<RefusedFirst>& info) { return info.param.name; });

// The counterpart of the refused starts: this first sequence begins, so the saved run must go.
TEST_F(ProjectBatchSavedRun, ABatchWhoseFirstSequenceBeginsSupersedesTheSavedRunItsStartReplaces) {
    // Read before the launch, because the batch's start takes over the folder of iteration 0.
    const std::string savedStart = test::TempDir::read(_study->iterationDir(0) + "journal_0.jnl");
    const std::string table = projectPath() + "/Stats.csv";
    const std::string lines = test::TempDir::read(table);
    // Keeps the first line with its newline: "a,b\n1,2\n" gives "a,b\n".
    const std::string header = lines.substr(0, lines.find('\n') + 1);
    // Without lines below the header, the last check would pass even if nothing had been removed.
    ASSERT_NE(lines, header) << "the lines of the saved run";
    ASSERT_TRUE(runBatch(*_study, batchFile("other", WELL_GRID + "LAUNCH_IT = 10\n", WELL),
                         [](const std::vector<std::string>&) { return true; }))
        << _study->getMessage();
    ASSERT_EQ(_simulator->getIteration(), 10u);
    // Iteration 10 is not listed either: the batch's end state waits for a save of its own.
    EXPECT_EQ(saved(), std::vector<uint32_t>{0}) << "the saved iteration 20 is of the run it replaced";
    const std::string batchStart = test::TempDir::read(_study->iterationDir(0) + "journal_0.jnl");
    EXPECT_NE(batchStart, savedStart);
    // Only the batch names this well, so finding it shows whose start the folder now holds.
    EXPECT_NE(batchStart.find("W1"), std::string::npos) << "the saved iteration 0 is the batch's start";
    EXPECT_FALSE(_study->isJournalActive());
    // Equality with the header also requires that the batch's own 10 iterations added no line to
    // this table.
    EXPECT_EQ(test::TempDir::read(table), header) << "no line of the run it superseded";
}

}  // namespace
}  // namespace ravol
