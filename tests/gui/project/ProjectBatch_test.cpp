// A batch file run through the project becomes its run as it ran: the surfaces, maps and wells each
// sequence applies are brought into the project and named by its journal, one sequence each, so that
// the saved iteration, the batch file's own run and the run of the batch file exported from the
// project hold the same state, byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/console/KernelAccess.h"
#include "gui/project/ErodibilityParams.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/KvxGridFile.h"
#include "support/RestartSystems.h"
#include "support/SavedStateFiles.h"
#include "support/ScopedEnv.h"

namespace ravol {
namespace {

namespace restart = test::restart;

/// A batch file's global lines, its sequences' lines, the files its journal must name and the
/// iterations it runs in all.
struct BatchInputs {
    const char* name;
    std::string global;
    std::vector<std::string> sequences;
    std::vector<std::string> journalNames;
    uint32_t iterations;
};

void PrintTo(const BatchInputs& inputs, std::ostream* out) {
    *out << inputs.name;
}

const std::string WELLS = RAVOL_EXAMPLES_DIR "/wells/";

const BatchInputs BATCH_INPUTS[] = {
    {"SurfacesAndMaps",
     "FLATTENING_FILE = flat.kvx\n",
     {"SIM_SEED = 77\nDOMAIN_NX = 40\nDOMAIN_NY = 30\nEROSIVE_FILE = erosive.kvx\nTECTO_FILE = tectonic.kvx\n"
      "EMAP_FILE = emap.kvx\nZUL_TOPO = 1000\nLAUNCH_IT = 40\n",
      "CHNL_WIDTH = 40\nZUL_FILE = limit.kvx\nLAUNCH_IT = 30\n"},
     {"flat.kvx", "erosive.kvx", "tectonic.kvx", "emap.kvx", "limit.kvx"},
     70},
    {"Wells",
     "WELL_FILE = " + WELLS + "W1.txt\nWELL_FILE = " + WELLS + "W2.txt\n",
     {"SIM_SEED = 4242\nDOMAIN_OX = 1000\nDOMAIN_OY = 750\nDOMAIN_NX = 70\nDOMAIN_NY = 50\nLAUNCH_IT = 40\n",
      "CHNL_WIDTH = 40\nLAUNCH_IT = 30\n"},
     {"W1", "W2"},
     70},
};

/// The grids the batch files name, written in the test's folder, and a batch file's own run.
class ProjectBatchFiles : public test::ProjectFolderTest {
protected:
    void SetUp() override {
        writeGrid("flat.kvx", restart::nodeGrid(40, 30, [](int32_t, int32_t) { return 0.0; }));
        writeGrid("erosive.kvx", restart::erosiveSurface());
        writeGrid("tectonic.kvx", restart::tectonicMap());
        writeGrid("emap.kvx", restart::nodeGrid(40, 30, [](int32_t i, int32_t) { return 4e-8 + 1e-9 * i; }));
        writeGrid("limit.kvx", restart::nodeGrid(40, 30, [](int32_t, int32_t j) { return 900.0 + j; }));
    }
    void writeGrid(const std::string& name, GridReal grid) {
        ASSERT_TRUE(KvxGridFile::write(grid, _dir.file(name), nullptr, "+Y +X +Z"));
    }
    /// A batch file run by a simulator of its own from its folder, its end state saved in "<name>".
    std::string runOnItsOwn(const std::string& batch, const std::string& name) {
        _dir.write(batch,
                   test::TempDir::read(_dir.file(batch)) + "SNAP_SAVE_DIR = " + _dir.file(name) + "\n");
        std::filesystem::current_path(_dir.path());
        const std::unique_ptr<iSimulator> own(createSimulator());
        EXPECT_EQ(own->runBatch(_dir.file(batch)), RunStatusCode::SUCCESS) << own->getLastMessage();
        std::filesystem::current_path(_workingFolder);
        return _dir.file(name);
    }
    /// The batch file "<name>.txt" of the global lines and the sequences, with `last` added to its last
    /// sequence.
    std::string batchFile(const std::string& name, const std::string& global,
                          const std::vector<std::string>& sequences, const std::string& last = "") {
        std::string text = "[GLOBAL]\nTOPO_FILE = " + _dir.file(name + "_topo.kvx") + "\n" + global;
        for (const std::string& sequence : sequences) text += "[NEW_SEQ]\n" + sequence;
        return _dir.write(name + ".txt", text + last);
    }
};

class ProjectBatch : public ProjectBatchFiles, public testing::WithParamInterface<BatchInputs> {
protected:
    /// The row's batch file "<name>.txt" in the test's folder.
    std::string batchFile(const std::string& name) {
        return ProjectBatchFiles::batchFile(name, GetParam().global, GetParam().sequences);
    }
};

TEST_P(ProjectBatch, ImportsWhatEachSequenceAppliesAndSavesAndExportsTheBatchsRun) {
    const BatchInputs& inputs = GetParam();
    batchFile("own");
    const std::string own = runOnItsOwn("own.txt", "own");
    std::unique_ptr<Project> study = created();
    ASSERT_TRUE(runBatch(*study, batchFile("batch"), [](const std::vector<std::string>& unrecorded) {
        EXPECT_TRUE(unrecorded.empty()) << unrecorded.front();
        return true;
    })) << _simulator->getLastMessage();
    ASSERT_EQ(_simulator->getIteration(), inputs.iterations);
    ASSERT_TRUE(study->saveIteration());
    const std::string saved = study->iterationDir(inputs.iterations);
    test::expectSameSavedState(saved, own);
    const std::string journal = test::TempDir::read(study->currentJournalPath());
    for (const std::string& name : inputs.journalNames)
        EXPECT_NE(journal.find(name), std::string::npos) << name << " is not in\n" << journal;

    ASSERT_TRUE(study->exportBatch(_dir.file("exported.txt")));
    test::expectSameSavedState(saved, runOnItsOwn("exported.txt", "exported"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, ProjectBatch, testing::ValuesIn(BATCH_INPUTS),
                         [](const testing::TestParamInfo<BatchInputs>& info) { return info.param.name; });

/// A batch file whose second sequence is refused at its start, and the files its journal must not name.
struct RefusedSequence {
    const char* name;
    std::string lines;
    std::vector<std::string> neverRan;
};

void PrintTo(const RefusedSequence& refused, std::ostream* out) {
    *out << refused.name;
}

const RefusedSequence REFUSED_SEQUENCES[] = {
    // Its maps, surfaces and width are set before a topography it cannot read stops it; its upper limit,
    // which limits no column, stops it before anything of it acts.
    {"MapsThenATopographyItCannotRead",
     "CHNL_WIDTH = 40\nEMAP_FILE = emap2.kvx\nEROSIVE_FILE = erosive2.kvx\nTECTO_FILE = tectonic2.kvx\n"
     "NEW_TOPO = fewvalues.txt\nLAUNCH_IT = 30\n",
     {"emap2", "erosive2", "tectonic2", "fewvalues"}},
    {"MapsThenALimitThatLimitsNothing",
     "CHNL_WIDTH = 40\nEMAP_FILE = emap2.kvx\nEROSIVE_FILE = erosive2.kvx\nTECTO_FILE = tectonic2.kvx\n"
     "ZUL_FILE = nowhere.kvx\nLAUNCH_IT = 30\n",
     {"emap2", "erosive2", "tectonic2", "nowhere"}},
    // A new topography and channel with a limit that limits nothing, or a width its depth refuses.
    {"NewTopographyAndChannelThenALimitThatLimitsNothing",
     "NEW_TOPO = raised.kvx\nNEW_CL_POINT = 200;150\nZUL_FILE = nowhere.kvx\nLAUNCH_IT = 30\n",
     {"raised", "nowhere"}},
    {"NewTopographyAndChannelTooWideForItsDepth",
     "CHNL_WIDTH = 100\nNEW_TOPO = raised.kvx\nNEW_CL_POINT = 200;150\nLAUNCH_IT = 30\n",
     {"raised"}},
    // A state of another run, whose grid its own domain line would change: refused before it loads.
    {"AStateOfAnotherRunWithAnotherCellSize",
     "SNAP_LOAD_DIR = elsewhere\nDOMAIN_DX = 5\nLAUNCH_IT = 30\n",
     {"elsewhere"}},
    // A state of another run on the same grid, loaded, then a limit that limits nothing or a width its
    // depth refuses.
    {"AStateOfAnotherRunThenALimitThatLimitsNothing",
     "SNAP_LOAD_DIR = elsewhere\nZUL_FILE = nowhere.kvx\nLAUNCH_IT = 30\n",
     {"elsewhere", "nowhere"}},
    {"AStateOfAnotherRunTooWideForItsDepth",
     "SNAP_LOAD_DIR = elsewhere\nCHNL_WIDTH = 100\nLAUNCH_IT = 30\n",
     {"elsewhere"}},
};

/// The grids of later sequences and the state of another run on the same grid, in "elsewhere".
class ProjectBatchLater : public ProjectBatchFiles {
protected:
    void SetUp() override {
        ProjectBatchFiles::SetUp();
        writeGrid("emap2.kvx", restart::nodeGrid(40, 30, [](int32_t i, int32_t) { return 9e-8 - 1e-9 * i; }));
        writeGrid("erosive2.kvx", restart::nodeGrid(40, 30, [](int32_t, int32_t) { return -0.2; }));
        writeGrid("tectonic2.kvx", restart::nodeGrid(40, 30, [](int32_t i, int32_t) { return 2e-4 * i; }));
        writeGrid("raised.kvx",
                  restart::nodeGrid(40, 30, [](int32_t i, int32_t j) { return 3.0 + 0.01 * (i + j); }));
        std::string nowhere =
            "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\nKVX_NB_NODES 40 "
            "30\n"
            "KVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Z\nKVX_UNDEFINED_1 NA\n"
            "KVX_VALUES \n";
        for (int node = 0; node < 40 * 30; ++node) nowhere += "NA\n";
        _dir.write("nowhere.kvx", nowhere);
        _dir.write("fewvalues.txt", "1 2 3 4 5\n");
        batchFile("elsewhere", "", {"SIM_SEED = 78\nDOMAIN_NX = 40\nDOMAIN_NY = 30\nLAUNCH_IT = 5\n"});
        runOnItsOwn("elsewhere.txt", "elsewhere");
    }
};

class ProjectBatchRefused : public ProjectBatchLater, public testing::WithParamInterface<RefusedSequence> {};

TEST_P(ProjectBatchRefused, ALaterSequenceRefusedAtItsStartLeavesTheRunOfTheEarlierOnesAsTheyRan) {
    const std::string first = BATCH_INPUTS[0].sequences[0];
    batchFile("own", BATCH_INPUTS[0].global, {first});
    const std::string own = runOnItsOwn("own.txt", "own");
    std::unique_ptr<Project> study = created();
    const double width = _simulator->getParameters()->getDouble("CHNL_WIDTH");
    const std::string refused = batchFile("refused", BATCH_INPUTS[0].global, {first, GetParam().lines});
    EXPECT_FALSE(runBatch(*study, refused, [](const std::vector<std::string>&) { return true; }));
    ASSERT_EQ(_simulator->getIteration(), 40u);
    EXPECT_TRUE(study->getMessage().starts_with(
        "Error: The batch file stopped: its sequence #1 was refused at its start (see Message Window).\n"
        "Its sequence #0 ran 40 iterations: the project holds them"))
        << study->getMessage();
    EXPECT_EQ(study->getLastIteration(), 40u);
    EXPECT_FALSE(study->isSaved());
    EXPECT_EQ(_simulator->getParameters()->getDouble("CHNL_WIDTH"), width);
    ASSERT_TRUE(study->saveIteration());
    const std::string saved = study->iterationDir(40);
    test::expectSameSavedState(saved, own);
    const std::string journal = test::TempDir::read(study->currentJournalPath());
    for (const std::string& name : GetParam().neverRan)
        EXPECT_EQ(journal.find(name), std::string::npos) << name << " never ran, yet the journal names it";
    ASSERT_TRUE(study->exportBatch(_dir.file("exported.txt")));
    test::expectSameSavedState(saved, runOnItsOwn("exported.txt", "exported"));
    // Run on from what the project holds, 20 iterations more: the batch file of the two sequences.
    collectPages(*study);
    ASSERT_TRUE(study->newSequence());
    ASSERT_EQ(study->run(20), Project::RUN_DONE) << study->getMessage();
    ASSERT_TRUE(study->endSequence());
    ASSERT_TRUE(study->saveIteration());
    ASSERT_TRUE(study->exportBatch(_dir.file("on.txt")));
    test::expectSameSavedState(study->iterationDir(60), runOnItsOwn("on.txt", "on"));
}

INSTANTIATE_TEST_SUITE_P(Sequences, ProjectBatchRefused, testing::ValuesIn(REFUSED_SEQUENCES),
                         [](const testing::TestParamInfo<RefusedSequence>& info) { return info.param.name; });

// A new topography, then a channel that cannot be laid: every file is read and checked before the
// topography is replaced.
const RefusedSequence REFUSED_AFTER_A_NEW_TOPOGRAPHY[] = {
    {"NewTopographyThenAChannelFileItCannotRead",
     "NEW_TOPO = raised.kvx\nNEW_CL_FILE = raised.kvx\nLAUNCH_IT = 30\n",
     {"raised"}},
    {"NewTopographyThenAChannelPointOutsideTheDomain",
     "NEW_TOPO = raised.kvx\nNEW_CL_POINT = 1e7;150\nLAUNCH_IT = 30\n",
     {"raised"}},
};

INSTANTIATE_TEST_SUITE_P(ReadBeforeApplied, ProjectBatchRefused,
                         testing::ValuesIn(REFUSED_AFTER_A_NEW_TOPOGRAPHY),
                         [](const testing::TestParamInfo<RefusedSequence>& info) { return info.param.name; });

/// The groups as a journal's static part writes them: equal texts, equal groups.
std::string groupsText(const ProjectGroups& groups, const std::string& path) {
    JournalWriter writer(path);
    EXPECT_FALSE(writer.reset() || writer.open());
    groups.write(writer, true);
    writer.close();
    return writer.text();
}

TEST_F(ProjectBatchFiles, AFirstSequenceRefusedAtItsStartLeavesTheProjectItsFilesAndTheSimulatorAsTheyWere) {
    std::unique_ptr<Project> study = created();
    // The project's own values: a seed, a width and an erodibility map of its own.
    std::string map;
    ASSERT_TRUE(study->importErodibility(_dir.file("emap.kvx"), map));
    ProjectGroups own;
    study->refresh(own);
    own.simu.seed = 4321;
    own.network.width = 45;
    own.erodibility.mode = ErodibilityParams::ABSOLUTE_MAP;
    own.erodibility.mapFile = map;
    ASSERT_FALSE(study->apply(own, true));
    study->refresh(own);
    const std::string before = groupsText(own, _dir.file("before.jnl"));
    // Its width is refused by its depth once the sequence has set it and the grid is built.
    const std::string refused =
        batchFile("refused", "WELL_FILE = " + WELLS + "W1.txt\n",
                  {"SIM_SEED = 77\nDOMAIN_OX = 1000\nDOMAIN_OY = 750\nDOMAIN_NX = 70\nDOMAIN_NY = 50\n"
                   "CHNL_WIDTH = 100\nLAUNCH_IT = 30\n"});
    EXPECT_FALSE(runBatch(*study, refused, [](const std::vector<std::string>&) { return true; }));
    EXPECT_EQ(_simulator->getIteration(), 0u);
    EXPECT_EQ(study->getLastIteration(), 0u);
    EXPECT_EQ(_simulator->getDomain(), nullptr) << "the grid the batch built is gone";
    EXPECT_TRUE(study->getMessage().starts_with(
        "Error: Cannot launch batch file (see Message Window)!\nIt ran nothing: the project and its pages "
        "hold the values they held before it."))
        << study->getMessage();
    ProjectGroups after;
    study->refresh(after);
    EXPECT_EQ(groupsText(after, _dir.file("after.jnl")), before) << "the kernel and the files as they were";
    EXPECT_EQ(groupsText(study->groups(), _dir.file("groups.jnl")), before) << "the groups in force";
    EXPECT_EQ(study->getNbWells(), 0) << "the batch's well was never the project's";
}

TEST_F(ProjectBatchFiles, ABatchLaunchedOnASimulatorInitialisedAtIterationZeroRunsFromItsOwnGlobalSection) {
    const BatchInputs& inputs = BATCH_INPUTS[0];
    batchFile("own", inputs.global, inputs.sequences);
    const std::string own = runOnItsOwn("own.txt", "own");
    std::unique_ptr<Project> study = created();
    collectPages(*study);
    ASSERT_TRUE(study->initSimulator(0, true));
    ASSERT_NE(_simulator->getDomain(), nullptr);
    ASSERT_TRUE(runBatch(*study, batchFile("batch", inputs.global, inputs.sequences),
                         [](const std::vector<std::string>&) { return true; }))
        << study->getMessage();
    ASSERT_EQ(_simulator->getIteration(), inputs.iterations);
    ASSERT_TRUE(study->saveIteration());
    test::expectSameSavedState(study->iterationDir(inputs.iterations), own);
}

TEST_F(ProjectBatchFiles, ABatchLaunchedOnASimulatorInitialisedAtIterationZeroIsCheckedAsItsOwnRunChecksIt) {
    std::unique_ptr<Project> study = created();
    collectPages(*study);
    ASSERT_TRUE(study->initSimulator(0, true));
    // Its second sequence would change the grid its first one sets: refused before anything runs.
    const std::string path =
        batchFile("regrid", "", {BATCH_INPUTS[0].sequences[0], "DOMAIN_NX = 50\nLAUNCH_IT = 30\n"});
    const size_t shown = notices().size();
    EXPECT_FALSE(study->launchBatch(path, [](const std::vector<std::string>&) { return true; }));
    EXPECT_EQ(_simulator->getIteration(), 0u);
    ASSERT_EQ(notices().size(), shown + 1);
    EXPECT_NE(notices().back().text.find("DOMAIN_NX = 50 would change the grid of the run"),
              std::string::npos)
        << notices().back().text;
}

/// A batch whose run fails inside its second sequence: the iterations that ran are the project's,
/// that sequence cut where it failed.
class ProjectBatchFailure : public ProjectBatchFiles {
protected:
    const std::string _first = "SIM_SEED = 77\nDOMAIN_NX = 40\nDOMAIN_NY = 30\nLAUNCH_IT = 40\n";
    const std::string _second = "CHNL_WIDTH = 40\n";

    /// The batch stepped as the window steps it, `atIteration` called once it passed `iteration`.
    int32_t stepped(Project& study, const std::string& path, uint32_t iteration,
                    const std::function<void()>& atIteration) {
        EXPECT_TRUE(study.launchBatch(path, [](const std::vector<std::string>&) { return true; }));
        int32_t result = Project::BATCH_GOING;
        bool called = false;
        while (result == Project::BATCH_GOING) {
            result = study.stepBatch(7);
            if (!called && _simulator->getIteration() > iteration) {
                atIteration();
                called = true;
            }
        }
        return result;
    }
    /// The project's run saved, equal to the batch's sequences cut at `cut` iterations run on its own,
    /// and to its exported batch file's run.
    void expectTheRunCutAt(Project& study, uint32_t last, int cut) {
        EXPECT_EQ(study.getLastIteration(), last);
        EXPECT_FALSE(study.isSaved());
        ASSERT_TRUE(study.saveIteration());
        const std::string saved = study.iterationDir(last);
        std::vector<std::string> sequences{_first};
        if (cut > 0) sequences.push_back(_second + "LAUNCH_IT = " + std::to_string(cut) + "\n");
        batchFile("own", "", sequences);
        test::expectSameSavedState(saved, runOnItsOwn("own.txt", "own"));
        ASSERT_TRUE(study.exportBatch(_dir.file("exported.txt")));
        test::expectSameSavedState(saved, runOnItsOwn("exported.txt", "exported"));
    }
};

/// A batch "failing.txt" whose output stops it once a folder takes its name: the folder, the
/// iteration after which it is made, the iteration the run stops at, what the box says first and the
/// iterations the second sequence ran, to compare with its own run (none: the state is not compared).
struct PlantedFolder {
    const char* name;
    std::string global;
    std::string second;
    const char* folder;
    uint32_t after;
    uint32_t stopsAt;
    std::string told;
    int cut;
};

void PrintTo(const PlantedFolder& row, std::ostream* out) {
    *out << row.name;
}

const PlantedFolder PLANTED_FOLDERS[] = {
    // The block of iteration 60, once that of 40 is written.
    {"ABlockThatCannotBeWrittenCutsItsSequenceThere",
     "KVX_IT = 20\nKVX_DZ = 1\nKVX_FACIES = 1\nKVX_ZBOT = -5\nKVX_ZTOP = 5\n",
     "CHNL_WIDTH = 40\nLAUNCH_IT = 50\n", "failing_000060.kvx", 45, 60,
     "Error: The batch file stopped: its sequence #1 failed at iteration 60 (see Message Window).\nIts "
     "sequences #0 to #1 ran 60 iterations, #1 cut at iteration 60: the project holds them as after a batch "
     "run to its end, with the values they ran with, not yet saved.\nNo later sequence ran and the outputs "
     "of "
     "the batch's end were not written.",
     20},
    // The topography written at the end, after a sequence whose limit, below the topography, ended it
    // at once as its own run ends it.
    {"AnOutputAfterASequenceItsUpperLimitEndedSaysTheSequenceEnded", "", "ZUL_TOPO = -1\nLAUNCH_IT = 30\n",
     "failing_topo.kvx", 0, 40,
     "Error: The batch file stopped after its sequence #1 ended (see Message Window).\nIts sequences #0 to "
     "#1 ran 40 iterations: the project holds them as after a batch run to its end, with the values they ran "
     "with, not yet saved.\nNo later sequence ran.\n",
     -1},
};

class ProjectBatchPlantedFolder : public ProjectBatchFailure,
                                  public testing::WithParamInterface<PlantedFolder> {};

TEST_P(ProjectBatchPlantedFolder, AnOutputThatCannotBeWrittenStopsTheBatchAndTheProjectKeepsWhatRan) {
    const PlantedFolder& row = GetParam();
    const std::string path = batchFile("failing", row.global, {_first, row.second});
    std::unique_ptr<Project> study = created();
    EXPECT_EQ(stepped(*study, path, row.after,
                      [&] { std::filesystem::create_directory(_dir.path() / row.folder); }),
              Project::BATCH_FAILED);
    ASSERT_EQ(_simulator->getIteration(), row.stopsAt);
    EXPECT_TRUE(study->getMessage().starts_with(row.told)) << study->getMessage();
    EXPECT_EQ(study->getLastIteration(), row.stopsAt);
    if (row.cut > 0) expectTheRunCutAt(*study, row.stopsAt, row.cut);
}

INSTANTIATE_TEST_SUITE_P(Outputs, ProjectBatchPlantedFolder, testing::ValuesIn(PLANTED_FOLDERS),
                         [](const testing::TestParamInfo<PlantedFolder>& info) { return info.param.name; });

TEST_F(ProjectBatchFailure, ARunThatAnExceptionEndsInsideASequenceKeepsItCutWhereItStopped) {
    const std::string path = batchFile("failing", "", {_first, _second + "LAUNCH_IT = 50\n"});
    std::unique_ptr<Project> study = created();
    // The run of the second sequence ends in an exception after one more iteration.
    bool thrown = false;
    EXPECT_EQ(stepped(*study, path, 45,
                      [&] {
                          KernelAccess::tracer()->setProgressCallback([&thrown](int32_t) -> bool {
                              if (thrown) return true;
                              thrown = true;
                              throw std::runtime_error("out of memory");
                          });
                      }),
              Project::BATCH_FAILED);
    ASSERT_TRUE(thrown);
    const uint32_t failed = _simulator->getIteration();
    ASSERT_GT(failed, 45u);
    ASSERT_LT(failed, 90u);
    const std::string at = std::to_string(failed);
    EXPECT_TRUE(study->getMessage().starts_with(
        "Error: The batch file stopped: its sequence #1 failed at iteration " + at +
        " (see Message Window).\nIts sequences #0 to #1 ran " + at + " iterations, #1 cut at iteration " +
        at + ": the project holds them"))
        << study->getMessage();
    expectTheRunCutAt(*study, failed, static_cast<int>(failed) - 40);
}

mode_t modeOf(const std::filesystem::path& path) {
    struct stat found {};
    EXPECT_EQ(::lstat(path.c_str(), &found), 0) << path;
    return found.st_mode & 07777;
}

/// A second sequence that loads a state, and whether it runs.
struct LoadingSequence {
    const char* name;
    std::string lines;
    bool runs;
};

void PrintTo(const LoadingSequence& loading, std::ostream* out) {
    *out << loading.name;
}

class ProjectBatchHeldRun : public ProjectBatchLater, public testing::WithParamInterface<LoadingSequence> {};

TEST_P(ProjectBatchHeldRun, IsInAPrivateFolderOfItsOwnWhileTheLoadingSequenceRunsAndGoneWhenTheBatchEnds) {
    const std::filesystem::path temporary = _dir.path() / "tmp";
    std::filesystem::create_directory(temporary);
    // What others keep beside it, one under a name like its own: left as it was.
    const std::filesystem::path planted = temporary / "ravol-held-run-planted";
    std::filesystem::create_directory(planted);
    _dir.write("tmp/ravol-held-run-planted/run", "someone's\n");
    _dir.write("tmp/notes.txt", "someone's\n");
    const auto others = [&](const std::filesystem::path& entry) {
        return entry == planted || entry == temporary / "notes.txt";
    };
    const test::ScopedEnv system("TMPDIR", temporary.string());
    std::unique_ptr<Project> study = created();
    const std::string batch =
        batchFile("loading", BATCH_INPUTS[0].global, {BATCH_INPUTS[0].sequences[0], GetParam().lines});
    const std::string loaded = test::TempDir::read((_dir.path() / "elsewhere" / "params.txt").string());
    ASSERT_FALSE(loaded.empty());
    ASSERT_TRUE(study->launchBatch(batch, [](const std::vector<std::string>&) { return true; }));
    int32_t result = Project::BATCH_GOING;
    size_t seen = 0;
    while (result == Project::BATCH_GOING) {
        result = study->stepBatch(7);
        for (const auto& held : std::filesystem::directory_iterator(temporary)) {
            if (others(held.path())) continue;
            EXPECT_EQ(modeOf(held.path()), 0700u) << held.path();
            ++seen;
        }
    }
    EXPECT_EQ(result, GetParam().runs ? Project::BATCH_DONE : Project::BATCH_FAILED) << study->getMessage();
    // The loading sequence runs 20 iterations in 3 steps, the run held meanwhile.
    EXPECT_EQ(seen, GetParam().runs ? 3u : 0u);
    size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temporary)) {
        EXPECT_TRUE(others(entry.path())) << entry.path() << " is left";
        ++left;
    }
    EXPECT_EQ(left, 2u);
    EXPECT_EQ(test::TempDir::read((planted / "run").string()), "someone's\n");
    EXPECT_EQ(test::TempDir::read((temporary / "notes.txt").string()), "someone's\n");
    EXPECT_EQ(test::TempDir::read((_dir.path() / "elsewhere" / "params.txt").string()), loaded)
        << "the state it loads is an input";
}

const LoadingSequence LOADING_SEQUENCES[] = {
    {"Runs", "SNAP_LOAD_DIR = elsewhere\nLAUNCH_IT = 20\n", true},
    {"IsRefusedAfterItsLoad", "SNAP_LOAD_DIR = elsewhere\nZUL_FILE = nowhere.kvx\nLAUNCH_IT = 20\n", false},
};

INSTANTIATE_TEST_SUITE_P(Sequences, ProjectBatchHeldRun, testing::ValuesIn(LOADING_SEQUENCES),
                         [](const testing::TestParamInfo<LoadingSequence>& info) { return info.param.name; });

TEST_F(ProjectBatchLater, ARunThatCannotBeHeldStopsTheBatchBeforeItsLoadingSequenceAndIsKept) {
    const test::ScopedEnv system("TMPDIR", (_dir.path() / "missing").string());
    const std::string first = BATCH_INPUTS[0].sequences[0];
    batchFile("own", BATCH_INPUTS[0].global, {first});
    const std::string own = runOnItsOwn("own.txt", "own");
    std::unique_ptr<Project> study = created();
    const std::string batch =
        batchFile("loading", BATCH_INPUTS[0].global, {first, "SNAP_LOAD_DIR = elsewhere\nLAUNCH_IT = 20\n"});
    EXPECT_FALSE(runBatch(*study, batch, [](const std::vector<std::string>&) { return true; }));
    const std::string told = study->getMessage();
    EXPECT_TRUE(told.starts_with("Error: The batch file stopped after its sequence #0 ended")) << told;
    EXPECT_NE(
        told.find("Cannot hold the run of the ended sequences before the sequence #1, which loads a state"),
        std::string::npos)
        << told;
    ASSERT_EQ(study->getLastIteration(), 40u);
    ASSERT_TRUE(study->saveIteration());
    test::expectSameSavedState(study->iterationDir(40), own);
}

/// A batch file launched from the window, whose state folder would take what the user keeps.
class ProjectBatchStateFolder : public test::ProjectFolderTest {
protected:
    /// Every entry under the test's folder, by path from it: a file's bytes, or a folder.
    std::map<std::string, std::string> entries() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(_dir.path())) {
            const std::string name = entry.path().lexically_relative(_dir.path()).string();
            found[name] = entry.is_regular_file() ? test::TempDir::read(entry.path().string()) : "(folder)";
        }
        return found;
    }
};

