// The keyboard commands of the canvas and the section and exaggeration dialogs.
#include <array>
#include <climits>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "gui/console/KernelAccess.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/views/SliderInputDialog.h"
#include "interface/iParameters.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

using Command = void (*)(InterfaceCanvas&);

/// A key-down code with its command without and with Shift (null: the same as without).
struct KeyCommand {
    // wxWidgets reports letter keys in upper case on key-down, with or without Shift, so the table
    // lists 'A' and never 'a'.
    int code;
    Command plain;
    // Null means that Shift makes no difference; a key that should ignore Shift needs no second
    // entry.
    Command shifted = nullptr;
};

// The flag is a template argument, so each instance is a plain function that fits the Command
// pointer without captured state. show() then rebuilds the lists.
template <bool ViewState::*flag>
void toggle(InterfaceCanvas& c) {
    c.show(flag, !(c.state().*flag));
}

/// A keypad command: acts in the 3-D view only.
template <void (*action)(InterfaceCanvas&)>
void in3d(InterfaceCanvas& c) {
    // Outside the 3-D view the key still counts as handled: run_key() returns true and no warning
    // about an undefined key appears.
    if (c.state()._view_3d) action(c);
}

/// Vertical steps of the keypad climb: coarser for the deep-water systems.
int climbSteps() {
    // With the 0.02 per step in climb(), one key press moves by 0.2 for turbidite or lobe systems
    // and by 0.02 otherwise, also when there are no parameters.
    const iParameters* parameters = KernelAccess::parameters();
    return parameters != nullptr && parameters->isTurbiditeOrLobe() ? 10 : 1;
}

// The sign picks the direction and climbSteps() the size, which is read at each press and so
// follows the current parameters.
template <int sign>
void climbKey(InterfaceCanvas& c) {
    c.climb(sign * climbSteps());
}

template <int steps>
void turnTilt(InterfaceCanvas& c) {
    c.turn_camera(steps, 0);
}

template <int steps>
void turnAzimuth(InterfaceCanvas& c) {
    c.turn_camera(0, steps);
}

// The turn is added to the azimuth, so the step goes sideways relative to the view and not along a
// fixed grid axis.
template <int turn>
void sidestep(InterfaceCanvas& c) {
    c.walk(c.state()._azimuth._value + turn, 0.05);
    c.render();
}

void homeCamera(InterfaceCanvas& c) {
    c.home_camera();
}

// Twice the length of a sidestep, along the line of view: 0 and 180 give opposite directions.
template <int turn>
void advance(InterfaceCanvas& c) {
    c.walk(c.state()._azimuth._value + turn, 0.1);
}

template <int coding>
void code(InterfaceCanvas& c) {
    c.set_color_coding(coding);
}

template <int which>
void view(InterfaceCanvas& c) {
    c.set_view(which);
}

void arrow(InterfaceCanvas& c, int key) {
    c.on_arrow(key);
}

