/*
 * Checks how the main window is laid out: four stacked sizer items, among them two rows of command
 * buttons and a status panel with labels and a logo. The fixture supplies the frame; MainItem
 * gives each stacked item its sizer index, and mainItem() turns that index into the window to
 * measure. The BUTTONS table drives the checks of the buttons, both one by one and as ordered
 * rows. The resizing tests show the frame, enlarge it through resizeBy() and read sizes once
 * events have been pumped.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "gui/shell/CommandIds.h"
#include "gui/shell/ImagePanel.h"
#include "gui/widgets/DocFolder.h"
#include "gui/window/MainFrameFixture.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

constexpr int BUTTON_WIDTH = 138;

/// The items of the main window's sizer, from top to bottom.
enum MainItem : size_t { NOTEBOOK, RUN_ROW, JOURNAL_ROW, STATUS_PANEL };

struct ButtonCase {
    int id;
    const char* label;
    MainItem row;
    bool enabled;
};

// Within a row the entries must stand from left to right: the row check filters this table by row
// and compares the ids, in sequence, with the sizer's children.
const std::vector<ButtonCase> BUTTONS = {
    {ID_LAUNCH_BUTTON, "Launch", RUN_ROW, true},
    {ID_LAUNCH_UNTIL_BUTTON, "Launch Until...", RUN_ROW, true},
    {ID_REFRESH_LOOP_BUTTON, "Refresh. Loop", RUN_ROW, true},
    {ID_PAUSE_BUTTON, "Pause", RUN_ROW, false},
    {ID_RESET_BUTTON, "Reset", RUN_ROW, false},
    {ID_BATCH_BUTTON, "Batch", JOURNAL_ROW, false},
    {ID_ITERATION_SEQUENCE_BUTTON, "Iter. Sequence", JOURNAL_ROW, false},
    {ID_SKIP_SEQUENCE_BUTTON, "Skip Sequence", JOURNAL_ROW, false},
    {ID_JOURNAL_EXIT_BUTTON, "Jnl Exit", JOURNAL_ROW, false},
    {ID_EXIT_BUTTON, "Exit", JOURNAL_ROW, true},
};

class ButtonBarTest : public test::MainFrameFixture {
protected:
    // The enum's value is the item's index in the sizer, so MainItem has to follow the order in
    // which the frame stacks its items.
    wxWindow* mainItem(MainItem item) const { return _frame->GetSizer()->GetItem(item)->GetWindow(); }

    /// The heights of the notebook, the two rows and the status panel.
    std::vector<int> heights() const {
        std::vector<int> found;
        // Pushed in the enum's order, so that a MainItem also indexes the result, as in
        // after[NOTEBOOK].
        for (MainItem item : {NOTEBOOK, RUN_ROW, JOURNAL_ROW, STATUS_PANEL})
            found.push_back(mainItem(item)->GetSize().y);
        return found;
    }

    // Takes differences, not a new size, and pumps events so that sizes read afterwards belong to
    // the new layout.
    void resizeBy(int width, int height) {
        const wxSize size = _frame->GetSize();
        _frame->SetSize(size.x + width, size.y + height);
        test::pumpEvents();
    }
};

TEST_F(ButtonBarTest, TheMainSizerStacksTheNotebookTheTwoRowsAndTheStatusPanel) {
    wxSizer* sizer = _frame->GetSizer();
    ASSERT_NE(sizer, nullptr);
    // Fatal, because mainItem() below reaches items up to index 3.
    ASSERT_EQ(sizer->GetItemCount(), 4u);
    EXPECT_EQ(mainItem(NOTEBOOK), _frame->FindWindow(ID_NOTEBOOK));
    EXPECT_EQ(mainItem(RUN_ROW), _frame->FindWindow(ID_LAUNCH_BUTTON)->GetParent());
    EXPECT_EQ(mainItem(JOURNAL_ROW), _frame->FindWindow(ID_EXIT_BUTTON)->GetParent());
    for (MainItem item : {RUN_ROW, JOURNAL_ROW, STATUS_PANEL}) {
        EXPECT_EQ(mainItem(item)->GetName(), "panel") << item;
        EXPECT_EQ(sizer->GetItem(item)->GetProportion(), 0) << item;
        // The flags are compared as a whole: a border or alignment flag beside wxEXPAND would fail
        // here.
        EXPECT_EQ(sizer->GetItem(item)->GetFlag(), wxEXPAND) << item;
    }
    // The one non-zero proportion of the four, which sends spare height to the notebook.
    EXPECT_EQ(sizer->GetItem(NOTEBOOK)->GetProportion(), 1);
    EXPECT_EQ(sizer->GetItem(NOTEBOOK)->GetBorder(), 5);
    // The window cannot be made smaller than what it holds.
    EXPECT_EQ(_frame->GetMinClientSize(), sizer->GetMinSize());
}

TEST_F(ButtonBarTest, OnlyTheLaunchCommandsAndExitStartEnabledOnButtonsAtLeast138PixelsWide) {
    for (const ButtonCase& expected : BUTTONS) {
        // The cast gives null both for a missing window and for one that is no wxButton, so the
        // next check covers the two cases.
        auto* button = dynamic_cast<wxButton*>(_frame->FindWindow(expected.id));
        ASSERT_NE(button, nullptr) << expected.label;
        EXPECT_EQ(button->GetLabel(), expected.label);
        EXPECT_EQ(button->IsEnabled(), expected.enabled) << expected.label;
        EXPECT_EQ(button->GetParent(), mainItem(expected.row)) << expected.label;
        // A lower bound, as the buttons share their row's width and grow with it.
        EXPECT_GE(button->GetSize().x, BUTTON_WIDTH) << expected.label;
        EXPECT_TRUE(button->GetToolTipText().empty()) << expected.label;
    }
    // Each row in the order of the table, its buttons sharing the row's width.
    for (MainItem row : {RUN_ROW, JOURNAL_ROW}) {
        std::vector<int> shown;
        // Sizer children come in layout order, so the comparison below tests positions and not
        // just membership.
        for (const wxSizerItem* item : mainItem(row)->GetSizer()->GetChildren()) {
            shown.push_back(item->GetWindow()->GetId());
            EXPECT_EQ(item->GetProportion(), 1);
            EXPECT_EQ(item->GetFlag(), wxALIGN_CENTER);
        }
        std::vector<int> expected;
        for (const ButtonCase& button : BUTTONS) {
            if (button.row == row) expected.push_back(button.id);
        }
        EXPECT_EQ(shown, expected) << row;
    }
}

TEST_F(ButtonBarTest, TheStatusPanelHoldsEightNamedLabelsInThreeRows) {
    struct LabelCase {
        int width;
        const char* text;
        int row;
    };
    // The texts once the window has its temporary project.
    const std::vector<LabelCase> labels = {
        {250, "Fluvial - Ready.", 1}, {120, "Iteration: 0", 1},   {150, "", 1},  {160, "Wavelength: NA", 2},
        {120, "Sinuosity: NA", 2},    {120, "Nb Cutoffs: NA", 2}, {120, " ", 2}, {200, "", 3}};
    std::vector<wxStaticText*> found;
    // Children are listed in creation order, which pairs found[i] with labels[i]; the logo panel
    // is no wxStaticText and drops out.
    for (wxWindow* child : mainItem(STATUS_PANEL)->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child); label != nullptr) found.push_back(label);
    }
    ASSERT_EQ(found.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(found[i]->GetLabel(), labels[i].text) << i;
        EXPECT_EQ(found[i]->GetName(), "staticText") << i;
        // Border bits are left out of the comparison; no other style bit may be set.
        EXPECT_EQ(found[i]->GetWindowStyleFlag() & ~wxBORDER_MASK, 0) << i;
        // The forecasts label stretches across its row; the others keep their width.
        if (labels[i].row == 3) {
            EXPECT_GE(found[i]->GetSize().x, labels[i].width) << i;
        } else {
            EXPECT_EQ(found[i]->GetSize().x, labels[i].width) << i;
        }
        if (i == 0) continue;
        const wxRect previous = found[i - 1]->GetRect();
        const wxRect rect = found[i]->GetRect();
        if (labels[i].row == labels[i - 1].row) {
            EXPECT_EQ(rect.y, previous.y) << i;
            // GetRight() is the last pixel inside the rectangle: a label at 0 that is 250 wide
            // ends at 249, and its neighbour starts at 250 without a gap.
            EXPECT_EQ(rect.x, previous.GetRight() + 1) << i;
        } else {
            EXPECT_GT(rect.y, previous.GetBottom()) << i;
            EXPECT_EQ(rect.x, 0) << i;
        }
    }
}

TEST_F(ButtonBarTest, WithoutTheLogoFileABlankSquareStandsAtTheRightOfTheStatusPanel) {
    // Set before the frame is built, so that its constructor runs with a folder that holds no
    // logo.
    DocFolder::setPathForTests(wxString(RAVOL_TEST_DATA_DIR) + "/no-such-folder/");
    MainFrame* frame = new MainFrame(KernelAccess::simulator(), "Ravol");
    DocFolder::setPathForTests("");
    const wxWindow* panel = frame->GetSizer()->GetItem(STATUS_PANEL)->GetWindow();
    const auto* logo = dynamic_cast<const ImagePanel*>(panel->GetChildren().GetLast()->GetData());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetSize(), wxSize(100, 100));
    EXPECT_EQ(logo->GetRect().GetRight(), panel->GetClientSize().x - 1);
    // Destroy() on a top-level window defers the deletion; pumping events lets it happen within
    // this test.
    frame->Destroy();
    test::pumpEvents();
}

TEST_F(ButtonBarTest, AWindowEnlargedVerticallyGivesTheNewHeightToTheNotebookAlone) {
    _frame->Show();
    test::pumpEvents();
    // Read after the events of Show(), so that the starting heights are those of a settled layout.
    const std::vector<int> before = heights();
    resizeBy(0, 200);
    const std::vector<int> after = heights();
    EXPECT_EQ(after[NOTEBOOK], before[NOTEBOOK] + 200);
    for (MainItem item : {RUN_ROW, JOURNAL_ROW, STATUS_PANEL}) EXPECT_EQ(after[item], before[item]) << item;
    EXPECT_EQ(mainItem(STATUS_PANEL)->GetRect().GetBottom(), _frame->GetClientSize().y - 1);
}

TEST_F(ButtonBarTest, AWindowEnlargedHorizontallySharesTheWidthEquallyAmongTheButtonsOfARow) {
    _frame->Show();
    resizeBy(300, 0);
    for (MainItem row : {RUN_ROW, JOURNAL_ROW}) {
        const wxSizerItemList& buttons = mainItem(row)->GetSizer()->GetChildren();
        const int first = buttons.front()->GetSize().x;
        EXPECT_GE(first, BUTTON_WIDTH);
        // A width that five does not divide leaves pixels over, so buttons may differ by one: 1002
        // pixels give widths of 200 and 201.
        for (const wxSizerItem* button : buttons) EXPECT_NEAR(button->GetSize().x, first, 1) << row;
        const int count = static_cast<int>(buttons.size());
        // Each button may be one pixel off the first, hence a tolerance of one per button: five
        // times 201 make 1005 against a true 1002.
        EXPECT_NEAR(first * count, mainItem(row)->GetClientSize().x, count) << row;
    }
}

}  // namespace
}  // namespace ravol
