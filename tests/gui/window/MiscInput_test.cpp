// The Miscellaneous tab in the main window: its trace and statistics options reach the message log at
// every collection, with or without a project, its expert options reach the kernel through the
// project's group, and its statistics options make a run write the statistics file.
#include "gui/panels/MiscInput.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gui/project/MiscParams.h"
#include "gui/project/Project.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/PageFields.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;
using MiscId = MiscInput::ControlId;
using test::parameters;

using test::MISCELLANEOUS_TAB;

class MiscInputTest : public test::RunningFrame {
protected:
    void SetUp() override {
        RunningFrame::SetUp();
        _page = test::findWindows<MiscInput>(_frame).at(0);
    }
    void TearDown() override {
        // The next test starts from the kernel's defaults, which a fresh page holds.
        MiscInput(_frame).pushToKernel(*KernelAccess::tracer());
        MiscParams().applyToKernel(false);
        RunningFrame::TearDown();
    }
    void tick(int id) { dynamic_cast<wxCheckBox*>(_page->FindWindow(id))->SetValue(true); }

    MiscInput* _page = nullptr;
};

TEST_F(MiscInputTest, EveryCollectionPushesThePageWithOrWithoutAProject) {
    const Tracer& log = *KernelAccess::tracer();
    tick(MiscId::ID_TRACE_MIGRATION);
    _frame->collect_panels();
    EXPECT_TRUE(log.isTraceMigration());
    // What the kernel was told in between is overridden at the next collection.
    parameters().setCurvaturePointsNb(9);
    _frame->collect_panels();
    EXPECT_EQ(parameters().getCurvaturePointsNb(), 3);

    // A refused name leaves the window without a project.
    const test::TempDir folder;
    const test::FileDialogAnswers folders({{wxString::FromUTF8(folder.path().string())}});
    enterInDialogs(ID_NEW_PROJECT, {"a/b"});
    ASSERT_EQ(_frame->get_project(), nullptr);
    dynamic_cast<wxCheckBox*>(_page->FindWindow(MiscId::ID_TRACE_MIGRATION))->SetValue(false);
    _log.clear();
    _frame->collect_panels();
    EXPECT_FALSE(log.isTraceMigration());
    EXPECT_EQ(_log.errors(), std::vector<std::string>{});
}

TEST_F(MiscInputTest, StatisticsEveryFewIterationsFillTheProjectsStatisticsFile) {
    tick(MiscId::ID_STATS);
    dynamic_cast<wxRadioButton*>(_page->FindWindow(MiscId::ID_STATS_EVERY))->SetValue(true);
    dynamic_cast<NumericControl*>(_page->FindWindow(MiscId::ID_STATS_INTERVAL))->ChangeValue("5");
    runUntil(20);
    const fs::path stats = fs::path(_frame->get_project()->getPath()) / "Stats.csv";
    ASSERT_TRUE(fs::is_regular_file(stats));
    std::ifstream file(stats);
    int lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_GE(lines, 4) << "a line every 5 iterations of 20";
}

TEST_F(MiscInputTest, TheTabAsTheUserSeesIt) {
    tick(MiscId::ID_STATS);
    wxCommandEvent event(wxEVT_CHECKBOX, MiscId::ID_STATS);
    event.SetInt(1);
    _page->FindWindow(MiscId::ID_STATS)->ProcessWindowEvent(event);
    EXPECT_TRUE(_page->FindWindow(MiscId::ID_STATS_INTERVAL)->IsEnabled());
    dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(MISCELLANEOUS_TAB);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "miscellaneous_page");
}

}  // namespace
}  // namespace ravol