// run_key() scans the table and takes the first entry with a matching code, so a second entry for
// the same code would never run. Captureless lambdas convert to Command; one with a capture would
// not compile here. The empty command of 'M' makes the unshifted key count as handled, without a
// warning.
const KeyCommand KEYS[] = {
    {WXK_ESCAPE, [](InterfaceCanvas& c) { c.cancel_gesture(); }},
    {WXK_NUMPAD_DIVIDE, [](InterfaceCanvas& c) { c.toggle_z_cut(); }},
    {'A', view<0>, code<3>},
    {'C', toggle<&ViewState::_show_disc_channel>, toggle<&ViewState::_show_real_channel>},
    {'D', view<3>},
    {'E', code<5>, code<4>},
    {'F', code<0>},
    {'G', code<1>, code<2>},
    {'H', [](InterfaceCanvas&) { InterfaceCanvas::print_help(); }},
    {'I', [](InterfaceCanvas& c) { c.on_scale_key(false, false); },
     [](InterfaceCanvas& c) { c.on_scale_key(false, true); }},
    {'J', [](InterfaceCanvas& c) { c.on_scale_key(true, false); },
     [](InterfaceCanvas& c) { c.on_scale_key(true, true); }},
    {'L', toggle<&ViewState::_show_channel_points>},
    {'M', [](InterfaceCanvas&) {}, [](InterfaceCanvas& c) { c.edit_vertical_exaggeration(); }},
    {'N', toggle<&ViewState::_show_well_facies>},
    {'O', [](InterfaceCanvas& c) { c.set_video_mode(!c.state()._video_mode); }},
    {'P', [](InterfaceCanvas& c) { c.snapshot(); }},
    {'Q', toggle<&ViewState::_show_eq_profile>},
    {'R', [](InterfaceCanvas& c) { c.reset_view(true); }},
    {'S', toggle<&ViewState::_show_cursors>},
    {'T', code<6>, toggle<&ViewState::_show_true_topo>},
    {'U', toggle<&ViewState::_show_upper_limit>},
    {'V', toggle<&ViewState::_show_cube>, toggle<&ViewState::_show_extrapolated>},
    {'W', toggle<&ViewState::_show_well_labels>},
    {'X', view<1>, [](InterfaceCanvas& c) { c.edit_x_section(); }},
    {'Y', view<2>, [](InterfaceCanvas& c) { c.edit_y_section(); }},
    {'Z', [](InterfaceCanvas& c) { c.step_exaggeration(false); },
     [](InterfaceCanvas& c) { c.step_exaggeration(true); }},
    {WXK_LEFT, [](InterfaceCanvas& c) { arrow(c, WXK_LEFT); }},
    {WXK_UP, [](InterfaceCanvas& c) { arrow(c, WXK_UP); }},
    {WXK_RIGHT, [](InterfaceCanvas& c) { arrow(c, WXK_RIGHT); }},
    {WXK_DOWN, [](InterfaceCanvas& c) { arrow(c, WXK_DOWN); }},
    {WXK_NUMPAD0, in3d<homeCamera>},
    {WXK_NUMPAD1, in3d<turnTilt<-2>>},
    {WXK_NUMPAD3, in3d<turnTilt<2>>},
    {WXK_NUMPAD7, in3d<turnAzimuth<-2>>},
    {WXK_NUMPAD9, in3d<turnAzimuth<2>>},
    {WXK_NUMPAD2, in3d<climbKey<1>>},
    {WXK_NUMPAD5, in3d<climbKey<1>>},
    {WXK_NUMPAD8, in3d<climbKey<-1>>},
    {WXK_NUMPAD4, in3d<sidestep<90>>},
    {WXK_NUMPAD6, in3d<sidestep<-90>>},
    {WXK_NUMPAD_ADD, in3d<advance<0>>},
    {WXK_ADD, in3d<advance<0>>},
    {WXK_NUMPAD_SUBTRACT, in3d<advance<180>>},
    {WXK_SUBTRACT, in3d<advance<180>>},
};

/// Keys that only modify others.
bool isSilent(int code) {
    switch (code) {
        case WXK_SHIFT:
        case WXK_ALT:
        case WXK_CONTROL:
        case WXK_CAPITAL:
        case WXK_NUMLOCK:
        case WXK_WINDOWS_LEFT:
        case WXK_WINDOWS_RIGHT:
        case WXK_WINDOWS_MENU:
            // on_key() drops these at once; otherwise pressing Shift on the way to a capital would
            // raise the undefined-key warning.
            return true;
        default:
            return false;
    }
}

const std::string UNDEFINED_KEY = "This key is not defined. Press 'h' key for help.";

// Without a tracer the message is dropped silently, and the same holds for inform().
void warn(const std::string& text) {
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) tracer->warning(text);
}

void inform(const std::string& text) {
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) tracer->info(text);
}

