#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

using ProjectRun = test::ProjectFolderTest;

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

/// The parameters in force, but the mass-balance coefficient: the journal holds it only for an active
/// balance, so a replayed journal leaves an inactive balance's coefficient unset.
std::map<std::string, std::string> comparedParameters(const iParameters& parameters) {
    std::map<std::string, std::string> lines = parameters.exportLines();
    EXPECT_EQ(lines.erase("MASS_BAL_COEF"), 1u);
    return lines;
}

TEST_F(ProjectRun, RecordsAHeadlessRunAndReopensAtItsLastSavedIteration) {
    std::unique_ptr<Project> study = created();
    parameters().setInt("SIM_SEED", 4242);  // not the seed a fresh simulator starts from
    parameters().setInt("DOMAIN_NX", 60);
    parameters().setInt("DOMAIN_NY", 50);
    ASSERT_TRUE(study->initSimulator(0, true));
    ASSERT_TRUE(study->saveIteration());
    EXPECT_EQ(entriesOf(study->iterationDir(0)), std::vector<std::string>{"journal_0.jnl"});
    ASSERT_TRUE(study->newSequence());
    for (int chunk = 0; chunk < 3; ++chunk)
        ASSERT_EQ(study->run(100), Project::RUN_DONE) << study->getMessage();
    ASSERT_TRUE(study->endSequence());
    ASSERT_TRUE(study->saveIteration());
    EXPECT_EQ(entriesOf(study->iterationDir(300)),
              (std::vector<std::string>{"centerline.txt", "current_params.txt", "erodibility.txt",
                                        "journal_300.jnl", "simulation.dat"}));
    const std::string journal = test::TempDir::read(study->currentJournalPath());
    EXPECT_EQ(test::TempDir::read(study->iterationDir(300) + "journal_300.jnl"), journal);
    ASSERT_TRUE(_simulator->saveDomain(_dir.file("before.dat")));
    const std::map<std::string, std::string> before = comparedParameters(parameters());
    const int32_t seed = _simulator->getInitialSeed();
    study.reset();

    _simulator.reset(createSimulator());
    KernelAccess::install(_simulator.get());
    _sink.attach(*KernelAccess::tracer());
    std::unique_ptr<Project> reopened = project();
    ASSERT_TRUE(reopened->open());
    ASSERT_EQ(reopened->load(), 0);
    EXPECT_EQ(_simulator->getIteration(), 300u);
    ASSERT_TRUE(_simulator->saveDomain(_dir.file("after.dat")));
    // Compared as booleans: a byte dump of two blocks helps nobody.
    EXPECT_TRUE(test::TempDir::read(_dir.file("after.dat")) == test::TempDir::read(_dir.file("before.dat")));
    EXPECT_EQ(comparedParameters(parameters()), before);
    EXPECT_EQ(seed, 4242);
    EXPECT_EQ(_simulator->getInitialSeed(), seed);
    EXPECT_EQ(test::TempDir::read(reopened->currentJournalPath()), journal);

    ASSERT_TRUE(reopened->newSequence());
    ASSERT_EQ(reopened->run(100), Project::RUN_DONE) << reopened->getMessage();
    ASSERT_TRUE(reopened->endSequence());
    uint32_t sequences = 0;
    ASSERT_TRUE(reopened->countSequences(reopened->currentJournalPath(), sequences));
    EXPECT_EQ(sequences, 2u);
}

}  // namespace
}  // namespace ravol
