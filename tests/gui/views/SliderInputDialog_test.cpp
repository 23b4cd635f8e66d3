/*
 * Drives a slider dialog through hand-made wx events and checks how its text field, its slider and
 * the caller's variable behind the pointer follow one another. Applied text is held in the range,
 * snapped to a slider position, written to the variable and reported to the owner frame through a
 * member-function callback. The range is set before a value is applied, because it fixes the step
 * between positions.
 */
#include "gui/views/SliderInputDialog.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>

#include "kernel/foundation/base/KernelException.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

/// The owner of the dialogs under test: counts the callbacks it receives.
class Owner : public wxFrame {
public:
    Owner() : wxFrame(nullptr, wxID_ANY, "owner") {}
    void applied() { ++_applied; }
    void closed() { ++_closed; }
    int _applied = 0;
    int _closed = 0;
};

template <typename T>
using Dialog = SliderInputDialog<T, Owner>;

class SliderInputDialogTest : public testing::Test {
protected:
    // Destroy() on a frame only queues its deletion, so events are pumped to let it happen before
    // the next test. The dialogs are locals of the test bodies and are gone by then.
    void TearDown() override {
        _owner->Destroy();
        test::pumpEvents();
    }

    /// Types a text into the field and presses Apply.
    template <typename T>
    static void apply(Dialog<T>& dialog, const std::string& text) {
        dialog._nipt->ChangeValue(text);
        wxCommandEvent event(wxEVT_BUTTON, Dialog<T>::APPLY_ID);
        dialog.ProcessWindowEvent(event);
    }

    Owner* _owner = new Owner;
};

TEST_F(SliderInputDialogTest, ApplySnapsDownToASliderPositionWritesTheValueAndCallsBack) {
    double value = 0;
    Dialog<double> dialog(&value, "Value", _owner);
    dialog.set_range(0, 1, 11);
    dialog.set_apply_callback(&Owner::applied);
    // (0.3 - 0) / 0.1 is just below 3 in floating point.
    apply(dialog, "0.3");
    EXPECT_EQ(value, 0.2);
    EXPECT_EQ(dialog._slider->GetValue(), 2);
    EXPECT_EQ(dialog._nipt->GetValue(), "0.2");
    EXPECT_EQ(_owner->_applied, 1);
    // 7 lies beyond the maximum: it is held at 1, the last of positions 0 to 10, and the callback
    // still runs.
    apply(dialog, "7");
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(dialog._slider->GetValue(), 10);
    EXPECT_EQ(_owner->_applied, 2);
}

TEST_F(SliderInputDialogTest, TheIntDialogTruncatesThenHoldsTheNumberInItsRange) {
    struct Case {
        const char* typed;
        int value;
    };
    // An empty field gives the maximum, 10. 0.5 truncates to 0 and is then raised to 1, and 1e300,
    // far beyond an int, ends at 10.
    const Case cases[] = {{"3.7", 3}, {"999", 10}, {"", 10}, {"-4", 1}, {"0.5", 1}, {"1e300", 10}};
    for (const Case& c : cases) {
        int value = 5;
        Dialog<int> dialog(&value, "X Section Position", _owner);
        dialog.set_range(1, 10, 10);
        apply(dialog, c.typed);
        EXPECT_EQ(value, c.value) << c.typed;
        EXPECT_EQ(dialog._slider->GetValue(), c.value - 1) << c.typed;
    }
}

