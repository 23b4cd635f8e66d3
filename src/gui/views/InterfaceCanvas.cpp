/*
 * Runs an OpenGL canvas that shows a channel network and its deposits from above, as a vertical
 * section or in 3-D. View choices, window bounds, camera values and mouse positions live in
 * _state; setters such as show() change it and rebuild the display lists, and render() draws the
 * current view. Construction sets the grid bounds first, then the context, the event bindings and
 * a full reset. GL setup waits for the first make_current() on a visible window. set_viewport()
 * has to run before set_projection(), which reads the margins it leaves in _state.
 */
#include "gui/views/InterfaceCanvas.h"

#include <GL/glu.h>
#include <wx/dcclient.h>

#include <algorithm>
#include <cmath>

#include "gui/console/KernelAccess.h"
#include "gui/scene/ClampedInt.h"
#include "interface/iParameters.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

/// RGBA, double buffer and a 24-bit depth buffer.
wxGLAttributes pixelFormat() {
    wxGLAttributes attributes;
    // EndList() closes the attribute list, so it has to stay last in the chain.
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return attributes;
}

/// A compatibility context, for display lists, immediate mode and fixed-function lighting: Mesa's
/// GLX refuses the compatibility profile unless a version is given with it.
wxGLContextAttrs contextAttributes() {
    wxGLContextAttrs attributes;
    attributes.PlatformDefaults().CompatibilityProfile().OGLVersion(2, 1).EndList();
    return attributes;
}

/// Sets the bounds of a view value, normalising after each, then its value and initial value.
void setRange(Attribute<double>& a, double lower, double upper, double value) {
    a._lower = lower;
    a.normalize();
    a._upper = upper;
    a.normalize();
    a._value = value;
    a.normalize();
    // Taken after the last normalize(), so restore() later brings back the value as normalised,
    // not the one passed in.
    a._initial = a._value;
}

/// An exaggeration back to its bounds and initial value.
void resetExaggeration(Attribute<double>& a, double upper, double initial) {
    a._increment = 1;
    a._lower = 1;
    a.normalize();
    a._upper = upper;
    a.normalize();
    // _value is left as it was: reset_view() copies _initial into it afterwards through restore().
    a._initial = initial;
}

template <typename T>
void restore(Attribute<T>& a) {
    // Copied without normalising, so _initial must already lie within the bounds.
    a._value = a._initial;
}

bool isTurbidite() {
    const iParameters* parameters = KernelAccess::parameters();
    return parameters != nullptr && parameters->isTurbidite();
}

}  // namespace

// A null source is accepted: domain() and channel() then return null and the grid bounds are not
// set here. wxWANTS_CHARS makes wxWidgets deliver keys such as the arrows to the canvas instead of
// using them for navigation.
InterfaceCanvas::InterfaceCanvas(const Network* source, FaciesColorMap* colors, wxWindow* parent,
                                 const wxSize& size, const wxString& number_text)
    : wxGLCanvas(parent, pixelFormat(), wxID_ANY, wxDefaultPosition, size, wxWANTS_CHARS, "GraphicWindow"),
      _colors(colors),
      _source(source),
      _number_text(number_text) {
    set_grid_ranges();
    init_gl();
}

InterfaceCanvas::~InterfaceCanvas() = default;

Domain* InterfaceCanvas::domain() const {
    return _source != nullptr ? _source->domain() : nullptr;
}

Channel* InterfaceCanvas::channel() const {
    return _source != nullptr ? _source->channel() : nullptr;
}

