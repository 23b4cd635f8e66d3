// The user-class rows of the Wells tab: the note and header by class kind, the names "Add a class"
// proposes, the 26-row limit, the edits that reach the class list and the moves and removals.
#include "gui/panels/UserClassRows.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/RecordingBoxes.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

using Rows = UserClassRows;

// The kind is set before the classes go in, and what addClass answers is ignored, so callers pass
// classes the list will accept. The vector is a copy of the caller's, which the loop may hand over
// freely.
UserClassList listOf(UserClassType kind, std::vector<UserClass> classes = {}) {
    UserClassList list;
    list.setType(kind);
    for (UserClass& c : classes) list.addClass(c);
    return list;
}

// The value serves as the name too until one is typed, which is why the tests find "a" or "sand"
// under names(). The flag decides whether the value field can be enabled: true keeps it disabled
// for good.
UserClass discrete(const std::string& value, bool fromWells = false) {
    UserClass c(2, value);
    c._userDefined = fromWells;
    return c;
}

// The tests drive the row controls through events and then compare two sides that must agree: the
// class list behind the rows, read by names(), and the text in the controls, read by rowNames().
class UserClassRowsTest : public testing::Test {
protected:
    void TearDown() override {
        // The frame takes the rows with it. This runs before the fixture's members are destroyed,
        // so the colour map and the box recorder are still there while the widgets go.
        _frame->Destroy();
        test::pumpEvents();
    }

    // The column constants double as positions in the row's sizer, so a control added to or moved
    // within a row must keep them in step. The row must exist, as rowAt returns null past the last
    // one.
    wxWindow* control(int row, int column) const {
        return _rows->rowAt(row)->GetItem(static_cast<size_t>(column))->GetWindow();
    }
    /// Sends the event a row control sends when the user uses it.
    void use(int row, int column, wxEventType type) {
        // The event carries the control's id and the control itself, the two things a handler can
        // use to find the row it came from.
        wxWindow* source = control(row, column);
        wxCommandEvent event(type, source->GetId());
        event.SetEventObject(source);
        // A checkbox event carries the new state as its integer. Without this the handler would
        // see an unticked box whatever the control shows.
        if (auto* box = dynamic_cast<wxCheckBox*>(source)) event.SetInt(box->GetValue());
        source->ProcessWindowEvent(event);
    }
    void click(int row, int column) { use(row, column, wxEVT_BUTTON); }
    void type(int row, int column, const char* text) {
        // SetValue raises the text event itself.
        dynamic_cast<wxTextCtrl*>(control(row, column))->SetValue(text);
    }
    // The event goes straight to the panel under the button's id, so the test needs no button.
    void addClass() {
        wxCommandEvent event(wxEVT_BUTTON, Rows::ID_ADD_CLASS);
        _rows->ProcessWindowEvent(event);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> shown;
        for (int32_t i = 0; i < _rows->classes().count(); ++i)
            shown.push_back(_rows->classes().getClass(i)._name);
        return shown;
    }
    std::vector<std::string> rowNames() const {
        std::vector<std::string> shown;
        // Rows are counted until rowAt returns null, independently of the class list, so a row
        // without a class or a class without a row shows as a difference from names().
        for (int row = 0; _rows->rowAt(row) != nullptr; ++row)
            shown.push_back(dynamic_cast<wxTextCtrl*>(control(row, Rows::NAME))->GetValue().utf8_string());
        return shown;
    }

    // Members are built in the order written, and the rows come last because their constructor
    // takes the frame and the colour map.
    test::RecordingBoxes _boxes;
    FaciesColorMap _colors;
    wxFrame* _frame = new wxFrame(nullptr, wxID_ANY, "rows");
    Rows* _rows = new Rows(_frame, _colors);
};

TEST_F(UserClassRowsTest, TheKindOfTheListChoosesTheNoteTheHeaderAndTheColumns) {
    struct Case {
        UserClassType kind;
        const char* note;
        int rows;
        bool valueShown;
        bool intervalShown;
    };
    const Case cases[] = {
        {UserClassList::STANDARD, "Note: Using standard facies. No user class created.", 0, false, false},
        {UserClassList::DISCRETE,
         "Note: Class values and names must not contain any space or special characters.\n"
         "Sort classes in decreasing grain size order.",
         1, true, false},
        {UserClassList::CONTINUOUS,
         "Note: Class names must not contain any space or special characters.\n"
         "Sort classes in decreasing grain size order.",
         1, false, true},
    };
    for (const Case& c : cases) {
        // The class has to suit the kind: an interval for a continuous list, a value otherwise.
        // The standard list gets a class as well, to show that it makes no row of it.
        const UserClass one = c.kind == UserClassList::CONTINUOUS ? UserClass(3, 0.0, 1.0) : discrete("sand");
        EXPECT_TRUE(_rows->showClasses(listOf(c.kind, {one})));
        EXPECT_EQ(_rows->note()->GetLabel(), c.note);
        EXPECT_TRUE(_rows->note()->IsShown());
        // For the standard list this asks for row -1, which must be null like a row past the end.
        // For the others it makes sure row 0 exists before its controls are used.
        ASSERT_EQ(_rows->rowAt(c.rows - 1) != nullptr, c.rows == 1);
        EXPECT_EQ(_rows->rowAt(c.rows), nullptr);
        if (c.rows == 0) continue;
        EXPECT_EQ(control(0, Rows::VALUE)->IsShown(), c.valueShown);
        EXPECT_EQ(control(0, Rows::MIN)->IsShown(), c.intervalShown);
        EXPECT_EQ(control(0, Rows::MAX)->IsShown(), c.intervalShown);
    }
    // Clearing goes further than an empty list: it hides the note and leaves the list without a
    // kind.
    _rows->clearClassRows();
    EXPECT_FALSE(_rows->note()->IsShown());
    EXPECT_EQ(_rows->classes().getType(), UserClassList::UNDEFINED);
}