// The length has to follow the number of lines. Too small does not compile; too large leaves null
// pointers at the end, which print_help() would append to a string.
const std::array<const char*, 57> HELP = {
    "List of keyboard shortcuts for graphic windows",
    "  * view selection :",
    "    'a' : Set the 2D aerial view",
    "    'd' : Set the 3D view of the topography",
    "    'x' : Set the 2D X-section view",
    "    'y' : Set the 2D Y-section view",
    "    '$' : Set the Z slice view (in 2D aerial view only)",
    "  * view interactions :",
    "    'X' : Define the cursor location along X",
    "    'Y' : Define the cursor location along Y",
    "    'I' : Move the horizontal scale at mouse location",
    "    'i' : Move the horizontal scale at default location",
    "    'J' : Move the vertical scale at mouse location",
    "    'j' : Move the vertical scale at default location",
    "    '_' : Activate/deactivate ruler mode (in 2D views only)",
    "    'M' : Define the vertical exaggeration factor",
    "    'z' : Decrease the vertical exaggeration (in section and 3D views only)",
    "    'Z' : Increase the vertical exaggeration (in section and 3D views only)",
    "    Arrows : Move the cursor location",
    "  * color coding :",
    "    'f' : Define the color coding using the facies",
    "    'g' : Define the color coding using the grain size",
    "    'G' : Define the color coding using the facies and the grain size",
    "    'A' : Define the color coding using the facies, the grain size and the age",
    "    'E' : Define the color coding using the age",
    "    'e' : Define the color coding using the erodibility (in 2D aerial view only)",
    "    'T' : Define the color coding using the topography (in aerial views only)",
    "  * elements to display :",
    "    'q' : Toggle display of equilibrium profile (in section views)",
    "    'n' : Toggle display of interpreted well facies (in section views)",
    "    'w' : Toggle display of well labels",
    "    'u' : Toggle display of upper limit (in 2D views)",
    "    'c' : Toggle display of the discretized channel",
    "    'C' : Toggle display of the real channel",
    "    'l' : Toggle display of the real channel points and perturbations (in 2D aerial view only)",
    "    's' : Toggle display of the sections cursors",
    "    'v' : Toggle display of the domain cube and flow direction (in 3D view only)",
    "    'V' : Toggle display of the extrapolated domain",
    "    '/' : Toggle display of the Z cut view (Topography eroded by Z cut surface)",
    "    't' : Toggle display of true/modified topography",
    "    'o' : Toggle video mode",
    "  * 3D navigation :",
    "    '8' : go up",
    "    '2' : go down (or '5')",
    "    '4' : go left",
    "    '6' : go right",
    "    '7' : turn left",
    "    '9' : turn right",
    "    '1' : turn down",
    "    '3' : turn up",
    "    '-' : go front",
    "    '+' : go back",
    "    '0' : reset 3D camera position",
    "  * general :",
    "    'r' : Reset the default view parameters",
    "    'p' : Trigger a snapshot of the view",
    "    'h' : Prints this help",
};

}  // namespace

// First half of the key handling. It records the modifiers that run_key() reads, then tries the
// table. A miss on an ordinary key is left to on_char(), while a miss on a special key such as a
// function key warns at once. Exceptions are logged here and do not reach the event loop.
void InterfaceCanvas::on_key(wxKeyEvent& event) {
    _state._control_down = event.ControlDown();
    _state._shift_down = event.ShiftDown();
    // Cleared for each new key, so a flag whose character event never came cannot cause a warning
    // for a later key.
    _key_pending = false;
    const int key = event.GetKeyCode();
    if (isSilent(key)) return;
    try {
        if (run_key(key)) {
            if (_sync_toolbar) _sync_toolbar();
            event.Skip();
        } else if (key < WXK_START) {
            // The layout decides which character this key makes: its character event follows.
            _key_pending = true;
            // Without Skip() wxWidgets would not produce the character event that on_char() waits
            // for.
            event.Skip();
        } else {
            warn(UNDEFINED_KEY);
        }
    } catch (const std::exception& e) {
        log_error(e.what());
    }
}

