// The Equilibrium Profile box in the main window: after a run it shows where the kernel's base
// level went, and the main window's flattening hook pins it.
#include "gui/panels/EquilibriumProfileInput.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <string>

#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "kernel/foundation/base/NumberText.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using ProfileId = EquilibriumProfileInput::ControlId;
using test::parameters;
using test::simulator;

// wxNotebook counts its pages from zero, so 5 selects the sixth tab. The number is tied to the
// order of the tabs and has to change with it.
constexpr int AGGRADATION_TAB = 5;

class EquilibriumProfileInputTest : public test::RunningFrame {
protected:
    // The base fixture goes first because the search below starts from _frame. at(0) throws when
    // the frame holds no such box, so a test never starts with a null _page.
    void SetUp() override {
        RunningFrame::SetUp();
        _page = test::findWindows<EquilibriumProfileInput>(_frame).at(0);
    }
    // Returns the text as the field displays it, so the tests also compare how the number is
    // written, not only its value.
    std::string elevation() const {
        return dynamic_cast<NumericControl*>(_page->FindWindow(ProfileId::ID_ELEVATION))
            ->GetValue()
            .utf8_string();
    }

    // Borrowed from the window tree of _frame, which owns its children, so it is not deleted here.
    EquilibriumProfileInput* _page = nullptr;
};

TEST_F(EquilibriumProfileInputTest, AfterARunShowsTheKernelsCurrentElevation) {
    EquilibriumProfileParams rising;
    _page->getParams(rising);
    rising.initialElevation = 2;
    rising.changes = {1, 5, 100};
    rising.variation.kind = 0;
    rising.variation.constant = 0.25;
    _page->setParams(rising);
    runUntil(20);
    // Guards the comparison below: had the level stayed at its starting value of 2, a box that was
    // never updated after the run would pass as well.
    ASSERT_NE(simulator().getEquilibriumProfileElevation(), 2.0) << "the base level moved";
    EXPECT_EQ(elevation(), NumberText::general(simulator().getEquilibriumProfileElevation()));
    EquilibriumProfileParams collected;
    _page->getParams(collected);
    EXPECT_DOUBLE_EQ(collected.initialElevation, parameters().getDouble("AG_EP_INIT_ELEV"));
}

TEST_F(EquilibriumProfileInputTest, TheFlatteningHookPinsTheBoxAndTheSummarySaysNeverWithoutVariation) {
    // The elevation goes into the parameters before the hook is called, because the box is
    // expected to read -4.5 as soon as the hook returns.
    parameters().setDouble("AG_EP_INIT_ELEV", -4.5);
    _frame->set_flattening_used(true);
    EXPECT_TRUE(_page->flatteningUsed());
    EXPECT_EQ(elevation(), "-4.5");
    _frame->update_summary();
    EXPECT_EQ(label("Equilibrium Profile: "),
              "Equilibrium Profile: \n      Elevation = -4.5m\n      Changes =  never");
    dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(AGGRADATION_TAB);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "aggradation_page_flattening");
    _frame->set_flattening_used(false);
    EXPECT_FALSE(_page->flatteningUsed());
    // Puts the default back in place of -4.5. The EXPECT checks above do not end the test when
    // they fail, so this line is still reached after a failed one.
    parameters().setDouble("AG_EP_INIT_ELEV", parameters().getDoubleDefault("AG_EP_INIT_ELEV"));
}

}  // namespace
}  // namespace ravol
