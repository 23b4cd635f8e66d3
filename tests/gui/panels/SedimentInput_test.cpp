// The sediment-load box on its own: the templates of each system type, the running total of the
// class shares, records in and out, the enabling the grain-size page asks for, and the summary.
#include "gui/panels/SedimentInput.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/widgets/NumericControl.h"
#include "interface/iParameters.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

using SedimentId = SedimentInput::ControlId;
using Shares = std::vector<std::string>;

// Holds one sediment box in a frame and reaches its controls by window id, as their pointers are
// not exposed to the test. The system type belongs to the shared kernel parameters, not to the
// page, so it outlives each test.
class SedimentInputTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "sediment");
        _page = new SedimentInput(_frame);
    }
    void TearDown() override {
        _frame->Destroy();
        test::pumpEvents();
        // The template test ends on a turbiditic case; without this reset the next test would get
        // the turbiditic rows.
        KernelAccess::parameters()->setFluvial();
    }

    // The class fields have consecutive ids, so `k` runs from 0 to CLASS_COUNT - 1. Outside that
    // range the lookup yields a null pointer or another kind of control, and the callers do not
    // check for it.
    NumericControl* classField(int k) const {
        return dynamic_cast<NumericControl*>(_page->FindWindow(SedimentId::ID_FIRST_CLASS + k));
    }
    NumericControl* concentration() const {
        return dynamic_cast<NumericControl*>(_page->FindWindow(SedimentId::ID_CONCENTRATION));
    }
    // Returns the texts as displayed rather than parsed numbers, so "0" and an empty field stay
    // distinct.
    Shares shown() const {
        Shares texts;
        for (int k = 0; k < SedimentParams::CLASS_COUNT; ++k)
            texts.push_back(classField(k)->GetValue().utf8_string());
        return texts;
    }
    std::string total() const {
        return dynamic_cast<wxStaticText*>(_page->FindWindow(SedimentId::ID_TOTAL))->GetLabel().utf8_string();
    }
    // Template buttons are numbered from 0 in the order Standard, Sandy, Fine Grained, Muddy.
    void pressTemplate(int k) const {
        test::press(dynamic_cast<wxButton*>(_page->FindWindow(SedimentId::ID_FIRST_TEMPLATE + k)));
    }
    /// Types a text as the user does: the field raises its text event.
    void type(int k, const char* text) const {
        // ChangeValue sets the text silently, so the event is sent by hand. ProcessWindowEvent
        // runs the handlers before it returns, which lets a test read the new total straight
        // after.
        classField(k)->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT, classField(k)->GetId());
        event.SetEventObject(classField(k));
        classField(k)->ProcessWindowEvent(event);
    }
    SedimentParams collected() const {
        SedimentParams params;
        _page->getParams(params);
        return params;
    }

    wxFrame* _frame = nullptr;
    SedimentInput* _page = nullptr;
};

TEST_F(SedimentInputTest, AFreshPageShowsFifteenZerosAndNoTotal) {
    EXPECT_EQ(shown(), Shares(15, "0"));
    // An untouched page has an empty total, not "0%"; the zero percentage appears once a field has
    // been edited to something that counts as nothing.
    EXPECT_EQ(total(), "");
    EXPECT_EQ(concentration()->GetValue(), "0");
    std::vector<std::string> buttons;
    for (const wxButton* button : test::findWindows<wxButton>(_page))
        buttons.push_back(button->GetLabel().utf8_string());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Standard", "Sandy", "Fine Grained", "Muddy"}));
}

TEST_F(SedimentInputTest, EachTemplateFillsItsRowForTheSystemTypeInForce) {
    // Shared by two cases below. Like every other row in the table it adds up to 100, which is why
    // one expected total serves all cases.
    const Shares standard = {"0", "0", "0", "0", "2", "3", "6", "13", "27", "26", "10", "8", "5", "0", "0"};
    const struct {
        bool fluvial;
        int button;
        Shares row;
    } cases[] = {
        {true, 0, standard},
        {true, 1, {"0", "0", "0", "0", "2", "2", "4", "13", "20", "18", "16", "12", "8", "3", "2"}},
        {true, 2, {"0", "0", "0", "0", "0", "10", "13", "33", "18", "10", "8", "5", "3", "0", "0"}},
        {true, 3, {"0", "2", "3", "5", "10", "24", "29", "22", "2", "2", "1", "0", "0", "0", "0"}},
        {false, 0, {"0", "1", "2", "3", "4", "8", "17", "25", "22", "8", "5", "3", "2", "0", "0"}},
        // A turbiditic "Sandy" load is the river's "Standard" one.
        {false, 1, standard},
        {false, 2, {"0", "0", "0", "0", "0", "10", "13", "50", "22", "5", "0", "0", "0", "0", "0"}},
        {false, 3, {"2", "2", "3", "6", "10", "24", "29", "22", "2", "0", "0", "0", "0", "0", "0"}},
    };
    // One page serves all eight cases, so the rows cannot be fixed when the page is built: they
    // have to follow the system type set at the top of each pass.
    for (const auto& c : cases) {
        if (c.fluvial) KernelAccess::parameters()->setFluvial();
        if (!c.fluvial) KernelAccess::parameters()->setTurbidite();
        // Loading a default record replaces the row left by the previous case, so a button that
        // did nothing would not pass on old values.
        _page->setParams(SedimentParams());
        concentration()->ChangeValue("0.02");
        pressTemplate(c.button);
        EXPECT_EQ(shown(), c.row) << c.fluvial << " " << c.button;
        EXPECT_EQ(total(), "100%") << c.fluvial << " " << c.button;
        EXPECT_EQ(concentration()->GetValue(), "0.02") << "a template leaves the concentration";
    }
}

