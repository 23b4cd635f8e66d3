// A project saved, closed, opened again in a new session and run on gives the saved iteration of the
// same run made in one go, file for file, whatever the system.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"

namespace ravol {
namespace {

using Keywords = std::vector<std::pair<std::string, double>>;

/// A system on a small grid, its conditioning wells, and the iterations of its two sequences.
struct System {
    const char* name;
    bool turbidite;
    Keywords keywords;
    std::vector<std::string> wells;
    uint32_t cut;
    uint32_t rest;
};

void PrintTo(const System& system, std::ostream* out) {
    *out << system.name;
}

Keywords small(Keywords more) {
    Keywords keywords = {{"DOMAIN_NX", 60}, {"DOMAIN_NY", 50}};
    keywords.insert(keywords.end(), more.begin(), more.end());
    return keywords;
}

/// Every file of a folder, by name.
std::map<std::string, std::string> readFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : test::TempDir::entries(folder))
        files[name] = test::TempDir::read((std::filesystem::path(folder) / name).string());
    return files;
}

class ProjectRestart : public test::ProjectFolderTest, public testing::WithParamInterface<System> {
protected:
    /// A project made with the row's system, saved at iteration 0.
    std::unique_ptr<Project> started(const std::string& name) {
        std::unique_ptr<Project> study = created(name);
        const System& system = GetParam();
        if (system.turbidite) {
            parameters().setTurbidite();
        } else {
            parameters().setFluvial();
        }
        for (const auto& [keyword, value] : system.keywords)
            EXPECT_TRUE(parameters().setValue(keyword, value)) << keyword;
        for (const std::string& well : system.wells) {
            std::string imported;
            EXPECT_TRUE(study->importWell(RAVOL_EXAMPLES_DIR "/wells/" + well + ".txt", "", imported));
        }
        EXPECT_TRUE(study->initSimulator(0, true)) << study->getMessage();
        EXPECT_TRUE(study->saveIteration());
        return study;
    }

    /// One sequence launched as the window launches it, run and ended.
    static void runSequence(Project& study, uint32_t iterations) {
        collectPages(study);
        ASSERT_TRUE(study.newSequence()) << study.getMessage();
        ASSERT_EQ(study.run(iterations), Project::RUN_DONE) << study.getMessage();
        ASSERT_TRUE(study.endSequence());
    }

    /// A kernel of its own, as a new session of the window has.
    void newSession() {
        _simulator.reset(createSimulator());
        KernelAccess::install(_simulator.get());
        _sink.attach(*KernelAccess::tracer());
    }
};

TEST_P(ProjectRestart, SavedClosedOpenedAndRunOnGivesTheRunMadeInOneGo) {
    const System& system = GetParam();
    const uint32_t last = system.cut + system.rest;
    std::unique_ptr<Project> whole = started("Whole");
    runSequence(*whole, system.cut);
    runSequence(*whole, system.rest);
    ASSERT_TRUE(whole->saveIteration());
    const std::map<std::string, std::string> expected = readFiles(whole->iterationDir(last));
    whole.reset();

    newSession();
    std::unique_ptr<Project> cut = started("Cut");
    runSequence(*cut, system.cut);
    ASSERT_TRUE(cut->saveIteration());
    cut.reset();

    newSession();
    std::unique_ptr<Project> reopened = project("Cut");
    ASSERT_TRUE(reopened->open());
    ASSERT_EQ(reopened->load(), 0) << reopened->getMessage();
    ASSERT_EQ(_simulator->getIteration(), system.cut);
    runSequence(*reopened, system.rest);
    ASSERT_TRUE(reopened->saveIteration());
    const std::map<std::string, std::string> continued = readFiles(reopened->iterationDir(last));

    ASSERT_FALSE(expected.empty());
    for (const auto& [name, bytes] : expected) {
        ASSERT_TRUE(continued.contains(name)) << name;
        EXPECT_TRUE(bytes == continued.at(name)) << name << " differs";
    }
    EXPECT_EQ(continued.size(), expected.size());
}

// The conditioned grid lies under the two example wells (x 1200 and 1600 m, y 1000 and 900 m).
INSTANTIATE_TEST_SUITE_P(
    Systems, ProjectRestart,
    testing::Values(
        System{"Fluvial seed 7", false, small({{"SIM_SEED", 7}}), {}, 200, 150},
        System{"Turbidite", true, small({{"SIM_SEED", 20061}}), {}, 60, 60},
        System{"Conditioned",
               false,
               {{"SIM_SEED", 4242},
                {"DOMAIN_OX", 1000},
                {"DOMAIN_OY", 750},
                {"DOMAIN_NX", 70},
                {"DOMAIN_NY", 50}},
               {"W1", "W2"},
               150,
               150},
        System{"Mass balance", false, small({{"SIM_SEED", 165426111}, {"MASS_BAL_ACTIVE", 1}}), {}, 150, 150},
        System{"Draping", false, small({{"SIM_SEED", 31}, {"AG_TYPE", 1}, {"AG_OB_PERIOD", 7}}), {}, 60, 60},
        System{"Avulsions",
               false,
               small({{"SIM_SEED", 165426111},
                      {"AV_REG_FREQ", 1},
                      {"AV_REG_PERIOD", 40},
                      {"CHNL_SCALE_DIST", 1},
                      {"AV_LOC_POISSON", 30}}),
               {},
               150,
               150}),
    [](const testing::TestParamInfo<System>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace ravol