void InterfaceCanvas::set_grid_ranges() {
    const Domain* dom = domain();
    if (dom == nullptr) return;
    const double dx = dom->getDx();
    const double dy = dom->getDy();
    const int nx = dom->getNx();
    const int ny = dom->getNy();
    // Nodes sit at multiples of the spacing and cells reach half a spacing to either side. With nx
    // = 10 and dx = 50 the window runs from -25 to 475, which is ten whole cells.
    const double xlast = (nx - 0.5) * dx;
    const double ylast = (ny - 0.5) * dy;
    _state._xmin = Attribute<double>(-dx / 2, dx, -dx / 2, xlast, 0);
    _state._xmax = Attribute<double>(xlast, dx, -dx / 2, xlast, 0);
    _state._ymin = Attribute<double>(-dy / 2, dy, -dy / 2, ylast, 0);
    _state._ymax = Attribute<double>(ylast, dy, -dy / 2, ylast, 0);
    const double zlo = dom->getBottomMin();
    const double zhi = dom->getTopMax();
    _state._zmin = Attribute<double>(zlo, 0.1, zlo, zhi, 0);
    _state._zmax = Attribute<double>(zhi, 0.1, zlo, zhi, 0);
    _state._xsect = Attribute<int>(0, 1, 0, nx - 1, 0);
    _state._ysect = Attribute<int>(0, 1, 0, ny - 1, 0);
    _state._cube_imin = Attribute<int>(0, 1, 0, nx - 1, 0);
    _state._cube_imax = Attribute<int>(nx - 1, 1, 0, nx - 1, 0);
    _state._cube_jmin = Attribute<int>(0, 1, 0, ny - 1, 0);
    _state._cube_jmax = Attribute<int>(ny - 1, 1, 0, ny - 1, 0);
}

void InterfaceCanvas::init_gl() {
    if (const Domain* dom = domain(); dom != nullptr) {
        // The section number counts from 1 and the attribute's value from 0, so the two differ by
        // one: nx = 100 gives number 50 and value 49. The key commands and dialogs keep this
        // offset.
        _state._xsect_num = dom->getNx() / 2;
        _state._xsect._value = dom->getNx() / 2 - 1;
        _state._xsect.normalize();
        _state._ysect_num = dom->getNy() / 2;
        _state._ysect._value = dom->getNy() / 2 - 1;
        _state._ysect.normalize();
    }
    const wxGLContextAttrs attributes = contextAttributes();
    _context = std::make_unique<wxGLContext>(this, nullptr, &attributes);
    _ready = false;
    GetClientSize(&_state._width, &_state._height);
    _state._vp_width = _state._width;
    _state._vp_height = _state._height;
    Bind(wxEVT_PAINT, &InterfaceCanvas::on_paint, this);
    // The empty handler stops the default background erase, which would flicker under a canvas
    // that is redrawn whole.
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_SIZE, &InterfaceCanvas::on_size, this);
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
                            wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION}) {
        Bind(type, &InterfaceCanvas::on_mouse, this);
    }
    Bind(wxEVT_KEY_DOWN, &InterfaceCanvas::on_key, this);
    Bind(wxEVT_CHAR, &InterfaceCanvas::on_char, this);
    reset_view(true);
}

