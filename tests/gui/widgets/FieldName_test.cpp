// The name a message gives a field, from what the user reads around it, in the layouts the pages
// and dialogs use.
#include "gui/widgets/FieldName.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <vector>

#include "gui/widgets/NumericControl.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"

namespace ravol {
namespace {

class FieldNameTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "Ravol");
        auto* book = new wxNotebook(_frame, wxID_ANY);
        book->AddPage(new wxPanel(book), "Initialization");
        auto* page = new wxPanel(book);
        book->AddPage(page, "Channel:");
        auto* column = new wxStaticBoxSizer(wxVERTICAL, page, "Channel");
        _box = column->GetStaticBox();
        _column = column;
        page->SetSizer(column);
    }
    void TearDown() override {
        _frame->Destroy();
        test::pumpEvents();
    }
    NumericControl* field(wxWindow* parent) const { return new NumericControl(parent, wxID_ANY, 0.0); }
    wxStaticText* label(const char* text) const { return new wxStaticText(_box, wxID_ANY, text); }
    /// The items in one row of the box.
    void row(const std::vector<wxWindow*>& items) const {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        for (wxWindow* item : items) line->Add(item);
        _column->Add(line);
    }

    wxFrame* _frame = nullptr;
    wxWindow* _box = nullptr;
    wxSizer* _column = nullptr;
};

TEST_F(FieldNameTest, NamesAFieldByItsPageItsBoxAndTheLabelsBeforeItInItsRow) {
    // A field with its Auto button in a panel of their own, after the row's label.
    auto* automatic = new wxPanel(_box);
    auto* inside = new wxBoxSizer(wxHORIZONTAL);
    NumericControl* width = field(automatic);
    inside->Add(width);
    inside->Add(new wxToggleButton(automatic, wxID_ANY, "Auto"));
    automatic->SetSizer(inside);
    row({label("  Width (m): "), automatic, label("m")});
    // A lead and a short name before each field.
    NumericControl* dx = field(_box);
    NumericControl* dy = field(_box);
    row({label("Grid Lags"), label("DX:"), dx, label("DY:"), dy});
    // A check box or a radio button leads its row as a label does.
    NumericControl* tossX = field(_box);
    row({new wxCheckBox(_box, wxID_ANY, "Toss Centerline from:"), label("X:"), tossX});
    NumericControl* size = field(_box);
    row({new wxRadioButton(_box, wxID_ANY, "&Grid Size (m)"), size});
    // Under the labels of the row above, one for each field.
    const std::vector<wxWindow*> numbers = {label("1"), label("2"), label("3")};
    row(numbers);
    const std::vector<wxWindow*> classes = {field(_box), field(_box), field(_box)};
    row(classes);
    // Nothing before it in its row, and a row above of another count.
    NumericControl* alone = field(_box);
    row({alone, label("after")});
    // A label on two lines.
    NumericControl* rotation = field(_box);
    row({label("Grid Rotation\n(degrees)"), rotation});

    EXPECT_EQ(FieldName::of(width), "Channel / Width (m)") << "the box named as its page is named once";
    EXPECT_EQ(FieldName::of(dx), "Channel / Grid Lags DX");
    EXPECT_EQ(FieldName::of(dy), "Channel / Grid Lags DY");
    EXPECT_EQ(FieldName::of(tossX), "Channel / Toss Centerline from X");
    EXPECT_EQ(FieldName::of(size), "Channel / Grid Size (m)");
    EXPECT_EQ(FieldName::of(classes[1]), "Channel / 2");
    EXPECT_EQ(FieldName::of(alone), "Channel");
    EXPECT_EQ(FieldName::of(rotation), "Channel / Grid Rotation (degrees)");
}

TEST_F(FieldNameTest, NamesAGridCellByItsRowAndItsColumnAndADialogByItsTitle) {
    auto* dialog = new wxDialog(_frame, wxID_ANY, "Wells Analysis Tool");
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    for (const char* title : {"", "Zmin", "Zmax"}) grid->Add(new wxStaticText(dialog, wxID_ANY, title));
    std::vector<NumericControl*> cells;
    for (const char* unit : {"Unit #2", "Unit #1"}) {
        grid->Add(new wxStaticText(dialog, wxID_ANY, unit));
        for (int k = 0; k < 2; ++k) {
            cells.push_back(field(dialog));
            grid->Add(cells.back());
        }
    }
    auto* period = new wxBoxSizer(wxHORIZONTAL);
    period->Add(new wxStaticText(dialog, wxID_ANY, "Period:"));
    NumericControl* periodField = field(dialog);
    period->Add(periodField);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(grid);
    rows->Add(period);
    dialog->SetSizer(rows);

    EXPECT_EQ(FieldName::of(cells[0]), "Wells Analysis Tool / Unit #2 Zmin");
    EXPECT_EQ(FieldName::of(cells[3]), "Wells Analysis Tool / Unit #1 Zmax");
    EXPECT_EQ(FieldName::of(periodField), "Wells Analysis Tool / Period");
    // A frame's title names no field, and a field outside any sizer has no label.
    EXPECT_EQ(FieldName::of(field(_frame)), "");
}

TEST_F(FieldNameTest, ARefusedTextIsLoggedWithTheFieldsNameOrAsANumberFieldCutAfter80Characters) {
    NumericControl* dx = field(_box);
    row({label("Grid Lags"), label("DX"), dx});
    NumericControl* unnamed = field(_frame);
    const test::KernelLog log;
    dx->ChangeValue("45,5");
    EXPECT_EQ(dx->getDouble(), NumericControl::UNSET_REAL);
    const std::string digits(100, '7');
    unnamed->ChangeValue(digits + "x");
    EXPECT_EQ(unnamed->getInt(), NumericControl::UNSET_INT);
    EXPECT_EQ(log.errors(),
              (std::vector<std::string>{
                  "Refused Channel / Grid Lags DX: '45,5' is not a number",
                  "Refused a number field: '" + digits.substr(0, 80) + "...' is not a number"}));
}

}  // namespace
}  // namespace ravol
