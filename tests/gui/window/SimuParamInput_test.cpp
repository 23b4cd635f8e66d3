// The Seed tab in the main window: the seed it collects and the seed the kernel reached after a run.
#include "gui/panels/SimuParamInput.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>

#include <cstdint>

#include "gui/shell/CommandIds.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using test::parameters;

class SimuParamInputTest : public test::RunningFrame {
protected:
    // The base class must build the window and load its panels first, since the page and its field
    // are looked up in it by type.
    void SetUp() override {
        RunningFrame::SetUp();
        _page = test::findWindows<SimuParamInput>(_frame).at(0);
        _field = test::findWindows<NumericControl>(_page).at(0);
    }
    // Reading the page can also change it: a seed over the maximum brings up a box and resets the
    // field, and the call still succeeds.
    int32_t collected() {
        SimuParams params;
        EXPECT_TRUE(_page->getParams(params));
        return params.seed;
    }

    SimuParamInput* _page = nullptr;
    NumericControl* _field = nullptr;
};

TEST_F(SimuParamInputTest, ShowsTheProjectsSeedAndGivesTheTypedOneToTheKernel) {
    EXPECT_EQ(_field->GetValue(), "4242");
    EXPECT_EQ(_field->GetParent()->GetName(), "Seed Input Panel");
    // The largest seed accepted. Collecting it into the kernel first matters, because the refused
    // value one higher falls back to the kernel's seed and not to the 4242 shown at the start.
    _field->ChangeValue("2147483646");
    _frame->collect_panels();
    EXPECT_EQ(parameters().getInt("SIM_SEED"), 2147483646);
    _field->ChangeValue("2147483647");
    const size_t before = _boxes.boxes().size();
    EXPECT_EQ(collected(), 2147483646) << "the kernel's seed";
    ASSERT_EQ(_boxes.boxes().size(), before + 1);
    EXPECT_EQ(_boxes.boxes().back().text, "Seed value greater than maximum => reset to previous");
    EXPECT_EQ(_field->GetValue(), "2147483646");
    dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(7);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "seed_page");
}

TEST_F(SimuParamInputTest, AfterARunShowsTheSeedTheKernelReached) {
    runUntil(20);
    const int32_t reached = parameters().getInt("SIM_SEED");
    // If the seed had stayed at 4242, the checks below would pass even with a field that was never
    // refreshed.
    ASSERT_NE(reached, 4242) << "the run moved the seed on";
    EXPECT_EQ(_field->GetValue().utf8_string(), std::to_string(reached));
    EXPECT_EQ(collected(), reached);
}

}  // namespace
}  // namespace ravol