// Does nothing while the window is hidden or the context failed, so callers test is_current()
// before they issue GL calls. The clear colour and shading are set at each call, the remaining
// state just once.
void InterfaceCanvas::make_current() {
    if (!IsShownOnScreen() || !_context->IsOK()) return;
    SetCurrent(*_context);
    glClearColor(0.9F, 0.9F, 0.9F, 1.0F);
    glShadeModel(GL_FLAT);
    if (_ready) return;
    // The context's initial state, set once it can first be made current.
    glDisable(GL_CULL_FACE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // Set before the lists are built, because is_current() depends on it; a further make_current()
    // during the build then returns early instead of running this block again.
    _ready = true;
    rebuild_lists();
}

// Tells whether GL can be used here, not which context is bound at the moment: with several
// canvases another one may be current, hence the separate make_current() calls.
bool InterfaceCanvas::is_current() const {
    return _ready && IsShownOnScreen() && _context->IsOK();
}

void InterfaceCanvas::set_viewport() {
    make_current();
    if (_state._view_3d) {
        // The 3-D view uses a centred square, which matches the aspect of 1 in set_projection(). A
        // canvas of 800 x 600 gives a side of 600 at x = 100, y = 0.
        const int side = std::min(_state._width, _state._height);
        _state._vp_x = (_state._width - side) / 2;
        _state._vp_y = (_state._height - side) / 2;
        _state._vp_width = _state._vp_height = side;
        if (is_current()) glViewport(_state._vp_x, _state._vp_y, side, side);
        return;
    }
    double aspect = 0;
    // Height as drawn in a section: a range of 50 at exaggeration 20 counts as 1000, so a section
    // 5000 long gets an aspect of 5.
    const double exaggerated_height = (_state._zmax._value - _state._zmin._value) * _state._exag_2d._value;
    switch (_state._view_type) {
        case 0:
            aspect =
                (_state._xmax._value - _state._xmin._value) / (_state._ymax._value - _state._ymin._value);
            break;
        case 1:
            aspect = (_state._ymax._value - _state._ymin._value) / exaggerated_height;
            break;
        case 2:
            aspect = (_state._xmax._value - _state._xmin._value) / exaggerated_height;
            break;
        default:
            log_error("Type of view can not be handled!");
    }
    const double w = _state._width;
    const double h = _state._height;
    // The larger rectangle of this aspect that fits is centred. On 800 x 600, aspect 1 gives 600 x
    // 600 with x = 100, while aspect 2 gives 800 x 400 with y = 100.
    if (w > h * aspect) {
        _state._vp_width = std::abs(clampedInt(h * aspect));
        _state._vp_height = _state._height;
        _state._vp_x = clampedInt((w - h * aspect) / 2);
        _state._vp_y = 0;
    } else {
        _state._vp_width = _state._width;
        _state._vp_height = std::abs(clampedInt(w / aspect));
        _state._vp_x = 0;
        _state._vp_y = clampedInt((h - w / aspect) / 2);
    }
    if (!is_current()) return;
    if (_state._view_type == 0) {
        glViewport(_state._vp_x, _state._vp_y, _state._vp_width, _state._vp_height);
    } else {
        // Sections draw on the whole canvas. The _vp_ values still describe the inner rectangle,
        // and set_projection() widens the world bounds so that the section lands in it.
        glViewport(0, 0, _state._width, _state._height);
    }
}

void InterfaceCanvas::set_projection() {
    if (!is_current()) return;
    if (_state._view_3d) {
        glEnable(GL_BLEND);
        // Blending lets colours with an alpha below 1, such as the section planes at 0.5, show
        // what lies behind them.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(45.0, 1.0, 0.1, 20.0);
        glMatrixMode(GL_MODELVIEW);
        return;
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (_state._view_type == 0) {
        gluOrtho2D(_state._xmin._value, _state._xmax._value, _state._ymin._value, _state._ymax._value);
    } else if (_state._view_type == 1 || _state._view_type == 2) {
        double h0 = _state._view_type == 1 ? _state._ymin._value : _state._xmin._value;
        double h1 = _state._view_type == 1 ? _state._ymax._value : _state._xmax._value;
        double v0 = _state._zmin._value;
        double v1 = _state._zmax._value;
        // The section keeps its exaggerated aspect and fills the canvas with margins on two sides.
        if (_state._vp_x != 0) {
            // Converts the pixel margin to world units. With _vp_x = 100, _vp_width = 600 and
            // bounds 0 to 1200, grow is 200; the 800 pixels then cover -200 to 1400, still 2 units
            // per pixel.
            const double grow = (h1 - h0) * _state._vp_x / _state._vp_width;
            h0 -= grow;
            h1 += grow;
        } else {
            const double grow = (v1 - v0) * _state._vp_y / _state._vp_height;
            v0 -= grow;
            v1 += grow;
        }
        gluOrtho2D(h0, h1, v0, v1);
    } else {
        log_error("Wrong type of view");
    }
    glMatrixMode(GL_MODELVIEW);
}

// Multiplies onto the current matrix without loading the identity, so the caller has to start from
// a fresh model-view matrix.
void InterfaceCanvas::set_camera() {
    const double d = _state._distance._value;
    // Applied ahead of the look-at and the rotations, so a pan shifts the picture in eye space
    // whatever the tilt and azimuth.
    glTranslated(_state._pan_x._value, _state._pan_y._value, 0);
    const GLfloat diffuse[] = {1, 1, 1, 1};
    const GLfloat ambient[] = {0.5F, 0.5F, 0.5F, 1};
    const GLfloat position[] = {static_cast<GLfloat>(3 * d), 0, static_cast<GLfloat>(3 * d), 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);
    // GL transforms the light by the matrix in force at this call. Placed before gluLookAt and the
    // rotations, the light stays with the viewer; moved below them, it would turn with the scene.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_COLOR_MATERIAL);
    // Narrows colour tracking to the front diffuse term. With ambient still tracked, the next
    // glColor would overwrite the dim ambient set below.
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    const GLfloat dim[] = {0.1F, 0.1F, 0.1F, 0.1F};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, dim);
    glMaterialfv(GL_FRONT, GL_SPECULAR, dim);
    double centre = 0;
    if (const Domain* dom = domain(); dom != nullptr) {
        const Channel* ch = channel();
        centre = ch != nullptr ? (ch->first()->z() + ch->last()->z()) / 2
                               : (dom->getBottomMin() + dom->getTopMax()) / 2;
    }
    // Turns an elevation into view height with the same factor as the lists, exaggeration over
    // _z_divisor. _z_offset is added before scaling, so it is in elevation units.
    const double target = (centre + _state._z_offset) * _state._exag_3d._value / _z_divisor;
    gluLookAt(0, 0, d, 0, target, 0, 0, 1, 0);
    glRotated(_state._tilt._value, 1, 0, 0);
    glRotated(_state._azimuth._value, 0, 0, 1);
    // Called last, so it acts on the vertices first: the scene is shifted along its own axes and
    // the rotations then turn it about the shifted origin.
    glTranslated(_state._walk_x, _state._walk_y, -target);
}

void InterfaceCanvas::compute_vertical_range() {
    const Domain* dom = domain();
    if (dom == nullptr) return;
    const iParameters* parameters = KernelAccess::parameters();
    const double m = parameters != nullptr ? parameters->getDoubleDefault("CHNL_MAX_DEPTH") : 1.0;
    double zlo = dom->getBottomMin();
    double zhi = dom->getTopMax();
    if (const Channel* ch = channel(); ch != nullptr) {
        zhi = std::max(zhi, ch->maxElevation());
        // Reaches below the lowest channel point by the greatest depth derived from its mean
        // depth, so the bed fits in the window. A non-null channel implies a non-null _source.
        zlo = std::min(zlo, ch->minElevation() - _source->calculator()->maxFromMeanDepth(ch->meanDepth()));
    }
    // A flat domain still shows one channel depth below its surface.
    if (zhi - zlo < 1e-6) zlo -= m;
    setRange(_state._zmin, zlo, zhi, zlo);
    setRange(_state._zmax, zlo, zhi, zhi);
    // The drawn height of the full range becomes depth x exaggeration / 100, or / 1000 for
    // turbidites, however thick the domain is. A range of 30 with m = 3 gives a divisor of 1000;
    // at exaggeration 10 the box is 0.3 high.
    _z_divisor = (zhi - zlo) / m * (isTurbidite() ? 1000 : 100);
}

void InterfaceCanvas::reset_view(bool full) {
    // GL deletes lists in whichever context is current, so this canvas's own one is bound before
    // the removals.
    if (is_current()) make_current();
    _lists[RULER].remove();
    _lists[ZOOM_BOX].remove();
    // INT_MAX marks a position as not set.
    _state._drag_x = _state._drag_y = _state._ruler_x = _state._ruler_y = INT_MAX;
    _state._left_down = _state._right_down = _state._middle_down = false;
    if (full) {
        resetExaggeration(_state._exag_2d, 10000, 20);
        // Fallback for a canvas without a domain, where compute_vertical_range() returns before it
        // sets the divisor.
        _z_divisor = isTurbidite() ? 1000 : 100;
        resetExaggeration(_state._exag_3d, ViewState::EXAG_3D_MAX, 10);
        // Has to come before the restore loop, which reads the initial _zmin and _zmax computed
        // here.
        compute_vertical_range();
        for (Attribute<double>* a :
             {&_state._xmin, &_state._xmax, &_state._ymin, &_state._ymax, &_state._zmin, &_state._zmax,
              &_state._distance, &_state._tilt, &_state._azimuth, &_state._pan_x, &_state._pan_y,
              &_state._exag_3d, &_state._exag_2d}) {
            restore(*a);
        }
        for (Attribute<int>* a :
             {&_state._cube_imin, &_state._cube_imax, &_state._cube_jmin, &_state._cube_jmax})
            restore(*a);
        _state._walk_x = _state._walk_y = _state._z_offset = 0;
        _state._exag_3d_value = _state._exag_3d._value;
        _state._exag_2d_value = _state._exag_2d._value;
    }
    rebuild_lists();
    if (_state._view_3d) {
        set_viewport();
        set_projection();
    }
}

void InterfaceCanvas::render() {
    make_current();
    if (!is_current()) return;
    if (_state._view_3d) {
        render_3d();
    } else {
        render_2d();
    }
    glFlush();
    // Comes before the swap, after which the content of the back buffer is undefined.
    write_frames();
    SwapBuffers();
}

void InterfaceCanvas::set_view(int view) {
    _state._ruler_x = _state._ruler_y = INT_MAX;
    _state._left_down = _state._right_down = _state._middle_down = false;
    if (view == 0 || view == 3) {
        _state._view_3d = view == 3;
        _state._view_type = 0;
    } else if (view == 1 || view == 2) {
        // Colour codings 5 and 6 switch the deposits off, so a section turns them on again.
        _state._show_deposits = true;
        _state._view_3d = false;
        _state._view_type = view;
    } else {
        log_error("Unknown type of view");
    }
    // A full reset, so zoom, camera and exaggeration return to their initial values at each change
    // of view.
    reset_view(true);
}

void InterfaceCanvas::set_color_coding(int coding) {
    // Codes 0 to 4 work in every view. Codes 5 and 6 are ignored in a section; the 3-D view
    // accepts them because set_view(3) leaves _view_type at 0.
    if (coding >= 0 && coding <= 4) {
        _state._coding = coding;
        _state._emap_view = _state._topo_view = false;
        _state._show_deposits = true;
    } else if ((coding == 5 || coding == 6) && _state._view_type == 0) {
        // Erodibility and topography exist only seen from above.
        _state._coding = coding;
        _state._emap_view = coding == 5;
        _state._topo_view = coding == 6;
        _state._show_deposits = false;
    }
    rebuild_lists();
}

void InterfaceCanvas::set_show_real_channel(bool on) {
    show(&ViewState::_show_real_channel, on);
}

void InterfaceCanvas::set_show_disc_channel(bool on) {
    show(&ViewState::_show_disc_channel, on);
}

void InterfaceCanvas::set_show_eq_profile(bool on) {
    show(&ViewState::_show_eq_profile, on);
}

void InterfaceCanvas::set_show_cube(bool on) {
    show(&ViewState::_show_cube, on);
}

void InterfaceCanvas::show(bool ViewState::*element, bool on) {
    _state.*element = on;
    rebuild_lists();
}

void InterfaceCanvas::set_video_mode(bool on) {
    _state._video_mode = on;
}

void InterfaceCanvas::restore_view(const ViewState& saved) {
    // Folds the two fields into the numbering of set_view(), where 3 is the 3-D view. The full
    // reset made there returns the window and camera to initial values, while flags such as
    // _show_cube stay as saved.
    const int view = saved._view_3d ? 3 : saved._view_type;
    const int view_type = _state._view_type;
    _state = saved;
    _state._view_type = view_type;
    set_view(view >= 0 && view <= 3 ? view : 0);
}

void InterfaceCanvas::set_ruler_mode(bool on) {
    _state._ruler_mode = on;
    _state._left_down = _state._right_down = _state._middle_down = false;
    if (on) {
        // The ruler starts with no anchor point. On leaving the mode, the drag position is taken
        // from the cursor instead.
        _state._drag_x = _state._drag_y = INT_MAX;
    } else {
        _state._ruler_x = _state._ruler_y = INT_MAX;
        _state._drag_x = _state._cursor_x;
        _state._drag_y = _state._cursor_y;
    }
}

void InterfaceCanvas::on_paint(wxPaintEvent&) {
    // wxWidgets requires a paint DC in each paint handler, even unused: on some platforms the
    // region stays invalid without it and paint events repeat.
    const wxPaintDC dc(this);
    render();
}

void InterfaceCanvas::on_size(wxSizeEvent& event) {
    GetClientSize(&_state._width, &_state._height);
    refresh_overlay();
    event.Skip();
}

void InterfaceCanvas::log_error(const std::string& text) {
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) tracer->error(text);
}

}  // namespace ravol
