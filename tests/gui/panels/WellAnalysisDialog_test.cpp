// The wells analysis tool on the two keyword wells of the examples: the unit rows a clustering
// gives, the contiguous unit limits, the inference per row, Print, and the counts and wells it
// refuses.
#include "gui/panels/WellAnalysisDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/project/Project.h"
#include "gui/project/WellsParams.h"
#include "gui/widgets/NumericControl.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

using Column = WellAnalysisDialog::GridColumn;
// The macro must expand to a string literal to join the rest. The trailing slash matters, because
// useWells() appends a file name directly.
const std::string EXAMPLE_WELLS = RAVOL_TEST_DATA_DIR "/../../examples/wells/";

class WellAnalysisDialogTest : public testing::Test {
protected:
    void SetUp() override {
        _project =
            std::make_unique<Project>(*KernelAccess::simulator(), "Ravol", "Study", _dir.path().string());
        ASSERT_TRUE(_project->create());
        useWells({"W1.txt", "W2.txt"});
        _frame = new wxFrame(nullptr, wxID_ANY, "wells");
    }
    void TearDown() override {
        // The dialog is owned here but is also a child of the frame, and wxWidgets deletes
        // children with their parent. Released first, it is deleted only once, and before the
        // project whose raw pointer it was given.
        _dialog.reset();
        _frame->Destroy();
        // Destroy() on a frame only schedules the deletion, which happens when events are
        // processed.
        test::pumpEvents();
        _project.reset();
        std::filesystem::current_path(_workingFolder);
    }

    /// Imports the example wells of these names and records them in the project.
    void useWells(const std::vector<std::string>& names) const {
        WellsParams wells;
        wells.fromKernel();
        for (const std::string& name : names) {
            std::string imported;
            // A name without an example file is recorded but not imported. That is how a test gets
            // a project listing a well it cannot read, as with missing.txt.
            if (std::filesystem::exists(EXAMPLE_WELLS + name)) {
                ASSERT_TRUE(_project->importWell(EXAMPLE_WELLS + name, "", imported)) << name;
            }
            wells.well_names.push_back(name);
        }
        wells.n_wells = static_cast<int32_t>(names.size());
        // applyWellsParams() returns true on failure, hence the negated check. The wells must be
        // applied before open(), since the dialog reads them when it is created.
        ASSERT_FALSE(_project->applyWellsParams(wells, true));
    }
    // create() gives null when the tool cannot be built. The helpers below dereference _dialog
    // unchecked, so a test asserts it right after this call.
    void open() { _dialog = WellAnalysisDialog::create(_frame, _project.get(), 1e30); }
    NumericControl* field(int row, Column column) const {
        return dynamic_cast<NumericControl*>(_dialog->FindWindow(WellAnalysisDialog::gridId(row, column)));
    }
    /// A field's text or a label's.
    std::string text(int row, Column column) const {
        // The row must exist, since the window found is used without a null check. Text controls
        // give their value; other windows, such as the Refresh button, give their label.
        wxWindow* window = _dialog->FindWindow(WellAnalysisDialog::gridId(row, column));
        const auto* field = dynamic_cast<wxTextCtrl*>(window);
        return (field != nullptr ? field->GetValue() : window->GetLabel()).utf8_string();
    }
    // Relies on the count being the first NumericControl that findWindows() lists, ahead of the
    // grid's fields.
    NumericControl* unitCount() const { return test::findWindows<NumericControl>(_dialog.get()).at(0); }
    wxButton* button(const wxString& label) const {
        for (wxButton* candidate : test::findWindows<wxButton>(_dialog.get()))
            if (candidate->GetLabel() == label) return candidate;
        return nullptr;
    }
    // ChangeValue() sends no text event, so the new count acts only when Reset is pressed.
    void resetTo(const wxString& count) const {
        unitCount()->ChangeValue(count);
        test::press(button("Reset"));
    }
    std::vector<std::string> results(int row) const {
        return {text(row, Column::HMAX), text(row, Column::NET_TO_GROSS), text(row, Column::ISBX)};
    }
    // Presses the row's own button, which infers again from the limits now in that row and leaves
    // the results of the other rows alone.
    void refresh(int row) const {
        test::press(
            dynamic_cast<wxButton*>(_dialog->FindWindow(WellAnalysisDialog::gridId(row, Column::REFRESH))));
    }
    /// The texts of every field of the grid, top row first.
    std::vector<std::string> gridTexts() const {
        // Each row adds six texts in the order below, so the Zmax of row r is at 6 * r + 2, which
        // is index 2 for the top row. Refresh is left out.
        std::vector<std::string> texts;
        for (int row = 0; row < _dialog->unitRows(); ++row)
            for (Column column : {Column::LABEL, Column::ZMIN, Column::ZMAX, Column::HMAX,
                                  Column::NET_TO_GROSS, Column::ISBX})
                texts.push_back(text(row, column));
        return texts;
    }