// Second half of the key handling, for characters whose key depends on the keyboard layout. If '$'
// is Shift+4, the key-down '4' finds no entry and sets _key_pending, and the '$' arriving here
// opens the slice. A bare '4' is not one of the four characters, so it gives the warning.
void InterfaceCanvas::on_char(wxKeyEvent& event) {
    // Read and cleared in one step. It is false after a key the table handled, so the 'a' that
    // follows the command for 'A' ends here without a warning.
    const bool pending = std::exchange(_key_pending, false);
    const wxChar character = event.GetUnicodeKey();
    if (character != '!' && character != '$' && character != '/' && character != '_') {
        if (pending) warn(UNDEFINED_KEY);
        return;
    }
    try {
        run_character(character);
        if (_sync_toolbar) _sync_toolbar();
    } catch (const std::exception& e) {
        log_error(e.what());
    }
    event.Skip();
}

// Relies on _shift_down as on_key() has just stored it. Shift+C runs the second command of 'C';
// Shift+F has none and runs the plain one.
bool InterfaceCanvas::run_key(int code) {
    for (const KeyCommand& key : KEYS) {
        if (key.code != code) continue;
        (_state._shift_down && key.shifted != nullptr ? key.shifted : key.plain)(*this);
        return true;
    }
    return false;
}

void InterfaceCanvas::run_character(wxChar character) {
    switch (character) {
        case '!':
            report_column();
            break;
        case '$':
            open_z_slice();
            break;
        case '/':
            toggle_z_cut();
            break;
        default:
            // Stands for '_', the one character left after the filter in on_char(). Another
            // character let through there would need its own case, or it would switch the ruler.
            set_ruler_mode(!_state._ruler_mode);
    }
}

void InterfaceCanvas::on_scale_key(bool vertical, bool at_pointer) {
    if (domain() == nullptr || _state._view_3d) return;
    if (!at_pointer) {
        // INT_MAX in both coordinates stands for the default location.
        place_scale(vertical, INT_MAX, INT_MAX);
        return;
    }
    const int a = _state._mouse_x - _state._vp_x;
    // Mouse positions count down from the top and GL counts up from the bottom. At height 600,
    // mouse y = 100 becomes 500, less the viewport's offset.
    const int b = _state._height - _state._mouse_y - _state._vp_y;
    // Just the aerial view rejects a pointer outside its viewport, since a section draws on the
    // whole canvas.
    if (_state._view_type == 0 && (a < 0 || a >= _state._vp_width || b < 0 || b >= _state._vp_height)) return;
    // What is stored is relative to the canvas; a and b, relative to the viewport, serve the test
    // alone.
    place_scale(vertical, _state._mouse_x, _state._height - _state._mouse_y);
}

void InterfaceCanvas::place_scale(bool vertical, int x, int y) {
    (vertical ? _state._vscale_x : _state._hscale_x) = x;
    (vertical ? _state._vscale_y : _state._hscale_y) = y;
    rebuild_lists();
}

// Moves one section by one node, and turns the section cursors on first if they were hidden, even
// when the section is already at its limit.
void InterfaceCanvas::on_arrow(int key) {
    const bool horizontal = key == WXK_LEFT || key == WXK_RIGHT;
    if (_state._view_type == 0) _state._x_arrows = horizontal;
    if (!_state._show_cursors) {
        _state._show_cursors = true;
        rebuild_lists();
    }
    const int step = key == WXK_RIGHT || key == WXK_UP ? 1 : -1;
    // Seen from above, left and right move the X section, up and down the Y section. In view 1 the
    // horizontal axis is y, so left and right move the Y section and up and down change the X
    // section. In view 2 left and right move the X section again.
    const bool moves_x = _state._view_type == 0 ? _state._x_arrows : (_state._view_type == 1) != horizontal;
    Attribute<int>& section = moves_x ? _state._xsect : _state._ysect;
    int& number = moves_x ? _state._xsect_num : _state._ysect_num;
    // Leaving here keeps the pair together at the ends of the grid: the number has no bounds of
    // its own and would run on past the last node.
    if ((step > 0 && section._value >= section._upper) || (step < 0 && section._value <= section._lower))
        return;
    section._value += step * section._increment;
    section.normalize();
    // Moves by one while the value moves by the increment; the two stay one apart because
    // set_grid_ranges() gives the sections an increment of 1.
    number += step;
    rebuild_lists();
}

