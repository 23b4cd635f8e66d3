// The fields a page shows through its group's rows: each built as its row describes it, then read,
// shown and summarised in the order the page placed them.
#include "gui/panels/PageFields.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <iterator>
#include <string>
#include <vector>

#include "gui/project/NetworkParams.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

/// Whether the field reads a negative number.
bool takesMinus(NumericControl* field) {
    // The minus sign stands for the whole range: a field that admits '-' can hold a negative
    // number, one that does not is limited to zero and above.
    return test::takes(*field).find('-') != std::string::npos;
}

// Gives each test an empty page, made of a frame and a vertical sizer, and an empty set of fields
// over the keyword rows of NetworkParams. Nothing is placed here, because the order of placing is
// what the tests vary.
class PageFieldsTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "page fields");
        _column = new wxBoxSizer(wxVERTICAL);
        // From here the frame owns the sizer, so `_column` is only a borrowed pointer and must not
        // be deleted.
        _frame->SetSizer(_column);
    }
    void TearDown() override {
        // Destroy only queues a top-level window for deletion, so events are pumped afterwards to
        // let it go before the next test builds its own.
        _frame->Destroy();
        test::pumpEvents();
    }
    /// The label that leads the row of the field placed `rank`-th.
    std::string rowLabel(size_t rank) const {
        // This relies on each placed field adding exactly one item to the column, a sizer whose
        // first item is the label. A row built otherwise gives a null pointer here.
        wxSizer* row = _column->GetItem(rank)->GetSizer();
        // The index is written as size_t because a plain 0 would be ambiguous between the index
        // overload of GetItem and its pointer overloads.
        return dynamic_cast<wxStaticText*>(row->GetItem(size_t{0})->GetWindow())->GetLabel().utf8_string();
    }

    wxFrame* _frame = nullptr;
    wxBoxSizer* _column = nullptr;
    PageFields<NetworkParams> _fields{NetworkParams::keywordFields()};
};

TEST_F(PageFieldsTest, EachFieldIsBuiltAsItsRowDescribesIt) {
    // The position in this table is also the rank at which the field is placed, so
    // `rowLabel(rank)` finds the matching row. Only the flow direction accepts a minus sign and
    // has a tooltip.
    const struct {
        double NetworkParams::*member;
        const char* label;
        const char* name;
        bool takesMinus;
        const char* tooltip;
    } cases[] = {
        {&NetworkParams::maxDepth, "Maximum Depth (m):", "maxDepth", false, ""},
        {&NetworkParams::dimensionFactor, "Dimension Factor:", "dimensionFactor", false, ""},
        {&NetworkParams::margin, "Domain Margin\n(Multiple of Channel Width) : ", "margin", false, ""},
        {&NetworkParams::flowDirection, "Flow Direction\n(Degrees Clockwise):", "flowDirection", true,
         "Note: West to East direction is 90 degrees"},
        {&NetworkParams::slope, "Slope Along Flow Direction:", "slope", false, ""},
    };
    const PageLayout layout(_frame, _column);
    for (size_t rank = 0; rank < std::size(cases); ++rank) {
        const auto& c = cases[rank];
        NumericControl* field = _fields.place(layout, c.member);
        EXPECT_EQ(rowLabel(rank), c.label) << c.name;
        EXPECT_EQ(field->GetName().utf8_string(), c.name);
        EXPECT_EQ(takesMinus(field), c.takesMinus) << c.name;
        EXPECT_EQ(field->GetToolTipText().utf8_string(), c.tooltip) << c.name;
    }
}

TEST_F(PageFieldsTest, FieldsAreReadShownAndSummarisedInTheOrderPlaced) {
    const PageLayout layout(_frame, _column);
    // Dimension, slope and depth are placed in an order of the test's own, which the summary lines
    // further down have to follow.
    NumericControl* dimension = _fields.place(layout, &NetworkParams::dimensionFactor);
    NumericControl* slope = _fields.place(layout, &NetworkParams::slope);
    NumericControl* depth = _fields.place(layout, &NetworkParams::maxDepth);
    NetworkParams shown;
    shown.dimensionFactor = 1.5;
    shown.slope = 0.001;
    shown.maxDepth = 4.25;
    _fields.set(shown);
    EXPECT_EQ(depth->GetValue(), "4.25");
    EXPECT_EQ(slope->GetValue(), "0.001");
    // ChangeValue raises no text event, so the 2.0 expected below can only come from reading the
    // control's text when `get` is called.
    dimension->ChangeValue("2");
    NetworkParams read;
    _fields.get(read);
    EXPECT_EQ(read.dimensionFactor, 2.0);
    EXPECT_EQ(read.slope, 0.001);
    EXPECT_EQ(read.maxDepth, 4.25);
    EXPECT_EQ(read.margin, NetworkParams().margin) << "a field not placed is left alone";
    std::vector<std::string> lines = {"Width = 50m"};
    _fields.summarise(lines);
    // The line already in the list stays first and the fields are appended. Slope is placed and
    // read back but adds no line, and only the depth carries a unit.
    EXPECT_EQ(lines, (std::vector<std::string>{"Width = 50m", "Dimension Factor = 2", "Max Depth = 4.25m"}));
}

TEST_F(PageFieldsTest, AFieldItsGroupDoesNotDescribeForThePageIsAFaultOfThePage) {
    const PageLayout layout(_frame, _column);
    try {
        _fields.place(layout, &NetworkParams::width);
        // FAIL records the failure and returns from the test without throwing, so the catch below
        // cannot hide it.
        FAIL() << "the automatic width was placed";
    } catch (const KernelException& error) {
        const std::string text = error.what();
        // Searching backwards from position 0 can match only at the start, so this checks a
        // prefix. The line number inside the message is left unchecked.
        EXPECT_EQ(text.rfind("found != _rows.end() failed at [", 0), 0u) << text;
        EXPECT_NE(text.find("gui/panels/PageFields.h"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace ravol
