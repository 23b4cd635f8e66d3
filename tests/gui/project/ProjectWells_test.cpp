#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProjectFolderTest.h"
#include "gui/project/Project.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/wells/Core.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

/// A project on a 40 by 30 grid with two wells in its wells folder, each one point-bar sample 0.5 m
/// thick just under the initial surface, which the run must honour.
class ProjectWells : public test::ProjectFolderTest {
protected:
    void SetUp() override {
        parameters().setInt("DOMAIN_NX", 40);
        parameters().setInt("DOMAIN_NY", 30);
        // A free regional avulsion would send the river away from the wells on so small a domain.
        parameters().setInt("AV_REG_FREQ", 0);
        _study = created();
        well("north.txt", 150, 250);
        well("east.txt", 350, 100);
        WellsParams wells;
        wells.n_wells = 2;
        wells.well_names = {"north.txt", "east.txt"};
        wells.fromKernel();
        wells.stop_honored = true;
        ASSERT_FALSE(_study->applyWellsParams(wells, true));
    }
    void well(const std::string& name, int x, int y) {
        _dir.write("Study.prj/wells/" + name,
                   "X_WELL=" + std::to_string(x) + "\nY_WELL=" + std::to_string(y) +
                       "\nZ_BOTTOM=-0.5\nZ_TOP=0\nFACIES_COLUMN=1\nDEPTH_COLUMN=2\n"
                       "~Ascii\n2 0.5\n");
    }
    int32_t runUntilStopped() {
        int32_t code = Project::RUN_DONE;
        for (int chunk = 0; code == Project::RUN_DONE && chunk < 20; ++chunk) code = _study->run(50);
        return code;
    }

    std::unique_ptr<Project> _study;
};

TEST_F(ProjectWells, StopsOnceTheWellsAreHonouredAndSavesTheirState) {
    ASSERT_TRUE(_study->initSimulator(0, true));
    ASSERT_TRUE(_study->saveIteration());
    ASSERT_TRUE(_study->newSequence());
    ASSERT_EQ(runUntilStopped(), Project::RUN_WELLS_HONORED) << _study->getMessage();
    ASSERT_TRUE(_study->endSequence());
    ASSERT_TRUE(_study->saveIteration());
    const uint32_t reached = _study->getLastIteration();
    const std::string folder = _study->iterationDir(reached);
    EXPECT_TRUE(fs::exists(folder + "north.txt.dat"));
    EXPECT_TRUE(fs::exists(folder + "east.txt.dat"));
    // What a save writes, the wells' states included, is what a save may replace or a run delete.
    for (const uint32_t iteration : {0u, reached})
        EXPECT_EQ(_study->iterationRefusal(iteration), "") << iteration;
    ASSERT_TRUE(_study->saveIteration()) << "over its own folder";
    ASSERT_TRUE(_study->loadIteration(reached));

    fs::remove(folder + "east.txt.dat");
    EXPECT_FALSE(_study->loadIteration(reached));
    EXPECT_TRUE(
        _boxes.shown("Error!",
                     "Error: The format of the binary well file is not correct or binary file is absent.\n"
                     "Look at the Message Window for more details.\n"));
}

TEST_F(ProjectWells, EveryFileOfASavedIterationIsReadOnlyAsAFileOfItsOwn) {
    ASSERT_TRUE(_study->initSimulator(0, true));
    ASSERT_TRUE(_study->saveIteration());
    ASSERT_TRUE(_study->newSequence());
    ASSERT_EQ(_study->run(20), Project::RUN_DONE) << _study->getMessage();
    ASSERT_TRUE(_study->endSequence());
    ASSERT_TRUE(_study->saveIteration());
    const uint32_t reached = _study->getLastIteration();
    const std::string folder = _study->iterationDir(reached);
    const std::string journal = "journal_" + std::to_string(reached) + ".jnl";
    ASSERT_TRUE(fs::exists(folder + "centerline.txt"));
    // Each file in turn moved out of the project, a link to it left in its place: the file is
    // as good as the save wrote it, yet read through a link the next save would copy it back in.
    test::TempDir outside;
    const std::string files[] = {journal,         "erodibility.txt", "simulation.dat", "current_params.txt",
                                 "north.txt.dat", "centerline.txt"};
    for (const std::string& file : files) {
        fs::rename(folder + file, outside.file(file));
        fs::create_symlink(outside.file(file), folder + file);
        _sink.clear();
        test::RecordingBoxes boxes;
        EXPECT_FALSE(_study->loadIteration(reached)) << file;
        EXPECT_EQ(boxes.boxes().size(), 1u) << file;
        EXPECT_TRUE(_sink.logged(test::ERROR,
                                 folder + file + " is a link: a saved iteration holds only files of its own"))
            << file;
        fs::remove(folder + file);
        fs::rename(outside.file(file), folder + file);
    }
    EXPECT_TRUE(_study->loadIteration(reached));
}

TEST_F(ProjectWells, ReadsEveryWellIntoACoreAndStopsAtAMissingOne) {
    std::vector<Core> cores;
    ASSERT_TRUE(_study->extractWells(cores));
    ASSERT_EQ(cores.size(), 2u);
    EXPECT_EQ(cores[0].getName(), "north.txt");
    EXPECT_EQ(cores[1].getName(), "east.txt");

    fs::remove(_study->wellsDir() + "east.txt");
    EXPECT_FALSE(_study->extractWells(cores));
    EXPECT_EQ(cores.size(), 1u);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].title, "Warning!");
    EXPECT_TRUE(notices()[0].text.starts_with("Error: Error while reading well file: " + _study->wellsDir() +
                                              "east.txt"))
        << notices()[0].text;
    EXPECT_FALSE(_study->initSimulator(0, true));  // the simulator cannot take the missing well either

    WellsParams none;
    ASSERT_FALSE(_study->applyWellsParams(none, true));
    EXPECT_TRUE(_study->extractWells(cores));
    EXPECT_TRUE(cores.empty());
}

}  // namespace
}  // namespace ravol