TEST_F(ProjectBatchStateFolder, IsRefusedBeforeAnythingRunsWithEveryFileAsItWas) {
    std::unique_ptr<Project> study = created();
    std::filesystem::create_directories(_dir.path() / "run/data");
    _dir.write("run/data/user.txt", "the user's data\n");
    const std::string working = (_dir.path() / "run").string();
    const struct {
        const char* folder;
        std::string reason;
    } cases[] = {
        {".", "it is the working folder"},
        {"./", "it is the working folder"},
        {"..", "it holds the working folder " + working},
        {"../run", "it is the working folder"},
        {"data", "it holds user.txt, which no saved state holds"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.folder);
        const std::string batch =
            _dir.write("run/run.txt",
                       "[GLOBAL]\nTOPO_FILE = topo.kvx\n[NEW_SEQ]\nSIM_SEED = 7\nDOMAIN_NX = "
                       "24\nDOMAIN_NY = 20\nLAUNCH_IT = 3\nSNAP_SAVE_DIR = " +
                           std::string(row.folder) + "\n");
        const auto before = entries();
        const size_t shown = notices().size();
        EXPECT_FALSE(runBatch(*study, batch, [](const std::vector<std::string>&) { return true; }));
        EXPECT_EQ(_simulator->getIteration(), 0u);
        EXPECT_TRUE(entries() == before) << "every file as it was";
        ASSERT_EQ(notices().size(), shown + 1);
        const std::string text = notices().back().text;
        EXPECT_NE(text.find(", line 'SNAP_SAVE_DIR = " + std::string(row.folder) + "': the state folder "),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(" would be replaced whole, and " + row.reason + ": "), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace ravol
