// The value dialogs: what they show, what they let type, and Enter and Escape over all of them.
#include "gui/widgets/ValueDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "gui/panels/GaussianDistributionInputDialog.h"
#include "gui/panels/LognormalDistributionInputDialog.h"
#include "gui/panels/NumberInputDialog.h"
#include "gui/panels/PoissonInputDialog.h"
#include "gui/panels/RealInputDialog.h"
#include "gui/panels/UniformDistributionInputDialog.h"
#include "gui/widgets/NumericControl.h"
#include "support/RecordingBoxes.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

// One row of the table the dialog tests share. make returns a new dialog at each call and the
// caller has to take ownership of it; labels and shown are listed in the order of the dialog's
// rows.
struct DialogCase {
    const char* screenshot;
    std::function<wxDialog*()> make;
    const char* title;
    const char* name;
    std::vector<std::string> labels;
    std::vector<std::string> shown;
    const char* typable;  // which of a fraction "." and a negative number "-" the fields take
};

// Built once, at the first call, and handed out by reference. The initial values probe the
// formatting: 1234567 and 3.14159265 must appear with all their digits, where a six-digit default
// would round them, and 1e30 appears as "1e+30".
const std::vector<DialogCase>& dialogs() {
    static const std::vector<DialogCase> cases = {
        {"number_input_dialog",
         [] { return new NumberInputDialog(1234567, "Period", nullptr); },
         "Number Input Dialog",
         "Number DialogBox",
         {"Period:"},
         {"1234567"},
         ""},
        {"real_input_dialog",
         [] { return new RealInputDialog(1234567.0, "Constant", nullptr); },
         "Number Input Dialog",
         "Number DialogBox",
         {"Constant:"},
         {"1234567"},
         ".-"},
        {"poisson_input_dialog",
         [] { return new PoissonInputDialog(0.5, nullptr); },
         "Poisson Process Definition",
         "Poisson DialogBox",
         {"Parameter:"},
         {"0.5"},
         "."},
        {"normal_distribution_dialog",
         [] {
             return new GaussianDistributionInputDialog({2.0, 0.25}, nullptr);
         },
         "Normal Distribution Definition",
         "Normal Distribution DialogBox",
         {"Mean:", "Standard deviation:"},
         {"2", "0.25"},
         "."},
        {"lognormal_distribution_dialog",
         [] {
             return new LognormalDistributionInputDialog({3.14159265, 1e30}, nullptr);
         },
         "Lognormal Distribution Definition",
         "Lognormal Distribution DialogBox",
         {"Mean:", "Standard deviation:"},
         {"3.14159265", "1e+30"},
         "."},
        {"uniform_distribution_dialog",
         [] {
             return new UniformDistributionInputDialog({-2.5, 1e30}, nullptr);
         },
         "Uniform Distribution Definition",
         "Uniform Distribution DialogBox",
         {"Minimum:", "Maximum:"},
         {"-2.5", "1e+30"},
         ".-"},
    };
    return cases;
}

// Wraps the new dialog in its owner, so it is released when the test's variable goes out of scope,
// also after a fatal assertion.
test::OwnedDialog make(const DialogCase& c) {
    return test::owned(c.make());
}

// Collects the texts in the order findWindows returns the controls, which must match the order in
// the table. A static text has a label but no GetValue, so the branch must be settled at compile
// time.
template <class T>
std::vector<std::string> texts(wxWindow* dialog) {
    std::vector<std::string> found;
    for (T* window : test::findWindows<T>(dialog)) {
        if constexpr (std::is_same_v<T, wxStaticText>) {
            found.push_back(window->GetLabel().utf8_string());
        } else {
            found.push_back(window->GetValue().utf8_string());
        }
    }
    return found;
}

TEST(ValueDialog, EachShowsItsTitleRowsAndInitialValuesOverOkAndCancel) {
    for (const DialogCase& c : dialogs()) {
        const auto dialog = make(c);
        EXPECT_EQ(dialog->GetTitle(), c.title) << c.screenshot;
        EXPECT_EQ(dialog->GetName(), c.name) << c.screenshot;
        // With a caption but no close box or system menu, the title bar offers no way out, and the
        // dialog ends through OK, Cancel or their keys.
        EXPECT_TRUE(dialog->HasFlag(wxCAPTION) && dialog->HasFlag(wxRESIZE_BORDER)) << c.screenshot;
        EXPECT_FALSE(dialog->HasFlag(wxCLOSE_BOX) || dialog->HasFlag(wxSYSTEM_MENU)) << c.screenshot;
        EXPECT_EQ(texts<wxStaticText>(dialog.get()), c.labels) << c.screenshot;
        EXPECT_EQ(texts<NumericControl>(dialog.get()), c.shown) << c.screenshot;
        // Every field is checked, so in the dialogs with two rows both must follow the same typing
        // rule.
        for (NumericControl* field : test::findWindows<NumericControl>(dialog.get())) {
            EXPECT_EQ(field->GetName(), "NC") << c.screenshot;
            EXPECT_EQ(test::takes(*field), c.typable) << c.screenshot;
        }
        EXPECT_NE(dialog->FindWindow(wxID_OK), nullptr) << c.screenshot;
        EXPECT_NE(dialog->FindWindow(wxID_CANCEL), nullptr) << c.screenshot;
    }
}