    const std::filesystem::path _workingFolder = std::filesystem::current_path();
    test::TempDir _dir;
    std::unique_ptr<Project> _project;
    wxFrame* _frame = nullptr;
    std::unique_ptr<WellAnalysisDialog> _dialog;
};

TEST_F(WellAnalysisDialogTest, OpensWithOneUnitSpanningTheWellsAndItsResultsFilled) {
    open();
    ASSERT_NE(_dialog, nullptr);
    EXPECT_EQ(_dialog->GetTitle(), "Wells Analysis Tool");
    EXPECT_EQ(unitCount()->GetValue(), "1");
    ASSERT_EQ(_dialog->unitRows(), 1);
    const char* header[] = {"", "Zmin", "Zmax", "", "Hmax", "N/G", "Isbx"};
    for (int id = 0; id < WellAnalysisDialog::NB_GRID_CTRL; ++id)
        EXPECT_EQ(_dialog->FindWindow(id)->GetLabel(), header[id]) << id;
    EXPECT_EQ(text(0, Column::LABEL), "Unit #1");
    // The single unit takes the whole range of the wells, -2 m to 0.5 m; later tests count on
    // these limits.
    EXPECT_EQ(field(0, Column::ZMIN)->getDouble(), -2.0);
    EXPECT_EQ(field(0, Column::ZMAX)->getDouble(), 0.5);
    EXPECT_TRUE(field(0, Column::ZMIN)->IsEnabled());
    EXPECT_EQ(text(0, Column::REFRESH), "Refresh >>");
    for (Column column : {Column::HMAX, Column::NET_TO_GROSS, Column::ISBX})
        EXPECT_TRUE(field(0, column)->isValid()) << text(0, column);
}

TEST_F(WellAnalysisDialogTest, ThreeUnitsReadFromTheTopWithOnlyTheBottomZminTyped) {
    open();
    ASSERT_NE(_dialog, nullptr);
    resetTo("3");
    ASSERT_EQ(_dialog->unitRows(), 3);
    // Rows run downwards while unit numbers run upwards: with three units, row 2 is Unit #1. Only
    // its Zmin is free, because the other two repeat the Zmax of the row below.
    const char* labels[] = {"Unit #3", "Unit #2", "Unit #1"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(text(row, Column::LABEL), labels[row]);
        EXPECT_EQ(field(row, Column::ZMIN)->IsEnabled(), row == 2) << row;
    }
    // Contiguous units from the wells' bottom to their top.
    EXPECT_EQ(field(2, Column::ZMIN)->getDouble(), -2.0);
    EXPECT_EQ(field(0, Column::ZMAX)->getDouble(), 0.5);
    // Texts are compared, not numbers, so the shared limit must also be displayed identically in
    // both rows. The bottom row is left out, as it has none below it.
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(field(row, Column::ZMIN)->GetValue(), field(row + 1, Column::ZMAX)->GetValue()) << row;

    test::showOnScreen(_dialog.get());
    EXPECT_GT(test::countColours(test::saveScreenshot(_dialog.get(), "wells_analysis_tool_3_units")), 1u);
}

