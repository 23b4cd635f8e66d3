// The non-expert box of the Initialization tab in the main window: defaults and presets by system
// type, the preset buttons, Apply with its question, refused targets and the adapt-grid box.
#include "gui/panels/NexusInput.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>

#include <string>
#include <vector>

#include "gui/shell/CommandIds.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/NumberText.h"
#include "support/RecordingBoxes.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using test::parameters;
using test::simulator;

// Drives the box inside the main window: a test writes targets into the fields or presses a
// preset, sends the button's own event, then compares the parameter store, the simulator and the
// recorded message boxes. The fixture finds the box again for each window and sets the store back
// to fluvial at the end, since the system type chosen in one test would otherwise reach the next.
// The tests of Apply lay a recorder of their own over the fixture's, which gives the answer to the
// question and counts boxes from zero.
const char* const CONFIRM = "You are about to update some parameters\nDo you want to continue ?";

class NexusInputTest : public test::RunningFrame {
protected:
    void SetUp() override {
        RunningFrame::SetUp();
        // The base fixture has to run first, as it provides `_frame`. `at(0)` throws when the
        // window holds no such box, so the test fails here instead of on a bad pointer.
        wxTheApp->SetTopWindow(_frame);
        _box = test::findWindows<NexusInput>(_frame).at(0);
    }
    void TearDown() override {
        // Cleared while the frame still exists, so that the application keeps no pointer to it
        // once the base fixture takes the window down.
        wxTheApp->SetTopWindow(nullptr);
        RunningFrame::TearDown();
        parameters().setFluvial();
    }

    // `id` must name a NumericControl inside the box: for another kind of window the cast gives
    // null, and the callers use the result unchecked.
    NumericControl* field(int id) const { return dynamic_cast<NumericControl*>(_box->FindWindow(id)); }
    std::string text(int id) const { return _box->FindWindow(id)->GetLabel().utf8_string(); }
    wxCheckBox* adaptGrid() const {
        return dynamic_cast<wxCheckBox*>(_box->FindWindow(NexusInput::ID_ADAPT_GRID));
    }
    /// Clicks a button of the box as the user does: the event starts at the button.
    void click(int id) {
        wxWindow* button = _box->FindWindow(id);
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        // The event climbs from the button to its parents until one handles it, and the handler
        // has returned when this call does, so the effects can be checked at once.
        button->ProcessWindowEvent(event);
    }
    void chooseSystemType(int selection) {
        auto* choice = dynamic_cast<wxChoice*>(_frame->FindWindow(ID_SYSTEM_TYPE));
        // Setting the selection from code sends no event, so the choice event is built by hand,
        // with the index in its int as a real one has. Index 1 is turbidite, 0 fluvial.
        choice->SetSelection(selection);
        wxCommandEvent event(wxEVT_CHOICE, ID_SYSTEM_TYPE);
        event.SetInt(selection);
        _frame->ProcessWindowEvent(event);
    }
    /// The depth, index and net to gross fields, then the six preset labels in button order.
    std::vector<std::string> shown() const {
        // The order is part of the result: expectations are compared by position, and a later test
        // reads the index field as element 1.
        std::vector<std::string> texts;
        for (const int id : {NexusInput::ID_MAX_DEPTH, NexusInput::ID_INDEX, NexusInput::ID_NET_TO_GROSS})
            texts.push_back(field(id)->GetValue().utf8_string());
        for (const int id :
             {NexusInput::ID_INDEX_RIBBON, NexusInput::ID_INDEX_STD, NexusInput::ID_INDEX_SHEET,
              NexusInput::ID_NTG_LOW, NexusInput::ID_NTG_MEDIUM, NexusInput::ID_NTG_HIGH})
            texts.push_back(text(id));
        return texts;
    }
    std::string defaultDepth() const {
        // Asked of the kernel and not written as a literal; it is formatted as text because the
        // fields are compared as text.
        return NumberText::general(KernelAccess::meanderCalculator()->defaultMaxDepth());
    }

    NexusInput* _box = nullptr;
};

