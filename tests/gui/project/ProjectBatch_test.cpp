// A batch file run through the project becomes its run as it ran: the surfaces, maps and wells each
// sequence applies are brought into the project and named by its journal, one sequence each, so that
// the saved iteration, the batch file's own run and the run of the batch file exported from the
// project hold the same state, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "interface/RunStatus.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/KvxGridFile.h"
#include "support/RestartSystems.h"
#include "support/SavedStateFiles.h"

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

class ProjectBatch : public test::ProjectFolderTest, public testing::WithParamInterface<BatchInputs> {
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
    /// The row's batch file "<name>.txt" in the test's folder, with `last` added to its last sequence.
    std::string batchFile(const std::string& name, const std::string& last = "") {
        std::string text =
            "[GLOBAL]\nTOPO_FILE = " + _dir.file(name + "_topo.kvx") + "\n" + GetParam().global;
        for (const std::string& sequence : GetParam().sequences) text += "[NEW_SEQ]\n" + sequence;
        return _dir.write(name + ".txt", text + last);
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

}  // namespace
}  // namespace ravol
