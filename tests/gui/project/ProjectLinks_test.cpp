// Links planted at the names a project writes: each is replaced by the project's own file, or the
// write is refused, and nothing outside the project ever changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

// A 3 by 2 grid with six values, the fourth being the NA that KVX_UNDEFINED_1 declares. Both tests
// feed this same text to an import, one expected to succeed and one to be refused, so the refusal
// cannot come from the content.
const std::string MAP_KVX =
    "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\n"
    "KVX_NB_NODES 3 2\nKVX_LAGS 10 20\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\nKVX_VARIABLE_1 Z Elevation\n"
    "KVX_UNDEFINED_1 NA\nKVX_VALUES \n1\n2\n3\nNA\n5\n6\n";

/// A folder outside the project holding a file that nothing may change, and a name that nothing
/// may create: the two places the planted links point to.
class ProjectLinks : public test::ProjectFolderTest {
protected:
    // Written to victim.txt once and compared in full after each case, so a write that goes
    // through a link shows up as changed content.
    static constexpr const char* KEPT = "kept outside\n";

    // The outside file has to exist before a link is planted, and it is the only entry there,
    // which is what the listings compare against.
    ProjectLinks() {
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("DOMAIN_NY", 50);
        _outside.write("victim.txt", KEPT);
    }

    /// Plants a link at `name` inside the project, to the outside file or to the outside name.
    void plant(const std::string& name, bool dangling) const {
        // Whatever already stands at the name must go first, because create_symlink fails on an
        // existing name. remove_all accepts a missing name, takes a whole folder, and removes a
        // link without touching its target.
        const fs::path link = fs::path(projectPath()) / name;
        fs::remove_all(link);
        // created.txt is never made by the test, so a write that follows the dangling link would
        // make it appear in the outside folder, while one that follows the other link would change
        // victim.txt.
        fs::create_symlink(_outside.file(dangling ? "created.txt" : "victim.txt"), link);
    }
    /// Nothing outside changed, and what stands at `name` is no link.
    void expectOutsideUntouched(const std::string& name) const {
        // The listing catches a file created outside as well as the loss of victim.txt; the next
        // check catches changed content.
        EXPECT_EQ(outsideEntries(), std::vector<std::string>{"victim.txt"}) << name;
        EXPECT_EQ(test::TempDir::read(_outside.file("victim.txt")), KEPT) << name;
        // is_symlink looks at the name itself without following it, so a link left in place is
        // caught even when its target does not exist.
        EXPECT_FALSE(fs::is_symlink(fs::path(projectPath()) / name)) << name;
    }
    std::vector<std::string> outsideEntries() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(_outside.path()))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no order, so the names are sorted to be comparable with a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // A failed ASSERT leaves only this function: the lambda that called it, and the checks after
    // it, still run.
    void runOneSequence(Project& study) {
        ASSERT_TRUE(study.newSequence());
        ASSERT_EQ(study.run(2), Project::RUN_DONE) << study.getMessage();
        ASSERT_TRUE(study.endSequence());
    }

    test::TempDir _outside;
};

