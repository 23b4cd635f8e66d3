// The parameters dialog of the proportion viewers: the rows each viewer shows, the rules that keep
// the four boxes consistent, the classes offered and the values read back.
#include "gui/analysis/ProportionParametersDialog.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include <string>
#include <vector>

#include "gui/widgets/NumericControl.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

// Holds one dialog at a time in _dialog. open() overwrites the pointer without destroying what it
// held, so a test that opens several dialogs must call Destroy and null the pointer between them,
// as the loops here do.
class ProportionParametersDialogTest : public testing::Test {
protected:
    /// A matrix viewer's dialog of the simulation, or a wells curve's.
    ProportionParametersDialog* open(bool matrix, int32_t source,
                                     const wxString& minLabel = "Bottom elevation") {
        // The empty fourth text leaves the closure row hidden, which the test of the rows checks
        // through field 6.
        _dialog = new ProportionParametersDialog("Simulation VPC Parameters", minLabel, "Top elevation", "",
                                                 matrix, source, nullptr);
        return _dialog;
    }
    // Destroying a top-level window in wxWidgets only queues its deletion, so events are pumped
    // before the next test starts.
    void TearDown() override {
        if (_dialog != nullptr) _dialog->Destroy();
        test::pumpEvents();
    }
    /// Ticks or clears a box as the user clicks it.
    void click(int box, bool use) {
        // The box number is a position in the order findWindows returns the check boxes; at()
        // throws if the dialog has fewer.
        wxCheckBox* check = test::findWindows<wxCheckBox>(_dialog).at(static_cast<size_t>(box));
        check->SetValue(use);
        // SetValue changes the tick without sending an event, so the click is built by hand.
        // ProcessWindowEvent runs the handlers before it returns, and the boxes can be read
        // straight after.
        wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
        event.SetEventObject(check);
        event.SetInt(use ? 1 : 0);
        check->ProcessWindowEvent(event);
    }
    /// The four boxes, levels, thickness, lower and upper bound.
    std::vector<bool> boxes() const {
        return {_dialog->useNl(), _dialog->useTh(), _dialog->useMin(), _dialog->useMax()};
    }
    // Fields 2 to 5 stand in the same order as boxes(), so one expected vector serves for both.
    // Fields 0 and 1 are the matrix rows and field 6 is the closure.
    std::vector<bool> enabledFields() const {
        std::vector<bool> enabled;
        const std::vector<NumericControl*> fields = test::findWindows<NumericControl>(_dialog);
        for (size_t f = 2; f < 6; ++f) enabled.push_back(fields[f]->IsEnabled());
        return enabled;
    }

    ProportionParametersDialog* _dialog = nullptr;
};

// The values are the check box positions that click() uses and must keep the order of boxes().
enum Box { LEVELS, THICKNESS, LOWER, UPPER };

// The outcome depends on the order of the clicks, not just on the set of boxes. Levels, lower,
// thickness ends without the levels, while thickness, lower, levels keeps all three. With both
// bounds on, levels and thickness exclude each other and the one clicked last stays.
TEST_F(ProportionParametersDialogTest, TheBoxesKeepOneAnotherConsistent) {
    const struct {
        const char* what;
        std::vector<std::pair<Box, bool>> clicks;
        std::vector<bool> boxes;
    } cases[] = {
        {"levels and thickness without bounds",
         {{LEVELS, true}, {THICKNESS, true}},
         {true, true, false, false}},
        {"a bound then clears the thickness",
         {{LEVELS, true}, {THICKNESS, true}, {UPPER, true}},
         {true, false, false, true}},
        {"thickness with both bounds stays",
         {{LOWER, true}, {UPPER, true}, {THICKNESS, true}},
         {false, true, true, true}},
        {"then levels clears the thickness",
         {{LOWER, true}, {UPPER, true}, {THICKNESS, true}, {LEVELS, true}},
         {true, false, true, true}},
        {"thickness with levels and one bound clears the levels",
         {{LEVELS, true}, {LOWER, true}, {THICKNESS, true}},
         {false, true, true, false}},
        {"levels with thickness and one bound stay",
         {{THICKNESS, true}, {LOWER, true}, {LEVELS, true}},
         {true, true, true, false}},
        {"a cleared box only disables its field",
         {{LEVELS, true}, {LEVELS, false}},
         {false, false, false, false}},
    };
    for (const auto& c : cases) {
        open(true, 0);
        for (const auto& [box, use] : c.clicks) click(box, use);
        EXPECT_EQ(boxes(), c.boxes) << c.what;
        // A field is enabled exactly when its box is ticked, hence the same expectation as for the
        // boxes.
        EXPECT_EQ(enabledFields(), c.boxes) << c.what;
        _dialog->Destroy();
        // Nulled so that TearDown does not destroy the same dialog a second time.
        _dialog = nullptr;
    }
}

