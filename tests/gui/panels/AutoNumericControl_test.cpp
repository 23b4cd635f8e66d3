/*
 * Checks a number field paired with an Auto toggle. While the toggle is down, the field is
 * disabled and shows the value that the owning page answers for the field's id; while it is up,
 * the user's value stands and the page is not asked. The page used here records each question, so
 * the tests check the text shown and also when and how often the control asks.
 */
#include "gui/panels/AutoNumericControl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/tglbtn.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/panels/BasePanel.h"
#include "gui/widgets/NumericControl.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

constexpr int FIELD_ID = 4321;

/// A page whose automatic value is 42.75 for the field's id; it counts the questions.
class AutoPage : public BasePanel {
public:
    using BasePanel::BasePanel;
    double autoValue(int id) override {
        asked.push_back(id);
        // The answer for any other id is plainly different, so a control asking with the wrong id
        // would show -1 and fail.
        return id == FIELD_ID ? 42.75 : -1.0;
    }
    std::vector<int> asked;
};

class AutoNumericControlTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "auto");
        _page = new AutoPage(_frame);
        _control = new AutoNumericControl(_page, FIELD_ID, 7.0);
        _field = test::findWindows<NumericControl>(_control).at(0);
        _toggle = test::findWindows<wxToggleButton>(_control).at(0);
    }
    void TearDown() override {
        _frame->Destroy();
        test::pumpEvents();
    }
    /// Presses or releases Auto as a click does.
    void press(bool down) {
        // SetValue changes the button without sending an event, so the click event is built and
        // sent by hand. The toggle is set first, because a handler may read the state from either
        // the button or the event.
        _toggle->SetValue(down);
        wxCommandEvent click(wxEVT_TOGGLEBUTTON, _toggle->GetId());
        click.SetEventObject(_toggle);
        click.SetInt(down);
        _toggle->ProcessWindowEvent(click);
    }

    wxFrame* _frame = nullptr;
    AutoPage* _page = nullptr;
    AutoNumericControl* _control = nullptr;
    NumericControl* _field = nullptr;
    wxToggleButton* _toggle = nullptr;
};

TEST_F(AutoNumericControlTest, AFieldBesideAnAutoToggleThatStartsUp) {
    EXPECT_EQ(_control->GetParent(), _page);
    EXPECT_EQ(_control->GetName(), "panel");
    EXPECT_EQ(_field->GetId(), FIELD_ID);
    EXPECT_EQ(_field->GetName(), "NC");
    EXPECT_EQ(_toggle->GetLabel(), "Auto");
    EXPECT_EQ(_toggle->GetId(), 0);
    EXPECT_EQ(_field->GetValue(), "7");
    EXPECT_FALSE(_toggle->GetValue());
    EXPECT_TRUE(_field->IsEnabled());
    // Building the control must not ask the page for a value, since Auto starts up.
    EXPECT_TRUE(_page->asked.empty());
}

TEST_F(AutoNumericControlTest, TheAutoToggleFollowsTheOwnersAutomaticValue) {
    struct Step {
        const char* action;
        std::function<void()> act;
        const char* shown;
        bool down;
        size_t asked;  // questions to the page so far
    };
    // The steps run in order on one control and the question count adds up, so moving a step
    // changes those after it. In integer mode 42.75 is shown as 42, cut and not rounded; going
    // back to real asks again and so regains the fraction. Releasing Auto keeps 42.75 and does not
    // bring back the 7. Setting a value while Auto is down releases the toggle and enables the
    // field without another question.
    const std::vector<Step> steps = {
        {"refresh while up", [this] { _control->refreshAutoValue(); }, "7", false, 0},
        {"press Auto", [this] { press(true); }, "42.75", true, 1},
        {"integer while down", [this] { _control->setReal(false); }, "42", true, 2},
        {"back to real", [this] { _control->setReal(true); }, "42.75", true, 3},
        {"positive while down", [this] { _control->setPositive(true); }, "42.75", true, 4},
        {"refresh while down", [this] { _control->refreshAutoValue(); }, "42.75", true, 5},
        {"release Auto", [this] { press(false); }, "42.75", false, 5},
        {"positive while up", [this] { _control->setPositive(false); }, "42.75", false, 5},
        {"press again", [this] { press(true); }, "42.75", true, 6},
        {"show a value", [this] { _control->setValue(3.5); }, "3.5", false, 6},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(_field->GetValue().utf8_string(), step.shown) << step.action;
        EXPECT_EQ(_toggle->GetValue(), step.down) << step.action;
        EXPECT_EQ(_field->IsEnabled(), !step.down) << step.action;
        // Comparing with a list of equal ids checks the number of questions and the id of each one
        // together.
        EXPECT_EQ(_page->asked, std::vector<int>(step.asked, FIELD_ID)) << step.action;
    }
    EXPECT_EQ(_control->getDouble(), 3.5);
    EXPECT_TRUE(_control->isValid());
}

}  // namespace
}  // namespace ravol
