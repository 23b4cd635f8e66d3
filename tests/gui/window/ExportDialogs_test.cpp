// The option dialogs of the Export menu: their rows and first values, the format choice that
// fixes the cells order of a GSLIB grid, and how their fields read back.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/panels/ExportAgeHorizonInputDialog.h"
#include "gui/panels/ExportEmapFromCenterlineInputDialog.h"
#include "gui/panels/ExportEmapInputDialog.h"
#include "gui/panels/ExportExtraTopoInputDialog.h"
#include "gui/panels/ExportSimuInputDialog.h"
#include "gui/panels/ExportTopoInputDialog.h"
#include "gui/window/MainFrameFixture.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using D = ExportDialog;

// Gives null when the dialog has no control with this id or when that control is not a text field.
// The first test checks for this before using the result; the typed-number test dereferences it
// directly, so its ids must exist.
wxTextCtrl* field(wxWindow* dialog, int id) {
    return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
}

// Picks a format as a user would. SetSelection() sends no event, so the choice event is built by
// hand, with the index in its integer, and delivered to the control. The ASSERT leaves only this
// helper when it fails; the calling test goes on.
void selectFormat(wxWindow* dialog, int format) {
    auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(D::ID_FORMAT));
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(format);
    wxCommandEvent event(wxEVT_CHOICE, D::ID_FORMAT);
    event.SetEventObject(choice);
    event.SetInt(format);
    choice->ProcessWindowEvent(event);
}

// One row of the table of dialogs: how to build the dialog and what it must show before anything
// is typed.
struct ExportDialogCase {
    const char* screenshot;
    // Builds the dialog as a child of the given window. It returns a bare pointer, which the test
    // hands straight to test::owned().
    std::function<ExportDialog*(wxWindow*)> make;
    const char* title;
    /// The first text of every field, by id.
    std::vector<std::pair<int, const char*>> texts;
    // When false, the test demands that the dialog has no format choice at all and skips the
    // checks on the cells order.
    bool hasFormat;
};

class ExportDialogs : public test::MainFrameFixture {};

TEST_F(ExportDialogs, OpenWithTheirFirstValuesAndGslibFixesTheCellsOrder) {
    // The simulation row shows the shift between cell indices and displayed numbers: the dialog is
    // built with last indices 49 and 39, counted from zero, and displays 50 and 40, counted from
    // one, with both minima at 1. The two elevations, -12.5 and 3.25, are displayed unchanged.
    const ExportDialogCase cases[] = {
        {"export_topography",
         [](wxWindow* parent) { return new ExportTopoInputDialog(120, parent); },
         "Export Topography",
         {{D::ID_CELLS_ORDER, "+Y +X +Z"}, {D::ID_ITERATION, "120"}},
         true},
        {"export_erodibility_map",
         [](wxWindow* parent) { return new ExportEmapInputDialog(parent); },
         "Export Erodibility map",
         {{D::ID_CELLS_ORDER, "+Y +X +Z"}},
         true},
        {"export_erodibility_from_centerline",
         [](wxWindow* parent) { return new ExportEmapFromCenterlineInputDialog(parent); },
         "Build Erodibility Map from CenterLine",
         {{D::ID_CELLS_ORDER, "+Y +X +Z"}, {D::ID_EXTENSION_X, "2"}, {D::ID_EXTENSION_Y, "5"}},
         true},
        {"export_age_horizon",
         [](wxWindow* parent) { return new ExportAgeHorizonInputDialog(37, parent); },
         "Export Age Horizon",
         {{D::ID_AGE, "37"}},
         false},
        {"export_extrapolated_topography",
         [](wxWindow* parent) { return new ExportExtraTopoInputDialog(parent); },
         "Export Extrapolated Topography",
         {{D::ID_MARGINS, "4"}},
         false},
        {"export_simulation",
         [](wxWindow* parent) { return new ExportSimuInputDialog(49, 39, -12.5, 3.25, parent); },
         "Export Simulation",
         {{D::ID_X_MIN, "1"},
          {D::ID_X_MAX, "50"},
          {D::ID_Y_MIN, "1"},
          {D::ID_Y_MAX, "40"},
          {D::ID_Z_MIN, "-12.5"},
          {D::ID_Z_MAX, "3.25"},
          {D::ID_Z_STEP, "0.1"},
          {D::ID_CELLS_ORDER, "+Y +X +Z"},
          {D::ID_UNDEFINED_TEXT, "NA"}},
         true},
    };
    for (const ExportDialogCase& c : cases) {
        // The handle lives for one pass of the loop, including a pass cut short by the continue
        // below, so each dialog is handled separately from the next.
        const test::OwnedDialog dialog = test::owned(c.make(_frame));
        auto* exportDialog = dynamic_cast<ExportDialog*>(dialog.get());
        EXPECT_EQ(dialog->GetTitle(), c.title);
        for (const auto& [id, text] : c.texts) {
            // A missing field has to stop the test here, because the next line dereferences the
            // pointer.
            ASSERT_NE(field(dialog.get(), id), nullptr) << c.title << " " << id;
            EXPECT_EQ(field(dialog.get(), id)->GetValue(), text) << c.title << " " << id;
        }
        test::showOnScreen(dialog.get());
        test::saveScreenshot(dialog.get(), c.screenshot);
        // Dialogs without a format choice end their pass here, after the texts and the screenshot;
        // everything below operates that choice.
        if (!c.hasFormat) {
            EXPECT_EQ(dialog->FindWindow(D::ID_FORMAT), nullptr) << c.title;
            continue;
        }
        EXPECT_EQ(exportDialog->getFormat(), 0u) << c.title;
        wxTextCtrl* order = field(dialog.get(), D::ID_CELLS_ORDER);
        // This order differs from both the first text and the one GSLIB imposes, so the checks
        // below can tell a replaced text from one that was left alone.
        order->ChangeValue("-Z +x +Y");
        selectFormat(dialog.get(), 1);
        EXPECT_EQ(exportDialog->getFormat(), 1u) << c.title;
        EXPECT_EQ(exportDialog->getCellsOrder(), "+X +Y +Z") << c.title;
        EXPECT_FALSE(order->IsEnabled()) << c.title;
        // Going back to format 0 unlocks the field but does not bring back "-Z +x +Y": the order
        // written for GSLIB stays until someone edits it.
        selectFormat(dialog.get(), 0);
        EXPECT_EQ(exportDialog->getFormat(), 0u) << c.title;
        EXPECT_EQ(exportDialog->getCellsOrder(), "+X +Y +Z") << c.title << ": KVX keeps the text";
        EXPECT_TRUE(order->IsEnabled()) << c.title;
    }
}