TEST_F(WellAnalysisDialogTest, ANewUnitTopBecomesTheBottomOfTheUnitAbove) {
    open();
    ASSERT_NE(_dialog, nullptr);
    resetTo("3");
    ASSERT_EQ(_dialog->unitRows(), 3);
    // SetValue() sends a text event, as typing does, and that event carries the new top to the row
    // above. ChangeValue() would leave that row untouched.
    field(2, Column::ZMAX)->SetValue("-1.2");
    EXPECT_EQ(field(1, Column::ZMIN)->GetValue(), "-1.2");
    field(1, Column::ZMAX)->SetValue("0.1");
    EXPECT_EQ(field(0, Column::ZMIN)->GetValue(), "0.1");
    // The top unit has none above it.
    const std::vector<std::string> before = gridTexts();
    field(0, Column::ZMAX)->SetValue("0.4");
    std::vector<std::string> after = gridTexts();
    // Index 2 is the Zmax of the top row, the one text meant to change. With its old value put
    // back, equality shows that nothing else moved.
    after[2] = before[2];
    EXPECT_EQ(after, before);
}

TEST_F(WellAnalysisDialogTest, AResetToNoUnitChangesNothingAndTheTopsStillMove) {
    open();
    ASSERT_NE(_dialog, nullptr);
    resetTo("2");
    const std::vector<std::string> rows = gridTexts();
    // Zero is ignored silently, unlike the counts of the next test, which raise a warning, so the
    // recorder has to stay empty.
    const test::RecordingBoxes boxes;
    resetTo("0");
    EXPECT_EQ(gridTexts(), rows);
    EXPECT_TRUE(boxes.boxes().empty());
    field(1, Column::ZMAX)->SetValue("-0.7");
    EXPECT_EQ(field(0, Column::ZMIN)->GetValue(), "-0.7");
}

TEST_F(WellAnalysisDialogTest, ACountOutsideOneToNinetyNineKeepsTheRowsWithAWarning) {
    open();
    ASSERT_NE(_dialog, nullptr);
    resetTo("2");
    const std::vector<std::string> rows = gridTexts();
    for (const char* count : {"", "100", "250", "-3"}) {
        const test::RecordingBoxes boxes;
        resetTo(count);
        EXPECT_EQ(gridTexts(), rows) << count;
        ASSERT_EQ(boxes.boxes().size(), 1u) << count;
        EXPECT_EQ(boxes.boxes()[0].title, "Warning!");
        EXPECT_EQ(boxes.boxes()[0].text, "Number of units must lie between 1 and 99: the units are kept.");
    }
    resetTo("99");
    EXPECT_EQ(_dialog->unitRows(), 99);
}

TEST_F(WellAnalysisDialogTest, AClusteringOfAnotherCountIsReportedInTheToolAndTheRowsKept) {
    open();
    ASSERT_NE(_dialog, nullptr);
    const std::vector<std::string> rows = gridTexts();
    WellUnits two;
    two.count = 2;
    two.bottomElevations = {-2, -1};
    two.topElevations = {-1, 0.5};
    // The field asks for three units while the clustering handed over holds two. Calling
    // buildUnitRows() directly forces this mismatch without a press on Reset.
    unitCount()->ChangeValue("3");
    _dialog->buildUnitRows(two);
    EXPECT_EQ(gridTexts(), rows);
    const auto notes = test::findWindows<wxStaticText>(_dialog.get());
    bool reported = false;
    for (wxStaticText* note : notes)
        reported = reported || note->GetLabel() == "Units not built: 3 asked, 2 formed";
    EXPECT_TRUE(reported);
}