TEST_F(NexusInputTest, ShowsTheTargetsAndPresetsOfTheSystemTypeAfterEachChange) {
    // The index field starts at the Std preset and the net to gross field at the medium one: for
    // turbidite, 60 and 6. The last row goes back to 0 after 1, so it must give the opening row
    // again and shows that nothing of the turbidite presets stays behind.
    const struct {
        int selection;                   // -1: as the window opens
        std::vector<std::string> shown;  // after the default depth
    } cases[] = {
        {-1, {"80", "50", "Ribbon (50)", "Std (80)", "Sheet (110)", "30%", "50%", "70%"}},
        {1, {"60", "6", "Ribbon (30)", "Std (60)", "Sheet (90)", "3%", "6%", "10%"}},
        {0, {"80", "50", "Ribbon (50)", "Std (80)", "Sheet (110)", "30%", "50%", "70%"}},
    };
    for (const auto& c : cases) {
        if (c.selection >= 0) chooseSystemType(c.selection);
        std::vector<std::string> expected = {defaultDepth()};
        expected.insert(expected.end(), c.shown.begin(), c.shown.end());
        EXPECT_EQ(shown(), expected) << c.selection;
        EXPECT_EQ(parameters().isTurbidite(), c.selection == 1);
    }
    EXPECT_TRUE(adaptGrid()->GetValue());
    EXPECT_TRUE(adaptGrid()->IsEnabled());
    EXPECT_EQ(text(NexusInput::ID_APPLY), "Apply Non-Expert Parameters");
    // The first page is brought forward only for the screenshot; the expectations above read the
    // controls whichever page is selected.
    dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK))->SetSelection(0);
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "nexus_box");
}

TEST_F(NexusInputTest, APresetButtonFillsItsFieldAndAppliesNothing) {
    const struct {
        int button;
        int field;
        const char* shown;
    } cases[] = {
        {NexusInput::ID_INDEX_RIBBON, NexusInput::ID_INDEX, "50"},
        {NexusInput::ID_INDEX_SHEET, NexusInput::ID_INDEX, "110"},
        {NexusInput::ID_INDEX_STD, NexusInput::ID_INDEX, "80"},
        {NexusInput::ID_NTG_LOW, NexusInput::ID_NET_TO_GROSS, "30"},
        {NexusInput::ID_NTG_HIGH, NexusInput::ID_NET_TO_GROSS, "70"},
        {NexusInput::ID_NTG_MEDIUM, NexusInput::ID_NET_TO_GROSS, "50"},
    };
    const double width = parameters().getDouble("CHNL_WIDTH");
    // Boxes may have been recorded while the window opened, so the later counts are compared with
    // this one and not with zero.
    const size_t asked = _boxes.boxes().size();
    for (const auto& c : cases) {
        // No preset gives 33, so a button that did nothing cannot pass: Ribbon has to turn 33 into
        // 50.
        field(c.field)->ChangeValue("33");
        click(c.button);
        // Lets work left for idle time run before the checks, so that a question or a launch put
        // off by the handler would be seen too.
        test::runIdle();
        EXPECT_EQ(field(c.field)->GetValue(), c.shown) << c.button;
        EXPECT_EQ(_boxes.boxes().size(), asked) << c.button;
        EXPECT_TRUE(_frame->is_stopped()) << c.button;
        EXPECT_EQ(simulator().getIteration(), 0u) << c.button;
        EXPECT_EQ(parameters().getDouble("CHNL_WIDTH"), width) << c.button;
    }
}

TEST_F(NexusInputTest, ApplyAsksFirstAndInfersOnlyOnYes) {
    // No has to come first. After a Yes the store already holds 7, and a No that wrongly wrote 7
    // would go unnoticed.
    for (const bool yes : {false, true}) {
        // A new recorder for each pass, so exactly one box is expected both times.
        const test::RecordingBoxes boxes({yes});
        const double depth = parameters().getDouble("CHNL_MAX_DEPTH");
        field(NexusInput::ID_MAX_DEPTH)->ChangeValue("7");
        click(NexusInput::ID_APPLY);
        ASSERT_EQ(boxes.boxes().size(), 1u) << yes;
        EXPECT_TRUE(boxes.boxes()[0].question);
        EXPECT_EQ(boxes.boxes()[0].title, "Confirm");
        EXPECT_EQ(boxes.boxes()[0].text, CONFIRM);
        // The typed 7 has to arrive exactly on Yes; on No the depth read before the click has to
        // be there still.
        EXPECT_EQ(parameters().getDouble("CHNL_MAX_DEPTH"), yes ? 7.0 : depth) << yes;
        EXPECT_TRUE(_frame->is_stopped());
    }
}