TEST_F(ExportDialogs, CheckBoxesStartAsTheExportsWantThem) {
    const test::OwnedDialog topography = test::owned(new ExportTopoInputDialog(5, _frame));
    const test::OwnedDialog extra = test::owned(new ExportExtraTopoInputDialog(_frame));
    const test::OwnedDialog block = test::owned(new ExportSimuInputDialog(9, 9, 0, 1, _frame));
    // The rows borrow bare pointers from the three handles above, which must therefore outlive the
    // table.
    const struct {
        wxWindow* dialog;
        int id;
        bool ticked;
    } boxes[] = {
        {topography.get(), D::ID_USE_ITERATION, false}, {topography.get(), D::ID_WATER_DEPTH, false},
        {extra.get(), D::ID_DUMP_MODIFIED, false},      {block.get(), D::ID_DUMP_FACIES, true},
        {block.get(), D::ID_DUMP_GRAIN_SIZE, true},     {block.get(), D::ID_DUMP_AGE, true},
    };
    for (const auto& box : boxes) {
        auto* check = dynamic_cast<wxCheckBox*>(box.dialog->FindWindow(box.id));
        ASSERT_NE(check, nullptr) << box.id;
        EXPECT_EQ(check->GetValue(), box.ticked) << box.id;
    }
    // Reads the same states through the getters, so a getter tied to the wrong box shows up. A
    // cast to a reference throws if the dialog has another type, so no null check is needed.
    const auto& t = dynamic_cast<const ExportTopoInputDialog&>(*topography);
    EXPECT_FALSE(t.getUseIteration());
    EXPECT_FALSE(t.getIncludeWaterDepth());
    const auto& b = dynamic_cast<const ExportSimuInputDialog&>(*block);
    EXPECT_TRUE(b.getDumpFacies() && b.getDumpGrainSize() && b.getDumpAge());
}