TEST(ValueDialog, TheNumberDialogsFieldHasIdZeroAndReadsItsUnsignedValueBackUnchanged) {
    // 2147483647 is the largest signed 32-bit number. A double holds it exactly, so comparing with
    // == is sound.
    for (unsigned int value : {0u, 1234567u, 2147483647u}) {
        NumberInputDialog dialog(value, "Iteration", nullptr);
        EXPECT_EQ(dialog.field()->GetId(), 0);
        // The filler changes nothing and confirms with OK, so what is read is the initial value
        // after its trip through the field's text.
        const test::DialogFiller untouched([](wxDialog*) {});
        ASSERT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_EQ(dialog.getValue(), static_cast<double>(value));
    }
}

TEST(ValueDialog, KeysTypedInTheNumberDialogAreKeptWholeAndReadWholeOrRefused) {
    // Typed as pasted: never the digits alone ("1a.-2 e+3" is no 123); a text the field cannot read
    // keeps the dialog open behind a box that names the field and the text.
    struct Case {
        const char* typed;
        int ended;
        double read;
    };
    // "2.5E2" is read as 250 and closes the dialog. The other text is no number as a whole: it
    // reads as 1e30 and Enter leaves the dialog open.
    const std::vector<Case> cases = {{"1a.-2 e+3", test::STILL_OPEN, 1e30}, {"2.5E2", wxID_OK, 250.0}};
    for (const Case& c : cases) {
        NumberInputDialog dialog(7, "Period", nullptr);
        const test::RecordingBoxes boxes;
        // The result is the code the dialog ended with, or STILL_OPEN if the keys did not close
        // it.
        const int ended = test::whileModal(dialog, [&] {
            // The initial 7 has to go, or the typed text would join it. The focus is needed
            // because simulated keys go to whichever window has it.
            dialog.field()->ChangeValue("");
            dialog.field()->SetFocus();
            wxUIActionSimulator typist;
            typist.Text(c.typed);
            typist.Char(WXK_RETURN);
        });
        ASSERT_EQ(ended, c.ended) << c.typed;
        EXPECT_EQ(dialog.field()->GetValue(), c.typed);
        EXPECT_EQ(dialog.getValue(), c.read) << c.typed;
        // Comparing whole lists checks the count too: no box at all after OK, and exactly one
        // after a refusal.
        const std::vector<std::string> said =
            c.ended == wxID_OK ? std::vector<std::string>{}
                               : std::vector<std::string>{
                                     "Error: Cannot take these values: mend these fields.\n"
                                     "Refused Number Input Dialog / Period: '" +
                                     std::string(c.typed) + "' is not a number"};
        std::vector<std::string> texts;
        for (const MessageBoxRequest& box : boxes.boxes()) texts.push_back(box.text);
        EXPECT_EQ(texts, said) << c.typed;
    }
}

// A null typed leaves the field as it opened, which shows that 3.14159265 comes back without
// losing digits. An empty text differs from that: it is accepted by OK and reads as 1e30.
TEST(ValueDialog, TheSingleValueDialogsReadTheirFieldAsAReal) {
    struct Case {
        std::function<SingleValueDialog*()> make;
        const char* typed;
        double read;
    };
    const std::vector<Case> cases = {
        {[] { return new RealInputDialog(3.14159265, "Constant", nullptr); }, nullptr, 3.14159265},
        {[] { return new RealInputDialog(1.0, "Constant", nullptr); }, "-2.5", -2.5},
        {[] { return new PoissonInputDialog(0.5, nullptr); }, "", 1e30},
        {[] { return new NumberInputDialog(5, "Period", nullptr); }, "12", 12.0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<SingleValueDialog> dialog(c.make());
        // The filler works through the dialog pointer while ShowModal is blocking, so the dialog
        // must stay alive until that call returns.
        const test::DialogFiller filler([&](wxDialog*) {
            if (c.typed != nullptr) dialog->field()->ChangeValue(c.typed);
        });
        ASSERT_EQ(dialog->ShowModal(), wxID_OK);
        // Streaming a null character pointer is not allowed, hence the word used in its place.
        EXPECT_EQ(dialog->getValue(), c.read) << (c.typed ? c.typed : "initial");
    }
}

TEST(ValueDialog, EnterConfirmsAsOkAndEscapeCancelsInEveryDialog) {
    const std::vector<std::pair<int, int>> keys = {{WXK_RETURN, wxID_OK}, {WXK_ESCAPE, wxID_CANCEL}};
    for (const DialogCase& c : dialogs()) {
        for (const auto& [key, answer] : keys) {
            // Each key gets a new dialog, since the one before has already ended with an answer.
            const auto dialog = make(c);
            NumericControl* field = test::findWindows<NumericControl>(dialog.get()).front();
            const int ended = test::whileModal(*dialog, [&] {
                // The key is sent with the first field focused, so the field must let Enter and
                // Escape through to the dialog rather than keep them.
                field->SetFocus();
                wxUIActionSimulator().Char(key);
            });
            EXPECT_EQ(ended, answer) << c.screenshot << " key " << key;
        }
    }
}

TEST(ValueDialog, ScreenshotsOfEveryDialog) {
    for (const DialogCase& c : dialogs()) {
        const auto dialog = make(c);
        test::showOnScreen(dialog.get());
        // The picture is saved under the case's own name, so these names must differ from one
        // another.
        const wxImage image = test::saveScreenshot(dialog.get(), c.screenshot);
        EXPECT_GT(test::countColours(image), 2u) << c.screenshot;
    }
}

}  // namespace
}  // namespace ravol
