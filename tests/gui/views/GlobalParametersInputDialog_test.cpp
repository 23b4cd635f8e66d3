/*
 * Drives the refresh period dialog from typed text to the number it hands back. An entry is judged
 * in two places, when OK is pressed and when getRefreshPeriod reads the field, and both report a
 * refusal to the kernel log. A short period is accepted but brings up a note, which the tests
 * catch either as a recorded request or as a real message box.
 */
#include "gui/views/GlobalParametersInputDialog.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "gui/shell/ToolkitBoxes.h"
#include "gui/widgets/NumericControl.h"
#include "support/RecordingBoxes.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

const std::string NOTE = "Higher refreshment period might\nimprove computation speed";
constexpr int CURRENT = 100;

// Relies on the period being the first numeric field found; at() throws if the dialog has none.
NumericControl* periodField(wxWindow* dialog) {
    return test::findWindows<NumericControl>(dialog).at(0);
}

TEST(GlobalParametersInputDialog, ShowsTheCurrentPeriodBetweenItsTwoTextsAsAnIntegerThatMayBeNegative) {
    GlobalParametersInputDialog dialog(CURRENT, nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Graphic Parameters Definition");
    EXPECT_EQ(dialog.GetName(), "Global Parameters DialogBox");
    EXPECT_FALSE(dialog.HasFlag(wxCLOSE_BOX) || dialog.HasFlag(wxSYSTEM_MENU));
    std::vector<std::string> texts;
    for (wxStaticText* text : test::findWindows<wxStaticText>(&dialog))
        texts.push_back(text->GetLabel().utf8_string());
    EXPECT_EQ(texts, (std::vector<std::string>{"Graphic window is refreshed every ", " iterations."}));
    NumericControl* field = periodField(&dialog);
    EXPECT_EQ(field->GetName(), "NC");
    EXPECT_EQ(field->GetValue(), "100");
    EXPECT_EQ(test::takes(*field), "-") << "a whole number, negative or not";
}

TEST(GlobalParametersInputDialog, GivesAPeriodOfAtLeastOneAndNotesTheShortOnes) {
    struct Case {
        const char* typed;
        bool given;
        int period;
        std::vector<std::string> notes;
        std::vector<std::string> errors;
    };
    const std::string REFUSED = "Refused Graphic Parameters Definition / Graphic window is refreshed every: ";
    // The note stops at 10: 9 still brings it, 10 does not. The largest int, 2147483647, is
    // refused with the wording for non-positive numbers, while one less is accepted. Digits beyond
    // the int range get "not valid", and an empty field counts as not positive instead of not a
    // number.
    const std::vector<Case> cases = {
        {"5", true, 5, {NOTE}, {}},
        {"1", true, 1, {NOTE}, {}},
        {"9", true, 9, {NOTE}, {}},
        {"10", true, 10, {}, {}},
        {"2147483646", true, 2147483646, {}, {}},
        {"0", false, CURRENT, {}, {"Integer number must be positive: '0'"}},
        {"-3", false, CURRENT, {}, {"Integer number must be positive: '-3'"}},
        {"", false, CURRENT, {}, {"Integer number must be positive: ''"}},
        {"2147483647", false, CURRENT, {}, {"Integer number must be positive: '2147483647'"}},
        {"12abc", false, CURRENT, {}, {REFUSED + "'12abc' is not a number"}},
        {"-", false, CURRENT, {}, {REFUSED + "'-' is not a number"}},
        {"45,5", false, CURRENT, {}, {REFUSED + "'45,5' is not a number"}},
        {"99999999999", false, CURRENT, {}, {"Integer number not valid: '99999999999'"}},
        {"-99999999999", false, CURRENT, {}, {"Integer number not valid: '-99999999999'"}},
    };
    for (const Case& c : cases) {
        GlobalParametersInputDialog dialog(CURRENT, nullptr);
        const test::DialogFiller filler([&](wxDialog*) { periodField(&dialog)->ChangeValue(c.typed); });
        // The run ends with OK even for entries refused later, so the outcome below is decided by
        // getRefreshPeriod alone.
        ASSERT_EQ(dialog.ShowModal(), wxID_OK) << c.typed;
        // The recorders are made after the modal run and anew for each case, so they hold only
        // what getRefreshPeriod reports.
        const test::RecordingBoxes boxes;
        const test::KernelLog log;
        // Starts at the current period because a refusal must leave the caller's value untouched.
        int period = CURRENT;
        EXPECT_EQ(dialog.getRefreshPeriod(period), c.given) << c.typed;
        EXPECT_EQ(period, c.period) << c.typed;
        std::vector<std::string> notes;
        for (const MessageBoxRequest& box : boxes.boxes()) {
            EXPECT_EQ(box.title, "Nota Bene");
            notes.push_back(box.text);
        }
        EXPECT_EQ(notes, c.notes) << c.typed;
        EXPECT_EQ(log.errors(), c.errors) << c.typed;
    }
}

TEST(GlobalParametersInputDialog, OkStaysOpenOnAnEntryThatIsNoPeriodAndEscapeCancels) {
    struct Case {
        const char* typed;
        int key;
        int ended;
        std::vector<std::string> errors;
    };
    // Escape with "0" cancels and logs nothing: an entry is not checked when the dialog is given
    // up.
    const std::vector<Case> cases = {
        {"0", WXK_RETURN, test::STILL_OPEN, {"Integer number must be positive: '0'"}},
        {"", WXK_RETURN, test::STILL_OPEN, {"Integer number must be positive: ''"}},
        {"-4", WXK_RETURN, test::STILL_OPEN, {"Integer number must be positive: '-4'"}},
        {"7", WXK_RETURN, wxID_OK, {}},
        {"0", WXK_ESCAPE, wxID_CANCEL, {}},
    };
    for (const Case& c : cases) {
        GlobalParametersInputDialog dialog(CURRENT, nullptr);
        const test::RecordingBoxes boxes;
        const test::KernelLog log;
        NumericControl* field = periodField(&dialog);
        const int ended = test::whileModal(dialog, [&] {
            field->ChangeValue(c.typed);
            // The simulator types into whichever window has the focus, so the field must take it
            // before the key is sent.
            field->SetFocus();
            wxUIActionSimulator().Char(c.key);
        });
        EXPECT_EQ(ended, c.ended) << c.typed << " key " << c.key;
        EXPECT_EQ(log.errors(), c.errors) << c.typed << " key " << c.key;
        // Holds for "7" as well, although 7 is short enough for the note: pressing OK does not
        // raise it, reading the period does.
        EXPECT_TRUE(boxes.boxes().empty()) << c.typed;
    }
}

TEST(GlobalParametersInputDialog, TheWindowsNoteCarriesTheInformationIcon) {
    // Real message boxes are needed here, since the icon is read from the box's own style.
    MessageBoxes::install(ToolkitBoxes::present);
    GlobalParametersInputDialog dialog(CURRENT, nullptr);
    periodField(&dialog)->ChangeValue("5");
    std::vector<long> icons;
    std::vector<std::string> titles;
    {
        // Must exist before the period is read, because the note is modal and the call returns
        // only once it is closed. The inner block ends the filler's life before the presenter is
        // taken away.
        const test::DialogFiller filler([&](wxDialog* box) {
            auto* message = dynamic_cast<wxMessageDialog*>(box);
            ASSERT_NE(message, nullptr);
            // The mask drops the button bits, leaving just the icon to compare.
            icons.push_back(message->GetMessageDialogStyle() & wxICON_MASK);
            titles.push_back(message->GetTitle().utf8_string());
        });
        int period = CURRENT;
        EXPECT_TRUE(dialog.getRefreshPeriod(period));
        EXPECT_EQ(period, 5);
    }
    // The presenter is shared by the whole program, so it is removed before the checks, lest later
    // tests open real boxes.
    MessageBoxes::install(nullptr);
    EXPECT_EQ(icons, std::vector<long>{wxICON_INFORMATION});
    EXPECT_EQ(titles, std::vector<std::string>{"Nota Bene"});
}

TEST(GlobalParametersInputDialog, Screenshot) {
    // On the heap because Destroy() deletes the dialog itself; the deletion is deferred, and
    // pumping the events completes it.
    auto* dialog = new GlobalParametersInputDialog(CURRENT, nullptr);
    test::showOnScreen(dialog);
    const wxImage image = test::saveScreenshot(dialog, "refresh_period_dialog");
    EXPECT_GT(test::countColours(image), 2u);
    dialog->Hide();
    dialog->Destroy();
    test::pumpEvents();
}

}  // namespace
}  // namespace ravol
