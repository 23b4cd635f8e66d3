// The values the pages work out from another field (the automatic width, wavelength and erodibility
// from the maximum depth, a node count from a size and its lag, a size from a count) and the
// non-expert box's Apply, with a source that cannot be read: the field shows that its value cannot
// be worked out, from which field and its text, the Summary says so, and no unset number shows.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/panels/DomainInput.h"
#include "gui/panels/ErodibilityInput.h"
#include "gui/panels/NetworkInput.h"
#include "gui/panels/NexusInput.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/FieldName.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "support/gui/FindWindows.h"
#include "support/gui/NotebookPages.h"
#include "support/gui/PageFields.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

/// A value a page works out from `source`: the fields that show it once `setUp` ran, and the
/// Summary's words before it.
struct DerivedCase {
    // Names the case in the failure trace.
    const char* what;
    // Puts the pages in the state where the value is derived: Auto pressed, or the size or node
    // mode selected. It has to run before the derived fields are checked.
    std::function<void(MainFrame*)> setUp;
    // The field that gets the unreadable text. Like `derived`, it looks its control up in the
    // frame it is given, so the table holds no window pointers.
    std::function<NumericControl*(MainFrame*)> source;
    std::function<std::vector<NumericControl*>(MainFrame*)> derived;
    // Each is joined directly to the expected message, so it must be the Summary's text right up
    // to the value: "m * " is what stands between length and width in "500m * 400m". Empty where
    // the Summary is not checked for the message.
    std::vector<std::string> summaryLines;
};

// Gives null when the page has no such id or the control is of another class; the callers use the
// result unchecked.
NumericControl* numberIn(wxWindow* page, int id) {
    return dynamic_cast<NumericControl*>(page->FindWindow(id));
}

NetworkInput* channelPage(MainFrame* frame) {
    return test::findWindows<NetworkInput>(frame).front();
}

DomainInput* domainPage(MainFrame* frame) {
    return test::findWindows<DomainInput>(frame).front();
}

/// Presses the Auto button beside `field`, as the user does.
void pressAuto(NumericControl* field) {
    // Takes the first toggle under the field's parent, so the field must share that parent with
    // its own Auto button and no other toggle may come before it.
    wxToggleButton* toggle = test::findWindows<wxToggleButton>(field->GetParent()).front();
    // SetValue changes the look but sends no event. The page reacts to the event built below,
    // whose integer 1 says that the button is now down.
    toggle->SetValue(true);
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
    event.SetEventObject(toggle);
    event.SetInt(1);
    toggle->ProcessWindowEvent(event);
}

/// Selects the radio button `id` of `page`, as the user clicks it.
void selectRadio(wxWindow* page, int id) {
    // Setting the button releases the others of its group, but no event follows from SetValue, so
    // the page would keep its old mode without the one sent here.
    auto* button = dynamic_cast<wxRadioButton*>(page->FindWindow(id));
    button->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, id);
    event.SetEventObject(button);
    event.SetInt(1);
    button->ProcessWindowEvent(event);
}

const std::vector<DerivedCase>& derivedCases() {
    // Built once and shared by the tests, which is possible because the functions take the frame
    // as an argument. The automatic width case has to stay first: the screenshot test takes it
    // with front().
    static const std::vector<DerivedCase> cases = {
        {"the automatic width, wavelength and erodibility from the maximum depth",
         [](MainFrame* frame) {
             NetworkInput* page = channelPage(frame);
             pressAuto(numberIn(page, NetworkInput::ID_WIDTH));
             pressAuto(numberIn(page, NetworkInput::ID_WAVELENGTH));
             // The erodibility coefficient belongs to another input than the depth it follows, so
             // this case also covers a value derived across inputs.
             pressAuto(numberIn(test::findWindows<ErodibilityInput>(frame).front(),
                                ErodibilityInput::ID_COEFFICIENT));
         },
         [](MainFrame* frame) {
             return dynamic_cast<NumericControl*>(wxWindow::FindWindowByName("maxDepth", channelPage(frame)));
         },
         [](MainFrame* frame) {
             NetworkInput* page = channelPage(frame);
             return std::vector<NumericControl*>{numberIn(page, NetworkInput::ID_WIDTH),
                                                 numberIn(page, NetworkInput::ID_WAVELENGTH),
                                                 numberIn(test::findWindows<ErodibilityInput>(frame).front(),
                                                          ErodibilityInput::ID_COEFFICIENT)};
         },
         {"Width = ", "Wavelength = ", "Coefficient = "}},
        {"the node count from a lag",
         [](MainFrame* frame) { selectRadio(domainPage(frame), DomainInput::ID_SIZE_MODE); },
         [](MainFrame* frame) { return numberIn(domainPage(frame), DomainInput::ID_LAG_X); },
         [](MainFrame* frame) {
             // In size mode the count follows from length and lag, so a lag that cannot be read
             // leaves NX without a value.
             return std::vector<NumericControl*>{numberIn(domainPage(frame), DomainInput::ID_NX)};
         },
         {}},
        {"the size from a node count",
         [](MainFrame* frame) { selectRadio(domainPage(frame), DomainInput::ID_NODE_MODE); },
         [](MainFrame* frame) { return numberIn(domainPage(frame), DomainInput::ID_NY); },
         [](MainFrame* frame) {
             // In node mode the width follows from NY and its lag, the reverse of the case above.
             return std::vector<NumericControl*>{numberIn(domainPage(frame), DomainInput::ID_WIDTH)};
         },
         {"m * "}},
    };
    return cases;
}

class DerivedFields : public test::RunningFrame {};

