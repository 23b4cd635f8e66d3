// The dialogs that choose the class edits of a proportion viewer: their lines, their flags and the
// moves of the classify list.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/analysis/ClassifyStringDialog.h"
#include "gui/analysis/ProportionConcatenateFaciesDialog.h"
#include "gui/analysis/ProportionRemoveDialog.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

const std::vector<std::string> KEYS = {"CL", "PB", "SP", "CSI"};
// Shorter than KEYS on purpose: PB has an empty long name and CSI has none at all, so both ways of
// lacking one are covered.
const std::vector<std::string> NAMES = {"Channel Lag", "", "Sand Plug"};

// In the order findWindows gives them, which the tests compare with the order of the classes.
std::vector<std::string> labels(wxWindow* dialog) {
    std::vector<std::string> found;
    for (const wxCheckBox* box : test::findWindows<wxCheckBox>(dialog))
        found.push_back(box->GetLabel().utf8_string());
    return found;
}

TEST(ClassEditDialogs, LinesShowTheLongNameOnlyWhenThereIsOne) {
    const std::vector<std::string> expected = {"CL (Channel Lag)", "PB", "SP (Sand Plug)", "CSI"};
    ProportionRemoveDialog remove(KEYS, NAMES, nullptr);
    EXPECT_EQ(remove.GetTitle(), "Remove Dialog");
    EXPECT_EQ(labels(&remove), expected);
    ProportionConcatenateFaciesDialog concatenate(KEYS, NAMES, nullptr);
    EXPECT_EQ(concatenate.GetTitle(), "Concatenate Facies Dialog");
    EXPECT_EQ(labels(&concatenate), expected);
    ClassifyStringDialog classify(KEYS, NAMES, nullptr);
    EXPECT_EQ(classify.GetTitle(), "Classify Dialog");
    // The classify dialog shows its classes in a list box and not as check boxes, so labels()
    // would find none of them.
    const wxArrayString lines = test::findWindows<wxListBox>(&classify).front()->GetStrings();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected);
    for (wxDialog* dialog : std::vector<wxDialog*>{&remove, &concatenate, &classify}) {
        test::showOnScreen(dialog);
        // The file name comes from the first word of the title: "Remove Dialog" gives
        // remove_dialog.
        test::saveScreenshot(dialog, dialog->GetTitle().Lower().BeforeFirst(' ').utf8_string() + "_dialog");
    }
}

TEST(ClassEditDialogs, FlagsFollowTheBoxesOnePerClass) {
    const struct {
        // One flag per key, since the loop below uses the box index to read it. The cases are
        // none, all and a mix.
        std::vector<bool> ticked;
    } cases[] = {{{false, false, false, false}}, {{true, true, true, true}}, {{false, true, false, true}}};
    for (const auto& c : cases) {
        ProportionRemoveDialog remove(KEYS, NAMES, nullptr);
        ProportionConcatenateFaciesDialog concatenate(KEYS, NAMES, nullptr);
        for (wxDialog* dialog : std::vector<wxDialog*>{&remove, &concatenate}) {
            const auto boxes = test::findWindows<wxCheckBox>(dialog);
            for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetValue(c.ticked[i]);
        }
        test::findWindows<wxTextCtrl>(&concatenate).front()->SetValue("Bars");
        // Starts with one stale value, so the test fails if getChecked appends to the vector or
        // keeps its old size.
        std::vector<bool> flags = {true};
        remove.getChecked(flags);
        EXPECT_EQ(flags, c.ticked);
        std::string name;
        concatenate.getSelection(flags, name);
        EXPECT_EQ(flags, c.ticked);
        EXPECT_EQ(name, "Bars");
    }
}

/// Each of the three dialogs on the four classes.
std::vector<std::unique_ptr<wxDialog>> classDialogs() {
    // The dialogs have no parent, so the returned pointers are their only owners and destroy them.
    std::vector<std::unique_ptr<wxDialog>> dialogs;
    dialogs.push_back(std::make_unique<ProportionRemoveDialog>(KEYS, NAMES, nullptr));
    dialogs.push_back(std::make_unique<ProportionConcatenateFaciesDialog>(KEYS, NAMES, nullptr));
    dialogs.push_back(std::make_unique<ClassifyStringDialog>(KEYS, NAMES, nullptr));
    return dialogs;
}

/// The focus on the first class line, as when the dialog opens.
void focusFirstChoice(wxDialog& dialog) {
    // Looks at direct children only and stops at the first match. Without one the focus stays
    // where it was.
    for (wxWindow* child : dialog.GetChildren())
        if (dynamic_cast<wxCheckBox*>(child) != nullptr || dynamic_cast<wxListBox*>(child) != nullptr) {
            child->SetFocus();
            return;
        }
}