TEST_F(SedimentInputTest, TheTotalFollowsATemplateEditedByHand) {
    pressTemplate(0);
    // Class 8 holds 27 in the fluvial Standard row, so the total becomes 100 - 27 + 17 = 90.
    // Emptying the field then takes off the 17 and leaves 73.
    type(8, "17");
    EXPECT_EQ(total(), "90%");
    EXPECT_EQ(collected().classPercentages[8], 17);
    type(8, "");
    EXPECT_EQ(total(), "73%");
}

TEST_F(SedimentInputTest, TheTotalIsShownNotEnforcedAndTheSharesGoOutUnchanged) {
    SedimentParams params;
    params.meanConcentration = 0.5;
    // The shares add up to 90 on purpose: `getParams` must return them as given, neither scaled up
    // to 100 nor refused.
    params.classPercentages = {40, 40, 10};
    _page->setParams(params);
    EXPECT_EQ(total(), "90%");
    const SedimentParams back = collected();
    EXPECT_EQ(back.classPercentages, params.classPercentages);
    EXPECT_EQ(back.meanConcentration, 0.5);
}

TEST_F(SedimentInputTest, AClassFieldCountsItsWholeNumberOrZero) {
    // What counts is the value, not the notation: "7.0" and "7e0" are both 7. A trailing letter
    // spoils the entire text, and 1e30, though whole, does not fit an int32_t and counts as 0.
    const struct {
        const char* text;
        int32_t share;
        const char* total;
    } cases[] = {
        {"7", 7, "7%"}, {"7.0", 7, "7%"}, {"7e0", 7, "7%"},   {"7.9", 0, "0%"},
        {"", 0, "0%"},  {"abc", 0, "0%"}, {"12abc", 0, "0%"}, {"1e30", 0, "0%"},
    };
    for (const auto& c : cases) {
        // A share is a whole percentage: a fraction is refused, never cut to its whole part.
        type(3, c.text);
        // Class 3 is the only field edited on this fresh page, so the total equals its share
        // alone.
        EXPECT_EQ(total(), c.total) << c.text;
        EXPECT_EQ(collected().classPercentages[3], c.share) << c.text;
    }
}

TEST_F(SedimentInputTest, TheInputsAreEnabledTogetherAndTheConcentrationStays) {
    // Disabling comes first, so the second pass shows that the inputs can be switched on again.
    for (const bool enabled : {false, true}) {
        _page->enableInputs(enabled);
        // The controls sit inside the page's first child, not directly on the page. A window added
        // ahead of that child would make this loop inspect the wrong one.
        for (wxWindow* child : _page->GetChildren().front()->GetChildren()) {
            const bool concentrationRow =
                child == concentration() || child->GetLabel() == "Global Mean Concentration:";
            // IsThisEnabled reads the window's own flag and ignores its parents, so each control
            // has to be switched individually. Disabling the container would fail here, and would
            // take the concentration with it.
            EXPECT_EQ(child->IsThisEnabled(), enabled || concentrationRow) << child->GetLabel();
        }
    }
}

TEST_F(SedimentInputTest, TheSummaryGivesTheConcentrationAndTheFifteenShares) {
    SedimentParams params;
    params.meanConcentration = 0.025;
    // Nearly all the shares differ, which exposes any change of order, and the 0 in the fourteenth
    // place shows that empty classes are still printed.
    params.classPercentages = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 9};
    _page->setParams(params);
    // The frame is the parent and deletes the label in TearDown.
    auto* label = new wxStaticText(_frame, wxID_ANY, "");
    _page->summary(label);
    EXPECT_EQ(label->GetLabel().utf8_string(),
              "Sediment Load:\n      Global Mean Concentration = 0.025\n"
              "      Grain Size Proportions (%): {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0, 9}");
}

}  // namespace
}  // namespace ravol
