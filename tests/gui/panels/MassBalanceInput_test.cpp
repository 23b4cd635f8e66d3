// The mass-balance box on its own: the check box commands the coefficient, the grain-size page
// withdraws it, records in and out, and the summary.
#include "gui/panels/MassBalanceInput.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <string>

#include "gui/widgets/NumericControl.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

using MassBalanceId = MassBalanceInput::ControlId;

MassBalanceParams massBalanceRecord(bool active, double coefficient) {
    MassBalanceParams params;
    params.active = active;
    params.coefficient = coefficient;
    return params;
}

// The frame is the parent of both the page and the summary label, so wxWidgets deletes them with
// it and the raw pointers are never deleted here.
class MassBalanceInputTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "mass balance");
        _page = new MassBalanceInput(_frame);
        _summary = new wxStaticText(_frame, wxID_ANY, "");
    }
    void TearDown() override {
        // Destroy on a top-level window only queues it for deletion; pumping events afterwards
        // lets that deletion happen before the next test builds its own frame.
        _frame->Destroy();
        test::pumpEvents();
    }

    wxCheckBox* check() const {
        return dynamic_cast<wxCheckBox*>(_page->FindWindow(MassBalanceId::ID_ACTIVATE));
    }
    NumericControl* coefficient() const {
        return dynamic_cast<NumericControl*>(_page->FindWindow(MassBalanceId::ID_COEFFICIENT));
    }
    wxWindow* coefficientLabel() const {
        // The label is found by its visible text, so a change of wording makes this return null.
        // Passing _page limits the search to the page.
        return wxWindow::FindWindowByLabel("Intensity coefficient:", _page);
    }
    void tick(bool ticked) const {
        // SetValue raises no event in wxWidgets, so the check box event is built and sent by hand.
        // The value must be set first, in case the handler reads it from the box.
        check()->SetValue(ticked);
        wxCommandEvent event(wxEVT_CHECKBOX, MassBalanceId::ID_ACTIVATE);
        event.SetEventObject(check());
        event.SetInt(ticked);
        check()->ProcessWindowEvent(event);
    }
    MassBalanceParams collected() const {
        MassBalanceParams params;
        _page->getParams(params);
        return params;
    }
    std::string summary() const {
        _page->summary(_summary);
        return _summary->GetLabel().utf8_string();
    }

    wxFrame* _frame = nullptr;
    MassBalanceInput* _page = nullptr;
    wxStaticText* _summary = nullptr;
};

TEST_F(MassBalanceInputTest, AFreshBoxIsUntickedWithItsCoefficientDisabled) {
    EXPECT_FALSE(check()->GetValue());
    // IsThisEnabled reads the window's own flag and ignores disabled parents, so the state seen is
    // the one given to this very control.
    EXPECT_TRUE(check()->IsThisEnabled());
    EXPECT_FALSE(coefficient()->IsThisEnabled());
    // Before any record or tick the label is still enabled although its field is not; the two
    // agree from the first setParams or tick onward.
    EXPECT_TRUE(coefficientLabel()->IsThisEnabled());
}

TEST_F(MassBalanceInputTest, TheRecordComesBackAndItsSummaryReadsTheFields) {
    const struct {
        MassBalanceParams params;
        const char* shown;
        const char* summary;
    } cases[] = {
        {massBalanceRecord(true, 0.5), "0.5", "MassBalance:\n      Activated : 0.5"},
        {massBalanceRecord(false, 0.5), "0.5", "MassBalance:\n      Deactivated"},
        {massBalanceRecord(true, 1e30), "1e+30", "MassBalance:\n      Activated : 1e+30"},
    };
    // The cases share one page and go active, inactive, active, so each load must undo the state
    // left by the one before it.
    for (const auto& c : cases) {
        _page->setParams(c.params);
        EXPECT_EQ(coefficient()->GetValue().utf8_string(), c.shown);
        // An active record can be edited at once.
        EXPECT_EQ(coefficient()->IsThisEnabled(), c.params.active);
        EXPECT_EQ(coefficientLabel()->IsThisEnabled(), c.params.active);
        EXPECT_EQ(collected().active, c.params.active);
        EXPECT_EQ(collected().coefficient, c.params.coefficient);
        EXPECT_EQ(summary(), c.summary);
    }
    // The last case left 1e30 on the page. Emptying the field does not turn that into zero: the
    // collection still yields the loaded value.
    coefficient()->ChangeValue("");
    EXPECT_EQ(collected().coefficient, 1e30);
}

TEST_F(MassBalanceInputTest, TheCheckBoxCommandsTheCoefficientAndItsLabel) {
    for (const bool ticked : {true, false, true}) {
        tick(ticked);
        EXPECT_EQ(coefficient()->IsThisEnabled(), ticked);
        EXPECT_EQ(coefficientLabel()->IsThisEnabled(), ticked);
    }
}

TEST_F(MassBalanceInputTest, WithdrawnTheBoxIsUntickedAndOfferedAgainItStaysUnticked) {
    _page->setParams(massBalanceRecord(true, 0.5));
    _page->setAvailable(false);
    EXPECT_FALSE(check()->IsThisEnabled());
    EXPECT_FALSE(check()->GetValue());
    EXPECT_FALSE(coefficient()->IsThisEnabled());
    EXPECT_FALSE(coefficientLabel()->IsThisEnabled());
    EXPECT_FALSE(collected().active);
    // Offering the box again restores neither the tick nor the field's enabled state, but the
    // coefficient 0.5 survives both calls.
    _page->setAvailable(true);
    EXPECT_TRUE(check()->IsThisEnabled());
    EXPECT_FALSE(check()->GetValue());
    EXPECT_FALSE(coefficient()->IsThisEnabled());
    EXPECT_EQ(collected().coefficient, 0.5);
}

}  // namespace
}  // namespace ravol