TEST_F(DerivedFields, AValueWorkedOutFromAFieldThatCannotBeReadSaysSoNamingTheFieldAndItsText) {
    test::showOnScreen(_frame);
    // Counts on across texts and cases to alternate between typed keys and a value set at once, so
    // both ways of entry are tried without doubling the loop.
    size_t turn = 0;
    for (const DerivedCase& c : derivedCases()) {
        // Loads the pages afresh, so that the mode, the Auto buttons and the text left by the
        // previous case do not carry over into this one.
        _frame->load_panels();
        c.setUp(_frame);
        NumericControl* source = c.source(_frame);
        const std::string name = FieldName::of(source);
        for (const std::string& text : test::UNREADABLE_TEXTS) {
            SCOPED_TRACE(std::string(c.what) + ": '" + text + "'");
            // Repeated for each text, because the Summary is read at the end of a turn and typed
            // keys need the field on screen.
            test::showPageOf(source);
            if (turn++ % 2 == 0) {
                // Asserts that the field holds the text as typed; if a key were lost, the message
                // expected below would quote the wrong text.
                ASSERT_EQ(test::typeInto(*source, text), text);
            } else {
                // SetValue, unlike ChangeValue, sends the text event that makes the page work the
                // derived fields out again.
                source->SetValue(wxString::FromUTF8(text));
            }
            // For '3,5' the message ends in the field's name, a colon and the quoted text. An
            // empty text has nothing to quote, so the name is followed by "empty".
            const std::string said =
                "cannot be worked out from " + name + (text.empty() ? " empty" : ": '" + text + "'");
            for (const NumericControl* derived : c.derived(_frame)) {
                EXPECT_EQ(derived->GetValue().utf8_string(), said) << FieldName::of(derived);
                EXPECT_FALSE(derived->IsEnabled()) << FieldName::of(derived);
            }
            const std::string summary = test::summaryTab(_frame);
            // The three forms in which an unset number could leak into the Summary: the unset
            // real, the unset integer, and that integer printed with six significant digits.
            EXPECT_EQ(summary.find("e+30"), std::string::npos) << summary;
            EXPECT_EQ(summary.find("2147483647"), std::string::npos) << summary;
            EXPECT_EQ(summary.find("2.14748e+09"), std::string::npos) << summary;
            for (const std::string& line : c.summaryLines)
                EXPECT_NE(summary.find(line + said), std::string::npos) << summary;
        }
        // A number again gives numbers again.
        source->SetValue("20");
        // Validity is enough here: 20 stands for a depth, a lag and a node count in turn, and each
        // gives different numbers.
        for (const NumericControl* derived : c.derived(_frame))
            EXPECT_TRUE(derived->isValid()) << derived->GetValue().utf8_string();
    }
    _frame->load_panels();
}

TEST_F(DerivedFields, ChannelPageShowsAWidthThatCannotBeWorkedOut) {
    test::showOnScreen(_frame);
    test::showPageOf(channelPage(_frame));
    derivedCases().front().setUp(_frame);
    // A decimal comma is not read as 3.5, so the width pressed to Auto has no depth to follow.
    derivedCases().front().source(_frame)->SetValue("3,5");
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "channel_page_width_not_worked_out");
    test::summaryTab(_frame);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "summary_width_not_worked_out");
    _frame->load_panels();
}

TEST_F(DerivedFields, ApplyOfTheNonExpertBoxRefusesATargetItCannotReadNamingItAndItsText) {
    auto* nexus = test::findWindows<NexusInput>(_frame).front();
    // The witness that Apply changed nothing, compared after each refusal.
    const double depth = test::parameters().getDouble(kw::CHNL_MAX_DEPTH);
    for (const int id : {NexusInput::ID_MAX_DEPTH, NexusInput::ID_INDEX, NexusInput::ID_NET_TO_GROSS}) {
        NumericControl* field = numberIn(nexus, id);
        // Kept to be put back after the texts, so that the next field is the one unreadable target
        // when Apply is pressed.
        const wxString shown = field->GetValue();
        for (const std::string& text : {std::string("5 0"), std::string("0,5"), std::string("")}) {
            SCOPED_TRACE(FieldName::of(field) + " '" + text + "'");
            // No event is sent, so the refusal has to come from Apply reading the field and not
            // from a reaction to typing.
            field->ChangeValue(wxString::FromUTF8(text));
            const size_t before = _boxes.boxes().size();
            test::press(dynamic_cast<wxButton*>(nexus->FindWindow(NexusInput::ID_APPLY)));
            // A confirmation asked before or after the refusal would make the count rise by two.
            ASSERT_EQ(_boxes.boxes().size(), before + 1) << "one box, no question";
            const MessageBoxRequest& box = _boxes.boxes().back();
            EXPECT_EQ(box.title, "Error!");
            EXPECT_FALSE(box.question);
            // The reason depends on the text: "5 0" gives "'5 0' is not a number", while an empty
            // field is called empty instead of being quoted.
            const std::string why = text.empty() ? "the field is empty" : "'" + text + "' is not a number";
            EXPECT_NE(box.text.find("\nRefused " + FieldName::of(field) + ": " + why), std::string::npos)
                << box.text;
            EXPECT_EQ(box.text.find("e+30"), std::string::npos) << box.text;
            EXPECT_EQ(test::parameters().getDouble(kw::CHNL_MAX_DEPTH), depth) << "nothing is applied";
        }
        field->ChangeValue(shown);
    }
    // Draws the last refusal recorded, that of the net to gross field left empty, since the boxes
    // in the loop were caught and not shown.
    test::screenshotOfBox(_frame, _boxes.boxes().back().text, "Error!", wxOK | wxICON_ERROR,
                          "non_expert_apply_refusal_box");
}

}  // namespace
}  // namespace ravol
