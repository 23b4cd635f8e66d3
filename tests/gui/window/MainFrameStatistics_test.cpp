// The project's statistics table as the user keeps it through the window: switched on in the middle of
// a run, after a batch run from the window, and through Open Project and Save As, it goes on where it
// stopped, a line at every multiple of the interval.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "gui/panels/MiscInput.h"
#include "gui/project/MiscParams.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using MiscId = MiscInput::ControlId;
using test::parameters;
using test::simulator;

/// The iterations from 50 to `last`, a line every 50.
std::vector<int> everyFifty(int first, int last) {
    std::vector<int> iterations;
    for (int k = first; k <= last; k += 50) iterations.push_back(k);
    return iterations;
}

class MainFrameStatistics : public test::RunningFrame {
protected:
    void TearDown() override {
        // The next test starts from the kernel's defaults, which a fresh page holds.
        MiscInput(_frame).pushToKernel(*KernelAccess::tracer());
        MiscParams().applyToKernel(false);
        RunningFrame::TearDown();
    }
    MiscInput& page() const { return *test::findWindows<MiscInput>(_frame).at(0); }
    /// Generate Statistics ticked, a line every 50 iterations, as the user sets them on the page.
    void statisticsEveryFifty() {
        dynamic_cast<wxCheckBox*>(page().FindWindow(MiscId::ID_STATS))->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, MiscId::ID_STATS);
        event.SetInt(1);
        page().FindWindow(MiscId::ID_STATS)->ProcessWindowEvent(event);
        dynamic_cast<wxRadioButton*>(page().FindWindow(MiscId::ID_STATS_EVERY))->SetValue(true);
        dynamic_cast<NumericControl*>(page().FindWindow(MiscId::ID_STATS_INTERVAL))->ChangeValue("50");
    }
    void newProject(const std::string& name) {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_NEW_PROJECT, {name});
    }
    void openProject(const std::string& path) {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(path)}});
        menu(ID_OPEN_PROJECT);
    }
    Project& project() const { return *_frame->get_project(); }
    std::string table() const { return test::TempDir::read(project().getPath() + "/Stats.csv"); }
    /// The iterations of the table's lines, its header left out.
    static std::vector<int> iterations(const std::string& table) {
        std::vector<int> found;
        std::istringstream lines(table);
        std::string line;
        std::getline(lines, line);
        while (std::getline(lines, line)) found.push_back(std::stoi(line.substr(0, line.find(';'))));
        return found;
    }

    test::TempDir _dir;
};

TEST_F(MainFrameStatistics, TickedInTheMiddleOfARunTheLinesComeAtTheNextMultipleOfTheInterval) {
    newProject("Ticked");
    runUntil(451);
    statisticsEveryFifty();
    runUntil(700);
    EXPECT_EQ(iterations(table()), everyFifty(500, 700));
}

TEST_F(MainFrameStatistics, TickedAfterABatchRunFromTheWindowTheLinesGoOn) {
    newProject("AfterBatch");
    statisticsEveryFifty();
    const std::string batch = _dir.write(
        "plain.txt", "[GLOBAL]\nTOPO_FILE = " + _dir.file("plain_topo.kvx") +
                         "\n[NEW_SEQ]\nSIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\nLAUNCH_IT = 120\n");
    launchBatchFile(batch);
    ASSERT_EQ(simulator().getIteration(), 120u);
    runUntil(300);
    EXPECT_EQ(iterations(table()), everyFifty(150, 300));
}

TEST_F(MainFrameStatistics, AReopenedProjectsTableGoesOnWhereItStoppedAndASaveAsTakesItWhole) {
    statisticsEveryFifty();
    newProject("Reopened");
    runUntil(700);
    menu(ID_SAVE_PROJECT);
    const std::string path = project().getPath();
    const std::string saved = table();
    ASSERT_EQ(iterations(saved), everyFifty(50, 700));

    openProject(path);
    ASSERT_EQ(simulator().getIteration(), 700u);
    EXPECT_EQ(table(), saved) << "opening the project leaves its table as it was";
    {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT_AS, {"Copy"});
    }
    ASSERT_NE(project().getPath(), path);
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(project().getPath()))
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    EXPECT_NE(std::find(files.begin(), files.end(), "Stats.csv"), files.end());
    for (const std::string& file : files) EXPECT_FALSE(file.ends_with(".part")) << file;
    EXPECT_EQ(table(), saved) << "the copy holds the whole table";

    openProject(path);
    runUntil(800);
    EXPECT_EQ(iterations(table()), everyFifty(50, 800));
}

}  // namespace
}  // namespace ravol