// Each case gets a new project: run the optional preparation, plant the link, write, then check
// both the outside folder and the name. The table is gone through twice, with a link to an
// existing file and with one to nothing.
TEST_F(ProjectLinks, EveryFileTheProjectWritesReplacesALinkAtItsName) {
    struct Case {
        const char* name;
        /// Writes the file named; the link is planted just before.
        std::function<void(Project&)> write;
        /// Done before the link is planted.
        std::function<void(Project&)> before = {};
    };
    // A name appears more than once when different operations write it: Ravol.jnl is reached by
    // saving an iteration, by running a sequence and by loading an iteration. What sits in the
    // third member happens before the link exists, so those cases replace a file the project had
    // already written.
    const std::vector<Case> cases = {
        {"Ravol.jnl",
         [](Project& study) {
             ASSERT_TRUE(study.initSimulator(0, true));
             ASSERT_TRUE(study.saveIteration());
         }},
        {"Ravol.jnl", [this](Project& study) { runOneSequence(study); },
         [](Project& study) {
             ASSERT_TRUE(study.initSimulator(0, true));
             ASSERT_TRUE(study.saveIteration());
         }},
        {"Ravol.jnl", [](Project& study) { ASSERT_TRUE(study.loadIteration(0)); },
         [](Project& study) {
             ASSERT_TRUE(study.initSimulator(0, true));
             ASSERT_TRUE(study.saveIteration());
         }},
        {"Ravol_bck.jnl", [](Project& study) { ASSERT_TRUE(study.moveJournalToBackup()); },
         [](Project& study) {
             ASSERT_TRUE(study.initSimulator(0, true));
             ASSERT_TRUE(study.saveIteration());
         }},
        {"version.txt", [](Project& study) { ASSERT_TRUE(study.writeVersion()); }},
        {"Stats.csv",
         [this](Project& study) {
             // The simulator is initialised with the link already in place, so the table is
             // started as well as filled at a linked name. The two cases below do the same for
             // their own tables.
             ASSERT_TRUE(study.initSimulator(0, true));
             runOneSequence(study);
         }},
        {"CenterlineStats.csv",
         [this](Project& study) {
             ASSERT_TRUE(study.initSimulator(0, true));
             runOneSequence(study);
         }},
        {"GrainsizeStats.csv",
         [this](Project& study) {
             ASSERT_TRUE(study.initSimulator(0, true));
             runOneSequence(study);
         }},
        // Appending to a table after a link replaced it since it was started.
        {"Stats.csv", [this](Project& study) { runOneSequence(study); },
         [](Project& study) {
             ASSERT_TRUE(study.initSimulator(0, true));
             // Closing the table before the link goes in means the sequence that follows comes to
             // it with the link already standing at its name.
             KernelAccess::tracer()->closeStatsFile();
         }},
        {"iter_0",
         [](Project& study) {
             ASSERT_TRUE(study.initSimulator(0, true));
             ASSERT_TRUE(study.saveIteration());
         }},
        {"topography/map.grd",
         [this](Project& study) {
             std::string name;
             // The source in _dir has the same file name as the planted link, so the import has to
             // write exactly where the link stands.
             ASSERT_TRUE(study.importTopography(_dir.write("map.grd", MAP_KVX), name));
         }},
        {"centerline/line.txt",
         [this](Project& study) {
             std::string name;
             ASSERT_TRUE(study.importCenterline(_dir.write("line.txt", "0 0\n10 10\n"), name));
         }},
    };
    for (const bool dangling : {false, true}) {
        for (size_t k = 0; k < cases.size(); ++k) {
            const Case& c = cases[k];
            SCOPED_TRACE(std::string(c.name) + (dangling ? " to nothing" : " to a file"));
            Tracer& tracer = *KernelAccess::tracer();
            // The tracer is obtained from KernelAccess rather than from the project, so it
            // outlives each study. The three switches are set before the project is created, since
            // the statistics cases need their tables written.
            tracer.setStatsEveryInterval(true);
            tracer.setCenterlineStatsOn(true);
            tracer.setGrainsizeStatsOn(true);
            std::unique_ptr<Project> study = created();
            // An entry without preparation holds an empty std::function, and calling that would
            // throw.
            if (c.before) c.before(*study);
            plant(c.name, dangling);
            c.write(*study);
            expectOutsideUntouched(c.name);
            // The tables are closed before their folder is deleted, so that no open one is carried
            // into the next case through the shared tracer.
            tracer.closeStatsFile();
            tracer.closeCenterlineStatsFile();
            tracer.closeGrainsizeStatsFile();
            _simulator->clear();
            // The process goes back to its working folder before the project's folder is removed,
            // so it is not left in a deleted one. The study itself is destroyed only at the end of
            // the pass, after its folder is gone.
            fs::current_path(_workingFolder);
            fs::remove_all(projectPath());
        }
    }
}

// Here the link is the folder and not the file. Replacing map.grd inside it would still write
// outside the project, so the import has to fail and leave no map.grd beside victim.txt.
TEST_F(ProjectLinks, AFolderOfImportedFilesThatIsALinkRefusesTheImport) {
    const std::unique_ptr<Project> study = created();
    fs::remove_all(projectPath() + "/erosive");
    fs::create_directory_symlink(_outside.path(), projectPath() + "/erosive");
    std::string name;
    EXPECT_FALSE(study->importErosive(_dir.write("map.grd", MAP_KVX), name));
    EXPECT_EQ(outsideEntries(), std::vector<std::string>{"victim.txt"});
}

}  // namespace
}  // namespace ravol
