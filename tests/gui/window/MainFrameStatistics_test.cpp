// The project's statistics table as the user keeps it through the window: switched on in the middle of
// a run, after a batch run from the window, and through Open Project and Save As, it goes on where it
// stopped, a line at every multiple of the interval; a run from an earlier saved iteration takes the
// place of the lines after it.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include <algorithm>
#include <cstdint>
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
    /// Generate Statistics ticked, a line every `interval` iterations, as the user sets them on the page.
    void statisticsEvery(int interval) {
        dynamic_cast<wxCheckBox*>(page().FindWindow(MiscId::ID_STATS))->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, MiscId::ID_STATS);
        event.SetInt(1);
        page().FindWindow(MiscId::ID_STATS)->ProcessWindowEvent(event);
        dynamic_cast<wxRadioButton*>(page().FindWindow(MiscId::ID_STATS_EVERY))->SetValue(true);
        dynamic_cast<NumericControl*>(page().FindWindow(MiscId::ID_STATS_INTERVAL))
            ->ChangeValue(std::to_string(interval));
    }
    void statisticsEveryFifty() { statisticsEvery(50); }
    /// The centerline table too.
    void centerlineStatistics() {
        auto* box = dynamic_cast<wxCheckBox*>(page().FindWindow(MiscId::ID_CENTERLINE_STATS));
        ASSERT_TRUE(box->IsEnabled());
        box->SetValue(true);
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
    std::string table(const char* name = "Stats.csv") const {
        return test::TempDir::read(project().getPath() + "/" + name);
    }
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

TEST_F(MainFrameStatistics, ABatchRunFromTheWindowOverIterationsItDeletesTakesTheLinesOfTheirRun) {
    newProject("BatchOver");
    statisticsEveryFifty();
    runUntil(200);
    menu(ID_SAVE_PROJECT);
    // Back to the start, then Yes to the question that deletes the saved iteration 200.
    menu(ID_NAVIGATE_BACKWARD);
    ASSERT_EQ(simulator().getIteration(), 0u);
    const std::string batch = _dir.write(
        "over.txt", "[GLOBAL]\nTOPO_FILE = " + _dir.file("over_topo.kvx") +
                        "\n[NEW_SEQ]\nSIM_SEED = 777\nDOMAIN_NX = 60\nDOMAIN_NY = 50\nLAUNCH_IT = 120\n");
    launchBatchFile(batch);
    ASSERT_EQ(simulator().getIteration(), 120u);
    EXPECT_TRUE(project().laterIterations(0).empty());
    // The batch wrote no statistics: the lines of the deleted run are gone, the header kept.
    EXPECT_EQ(table(), Tracer::STATS_HEADER + "\n");
    runUntil(200);
    EXPECT_EQ(iterations(table()), everyFifty(150, 200));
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

TEST_F(MainFrameStatistics, ARunFromAnEarlierSavedIterationTakesThePlaceOfTheLinesAfterIt) {
    const char* const names[] = {"Stats.csv", "CenterlineStats.csv"};
    const auto tables = [&] {
        std::vector<std::string> read;
        for (const char* name : names) read.push_back(table(name));
        return read;
    };
    const struct {
        const char* name;
        const char* project;
        std::vector<int> saves;
        int reached;
    } cases[] = {{"saved iterations after it", "Saved", {40, 90, 150}, 150},
                 {"iterations run after it and not saved", "Unsaved", {40}, 90}};
    statisticsEvery(10);
    centerlineStatistics();
    // Each project from the seed of the first: a run leaves its last seed on the page.
    const auto newProjectFromTheSeed = [&](const char* name) {
        parameters().setInt("SIM_SEED", 4242);
        _frame->load_panels();
        newProject(name);
    };
    std::vector<std::vector<std::string>> again;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        newProjectFromTheSeed(c.project);
        for (const int saved : c.saves) {
            runUntil(saved);
            menu(ID_SAVE_PROJECT);
        }
        if (c.reached > c.saves.back()) runUntil(c.reached);
        const std::vector<std::string> reached = tables();
        // Back to 40 (Yes where it asks), and forward and back again where there is a later save.
        do {
            menu(ID_NAVIGATE_BACKWARD);
        } while (simulator().getIteration() > 40);
        if (!project().laterIterations(40).empty()) {
            menu(ID_NAVIGATE_FORWARD);
            menu(ID_NAVIGATE_BACKWARD);
        }
        ASSERT_EQ(simulator().getIteration(), 40u);
        EXPECT_EQ(tables(), reached) << "navigating alone leaves the tables";
        // Yes to the question that deletes the saved iterations after 40.
        runUntil(150);
        EXPECT_EQ(project().laterIterations(40), std::vector<uint32_t>{});
        again.push_back(tables());
    }

    // The same project run in one go.
    newProjectFromTheSeed("OneGo");
    runUntil(150);
    const std::vector<std::string> oneGo = tables();
    ASSERT_EQ(iterations(oneGo[0]),
              (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}));
    for (size_t run = 0; run < std::size(cases); ++run) {
        for (size_t k = 0; k < std::size(names); ++k)
            EXPECT_EQ(again[run][k], oneGo[k]) << cases[run].name << ": " << names[k];
    }
}

}  // namespace
}  // namespace ravol