TEST_F(UserClassRowsTest, AddAClassNumbersPastRemovedRowsAndStopsAfter26RowsUntilTheRowsAreCleared) {
    _rows->showClasses(listOf(UserClassList::DISCRETE));
    for (int i = 0; i < 3; ++i) addClass();
    // This removes Class_2 and leaves two rows. The next name is still Class_4, not Class_3, since
    // numbering follows the rows made so far; going by the count would repeat a name in use.
    click(1, Rows::REMOVE);
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"Class_1", "Class_3"}));
    addClass();
    EXPECT_EQ(names(), (std::vector<std::string>{"Class_1", "Class_3", "Class_4"}));
    EXPECT_EQ(_rows->classes().getClass(2)._attribute, "Class_4");
    // A discrete class has no interval, and its maximum holds 1e30, the same value an emptied
    // maximum field gives.
    EXPECT_EQ(_rows->classes().getClass(2)._max, 1e30);
    // Four rows have been made by now, and i = 4 to 25 makes 22 more, 26 in all, without a box.
    // The next one is refused although the list holds just 25 classes: a removed row still counts
    // towards the limit.
    for (int i = 4; i < Rows::MAX_ROWS; ++i) addClass();
    EXPECT_TRUE(_boxes.boxes().empty());
    addClass();
    ASSERT_EQ(_boxes.boxes().size(), 1U);
    EXPECT_TRUE(_boxes.shown("Error!", "Cannot create more than 26 classes"));
    EXPECT_EQ(_rows->classes().count(), 25);
    // Showing a list starts both the numbering and the limit afresh.
    _rows->showClasses(listOf(UserClassList::DISCRETE));
    addClass();
    EXPECT_EQ(names(), std::vector<std::string>{"Class_1"});
}

// The list is asked first and a row is made only if it accepts the class, so a second "sand"
// leaves one row and one class. The message is the list's own.
TEST_F(UserClassRowsTest, ARefusedClassIsReportedWithTheListsReasonAndAddsNoRow) {
    _rows->showClasses(listOf(UserClassList::DISCRETE, {discrete("sand")}));
    EXPECT_FALSE(_rows->addClassRow(discrete("sand")));
    EXPECT_TRUE(_boxes.shown("Error!", "Class for attribute value sand already exists"));
    EXPECT_EQ(_rows->rowAt(1), nullptr);
}

TEST_F(UserClassRowsTest, AListOfMoreClassesThanRowsIsNotShownAtAll) {
    std::vector<UserClass> many;
    // The loop includes MAX_ROWS, which gives 27 classes, one too many. The list is turned down
    // whole, with no first 26 rows left behind.
    for (int i = 0; i <= Rows::MAX_ROWS; ++i) many.push_back(discrete("v" + std::to_string(i)));
    EXPECT_FALSE(_rows->showClasses(listOf(UserClassList::DISCRETE, many)));
    EXPECT_TRUE(_boxes.shown("Error!", "Cannot create more than 26 classes"));
    EXPECT_EQ(_rows->rowAt(0), nullptr);
    EXPECT_EQ(_rows->classes().count(), 0);
    EXPECT_EQ(_rows->rowCount(), 0);
}

TEST_F(UserClassRowsTest, InAContinuousListANewClassFollowsTheLargestMaximumAndItsNameIsItsValue) {
    // The largest maximum sits in the first class, not the last, so a new class that simply
    // followed its predecessor would start at 0. It starts at 2.5 and is 1 wide, ending at 3.5.
    _rows->showClasses(listOf(UserClassList::CONTINUOUS, {UserClass(3, 0.0, 2.5), UserClass(4, -1.0, 0.0)}));
    addClass();
    const UserClass added = _rows->classes().getClass(2);
    EXPECT_EQ(added._min, 2.5);
    EXPECT_EQ(added._max, 3.5);
    EXPECT_EQ(dynamic_cast<NumericControl*>(control(2, Rows::MIN))->GetValue(), "2.5");
    // A continuous class has no value field, so typing a name sets both _name and _attribute.
    type(2, Rows::NAME, "coarse");
    type(2, Rows::MAX, "4");
    EXPECT_EQ(_rows->classes().getClass(2)._name, "coarse");
    EXPECT_EQ(_rows->classes().getClass(2)._attribute, "coarse");
    EXPECT_EQ(_rows->classes().getClass(2)._max, 4.0);
    // An emptied maximum is stored as 1e30, which leaves the interval open upwards.
    type(2, Rows::MAX, "");
    EXPECT_EQ(_rows->classes().getClass(2)._max, 1e30);
}