// The setters go through the same rules as clicks: levels and thickness are both on until
// setUseMin(true) clears the thickness. The values outlive this, so getTh still gives 0.5 and
// getMax gives 5 although their boxes are off.
TEST_F(ProportionParametersDialogTest, ValuesSetByTheViewerFollowTheSameRules) {
    open(true, 0);
    // The viewer's order: levels, thickness and a bound all on reopen with the thickness off.
    _dialog->setNl(100);
    _dialog->setUseNl(true);
    _dialog->setTh(0.5);
    _dialog->setUseTh(true);
    _dialog->setMin(-20);
    _dialog->setUseMin(true);
    _dialog->setMax(5);
    _dialog->setUseMax(false);
    EXPECT_EQ(boxes(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(enabledFields(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(_dialog->getNl(), 100);
    EXPECT_EQ(_dialog->getTh(), 0.5);
    EXPECT_EQ(_dialog->getMin(), -20);
    EXPECT_EQ(_dialog->getMax(), 5);
}

// The matrix flag decides the first two rows, an empty minimum label hides the lower bound, and
// the source decides the second class. With source 1 that class is at position 1 but has mode 2,
// so a choice position cannot be used as a display mode.
TEST_F(ProportionParametersDialogTest, EachViewerShowsItsRowsAndClasses) {
    const struct {
        bool matrix;
        int32_t source;
        const char* minLabel;
        bool matrixRows;
        bool lowerRow;
        const char* second;
        int32_t secondMode;
    } cases[] = {
        {true, 0, "Bottom elevation", true, true, "Grain Size", 1},
        {false, 1, "Bottom elevation", false, true, "Attributes", 2},
        {false, 0, "", false, false, "Grain Size", 1},
    };
    for (const auto& c : cases) {
        open(c.matrix, c.source, c.minLabel);
        const std::vector<NumericControl*> fields = test::findWindows<NumericControl>(_dialog);
        EXPECT_EQ(fields[0]->IsShown(), c.matrixRows);
        EXPECT_EQ(fields[1]->IsShown(), c.matrixRows);
        EXPECT_EQ(fields[4]->IsShown(), c.lowerRow);
        EXPECT_FALSE(fields[6]->IsShown()) << "no closure label";
        // Hidden rows still keep what the viewer sets.
        _dialog->setNox(3);
        EXPECT_EQ(_dialog->getNox(), 3);
        wxChoice* choice = test::findWindows<wxChoice>(_dialog).at(0);
        EXPECT_EQ(choice->GetString(0), "Facies");
        EXPECT_EQ(choice->GetString(1), c.second);
        EXPECT_EQ(_dialog->getDisplayMode(), 0);
        // SetSelection sends no event, so getDisplayMode has to follow the choice without one.
        choice->SetSelection(1);
        EXPECT_EQ(_dialog->getDisplayMode(), c.secondMode);
        _dialog->Destroy();
        _dialog = nullptr;
    }
}

// Empty text must come back as the unset marker of the field's type, whole or real, and not as 0,
// which could pass for a typed value. The hidden closure field obeys the same rule.
TEST_F(ProportionParametersDialogTest, AnEmptiedFieldReadsUnset) {
    open(true, 0);
    const std::vector<NumericControl*> fields = test::findWindows<NumericControl>(_dialog);
    for (NumericControl* field : fields) field->ChangeValue("");
    EXPECT_EQ(_dialog->getNox(), NumericControl::UNSET_INT);
    EXPECT_EQ(_dialog->getNl(), NumericControl::UNSET_INT);
    EXPECT_EQ(_dialog->getTh(), NumericControl::UNSET_REAL);
    EXPECT_EQ(_dialog->getClosure(), NumericControl::UNSET_REAL);
}

TEST_F(ProportionParametersDialogTest, Screenshot) {
    open(true, 0);
    _dialog->setNl(100);
    _dialog->setUseNl(true);
    test::showOnScreen(_dialog);
    test::saveScreenshot(_dialog, "proportion_parameters_dialog");
}

}  // namespace
}  // namespace ravol