TEST_F(NexusInputTest, ApplyAfterASystemTypeChangeInfersForTheNewType) {
    chooseSystemType(1);
    ASSERT_TRUE(parameters().isTurbidite());
    const test::RecordingBoxes boxes({true});
    field(NexusInput::ID_MAX_DEPTH)->ChangeValue("7");
    click(NexusInput::ID_APPLY);
    // A refusal would add an error box after the question, so a count of one also says that the
    // inference accepted the turbidite targets.
    ASSERT_EQ(boxes.boxes().size(), 1u) << "only the question";
    EXPECT_TRUE(parameters().isTurbidite());
    EXPECT_EQ(parameters().getDouble("CHNL_MAX_DEPTH"), 7.0);
    // Element 1 is the index field: 60 is the turbidite value, where a box gone back to fluvial
    // would show 80.
    EXPECT_EQ(shown()[1], "60") << "the turbidite targets stay";
}

// Refusal comes at two stages. A text that cannot be read stops Apply before the question, which
// leaves one box; a number that reads well but lies outside its range is found after the Yes,
// which leaves two. Index 10 is a whole number below 20, so it is asked about first; 80.9 is no
// whole number, so it is not. Net to gross does take fractions, so 0.5 is read and fails only
// against the minimum of 1.
TEST_F(NexusInputTest, TargetsOutOfRangeAreRefusedInAnErrorBox) {
    const std::string index = "Refused Initialization / Non-Expert User / Sand Bodies Extension Index: ";
    const struct {
        const char* index;
        const char* netToGross;
        bool asked;  // read, then refused by the inference after the question
        std::string line;
    } cases[] = {
        {"10", "50", true, "\n- Sand bodies extension index (10) must be >= 20 and <= 160"},
        // An empty index, or a fraction of one, is refused as it stands, never cut to 80 nor shown unset.
        {"", "50", false, "\n" + index + "the field is empty"},
        {"80.9", "50", false, "\n" + index + "'80.9' is not a whole number"},
        {"80", "0.5", true, "\n- Net to gross (0.5%) must be >=1% and <= 99%"},
    };
    for (const auto& c : cases) {
        const test::RecordingBoxes boxes({true});
        const double width = parameters().getDouble("CHNL_WIDTH");
        // A valid depth in every row, so the refusal can only come from the index or the net to
        // gross.
        field(NexusInput::ID_MAX_DEPTH)->ChangeValue("7");
        field(NexusInput::ID_INDEX)->ChangeValue(c.index);
        field(NexusInput::ID_NET_TO_GROSS)->ChangeValue(c.netToGross);
        click(NexusInput::ID_APPLY);
        // Stops the test on a wrong count, since `back()` below needs at least one box. The error
        // is the last box in both kinds of row.
        ASSERT_EQ(boxes.boxes().size(), c.asked ? 2u : 1u) << c.index;
        EXPECT_EQ(boxes.boxes().back().title, "Error!");
        const std::string heading = c.asked
                                        ? "Following parameters are out of range:"
                                        : "Error: Cannot apply the non-expert parameters: mend these fields.";
        EXPECT_EQ(boxes.boxes().back().text, heading + c.line);
        EXPECT_EQ(parameters().getDouble("CHNL_WIDTH"), width) << "nothing written";
    }
}

TEST_F(NexusInputTest, TheAdaptGridBoxIsClearedOnceStartedAndBackAtIterationZero) {
    // The question of this Apply is answered No: nothing is inferred, yet the state of the
    // adapt-grid box at that click is what must come back after the reset.
    test::RecordingBoxes boxes(std::vector<bool>{false});
    adaptGrid()->SetValue(false);
    click(NexusInput::ID_APPLY);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // Ticked by hand with no Apply after it. The box at the end must show the false of the last
    // Apply and not this true, so the two values have to differ.
    adaptGrid()->SetValue(true);
    {
        // Says Yes to whatever the run and the reset ask, with far more answers than the single
        // one above; it covers this block only.
        const test::RecordingBoxes yes(std::vector<bool>(64, true));
        runUntil(10);
        EXPECT_FALSE(adaptGrid()->GetValue());
        EXPECT_FALSE(adaptGrid()->IsEnabled());
        menu(ID_RESET);
        ASSERT_EQ(simulator().getIteration(), 0u);
    }
    EXPECT_TRUE(adaptGrid()->IsEnabled());
    EXPECT_FALSE(adaptGrid()->GetValue()) << "the choice of the last Apply, answered No";
}

}  // namespace
}  // namespace ravol