TEST_F(UserClassRowsTest, EditsReachTheClassAndAFaciesBringsItsColourOverAChosenOne) {
    _rows->showClasses(listOf(UserClassList::DISCRETE, {discrete("sand")}));
    type(0, Rows::VALUE, "gravel");
    type(0, Rows::NAME, "Gravel");
    dynamic_cast<wxCheckBox*>(control(0, Rows::MASTER))->SetValue(true);
    use(0, Rows::MASTER, wxEVT_CHECKBOX);
    // The chooser opens on the swatch's colour; OK takes what it shows.
    control(0, Rows::COLOR)->SetBackgroundColour(wxColour(255, 0, 0));
    {
        // The block ends this filler before the cancelling one further down is set up, so the two
        // never answer the same dialog.
        const test::DialogFiller chooser([](wxDialog* dialog) {
            EXPECT_EQ(dynamic_cast<wxColourDialog*>(dialog)->GetColourData().GetColour(),
                      wxColour(255, 0, 0));
        });
        click(0, Rows::COLOR);
    }
    UserClass edited = _rows->classes().getClass(0);
    EXPECT_EQ(edited._attribute, "gravel");
    EXPECT_EQ(edited._name, "Gravel");
    EXPECT_TRUE(edited._master);
    // Class colours run from 0 to 1 and widget colours from 0 to 255, so a red of 255 is stored as
    // 1.0.
    EXPECT_EQ(edited._color._red, 1.0);
    EXPECT_EQ(edited._color._green, 0.0);
    EXPECT_EQ(control(0, Rows::COLOR)->GetBackgroundColour(), wxColour(255, 0, 0));
    // The position in the choice is the facies code itself: picking entry 5 sets facies 5, and the
    // colour the map gives that code replaces the red just chosen.
    test::pick(dynamic_cast<wxChoice*>(control(0, Rows::FACIES)), 5);
    edited = _rows->classes().getClass(0);
    EXPECT_EQ(edited._facies, 5);
    const RGBColor expected = _colors.codeColor(5);
    EXPECT_EQ(edited._color._red, expected._red);
    EXPECT_EQ(edited._color._blue, expected._blue);
    EXPECT_EQ(control(0, Rows::COLOR)->GetBackgroundColour(),
              wxColour(static_cast<unsigned char>(expected._red * 255),
                       static_cast<unsigned char>(expected._green * 255),
                       static_cast<unsigned char>(expected._blue * 255)));
    // A cancelled chooser keeps the colour.
    control(0, Rows::COLOR)->SetBackgroundColour(wxColour(0, 0, 255));
    // The swatch was turned blue beforehand, so accepting the chooser would have stored blue;
    // Cancel has to leave the class with its facies colour.
    const test::DialogFiller cancel([](wxDialog*) {}, wxID_CANCEL);
    click(0, Rows::COLOR);
    EXPECT_EQ(_rows->classes().getClass(0)._color._red, expected._red);
}

TEST_F(UserClassRowsTest, RowsMoveWithTheirClassesButNotPastEitherEnd) {
    _rows->showClasses(listOf(UserClassList::DISCRETE, {discrete("a"), discrete("b"), discrete("c")}));
    const std::vector<std::string> start{"a", "b", "c"};
    // Up on the first row and down on the last have no neighbour to swap with and must change
    // neither the list nor the rows.
    click(0, Rows::UP);
    click(2, Rows::DOWN);
    EXPECT_EQ(names(), start);
    EXPECT_EQ(rowNames(), start);
    // A move swaps two neighbours: a, b, c becomes b, a, c, and moving the third row up then gives
    // b, c, a. List and rows are compared after each step, since a swap on one side alone would
    // tie edits to the wrong class.
    click(0, Rows::DOWN);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(rowNames(), names());
    click(2, Rows::UP);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(rowNames(), names());
    // The moved row edits its own class.
    type(2, Rows::NAME, "last");
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "c", "last"}));
}

TEST_F(UserClassRowsTest, TheValueOfAClassReadFromTheWellsStaysDisabled) {
    _rows->showClasses(listOf(UserClassList::DISCRETE, {discrete("sand", true), discrete("shale")}));
    // Enabling the rows skips the value field of a class from the wells, while its name stays
    // editable. Disabling reaches every column, the interval fields hidden in a discrete list
    // included.
    _rows->enableRows(true);
    EXPECT_FALSE(control(0, Rows::VALUE)->IsEnabled());
    EXPECT_TRUE(control(0, Rows::NAME)->IsEnabled());
    EXPECT_TRUE(control(1, Rows::VALUE)->IsEnabled());
    _rows->enableRows(false);
    for (int column = 0; column < Rows::COLUMN_COUNT; ++column) EXPECT_FALSE(control(1, column)->IsEnabled());
}

}  // namespace
}  // namespace ravol