void InterfaceCanvas::walk(double heading, double distance) {
    // The minus sign cancels the azimuth rotation that set_camera() applies to the walked scene,
    // so a step keeps its direction on screen. Heading 0 gives -90, wrapped to 270. Heading 30
    // gives 240, which the rotation by 30 turns into 270 again.
    double angle = -(heading + 90);
    angle = std::fmod(angle, 360.0);
    if (angle < 0) angle += 360;
    const double radians = angle * 3.14159265 / 180;
    _state._walk_x += distance * std::cos(radians);
    _state._walk_y += distance * std::sin(radians);
    render();
}

void InterfaceCanvas::climb(int steps) {
    // In elevation units: set_camera() adds it to the centre height before applying the
    // exaggeration, so the same step looks larger when the exaggeration is high.
    _state._z_offset += steps * 0.02;
    render();
}

void InterfaceCanvas::place_camera(double distance, double tilt, double azimuth) {
    _state._distance._value = distance;
    _state._tilt._value = tilt;
    _state._azimuth._value = azimuth;
    // The three values come from the caller unchecked, so each is normalised before drawing. A
    // camera move just redraws; the lists are not rebuilt.
    for (Attribute<double>* value : {&_state._distance, &_state._tilt, &_state._azimuth}) value->normalize();
    render();
}

void InterfaceCanvas::turn_camera(int tilt_steps, int azimuth_steps) {
    _state._tilt.step(tilt_steps);
    _state._azimuth.step(azimuth_steps);
    render();
}

void InterfaceCanvas::home_camera() {
    // Undoes walking and climbing alone. Distance, tilt, azimuth and pan stay as they are until
    // reset_view(true).
    _state._walk_x = _state._walk_y = _state._z_offset = 0;
    render();
}

void InterfaceCanvas::cancel_gesture() {
    _state._left_down = _state._right_down = _state._middle_down = false;
    // The button flags are cleared in every mode, but the measured points exist just in ruler
    // mode, so otherwise nothing needs redrawing.
    if (!_state._ruler_mode) return;
    _state._drag_x = _state._drag_y = _state._ruler_x = _state._ruler_y = INT_MAX;
    render();
}

void InterfaceCanvas::step_exaggeration(bool up) {
    // The aerial view has no vertical axis on screen, so there is nothing to exaggerate. The 3-D
    // view also has type 0, hence the test of both fields.
    if (!_state._view_3d && _state._view_type == 0) return;
    Attribute<double>& exag = _state._view_3d ? _state._exag_3d : _state._exag_2d;
    exag.step(up ? 1 : -1);
    (_state._view_3d ? _state._exag_3d_value : _state._exag_2d_value) = exag._value;
    // Heights are scaled while the lists are built, so a new exaggeration needs a rebuild and not
    // just a redraw.
    rebuild_lists();
}

void InterfaceCanvas::print_help() {
    Tracer* tracer = KernelAccess::tracer();
    if (tracer == nullptr) return;
    for (const char* line : HELP) tracer->emit(Tracer::CONTINUATION + line + "\n", 6);
    tracer->emit(Tracer::CONTINUATION + "\n\n\n", 6);
}

void InterfaceCanvas::edit_x_section() {
    edit_section(true);
}

void InterfaceCanvas::edit_y_section() {
    edit_section(false);
}