TEST_F(ExportDialogs, TypedNumbersReadThroughTheCheckedConversion) {
    const test::KernelLog log;  // unreadable fields log their error
    const test::OwnedDialog block = test::owned(new ExportSimuInputDialog(49, 39, 0, 10, _frame));
    const test::OwnedDialog age = test::owned(new ExportAgeHorizonInputDialog(1, _frame));
    const test::OwnedDialog extra = test::owned(new ExportExtraTopoInputDialog(_frame));
    const test::OwnedDialog centerline = test::owned(new ExportEmapFromCenterlineInputDialog(_frame));
    const auto& b = dynamic_cast<const ExportSimuInputDialog&>(*block);
    const auto& a = dynamic_cast<const ExportAgeHorizonInputDialog&>(*age);
    const auto& e = dynamic_cast<const ExportExtraTopoInputDialog&>(*extra);
    const auto& c = dynamic_cast<const ExportEmapFromCenterlineInputDialog&>(*centerline);
    // What the getters answer for a field they refuse: UNSET for real numbers and UNSET_INT, the
    // largest 32-bit int, for cell indices and the margin count. The latter is held as a double,
    // which represents it exactly, so that it fits the table's expected column. The age getter has
    // no such marker and answers 0 instead.
    constexpr double UNSET = 1e30;
    constexpr double UNSET_INT = 2147483647;
    // Cell numbers are typed counting from one and read counting from zero, so "1" gives 0, "50"
    // gives 49 and "0" gives -1, which is passed on without being refused. "3000000000" does not
    // fit an int. "-2147483648" does, but taking one away would overflow, so it is refused too.
    // For an age, fractions, negative numbers, an empty field and "1e12" all give 0.
    const struct {
        wxWindow* dialog;
        int id;
        const char* typed;
        // Calls one getter and widens its result to double, so integer and real fields share a
        // table. The lambdas capture the dialog references by reference and are called only while
        // those are in scope.
        std::function<double()> read;
        double expected;
    } cases[] = {
        {block.get(), D::ID_X_MIN, "1", [&] { return b.getXMin(); }, 0},
        {block.get(), D::ID_X_MAX, "50", [&] { return b.getXMax(); }, 49},
        // A fraction of a cell index or of an age is refused, never cut to its whole part.
        {block.get(), D::ID_X_MAX, "50.9", [&] { return b.getXMax(); }, UNSET_INT},
        {block.get(), D::ID_X_MAX, "", [&] { return b.getXMax(); }, UNSET_INT},
        {block.get(), D::ID_Y_MIN, "3000000000", [&] { return b.getYMin(); }, UNSET_INT},
        {block.get(), D::ID_Y_MAX, "-2147483648", [&] { return b.getYMax(); }, UNSET_INT},
        {block.get(), D::ID_Y_MAX, "0", [&] { return b.getYMax(); }, -1},
        {block.get(), D::ID_Z_MIN, "", [&] { return b.getZMin(); }, UNSET},
        {block.get(), D::ID_Z_MAX, "-7.25", [&] { return b.getZMax(); }, -7.25},
        {block.get(), D::ID_Z_STEP, "", [&] { return b.getZStep(); }, UNSET},
        {age.get(), D::ID_AGE, "12", [&] { return a.getAge(); }, 12},
        {age.get(), D::ID_AGE, "12.7", [&] { return a.getAge(); }, 0},
        {age.get(), D::ID_AGE, "", [&] { return a.getAge(); }, 0},
        {age.get(), D::ID_AGE, "0.5", [&] { return a.getAge(); }, 0},
        {age.get(), D::ID_AGE, "-3", [&] { return a.getAge(); }, 0},
        {age.get(), D::ID_AGE, "1e12", [&] { return a.getAge(); }, 0},
        {extra.get(), D::ID_MARGINS, "", [&] { return e.getMarginCount(); }, UNSET_INT},
        {extra.get(), D::ID_MARGINS, "6", [&] { return e.getMarginCount(); }, 6},
        {extra.get(), D::ID_MARGINS, "1e40", [&] { return e.getMarginCount(); }, UNSET_INT},
        {centerline.get(), D::ID_MEAN, "", [&] { return c.getMean(); }, UNSET},
        {centerline.get(), D::ID_MEAN, "2.5e-8", [&] { return c.getMean(); }, 2.5e-8},
        {centerline.get(), D::ID_EXTENSION_Y, "3.5", [&] { return c.getExtensionY(); }, 3.5},
    };
    // The rows share four dialogs, and a field keeps its text until a later row overwrites it.
    // Each row sets its own field just before reading it, so its result must not depend on what
    // the other fields hold.
    for (const auto& row : cases) {
        field(row.dialog, row.id)->ChangeValue(row.typed);
        // The comparison is exact, with no tolerance: a refused field has to give precisely the
        // marker value, and the typed decimals have to convert to the same double as the literals
        // in the table.
        EXPECT_EQ(row.read(), row.expected) << row.id << " '" << row.typed << "'";
    }
}

}  // namespace
}  // namespace ravol
