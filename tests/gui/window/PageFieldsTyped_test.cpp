// Every number field of every parameter page, found by walking the pages as the window shows them:
// a text typed at the keyboard stays whole in the field, and is read whole or refused naming the field,
// never read as another number ("45,5" typed is no 455, "0,001" no 1).
#include <gtest/gtest.h>
#include <wx/bookctrl.h>

#include <string>
#include <vector>

#include "gui/shell/CommandIds.h"
#include "gui/widgets/FieldName.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

/// A text as the user types it, and what a field reads of it: a real field the value, or a refusal;
/// an integer field the value when it is whole, or a refusal.
struct Typed {
    const char* text;
    double value;  // the unset real when refused
    bool whole;    // the value is a whole number
};

const double REFUSED = NumericControl::UNSET_REAL;

const std::vector<Typed> TYPED = {
    {"45,5", REFUSED, false}, {"0.5abc", REFUSED, false}, {"1e400", REFUSED, false},
    {"1e-3", 0.001, false},   {"2.5E2", 250.0, true},     {"2.5E+2", 250.0, true},
};

/// Shows the pages of the books around `window`, down from the main notebook, so that it is on screen.
void bringIntoView(wxWindow* window) {
    std::vector<std::pair<wxBookCtrlBase*, wxWindow*>> books;
    for (wxWindow* child = window; child->GetParent() != nullptr; child = child->GetParent()) {
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child->GetParent())) books.emplace_back(book, child);
    }
    for (auto at = books.rbegin(); at != books.rend(); ++at) {
        const int page = at->first->FindPage(at->second);
        if (page != wxNOT_FOUND && at->first->GetSelection() != page) at->first->ChangeSelection(page);
    }
    test::pumpEvents();
}

class PageFieldsTyped : public test::RunningFrame {
protected:
    /// The number fields of the parameter notebook a user can type into as the window opens.
    std::vector<NumericControl*> typableFields() {
        std::vector<NumericControl*> fields;
        for (NumericControl* field : test::findWindows<NumericControl>(_frame->FindWindow(ID_NOTEBOOK))) {
            bringIntoView(field);
            if (field->IsShownOnScreen() && field->IsEnabled() && field->IsEditable())
                fields.push_back(field);
        }
        return fields;
    }
};

TEST_F(PageFieldsTyped, EveryFieldKeepsTheTextTypedAndReadsItWholeOrRefusesItByName) {
    test::showOnScreen(_frame);
    const std::vector<NumericControl*> fields = typableFields();
    // The Domain, Channel, Avulsion, Aggradation, Misc pages and the others: dozens of fields.
    ASSERT_GE(fields.size(), 30u);
    for (NumericControl* field : fields) {
        const std::string name = FieldName::of(field);
        ASSERT_FALSE(name.empty()) << "every field is named by what the user reads around it";
        bringIntoView(field);
        const wxString shown = field->GetValue();
        // A field of whole numbers judges a fraction as it judges any text.
        field->ChangeValue("0.5");
        const bool integer = !field->isValid();
        field->ChangeValue(shown);
        for (const Typed& typed : TYPED) {
            SCOPED_TRACE(name + " typed " + typed.text);
            _log.clear();
            ASSERT_EQ(test::typeInto(*field, typed.text), typed.text) << "no key typed is dropped";
            const bool read = typed.value != REFUSED && (!integer || typed.whole);
            // The pages follow the keys, collect the field as a launch does, then the field is read
            // itself: the text is refused once, naming the field, or read whole; no text on the way
            // ("1e" to "1e-3") and no other field is refused.
            _frame->collect_panels();
            // A page may show a value of its own in place of a text it refused, and says so (the
            // seed the kernel gives).
            if (field->GetValue().utf8_string() == typed.text)
                EXPECT_EQ(field->getDouble(), read ? typed.value : REFUSED);
            else
                EXPECT_FALSE(read) << "only a refused text is replaced";
            std::vector<std::string> refusals;
            for (const std::string& error : _log.errors()) {
                if (error.starts_with("Refused ")) refusals.push_back(error);
            }
            const std::string why = typed.value != REFUSED ? "' is not a whole number" : "' is not a number";
            EXPECT_EQ(refusals, read
                                    ? std::vector<std::string>{}
                                    : std::vector<std::string>{"Refused " + name + ": '" + typed.text + why});
            field->ChangeValue(shown);
            field->getDouble();
        }
    }
    _frame->load_panels();
}

}  // namespace
}  // namespace ravol
