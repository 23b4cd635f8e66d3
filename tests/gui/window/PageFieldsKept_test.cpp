// Every field of every page, a value unlike its default: launched from the window, saved, reopened
// after a restart of the program, reset and replayed, exported and run as `ravol -b` runs it, the
// project holds the value and gives the same state each way; a field outside the runs is the
// window's own or is kept by the tests its row names.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>

#include <set>
#include <string>

#include "gui/panels/MiscInput.h"
#include "gui/project/JournalWriter.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/ExportedBatchFrame.h"
#include "gui/window/ReferenceJournal.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/PageFields.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using test::PAGE_FIELDS;
using test::PageFieldCase;
using test::simulator;

constexpr uint32_t ITERATIONS = 40;
using test::MISCELLANEOUS_TAB;

class PageFieldsKept : public test::ExportedBatchFrame, public testing::WithParamInterface<int> {
protected:
    Project& project() const { return *_frame->get_project(); }
    /// Ctrl+S of the temporary project: Save As under `name` in the test's folder.
    void saveUnder(const std::string& name) {
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT, {name});
    }
    /// The program quit and started again on the project in `path`: a new window, its pages at
    /// their defaults, and Open Project.
    void reopen(const std::string path) {
        wxCloseEvent event(wxEVT_CLOSE_WINDOW, _frame->GetId());
        event.SetCanVeto(true);
        event.SetEventObject(_frame);
        _frame->ProcessWindowEvent(event);
        ASSERT_FALSE(event.GetVeto());
        test::pumpEvents();
        simulator().clear();
        _frame = new MainFrame(KernelAccess::simulator(), "Ravol");
        const test::FileDialogAnswers folder({{wxString::FromUTF8(path)}});
        menu(ID_OPEN_PROJECT);
    }
    /// The groups as a journal's static part writes them.
    std::string journalOf(const ProjectGroups& groups) {
        JournalWriter writer(_dir.file("groups.jnl"));
        EXPECT_FALSE(writer.reset() || writer.open());
        groups.write(writer, true);
        writer.close();
        return writer.text();
    }
    /// Each field of the run holds its value in `groups`; `ran` leaves out the fields whose page
    /// shows where a run has got to.
    void expectHeld(const ProjectGroups& groups, int run, const char* when, bool ran = true) {
        const std::string held = journalOf(groups);
        for (const PageFieldCase& row : PAGE_FIELDS) {
            if (row.run != run || (ran && !row.shownAfterARun)) continue;
            ProjectGroups valued = groups;
            row.value(valued);
            EXPECT_TRUE(journalOf(valued) == held) << row.page << " / " << row.field << " " << when;
        }
    }
};

TEST(PageFields, EveryFieldIsInARunOrSaysWhereItIsKept) {
    std::set<std::string> fields;
    for (const PageFieldCase& row : PAGE_FIELDS) {
        EXPECT_TRUE(fields.insert(std::string(row.page) + " / " + row.field).second) << row.field;
        EXPECT_GE(row.run, 0);
        EXPECT_LE(row.run, test::PAGE_FIELD_RUNS);
        EXPECT_EQ(row.run == 0, row.value == nullptr) << row.field;
        EXPECT_EQ(row.run == 0, row.why != nullptr) << row.field;
    }
}

TEST_P(PageFieldsKept, TheProjectKeepsEveryValueAndEveryWayGivesTheSameState) {
    const int run = GetParam();
    ProjectGroups groups;
    project().refresh(groups);
    for (const PageFieldCase& row : PAGE_FIELDS) {
        if (row.run == run) row.value(groups);
    }
    // The pages show the values as the user left them; the launch collects them.
    project().apply(groups, true);
    _frame->load_panels();
    setRefreshPeriod(static_cast<int>(ITERATIONS));
    runUntil(ITERATIONS);
    std::string said;
    for (const MessageBoxRequest& box : _boxes.boxes()) said += box.title + " " + box.text + "\n";
    ASSERT_EQ(simulator().getIteration(), ITERATIONS) << said;
    expectHeld(project().groups(), run, "launched", false);
    saveUnder("Fields");
    const std::string path = project().getPath();
    const std::string saved = project().iterationDir(ITERATIONS);
    const std::string exported = runExportedBatch("exported");
    expectSameState(saved, exported);

    reopen(path);
    ASSERT_EQ(simulator().getIteration(), ITERATIONS);
    _frame->collect_panels();
    expectHeld(project().groups(), run, "reopened");
    if (run == 1) {
        dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(MISCELLANEOUS_TAB);
        test::showOnScreen(_frame);
        test::saveScreenshot(_frame, "miscellaneous_page_reopened");
    }

    // Reset goes back to iteration 0 with the journal waiting; its replay gives the run again.
    menu(ID_RESET);
    ASSERT_EQ(simulator().getIteration(), 0u);
    menu(ID_BATCH);
    chunks();
    ASSERT_EQ(simulator().getIteration(), ITERATIONS);
    expectHeld(project().groups(), run, "replayed");
    menu(ID_SAVE_PROJECT);
    expectSameState(project().iterationDir(ITERATIONS), exported);
}

INSTANTIATE_TEST_SUITE_P(Runs, PageFieldsKept, testing::Range(1, test::PAGE_FIELD_RUNS + 1));

TEST_F(PageFieldsKept, ACurvatureLagTypedComesBackAfterARestartAndTheRunGoesOnAsOne) {
    auto* lag = dynamic_cast<NumericControl*>(
        test::findWindows<MiscInput>(_frame).at(0)->FindWindow(MiscInput::ID_CURVATURE_POINTS));
    lag->ChangeValue("5");
    setRefreshPeriod(30);
    runUntil(30);
    saveUnder("Lag");
    reopen(project().getPath());
    ASSERT_EQ(simulator().getIteration(), 30u);
    lag = dynamic_cast<NumericControl*>(
        test::findWindows<MiscInput>(_frame).at(0)->FindWindow(MiscInput::ID_CURVATURE_POINTS));
    EXPECT_EQ(lag->GetValue(), "5");
    runUntil(60);
    ASSERT_EQ(simulator().getIteration(), 60u);
    menu(ID_SAVE_PROJECT);
    EXPECT_EQ(test::valuesOf(test::TempDir::read(project().currentJournalPath()),
                             "Miscellaneous / Curvature Points Lag"),
              (std::vector<std::string>{"5", "5", "5"}));
    expectSameState(project().iterationDir(60), runExportedBatch("exported"));
}

}  // namespace
}  // namespace ravol