TEST_F(WellAnalysisDialogTest, AnInferenceFailureShowsErrorInItsRowOnly) {
    open();
    ASSERT_NE(_dialog, nullptr);
    resetTo("2");
    // The wells split at 0 m: only sand below, no sand above; neither unit has beds to fit a depth to.
    const std::vector<std::string> failed = {"Error", "Error", "Error"};
    for (int row = 0; row < 2; ++row) EXPECT_EQ(results(row), failed) << row;
    // Without a text event the row above keeps its own Zmin, so the two units overlap. Unit #1 now
    // covers -2 m to 0.5 m, the range that gave valid results as a single unit.
    field(1, Column::ZMAX)->ChangeValue("0.5");
    refresh(1);
    for (const std::string& value : results(1)) EXPECT_NE(value, "Error");
    EXPECT_EQ(results(0), failed);

    const std::vector<std::string> top = results(0);
    // Started after the first failures, so the messages checked below come from the refreshes that
    // follow.
    const test::KernelLog log;
    field(1, Column::ZMAX)->ChangeValue("0");
    refresh(1);
    EXPECT_EQ(results(1), failed);
    EXPECT_EQ(results(0), top);
    ASSERT_FALSE(log.errors().empty());
    EXPECT_EQ(log.errors().back(),
              "Nexus from wells failed: Cannot calculate slope and intercept of avoidance function (DIV_0)");

    // A unit above the wells holds none of their samples.
    field(1, Column::ZMIN)->ChangeValue("1");
    // Both limits are set before the refresh; in between, the unit would run from 1 m down to 0 m.
    field(1, Column::ZMAX)->ChangeValue("2");
    refresh(1);
    EXPECT_EQ(results(1), failed);
    EXPECT_EQ(log.errors().back(), "Nexus from wells failed: No well sample between {1m, 2m}");
}

TEST_F(WellAnalysisDialogTest, PrintLogsTheUnitsFromTheBottomUp) {
    open();
    ASSERT_NE(_dialog, nullptr);
    resetTo("2");
    // Widening the bottom unit gives it results while the top unit stays failed, so Print meets
    // both kinds of row.
    field(1, Column::ZMAX)->ChangeValue("0.5");
    refresh(1);
    const test::KernelLog log;
    test::press(button("Print"));
    std::vector<std::string> lines;
    for (const auto& message : log.emitted())
        if (message.level == 4) lines.push_back(message.text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "    Info      : Number of units: 2 from bottom to top:\n");
    EXPECT_EQ(lines[1], "    Info      :   Unit #1 from -2m to 0.5m: Hmax = " + text(1, Column::HMAX) +
                            "m,  N/G = " + text(1, Column::NET_TO_GROSS) +
                            "%,  Isbx = " + text(1, Column::ISBX) + "\n");
    // The fields of a failed inference read as unset.
    EXPECT_EQ(lines[2], "    Info      :   Unit #2 from " + text(0, Column::ZMIN) +
                            "m to 0.5m: Hmax = 1e+30m,  N/G = 1e+30%,  Isbx = 1e+30\n");
}

TEST_F(WellAnalysisDialogTest, CloseAndEscapeEndTheTool) {
    open();
    ASSERT_NE(_dialog, nullptr);
    EXPECT_TRUE(_dialog->GetAcceleratorTable()->IsOk());
    // Each action runs while the dialog is modal. The same dialog is shown twice, so closing it
    // must leave it usable.
    const std::function<void()> actions[] = {
        [this] { test::press(dynamic_cast<wxButton*>(_dialog->FindWindow(wxID_CLOSE))); },
        // What the Escape accelerator sends.
        [this] {
            wxCommandEvent escape(wxEVT_MENU, wxID_CLOSE);
            _dialog->ProcessWindowEvent(escape);
        },
    };
    for (const auto& action : actions) EXPECT_EQ(test::whileModal(*_dialog, action), wxID_CLOSE);
}

TEST_F(WellAnalysisDialogTest, WellsThatCannotBeReadLeaveTheToolUnbuiltAfterTheProjectsWarning) {
    useWells({"W1.txt", "missing.txt"});
    // The recorder must exist before open(), as the warning is raised while the dialog is being
    // created.
    const test::RecordingBoxes boxes;
    open();
    EXPECT_EQ(_dialog, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(boxes.boxes()[0].text.starts_with(
        "Error: Error while reading well file: " + _project->wellsDir() + "missing.txt"))
        << boxes.boxes()[0].text;
    EXPECT_EQ(WellAnalysisDialog::create(_frame, nullptr, 1e30), nullptr);
}

}  // namespace
}  // namespace ravol
