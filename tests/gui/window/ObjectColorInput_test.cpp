// One colour row: the button shows the edited colour, the colour dialog writes a confirmed choice
// into it, and the main window's colour data carries custom colours from one dialog to the next.
#include "gui/widgets/ObjectColorInput.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>

#include <cmath>

#include "gui/shell/MainFrame.h"
#include "gui/window/ColourDialogs.h"
#include "gui/window/MainFrameFixture.h"

namespace ravol {
namespace {

// Presses the button of a colour row while scripted answers stand in for the colour dialog, then
// compares the button's background with the RGBColor that the row edits through a pointer.
// Components from 0 to 1 become bytes by truncation and come back divided by 255, so confirming an
// unchanged colour can still alter the stored value. Rows are children of the frame and share its
// colour data, which is how custom colours pass between them.
class ObjectColorInputTest : public test::MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        wxTheApp->SetTopWindow(_frame);
    }
    void TearDown() override {
        wxTheApp->SetTopWindow(nullptr);
        MainFrameFixture::TearDown();
    }
    // The scripted dialog is answered inside this call, so the colour is already stored, or left
    // alone after a Cancel, when it returns.
    void press(ObjectColorInput& input) {
        wxCommandEvent click(wxEVT_BUTTON, input.button()->GetId());
        click.SetEventObject(input.button());
        input.button()->ProcessWindowEvent(click);
    }
    static wxColour shown(const ObjectColorInput& input) { return input.button()->GetBackgroundColour(); }
};

TEST_F(ObjectColorInputTest, TheButtonShowsTheColourTruncatedAndOkStoresWhatItShowed) {
    RGBColor colour{0.5, 0.25, 1.0};
    auto* input = new ObjectColorInput(_frame, "Point Bar", &colour, &_frame->colour_data());
    // 0.5 * 255 = 127.5 gives 127 and 0.25 * 255 = 63.75 gives 63; rounding would give 128 and 64.
    EXPECT_EQ(shown(*input), wxColour(127, 63, 255));
    EXPECT_EQ(input->button()->GetLabel(), "Change");

    // One answer for each press, in order; the null colour stands for Cancel.
    test::ColourDialogs dialogs({wxColour(127, 63, 255), wxNullColour});
    wxColour offered;
    dialogs.onColour = [&offered](wxColourData& data) { offered = data.GetColour(); };
    press(*input);
    EXPECT_EQ(offered, wxColour(127, 63, 255)) << "the dialog opens on the button's colour";
    EXPECT_DOUBLE_EQ(colour._red, 127 / 255.0);
    EXPECT_DOUBLE_EQ(colour._green, 63 / 255.0);
    EXPECT_DOUBLE_EQ(colour._blue, 1.0);

    press(*input);  // Cancel
    EXPECT_DOUBLE_EQ(colour._red, 127 / 255.0);
    EXPECT_EQ(shown(*input), wxColour(127, 63, 255));
}

TEST_F(ObjectColorInputTest, UpdateColourGoesBackToTheColourOfConstruction) {
    RGBColor colour{0.2, 0.4, 0.6};
    auto* input = new ObjectColorInput(_frame, "Levee", &colour, &_frame->colour_data());
    test::ColourDialogs dialogs({wxColour(255, 0, 0), wxColour(0, 255, 0)});
    press(*input);
    // Pressed twice so that the colour before the last choice, red, differs from the one of
    // construction: a mere undo of one step would fail below.
    press(*input);
    EXPECT_EQ(shown(*input), wxColour(0, 255, 0));
    EXPECT_DOUBLE_EQ(colour._green, 1.0);
    input->updateColour();
    EXPECT_DOUBLE_EQ(colour._red, 0.2);
    EXPECT_DOUBLE_EQ(colour._green, 0.4);
    EXPECT_DOUBLE_EQ(colour._blue, 0.6);
    EXPECT_EQ(shown(*input), wxColour(51, 102, 153));
}

TEST_F(ObjectColorInputTest, CustomColoursOfOneDialogAreOfferedInTheNext) {
    RGBColor first{0, 0, 0};
    RGBColor second{1, 1, 1};
    auto* one = new ObjectColorInput(_frame, "one", &first, &_frame->colour_data());
    auto* other = new ObjectColorInput(_frame, "other", &second, &_frame->colour_data());
    test::ColourDialogs dialogs({wxColour(10, 20, 30), wxColour(40, 50, 60)});
    wxColour offered;
    dialogs.onColour = [&offered](wxColourData& data) {
        // Reads the slot before writing it, so after the second press `offered` holds what the
        // first dialog left there. Slot 15 is the last of the sixteen custom colours.
        offered = data.GetCustomColour(15);
        data.SetCustomColour(15, wxColour(1, 2, 3));
    };
    press(*one);
    press(*other);
    EXPECT_EQ(offered, wxColour(1, 2, 3));
    EXPECT_EQ(_frame->colour_data().GetCustomColour(15), wxColour(1, 2, 3));
}

TEST_F(ObjectColorInputTest, ComponentsOutsideTheUnitRangeShowAtTheirLimits) {
    struct Case {
        RGBColor colour;
        wxColour button;
    };
    // Limits apply before the conversion to a byte, as converting NaN or 1e300 directly is
    // undefined in C++. NaN shows as 0. Within range the value is truncated: 0.999 * 255 = 254.745
    // gives 254, and 0.004 * 255 = 1.02 gives 1.
    const Case cases[] = {{{-0.5, 2.0, 0.0}, {0, 255, 0}},
                          {{std::nan(""), 1e300, -1e300}, {0, 255, 0}},
                          {{1.0, 0.999, 0.004}, {255, 254, 1}}};
    for (const Case& c : cases) {
        RGBColor colour = c.colour;
        EXPECT_EQ(ObjectColorInput::toolkitColour(colour), c.button);
    }
}

}  // namespace
}  // namespace ravol