// Lets the user choose a section number from 1 to n in a modal dialog, with a preview while the
// slider moves. From above or in 3-D it also hands the arrow keys to the section being edited.
void InterfaceCanvas::edit_section(bool x_section) {
    const Domain* dom = domain();
    if (dom == nullptr) return;
    if (_state._view_type == 0 && _state._x_arrows != x_section) {
        _state._x_arrows = x_section;
        inform(x_section ? "Controlling X section motion..." : "Controlling Y section motion...");
    }
    // The X section cannot be edited from the Y-section view, nor the Y section from the X-section
    // view.
    if (_state._view_type == (x_section ? 2 : 1)) return;
    const int n = x_section ? dom->getNx() : dom->getNy();
    // A grid one node wide would give the slider a range from 1 to 1.
    if (n < 2) {
        warn(std::string("A single node along ") + (x_section ? "X" : "Y") + ": no section to choose.");
        return;
    }
    int& number = x_section ? _state._xsect_num : _state._ysect_num;
    // The dialog gets the address of the number and can change it during the preview, so the old
    // one is kept here and set again on any result but wxID_OK.
    const int kept = number;
    SliderInputDialog<int, InterfaceCanvas> dialog(
        &number, x_section ? "X Section Position" : "Y Section Position", this);
    dialog.set_range(1, n, n);
    dialog.set_apply_callback(&InterfaceCanvas::on_section_slider);
    // Close commits the typed number, brought within the grid.
    set_section(x_section, dialog.ShowModal() == wxID_OK ? dialog.field_number() : kept);
}

// Stores both forms of the position: number 50 becomes value 49. The value is normalised but the
// number is stored as given, so callers pass 1 to nx or 1 to ny.
void InterfaceCanvas::set_section(bool x_section, int number) {
    (x_section ? _state._xsect_num : _state._ysect_num) = number;
    Attribute<int>& section = x_section ? _state._xsect : _state._ysect;
    section._value = number - 1;
    section.normalize();
    rebuild_lists();
}

// Shows the cursors so that the moving section can be seen. The new number is already in _state,
// as the dialog holds its address; the attribute's value follows later, in set_section().
void InterfaceCanvas::on_section_slider() {
    _state._show_cursors = true;
    rebuild_lists();
}

void InterfaceCanvas::edit_vertical_exaggeration() {
    if (domain() == nullptr || (!_state._view_3d && _state._view_type == 0)) return;
    Attribute<double>& exag = _state._view_3d ? _state._exag_3d : _state._exag_2d;
    double& copy = _state._view_3d ? _state._exag_3d_value : _state._exag_2d_value;
    SliderInputDialog<double, InterfaceCanvas> dialog(
        &copy, _state._view_3d ? "3D Vertical Exaggeration" : "2D Vertical Exaggeration", this);
    dialog.set_range(exag._lower, exag._upper, 1000);
    dialog.set_apply_callback(&InterfaceCanvas::on_exaggeration_slider);
    // The slider callback writes to the attribute while the dialog is open. On any result but
    // wxID_OK the old value goes back into the attribute, and the copy is taken from it after
    // normalising.
    const double kept = exag._value;
    if (dialog.ShowModal() == wxID_OK) {
        copy = dialog.field_number();
    } else {
        exag._value = kept;
        exag.normalize();
        copy = exag._value;
    }
    rebuild_lists();
}

// The callback takes no argument, so it reads the copy whose address the dialog was given and
// passes it on to the attribute.
void InterfaceCanvas::on_exaggeration_slider() {
    set_exaggeration(_state._view_3d ? _state._exag_3d_value : _state._exag_2d_value);
}

// Changes the attribute of the current view alone and leaves its _exag_2d_value or _exag_3d_value
// copy to the caller. In the aerial view it does nothing.
void InterfaceCanvas::set_exaggeration(double exaggeration) {
    if (!_state._view_3d && _state._view_type == 0) return;
    Attribute<double>& exag = _state._view_3d ? _state._exag_3d : _state._exag_2d;
    exag._value = exaggeration;
    exag.normalize();
    rebuild_lists();
}

}  // namespace ravol
