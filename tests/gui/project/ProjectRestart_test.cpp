// A project saved, closed, opened again in a new session and run on gives the saved iteration of the
// same run made in one go, file for file, whatever the system.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "gui/project/SurfaceParams.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/KvxGridFile.h"
#include "support/Occurrences.h"
#include "support/RestartSystems.h"

namespace ravol {
namespace {

namespace restart = test::restart;

/// A system on a small grid, its conditioning wells, the iterations of its two sequences and
/// whether an erosive surface and a tectonic map are imported into the project.
struct System {
    const char* name;
    bool turbidite;
    restart::Keywords keywords;
    std::vector<std::string> wells;
    uint32_t cut;
    uint32_t rest;
    bool surfaces = false;
};

void PrintTo(const System& system, std::ostream* out) {
    *out << system.name;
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
            EXPECT_TRUE(study->importWell(restart::wellPath(well), "", imported));
        }
        if (system.surfaces) importSurfaces(*study);
        EXPECT_TRUE(study->initSimulator(0, true)) << study->getMessage();
        EXPECT_TRUE(study->saveIteration());
        return study;
    }

    /// The erosive surface and the tectonic map written as KVX files, imported and put in use, as
    /// the Topography page does.
    void importSurfaces(Project& study) {
        SurfaceParams record;
        GridReal erosive = restart::erosiveSurface();
        GridReal tectonic = restart::tectonicMap();
        ASSERT_TRUE(KvxGridFile::write(erosive, _dir.file("erosive.kvx"), nullptr, "+Y +X +Z"));
        ASSERT_TRUE(KvxGridFile::write(tectonic, _dir.file("tectonic.kvx"), nullptr, "+Y +X +Z"));
        ASSERT_TRUE(study.importErosive(_dir.file("erosive.kvx"), record.erosiveFile)) << study.getMessage();
        ASSERT_TRUE(study.importTectonic(_dir.file("tectonic.kvx"), record.tectonicFile))
            << study.getMessage();
        ASSERT_FALSE(study.applySurfaceParams(record, true));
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
    if (system.surfaces) {
        // Both files in use in the journal's static part and in each of its two sequences.
        const std::string& journal = expected.at("journal_" + std::to_string(last) + ".jnl");
        EXPECT_EQ(test::occurrences(journal, "erosive.kvx "), 3u) << journal;
        EXPECT_EQ(test::occurrences(journal, "tectonic.kvx "), 3u);
    }
    for (const auto& [name, bytes] : expected) {
        ASSERT_TRUE(continued.contains(name)) << name;
        EXPECT_TRUE(bytes == continued.at(name)) << name << " differs";
    }
    EXPECT_EQ(continued.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Systems, ProjectRestart,
    testing::Values(System{"Fluvial seed 7", false, restart::SEED_7, {}, 200, 150},
                    System{"Turbidite", true, restart::TURBIDITE, {}, 60, 60},
                    System{"Conditioned", false, restart::CONDITIONED, restart::CONDITIONING_WELLS, 150, 150},
                    System{"Mass balance", false, restart::MASS_BALANCE, {}, 150, 150},
                    System{"Draping", false, restart::DRAPING, {}, 60, 60},
                    System{"Incision", false, restart::INCISION, {}, 150, 150},
                    System{"Avulsions", false, restart::AVULSIONS, {}, 150, 150},
                    System{"Erosive surface and tectonic map", false, restart::SURFACES, {}, 990, 30, true}),
    [](const testing::TestParamInfo<System>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace ravol
