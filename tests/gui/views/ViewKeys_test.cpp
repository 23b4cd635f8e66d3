/*
 * Drives graphic windows with key presses and checks the canvas state, the toolbar and the log
 * that result. Many tests walk a table of views, keys and expected values, and several put the
 * state back after a row so that the next one starts from known values. Views are numbered 0 for
 * the map, 1 and 2 for the X and Y sections and 3 for the 3-D view. Dialog tests set up an answer
 * before the key press, since the checks after the press already expect the dialog to be closed.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/toolbar.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GraphicWindowFixture.h"
#include "ViewFixture.h"
#include "gui/console/KernelAccess.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/views/SliderInputDialog.h"
#include "interface/iParameters.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/KernelLog.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using Check = std::function<void(const InterfaceCanvas&)>;

/// A graphic window on the fixture domain, driven by key events as the toolkit delivers them.
class ViewKeysTest : public test::GraphicWindowFixture {
protected:
    void SetUp() override {
        GraphicWindowFixture::SetUp();
        // The log starts after the base set-up and is dropped before the base tear-down, so it
        // covers the messages of the test itself.
        _log = std::make_unique<test::KernelLog>();
        // Several tests change the verbosity of the tracer behind KernelAccess, so the starting
        // value is kept for TearDown.
        _verbosity = KernelAccess::tracer()->getVerbosity();
    }
    void TearDown() override {
        _log.reset();
        // The keypad test switches SIM_TYPE, and a failed assertion in it could leave Turbidite or
        // Lobes behind.
        KernelAccess::parameters()->setFluvial();
        KernelAccess::tracer()->setVerbosity(_verbosity);
        GraphicWindowFixture::TearDown();
    }

    /// The messages logged since the last call, by level.
    std::vector<std::string> logged(int level) {
        std::vector<std::string> texts;
        for (const auto& message : _log->emitted()) {
            if (message.level == level) texts.push_back(message.text);
        }
        // This drops the messages of the other levels too, so a test that needs two levels from
        // the same stretch has to read emitted() itself.
        _log->clear();
        return texts;
    }

    bool toolOn(int id) const { return _window->_toolbar->GetToolState(id); }

    std::unique_ptr<test::KernelLog> _log;
    int _verbosity = 0;
};

// Compared as a whole, so the tracer's prefix and the line end count as well as the wording.
const std::string UNDEFINED = "#  WARNING  # : This key is not defined. Press 'h' key for help.\n";

TEST_F(ViewKeysTest, LettersSwitchViewsCodingsAndDisplaysAndTheToolbarFollows) {
    struct Case {
        const char* name;
        int view;  // set first
        int code;
        bool shift;
        bool control;
        Check check;
    };
    // The starting view matters: 'a' must leave the X section for the map while 'A' stays in it,
    // and 'e' selects coding 5 on the map but leaves coding 0 in a section.
    const Case cases[] = {
        {"a", 1, 'A', false, false, [](const InterfaceCanvas& c) { EXPECT_EQ(c.state()._view_type, 0); }},
        {"A", 1, 'A', true, false,
         [](const InterfaceCanvas& c) {
             EXPECT_EQ(c.state()._view_type, 1);
             EXPECT_EQ(c.state()._coding, 3);
         }},
        {"c", 0, 'C', false, false,
         [](const InterfaceCanvas& c) { EXPECT_TRUE(c.state()._show_disc_channel); }},
        {"Ctrl+c", 0, 'C', false, true,
         [](const InterfaceCanvas& c) { EXPECT_TRUE(c.state()._show_disc_channel); }},
        {"C", 0, 'C', true, false,
         [](const InterfaceCanvas& c) {
             EXPECT_FALSE(c.state()._show_real_channel);
             EXPECT_FALSE(c.state()._show_disc_channel);
         }},
        {"d", 0, 'D', false, false, [](const InterfaceCanvas& c) { EXPECT_TRUE(c.state()._view_3d); }},
        {"e", 0, 'E', false, false, [](const InterfaceCanvas& c) { EXPECT_EQ(c.state()._coding, 5); }},
        {"e in a section", 1, 'E', false, false,
         [](const InterfaceCanvas& c) { EXPECT_EQ(c.state()._coding, 0); }},
        {"E", 0, 'E', true, false, [](const InterfaceCanvas& c) { EXPECT_EQ(c.state()._coding, 4); }},
        {"g", 0, 'G', false, false, [](const InterfaceCanvas& c) { EXPECT_EQ(c.state()._coding, 1); }},
        {"G", 0, 'G', true, false, [](const InterfaceCanvas& c) { EXPECT_EQ(c.state()._coding, 2); }},
        {"t", 0, 'T', false, false,
         [](const InterfaceCanvas& c) {
             EXPECT_EQ(c.state()._coding, 6);
             EXPECT_TRUE(c.state()._show_true_topo);
         }},
        {"T", 0, 'T', true, false,
         [](const InterfaceCanvas& c) {
             EXPECT_EQ(c.state()._coding, 0);
             EXPECT_FALSE(c.state()._show_true_topo);
         }},
        {"x", 0, 'X', false, false, [](const InterfaceCanvas& c) { EXPECT_EQ(c.state()._view_type, 1); }},
        {"y", 0, 'Y', false, false, [](const InterfaceCanvas& c) { EXPECT_EQ(c.state()._view_type, 2); }},
        {"l", 0, 'L', false, false,
         [](const InterfaceCanvas& c) { EXPECT_TRUE(c.state()._show_channel_points); }},
        {"n", 0, 'N', false, false,
         [](const InterfaceCanvas& c) { EXPECT_FALSE(c.state()._show_well_facies); }},
        {"q", 0, 'Q', false, false,
         [](const InterfaceCanvas& c) { EXPECT_TRUE(c.state()._show_eq_profile); }},
        {"s", 0, 'S', false, false, [](const InterfaceCanvas& c) { EXPECT_TRUE(c.state()._show_cursors); }},
        {"u", 0, 'U', false, false,
         [](const InterfaceCanvas& c) { EXPECT_TRUE(c.state()._show_upper_limit); }},
        {"v", 0, 'V', false, false, [](const InterfaceCanvas& c) { EXPECT_TRUE(c.state()._show_cube); }},
        {"V", 0, 'V', true, false,
         [](const InterfaceCanvas& c) { EXPECT_TRUE(c.state()._show_extrapolated); }},
        {"w", 0, 'W', false, false,
         [](const InterfaceCanvas& c) { EXPECT_FALSE(c.state()._show_well_labels); }},
        {"o", 0, 'O', false, false, [](const InterfaceCanvas& c) { EXPECT_TRUE(c.state()._video_mode); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas().set_view(c.view);
        // The key code is the capital letter with or without Shift, and only the character
        // differs: 'A' is 65, and adding 32 gives 'a', 97. Ctrl+c is sent with the plain 'c' as
        // its character.
        press(c.code, c.shift, c.control, c.code + (c.shift ? 0 : 'a' - 'A'));
        c.check(canvas());
        // The toolbar has to mirror the canvas after each key, so tools that the row did not touch
        // are compared too.
        EXPECT_EQ(toolOn(TOOL_DISC_CHANNEL), canvas().state()._show_disc_channel);
        EXPECT_EQ(toolOn(TOOL_REAL_CHANNEL), canvas().state()._show_real_channel);
        EXPECT_EQ(toolOn(TOOL_CUBE), canvas().state()._show_cube);
        EXPECT_EQ(toolOn(TOOL_X_SECTION), canvas().state()._view_type == 1);
        EXPECT_EQ(toolOn(TOOL_3D), canvas().state()._view_3d);
        EXPECT_EQ(toolOn(TOOL_FACIES_GRAIN_AGE), canvas().state()._coding == 3);
        EXPECT_EQ(toolOn(TOOL_TOPOGRAPHY), canvas().state()._coding == 6);
        EXPECT_TRUE(logged(test::WARNING).empty());
        canvas().set_video_mode(false);
        canvas().reset_view(true);
        canvas().set_color_coding(0);
        const ViewState defaults;
        // The flags go back to the values of a fresh ViewState. Otherwise the row for Ctrl+c would
        // start with the channel that the row for 'c' has just shown, and its check would prove
        // nothing or fail.
        for (bool ViewState::*flag :
             {&ViewState::_show_disc_channel, &ViewState::_show_eq_profile, &ViewState::_show_cursors,
              &ViewState::_show_real_channel, &ViewState::_show_true_topo, &ViewState::_show_channel_points,
              &ViewState::_show_upper_limit, &ViewState::_show_cube, &ViewState::_show_extrapolated,
              &ViewState::_show_well_facies, &ViewState::_show_well_labels}) {
            canvas().show(flag, defaults.*flag);
        }
    }
}

TEST_F(ViewKeysTest, KeysOutsideTheTableWarnAndModifiersStaySilent) {
    press('8', false, false, '8');
    press(WXK_F1);
    press(WXK_SPACE, false, false, ' ');
    // Each of the three keys gives one warning. Reading them also empties the log, which the check
    // for silence below relies on.
    EXPECT_EQ(logged(test::WARNING), std::vector<std::string>(3, UNDEFINED));

    // Silent keys do not even touch the toolbar.
    canvas().show(&ViewState::_show_disc_channel, true);
    for (int code : {WXK_SHIFT, WXK_CONTROL, WXK_ALT, WXK_CAPITAL, WXK_NUMLOCK, WXK_WINDOWS_MENU})
        press(code);
    EXPECT_TRUE(_log->emitted().empty());
    EXPECT_FALSE(toolOn(TOOL_DISC_CHANNEL));
    // A key that is handled refreshes the whole toolbar: 'W' concerns the well labels, yet the
    // channel tool catches up with the flag set directly on the canvas above.
    press('W');
    EXPECT_TRUE(toolOn(TOOL_DISC_CHANNEL));
}

TEST_F(ViewKeysTest, TheFourCharactersWorkWithUsAndGermanLayouts) {
    struct Case {
        const char* layout;
        int down;  // the key-down code the toolkit reports for the key pressed
        bool shift;
        int character;
    };
    // One character can come with different key codes: "/" has its own key on the US layout and is
    // Shift+7 on the German one. The last row has a key code of 0, so only the character can
    // identify the key.
    const Case cases[] = {
        {"US", '1', true, '!'}, {"DE", '1', true, '!'},  {"US", '4', true, '$'},
        {"DE", '4', true, '$'}, {"US", '/', false, '/'}, {"DE", '7', true, '/'},
        {"US", '-', true, '_'}, {"DE", '-', true, '_'},  {"DE", 0, true, '_'},
    };
    // Lets through the debug message that "!" is expected to log.
    KernelAccess::tracer()->setVerbosity(5);
    test::showOnScreen(_window);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + static_cast<char>(c.character));
        canvas().set_view(1);
        // The centre of the drawing area puts a column under the pointer for "!" to describe.
        test::pointAt(canvas(), canvas().state()._vp_width / 2, canvas().state()._vp_height / 2);
        const bool ruler = canvas().state()._ruler_mode;
        press(c.down, c.shift, false, c.character);
        // The != acts as an exclusive or: the mode must flip for "_" and stay as it was for the
        // other characters. The earlier value is read after set_view, so only the key press can
        // account for a difference.
        EXPECT_EQ(canvas().state()._ruler_mode, ruler != (c.character == '_'));
        EXPECT_EQ(toolOn(TOOL_RULER), canvas().state()._ruler_mode);
        // "!" describes the column under the pointer; nothing is undefined.
        const auto& messages = _log->emitted();
        ASSERT_EQ(messages.size(), c.character == '!' ? 1u : 0u);
        if (!messages.empty()) {
            EXPECT_EQ(messages[0].level, test::DEBUG);
        }
        _log->clear();
    }
    // The keypad's divide key is sent without a character and must still not count as undefined.
    press(WXK_NUMPAD_DIVIDE);
    EXPECT_TRUE(logged(test::WARNING).empty());
}

TEST_F(ViewKeysTest, TheKeypadMovesTheCameraInThreeDOnly) {
    struct Case {
        const char* system;
        int code;
        double z_offset;
        double walk_x;
        double walk_y;
    };
    // One press shifts _z_offset by 0.02 in a fluvial system and by 0.2 in the turbidite and lobe
    // rows. Keys 2 and 5 shift it upwards in value, key 8 downwards.
    const Case cases[] = {
        {"Fluvial", WXK_NUMPAD8, -0.02, 0, 0},   {"Turbidite", WXK_NUMPAD8, -0.2, 0, 0},
        {"Lobes", WXK_NUMPAD2, 0.2, 0, 0},       {"Fluvial", WXK_NUMPAD5, 0.02, 0, 0},
        {"Fluvial", WXK_NUMPAD4, 0, -0.05, 0},   {"Fluvial", WXK_NUMPAD6, 0, 0.05, 0},
        {"Fluvial", WXK_NUMPAD_ADD, 0, 0, -0.1}, {"Fluvial", WXK_SUBTRACT, 0, 0, 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.code));
        ASSERT_TRUE(KernelAccess::parameters()->setString("SIM_TYPE", c.system));
        canvas().set_view(0);
        // The key goes to the map first, where the camera offsets must stay at zero.
        press(c.code);
        EXPECT_EQ(canvas().state()._z_offset, 0.0);
        EXPECT_EQ(canvas().state()._walk_x, 0.0);
        canvas().set_view(3);
        press(c.code);
        EXPECT_NEAR(canvas().state()._z_offset, c.z_offset, 1e-12);
        EXPECT_NEAR(canvas().state()._walk_x, c.walk_x, 1e-9);
        EXPECT_NEAR(canvas().state()._walk_y, c.walk_y, 1e-9);
        // Key 0 brings the camera back. The last two rows also need _walk_y to start from zero
        // again: a leftover -0.1 would cancel the +0.1 expected of WXK_SUBTRACT.
        press(WXK_NUMPAD0);
        EXPECT_EQ(canvas().state()._z_offset, 0.0);
        EXPECT_EQ(canvas().state()._walk_x, 0.0);
    }
    EXPECT_TRUE(logged(test::WARNING).empty());

    // The view is still 3 from the last row, as these keys need. Thirty-six steps of 10 reach 360,
    // which is kept and not folded to 0; the step after that gives 10, not 370.
    for (int k = 0; k < 36; ++k) press(WXK_NUMPAD9);
    EXPECT_EQ(canvas().state()._azimuth._value, 360.0);
    press(WXK_NUMPAD9);
    EXPECT_EQ(canvas().state()._azimuth._value, 10.0);
    // Two steps back from 10 pass zero and come out at 350 instead of -10.
    press(WXK_NUMPAD7);
    press(WXK_NUMPAD7);
    EXPECT_EQ(canvas().state()._azimuth._value, 350.0);
    press(WXK_NUMPAD3);
    EXPECT_EQ(canvas().state()._tilt._value, 10.0);
    press(WXK_NUMPAD1);
    EXPECT_EQ(canvas().state()._tilt._value, 0.0);
}

TEST_F(ViewKeysTest, ZStepsTheExaggerationOfTheViewWithinItsBounds) {
    struct Case {
        int view;
        bool shift;
        double exag_2d;  // start and expected
        double expected_2d;
        double expected_3d;
    };
    // On the map the key changes neither exaggeration. The rows that start at 1 and 10000 sit on
    // the bounds, where a further step has no effect. The two 3-D rows expect 11 and then 9, each
    // one step from 10, so set_view has to put that exaggeration back as well.
    const Case cases[] = {
        {0, false, 20, 20, 10}, {1, false, 1, 1, 10},  {2, true, 20, 21, 10},
        {3, true, 20, 20, 11},  {3, false, 20, 20, 9}, {1, true, 10000, 10000, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        canvas().set_view(c.view);
        // Elsewhere set_view has just put the sections' exaggeration back to 20.
        if (c.view == 1 || c.view == 2) canvas().set_exaggeration(c.exag_2d);
        press('Z', c.shift);
        EXPECT_EQ(canvas().state()._exag_2d._value, c.expected_2d);
        EXPECT_EQ(canvas().state()._exag_3d._value, c.expected_3d);
        EXPECT_EQ(canvas().state()._exag_3d_value, c.expected_3d);
    }
    // The toolbar button must step as the key does: the view change returns the 10000 of the last
    // row to 20, and one step makes 21.
    canvas().set_view(1);
    wxCommandEvent plus(wxEVT_TOOL, TOOL_Z_PLUS);
    _window->on_tool(plus);
    EXPECT_EQ(canvas().state()._exag_2d._value, 21.0);
    EXPECT_EQ(canvas().state()._exag_2d_value, 21.0);
}

TEST_F(ViewKeysTest, ArrowsMoveTheSectionOfTheirAxisUpToTheGridsEdge) {
    struct Case {
        int view;
        int key;
        int dx;
        int dy;
        bool x_arrows;
    };
    // On the map and in 3-D the key's axis decides which section moves, and _x_arrows follows it.
    // Inside a section, up and down move the section being viewed and left and right the other
    // one, while _x_arrows keeps its value: left in the X section lowers _ysect, yet the flag
    // stays true.
    const Case cases[] = {
        {0, WXK_RIGHT, 1, 0, true},  {0, WXK_LEFT, -1, 0, true}, {0, WXK_UP, 0, 1, false},
        {0, WXK_DOWN, 0, -1, false}, {1, WXK_UP, 1, 0, true},    {1, WXK_LEFT, 0, -1, true},
        {2, WXK_RIGHT, 1, 0, true},  {2, WXK_DOWN, 0, -1, true}, {3, WXK_UP, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + " " + std::to_string(c.key));
        canvas().set_view(c.view);
        canvas().show(&ViewState::_show_cursors, false);
        const int x = canvas().state()._xsect._value;
        const int y = canvas().state()._ysect._value;
        press(c.key);
        EXPECT_TRUE(canvas().state()._show_cursors);
        EXPECT_EQ(canvas().state()._x_arrows, c.x_arrows);
        EXPECT_EQ(canvas().state()._xsect._value, x + c.dx);
        EXPECT_EQ(canvas().state()._ysect._value, y + c.dy);
        // The _num fields count sections from 1 and the _value fields from 0, so position 4 is
        // section number 5.
        EXPECT_EQ(canvas().state()._xsect_num, canvas().state()._xsect._value + 1);
        EXPECT_EQ(canvas().state()._ysect_num, canvas().state()._ysect._value + 1);
        // The flag is put back through a changed copy of the state. Without this the row for the
        // down key on the map would leave it false, and the section rows that follow expect true.
        ViewState saved = canvas().state();
        saved._x_arrows = true;
        canvas().restore_view(saved);
    }
    canvas().set_view(0);
    // Twelve steps are more than the axis has nodes, so the section must stop at the last one.
    for (int k = 0; k < 12; ++k) press(WXK_RIGHT);
    EXPECT_EQ(canvas().state()._xsect._value, test::FixtureDomain::NX - 1);
    EXPECT_EQ(canvas().state()._xsect_num, test::FixtureDomain::NX);
}

TEST_F(ViewKeysTest, ScaleKeysPlaceTheScalesAtThePointerInsideTheDrawingArea) {
    InterfaceCanvas& c = canvas();
    c.set_view(0);
    // The next step needs a margin at the left or at the bottom to point into. Where one exists
    // the pointer goes one pixel outside the drawing area, and in a direction without one it uses
    // the middle of the window.
    ASSERT_GT(c.state()._vp_x + c.state()._vp_y, 0);
    // In the margin: nothing.
    test::send(c, wxEVT_MOTION, c.state()._vp_x > 0 ? c.state()._vp_x - 1 : c.state()._width / 2,
               c.state()._vp_y > 0 ? c.state()._height - c.state()._vp_y + 1 : c.state()._height / 2, {});
    // INT_MAX as a scale position means that no scale is placed.
    press('I', true);
    EXPECT_EQ(c.state()._hscale_x, INT_MAX);
    // Window rows count downwards and scale positions upwards, so the window row height - _vp_y -
    // 5 is stored as _vp_y + 5.
    test::send(c, wxEVT_MOTION, c.state()._vp_x + 5, c.state()._height - c.state()._vp_y - 5, {});
    press('I', true);
    EXPECT_EQ(c.state()._hscale_x, c.state()._vp_x + 5);
    EXPECT_EQ(c.state()._hscale_y, c.state()._vp_y + 5);
    press('J', true);
    EXPECT_EQ(c.state()._vscale_x, c.state()._vp_x + 5);
    // Without Shift the same keys take the scales away again.
    press('I');
    press('J');
    EXPECT_EQ(c.state()._hscale_x, INT_MAX);
    EXPECT_EQ(c.state()._vscale_y, INT_MAX);
    c.set_view(3);
    // The pointer has not moved since it placed a scale on the map, but in the 3-D view Shift+J
    // must place none.
    press('J', true);
    EXPECT_EQ(c.state()._vscale_x, INT_MAX);
}

TEST_F(ViewKeysTest, EscapeEndsTheDragsAndClearsTheRuler) {
    InterfaceCanvas& c = canvas();
    c.set_ruler_mode(true);
    const int y = c.state()._height / 2;
    test::send(c, wxEVT_LEFT_DOWN, c.state()._vp_x + 10, y, {true, false, false});
    // The left button is still down when the right one is pressed, so the event carries both.
    test::send(c, wxEVT_RIGHT_DOWN, c.state()._vp_x + 10, y, {true, false, true});
    ASSERT_TRUE(c.state()._left_down && c.state()._right_down);
    // The ruler starts 10 pixels from the left edge of the drawing area, whereas _drag_y holds the
    // plain window row. Asserting both first makes sure that Escape has something to clear.
    ASSERT_EQ(c.state()._ruler_x, 10);
    ASSERT_EQ(c.state()._drag_y, y);
    press(WXK_ESCAPE);
    EXPECT_FALSE(c.state()._left_down || c.state()._right_down || c.state()._middle_down);
    EXPECT_EQ(c.state()._ruler_x, INT_MAX);
    EXPECT_EQ(c.state()._drag_x, INT_MAX);
    EXPECT_EQ(c.state()._drag_y, INT_MAX);
}

TEST_F(ViewKeysTest, HelpPrintsFiftySevenLinesAndACloseWhateverTheVerbosity) {
    // At verbosity 1 the help must still come out in full, under its own level 6.
    KernelAccess::tracer()->setVerbosity(1);
    press('H', false, false, 'h');
    const auto& messages = _log->emitted();
    // Indexes 0 to 56 hold the 57 lines of help and index 57 the closing blank lines.
    ASSERT_EQ(messages.size(), 58u);
    for (const auto& message : messages) {
        EXPECT_EQ(message.level, 6);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix.
        EXPECT_EQ(message.text.rfind("              : ", 0), 0u) << message.text;
        EXPECT_EQ(message.text.back(), '\n');
    }
    EXPECT_EQ(messages[0].text, "              : List of keyboard shortcuts for graphic windows\n");
    EXPECT_EQ(messages[56].text, "              :     'h' : Prints this help\n");
    EXPECT_EQ(messages[57].text, "              : \n\n\n");
}

/// What a section or exaggeration dialog showed when it opened.
struct Opened {
    // Stays at -1 until a dialog is recorded, which tells "never opened" from a slider at position
    // 0.
    int position = -1;
    std::string field;
};

/// Answers the next slider dialogs (`dialogs` of them): records each, types `text` into it, applies
/// when asked.
test::DialogFiller answer(Opened& opened, const std::string& text, bool apply, int result,
                          size_t dialogs = 1) {
    // The lambda holds a reference to opened, so that object must outlive the filler; text and
    // apply are copied. The result is what the dialog then closes with.
    return test::DialogFiller(
        [&opened, text, apply](wxDialog* dialog) {
            auto* slider = dynamic_cast<wxSlider*>(dialog->FindWindow("slider"));
            auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow("NC"));
            ASSERT_NE(slider, nullptr);
            opened = {slider->GetValue(), field->GetValue().ToStdString()};
            // ChangeValue sends no text event, unlike SetValue, so the typed text takes effect
            // only when the dialog applies it or closes.
            if (!text.empty()) field->ChangeValue(text);
            if (!apply) return;
            wxCommandEvent event(wxEVT_BUTTON, 1);
            dialog->ProcessWindowEvent(event);
        },
        result, dialogs);
}

TEST_F(ViewKeysTest, TheSectionDialogsCommitOnCloseAndRestoreOtherwise) {
    struct Case {
        const char* name;
        const char* typed;
        bool apply;
        int result;
        int section_num;
    };
    // The typed number is cut to a whole one and held within the grid's 10 sections: 3.7 gives 3,
    // 999 gives 10 and -5 gives 1. Closing with wxID_OK commits text that was not applied, while
    // wxID_CANCEL takes back the applied 2 and returns to 5.
    const Case cases[] = {
        {"above nx, applied", "999", true, wxID_OK, 10},
        {"truncated", "3.7", true, wxID_OK, 3},
        {"closed unapplied beyond the grid", "999", false, wxID_OK, 10},
        {"closed unapplied below the grid", "-5", false, wxID_OK, 1},
        {"cancelled after an apply", "2", true, wxID_CANCEL, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        canvas().set_view(1);
        Opened opened;
        {
            // The filler has to exist before the press that opens the dialog, and the block ends
            // its life before the checks.
            auto filler = answer(opened, c.typed, c.apply, c.result);
            press('X', true);
        }
        EXPECT_EQ(opened.position, 4);
        EXPECT_EQ(canvas().state()._xsect_num, c.section_num);
        EXPECT_EQ(canvas().state()._xsect._value, c.section_num - 1);
        // Applying shows the cursors and cancelling does not hide them again, as the last row
        // expects. Closing with OK alone leaves them hidden.
        EXPECT_EQ(canvas().state()._show_cursors, c.apply);
        canvas().show(&ViewState::_show_cursors, false);
        // Back to section number 5, which the slider of the next row must show as position 4.
        canvas().set_section(true, 5);
    }
}

TEST_F(ViewKeysTest, SectionDialogsOpenOnlyWhereTheirSectionIsSeen) {
    Opened opened;
    // Two dialogs are expected, for X and for Y on the map; the first Shift+X, in the Y section,
    // must open none.
    auto filler = answer(opened, "", false, wxID_OK, 2);
    canvas().set_view(2);
    press('X', true);
    EXPECT_EQ(opened.position, -1);
    canvas().set_view(0);
    ViewState saved = canvas().state();
    // The arrows start out on the Y section before Shift+X opens the X dialog.
    saved._x_arrows = false;
    canvas().restore_view(saved);
    KernelAccess::tracer()->setVerbosity(4);
    _log->clear();
    press('X', true);
    EXPECT_EQ(opened.position, 4);
    EXPECT_EQ(logged(test::INFO),
              std::vector<std::string>{"    Info      : Controlling X section motion...\n"});
    // Cleared so that the position checked next can only come from the Y dialog.
    opened = {};
    press('Y', true);
    EXPECT_EQ(opened.position, 2);
    EXPECT_FALSE(canvas().state()._x_arrows);
}

TEST_F(ViewKeysTest, TheExaggerationDialogKeepsTheLastApplyOrRestores) {
    canvas().set_view(1);
    Opened opened;
    {
        auto filler = answer(opened, "", false, wxID_OK);
        press('M', true);
    }
    // The numbers fit slider steps of about 10.009 starting at 1: position 1 stands for 11.009 and
    // position 2 for about 21.018, so an exaggeration of 20 falls to position 1.
    EXPECT_EQ(opened.position, 1);
    EXPECT_EQ(opened.field, "11.009");
    // Closing without an apply leaves _exag_2d at 20, while _exag_2d_value already holds the
    // 11.009 of the slider.
    EXPECT_EQ(canvas().state()._exag_2d._value, 20.0);
    EXPECT_EQ(canvas().state()._exag_2d_value, 11.009);
    {
        // Here 60 is applied and the dialog then cancelled, so both fields must return to 20.
        auto filler = answer(opened, "60", true, wxID_CANCEL);
        press('M', true);
    }
    EXPECT_EQ(canvas().state()._exag_2d._value, 20.0);
    EXPECT_EQ(canvas().state()._exag_2d_value, 20.0);
    canvas().set_view(3);
    {
        auto filler = answer(opened, "42", true, wxID_OK);
        press('M', true);
    }
    // The 3-D exaggeration of 10 sits at position 9, so this slider has a finer step than that of
    // the sections.
    EXPECT_EQ(opened.position, 9);
    EXPECT_EQ(canvas().state()._exag_3d._value, 42.0);
    EXPECT_EQ(canvas().state()._exag_3d_value, 42.0);
    canvas().set_view(0);
    // On the map neither Shift+M nor plain 'm' may open the dialog, so the position must still be
    // -1 afterwards.
    opened = {};
    {
        auto filler = answer(opened, "", false, wxID_OK);
        press('M', true);
        press('M');
    }
    EXPECT_EQ(opened.position, -1);
}

/// A domain a single node wide: no X section to choose.
TEST(ViewKeysSingleNode, NoSectionDialogOnASingleNodeAxis) {
    Tracer tracer;
    Parameters parameters{tracer};
    // One node along X and four along Y. The domain, network and colours are declared before the
    // frame that points to them, so they outlive it.
    Domain domain{&tracer, &parameters, 25.0, 25.0, 1, 4, Point2D(0, 0), 0.0, 0.0};
    Network network{nullptr, nullptr, &domain, nullptr, nullptr, nullptr};
    FaciesColorMap colors;
    test::CanvasFrame frame(&network, &colors);
    frame.canvas().set_view(1);
    // Started after the view is set, so the single message counted below comes from the request
    // for the dialog.
    test::KernelLog log;
    Opened opened;
    auto filler = answer(opened, "", false, wxID_OK);
    // Called directly and not through a key, as there is no graphic window here.
    frame.canvas().edit_x_section();
    EXPECT_EQ(opened.position, -1);
    ASSERT_EQ(log.emitted().size(), 1u);
    EXPECT_EQ(log.emitted()[0].level, test::WARNING);
}

TEST_F(ViewKeysTest, AMapAfterAFewKeysShowsTheCodingAndTheMovedCursors) {
    test::showOnScreen(_window);
    // Shift+G selects the grain coding, two steps right take the X section from number 5 to 7 and
    // one step up takes the Y section from 3 to 4.
    press('G', true);
    press(WXK_RIGHT);
    press(WXK_RIGHT);
    press(WXK_UP);
    const wxImage image = test::readFrame(canvas(), "keys_map");
    // More than six colours shows that a coded map was drawn and not just a plain background.
    EXPECT_GT(test::countColours(image), 6u);
    EXPECT_EQ(canvas().state()._xsect_num, 7);
    EXPECT_EQ(canvas().state()._ysect_num, 4);
    EXPECT_TRUE(toolOn(TOOL_FACIES_GRAIN));
    test::saveScreenshot(_window, "keys_window");
}

}  // namespace
}  // namespace ravol