TEST_F(SliderInputDialogTest, SetRangeShowsTheValueSnappedOrRefusesAndKeepsTheOldRange) {
    double value = 20;
    Dialog<double> dialog(&value, "2D Vertical Exaggeration", _owner);
    // The step is 9999 / 999 = 10.009, so 20 falls at (20 - 1) / 10.009 = 1.9, cut to position 1
    // and shown as 1 + 10.009 = 11.009. Only the display snaps; the variable keeps 20.
    dialog.set_range(1, 10000, 1000);
    EXPECT_EQ(dialog._slider->GetMax(), 999);
    EXPECT_EQ(dialog._slider->GetValue(), 1);
    EXPECT_EQ(dialog._nipt->GetValue(), "11.009");
    EXPECT_EQ(value, 20.0);
    // A count of 0 keeps the 1000 positions already set, so the new step is 1 / 999.
    dialog.set_range(0, 1, 0);
    EXPECT_EQ(dialog._slider->GetMax(), 999);
    EXPECT_DOUBLE_EQ(dialog._lag, 1.0 / 999);

    struct Refusal {
        double min;
        double max;
        int nb;
        const char* check;
    };
    const Refusal refusals[] = {
        {0, 1, 1, "nb > 1"}, {1, 1, 10, "min < max"}, {2, 1, 10, "min < max"}, {0, 1, -3, "nb > 1"}};
    for (const Refusal& r : refusals) {
        try {
            dialog.set_range(r.min, r.max, r.nb);
            ADD_FAILURE() << r.check;
        } catch (const KernelException& e) {
            // rfind from position 0 can match only at the start, so the message must begin with
            // the failed condition.
            EXPECT_EQ(std::string(e.what()).rfind(std::string(r.check) + " failed at [", 0), 0u) << e.what();
        }
    }
    int number = 2;
    Dialog<int> narrow(&number, "Y Section Position", _owner);
    narrow.set_range(1, 9, 9);
    // Five positions from 1 to 3 would need a step of 0.5, which an int cannot hold. The refusal
    // must leave the earlier step and maximum.
    EXPECT_THROW(narrow.set_range(1, 3, 5), KernelException);
    EXPECT_EQ(narrow._lag, 1);
    EXPECT_EQ(narrow._max, 9);
}

TEST_F(SliderInputDialogTest, TheSliderMovesTheFieldOnlyAndEnterActsAsApply) {
    double value = 5;
    Dialog<double> dialog(&value, "Value", _owner);
    dialog.set_range(0, 8, 9);
    dialog.set_apply_callback(&Owner::applied);
    // SetValue() moves the slider without sending an event, so the scroll event is built and sent
    // by hand.
    dialog._slider->SetValue(7);
    wxScrollEvent moved(wxEVT_SCROLL_CHANGED, Dialog<double>::SLIDER_ID, 7);
    moved.SetEventObject(dialog._slider);
    dialog._slider->ProcessWindowEvent(moved);
    EXPECT_EQ(dialog._nipt->GetValue(), "7");
    EXPECT_EQ(value, 5.0);
    EXPECT_EQ(_owner->_applied, 0);
    for (int key : {WXK_RETURN, WXK_NUMPAD_ENTER}) {
        wxKeyEvent enter(wxEVT_KEY_DOWN);
        enter.m_keyCode = key;
        dialog._nipt->ProcessWindowEvent(enter);
    }
    EXPECT_EQ(_owner->_applied, 2);
    EXPECT_EQ(value, 7.0);
}

TEST_F(SliderInputDialogTest, CloseEndsAModalDialogOrCallsTheCanvasBack) {
    double value = 0;
    Dialog<double> dialog(&value, "Z Slice", _owner);
    dialog.set_range(0, 1, 11);
    dialog._close_callback = &Owner::closed;
    test::showOnScreen(&dialog);
    test::saveScreenshot(&dialog, "slider_dialog");
    wxCommandEvent close(wxEVT_BUTTON, wxID_OK);
    // With a close callback, Close only notifies the owner and the dialog stays shown; without
    // one, the dialog hides itself.
    dialog.ProcessWindowEvent(close);
    EXPECT_EQ(_owner->_closed, 1);
    EXPECT_TRUE(dialog.IsShown());
    dialog._close_callback = nullptr;
    dialog.ProcessWindowEvent(close);
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_THROW(dialog.set_apply_callback(nullptr), KernelException);
}

TEST_F(SliderInputDialogTest, TheDialogIsLaidOutAsAFieldASliderAndTwoButtons) {
    int value = 1;
    Dialog<int> dialog(&value, "X Section Position", _owner);
    EXPECT_EQ(dialog.GetTitle(), "Slider Input Dialog");
    EXPECT_EQ(dialog.GetName(), "Slider DialogBox");
    EXPECT_EQ(dialog._nipt->GetName(), "NC");
    EXPECT_EQ(dialog._slider->GetName(), "slider");
    EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel(), "Close");
    EXPECT_EQ(dialog.FindWindow(Dialog<int>::APPLY_ID)->GetLabel(), "Apply");
    EXPECT_FALSE(dialog.HasFlag(wxSYSTEM_MENU));
    EXPECT_FALSE(dialog.HasFlag(wxCLOSE_BOX));
}

}  // namespace
}  // namespace ravol