// Sends the button's event straight to it, without the mouse. ASSERT_NE leaves only this helper,
// before the null button would be used, and not the calling test.
void click(wxDialog& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// Every ending is tried on fresh dialogs, four endings on three dialogs, and each must end with
// the code of the matching button.
TEST(ClassEditDialogs, OkAndEnterConfirmCancelAndEscapeDismiss) {
    const struct {
        const char* how;
        std::function<void(wxDialog&)> act;
        int ended;
    } endings[] = {
        {"OK", [](wxDialog& dialog) { click(dialog, wxID_OK); }, wxID_OK},
        {"Cancel", [](wxDialog& dialog) { click(dialog, wxID_CANCEL); }, wxID_CANCEL},
        {"Enter", [](wxDialog&) { wxUIActionSimulator().Char(WXK_RETURN); }, wxID_OK},
        {"Escape", [](wxDialog&) { wxUIActionSimulator().Char(WXK_ESCAPE); }, wxID_CANCEL},
    };
    for (const auto& ending : endings)
        for (const auto& dialog : classDialogs()) {
            // With no close box in the title bar, the buttons and keys tried here are the ways out
            // that matter.
            EXPECT_FALSE(dialog->HasFlag(wxCLOSE_BOX)) << dialog->GetTitle();
            const int ended = test::whileModal(*dialog, [&] {
                // Simulated keys go to the window that has the focus, so it must be inside the
                // dialog before Enter or Escape is sent.
                focusFirstChoice(*dialog);
                ending.act(*dialog);
            });
            EXPECT_EQ(ended, ending.ended) << dialog->GetTitle() << " " << ending.how;
        }
}

// Finds the button by its label, for buttons whose id the test does not know. A label that matches
// none sends nothing.
void press(wxDialog& dialog, const wxString& label) {
    for (wxButton* button : test::findWindows<wxButton>(&dialog))
        if (button->GetLabel() == label) {
            wxCommandEvent event(wxEVT_BUTTON, button->GetId());
            event.SetEventObject(button);
            button->ProcessWindowEvent(event);
        }
}

std::vector<std::string> lines(const wxListBox* list) {
    const wxArrayString shown = list->GetStrings();
    return {shown.begin(), shown.end()};
}

TEST(ClassifyMoves, UpAndDownMoveTheSelectedLineWithinTheList) {
    const struct {
        int selected;
        const char* button;
        std::vector<std::string> keys;
        int selectedAfter;
    } cases[] = {
        {1, "Up", {"PB", "CL", "SP", "CSI"}, 0},
        {1, "Down", {"CL", "SP", "PB", "CSI"}, 2},
        {0, "Up", KEYS, 0},
        {3, "Down", KEYS, 3},
        {wxNOT_FOUND, "Up", KEYS, wxNOT_FOUND},
        {wxNOT_FOUND, "Down", KEYS, wxNOT_FOUND},
    };
    for (const auto& c : cases) {
        // Without long names the lines are the bare keys, so the list can be compared with the
        // same expected values as getKeys().
        ClassifyStringDialog dialog(KEYS, {}, nullptr);
        wxListBox* list = test::findWindows<wxListBox>(&dialog).front();
        list->SetSelection(c.selected);
        press(dialog, c.button);
        // The dialog's answer and the list on screen are checked apart, as a move has to change
        // both.
        EXPECT_EQ(dialog.getKeys(), c.keys) << c.button << " " << c.selected;
        EXPECT_EQ(lines(list), c.keys) << c.button << " " << c.selected;
        EXPECT_EQ(list->GetSelection(), c.selectedAfter) << c.button << " " << c.selected;
    }
}

TEST(ClassifyMoves, RevertReversesAndTwiceRestores) {
    ClassifyStringDialog dialog(KEYS, {}, nullptr);
    wxListBox* list = test::findWindows<wxListBox>(&dialog).front();
    // A line is selected first to show that Revert clears the selection and does not carry it to
    // the line's new place.
    list->SetSelection(2);
    press(dialog, "Revert");
    const std::vector<std::string> reversed = {"CSI", "SP", "PB", "CL"};
    EXPECT_EQ(dialog.getKeys(), reversed);
    EXPECT_EQ(lines(list), reversed);
    EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
    press(dialog, "Revert");
    EXPECT_EQ(dialog.getKeys(), KEYS);
    EXPECT_EQ(lines(list), KEYS);
}

}  // namespace
}  // namespace ravol
