/*
 * Drives an InterfaceCanvas through its public calls and checks the result in three places: the
 * ViewState it exposes, the OpenGL viewport and matrices, and the pixels of a finished frame. A
 * test that needs a domain builds it before the window showing its network, so the window goes
 * first when the locals are destroyed in reverse order. The canvas is then zoomed, switched or
 * turned, and the state is read back after each step that matters. Two things outlive a single
 * canvas: the parameters installed in KernelAccess and the static vertical divisor of
 * InterfaceCanvas. Tests touching them therefore set the simulated system before they create the
 * canvas.
 */
#include "gui/views/InterfaceCanvas.h"

#include <GL/glu.h>
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>

#include "ViewFixture.h"
#include "gui/console/KernelAccess.h"
#include "interface/iParameters.h"

namespace ravol {
namespace {

using test::CanvasFrame;
using test::FixtureDomain;

/// A domain of nx x ny columns of 25 m whose tops and bottoms are all 0, on a network of its own.
struct FlatDomain {
    // The initialisers run in the order of the declarations below, not in the order written here.
    // The tracer and the parameters must stay ahead of the domain, and the domain ahead of the
    // network, because each is handed to the next one.
    FlatDomain(int nx, int ny) : domain(&tracer, &parameters, 25.0, 25.0, nx, ny, Point2D(0, 0), 0.0, 0.0) {}
    Tracer tracer;
    Parameters parameters{tracer};
    Domain domain;
    Network network{nullptr, nullptr, &domain, nullptr, nullptr, nullptr};
};

/// Puts the installed parameters back to the fluvial system when a test changed it.
class InterfaceCanvasTest : public testing::Test {
protected:
    // The installed parameters are shared by the whole test program and are not the ones a
    // FlatDomain owns, so a system chosen in one test would otherwise carry over to the next.
    void TearDown() override { KernelAccess::parameters()->setFluvial(); }
    FaciesColorMap colors;
};

TEST_F(InterfaceCanvasTest, ViewWindowAndSectionsFollowTheGrid) {
    FixtureDomain fixture;
    CanvasFrame frame(&fixture.network, &colors);
    const InterfaceCanvas& canvas = frame.canvas();
    // Columns are centred on their nodes, so the window starts half a cell before node 0 and ends
    // half a cell after the last one: 9 x 25 + 12.5 = 237.5 along x, 5 x 25 + 12.5 = 137.5 along
    // y.
    EXPECT_EQ(canvas.state()._xmin._value, -12.5);
    EXPECT_EQ(canvas.state()._xmin._increment, 25.0);
    EXPECT_EQ(canvas.state()._xmin._lower, -12.5);
    EXPECT_EQ(canvas.state()._xmin._upper, 237.5);
    EXPECT_EQ(canvas.state()._xmax._value, 237.5);
    EXPECT_EQ(canvas.state()._ymin._value, -12.5);
    EXPECT_EQ(canvas.state()._ymax._value, 137.5);
    // The number shown to the user counts from 1 and the index from 0. The starting section is
    // half the column count: 10 / 2 gives number 5, index 4, and 6 / 2 gives number 3, index 2.
    EXPECT_EQ(canvas.state()._xsect._value, 4);
    EXPECT_EQ(canvas.state()._xsect_num, 5);
    EXPECT_EQ(canvas.state()._ysect._value, 2);
    EXPECT_EQ(canvas.state()._ysect_num, 3);
    EXPECT_EQ(canvas.state()._cube_imax._value, 9);
    EXPECT_EQ(canvas.state()._cube_jmax._value, 5);
    // Elevations: the lowest bottom and the highest top of the columns.
    EXPECT_EQ(canvas.state()._zmin._value, 0.0);
    EXPECT_EQ(canvas.state()._zmax._value, 14.0);

    // The smallest grids test the halving: 1 / 2 gives number 0, whose index stays at 0 instead of
    // becoming -1, and 3 / 2 gives number 1, index 0.
    FlatDomain line(1, 3);
    CanvasFrame single(&line.network, &colors);
    EXPECT_EQ(single.canvas().state()._xsect_num, 0);
    EXPECT_EQ(single.canvas().state()._xsect._value, 0);
    EXPECT_EQ(single.canvas().state()._ysect_num, 1);
    EXPECT_EQ(single.canvas().state()._ysect._value, 0);
}

TEST_F(InterfaceCanvasTest, AFlatDomainShowsOneChannelDepthAndSetsTheSharedDivisorBySystem) {
    struct Case {
        const char* system;
        double divisor;
    };
    // A flat domain has no elevation range of its own, so the window takes one channel depth below
    // 0. The ratio of range to depth is then 1, which leaves the bare factor of the system as the
    // divisor.
    const Case cases[] = {{"Fluvial", 100}, {"Lobes", 100}, {"Turbidite", 1000}};
    FlatDomain flat(4, 4);
    for (const Case& c : cases) {
        ASSERT_TRUE(KernelAccess::parameters()->setString("SIM_TYPE", c.system));
        // The frame is created anew for each system, after setString, since the elevation window
        // and the divisor are checked as they stand right after construction.
        CanvasFrame frame(&flat.network, &colors);
        const double depth = KernelAccess::parameters()->getDoubleDefault("CHNL_MAX_DEPTH");
        EXPECT_EQ(frame.canvas().state()._zmin._value, -depth) << c.system;
        EXPECT_EQ(frame.canvas().state()._zmax._value, 0.0) << c.system;
        EXPECT_DOUBLE_EQ(InterfaceCanvas::_z_divisor, c.divisor) << c.system;
    }
}

TEST_F(InterfaceCanvasTest, TheDrawingAreaKeepsTheAspectOfTheView) {
    FlatDomain square(10, 10);
    CanvasFrame frame(&square.network, &colors, wxSize(800, 400));
    InterfaceCanvas& canvas = frame.canvas();
    ASSERT_EQ(canvas.state()._width, 800);
    ASSERT_EQ(canvas.state()._height, 400);
    GLint viewport[4] = {};
    canvas.set_viewport();
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The view is 250 m by 250 m, aspect 1, so the 400 pixels of height limit it: a 400 pixel
    // square, centred with (800 - 400) / 2 = 200 pixels on its left.
    EXPECT_EQ((std::array<int, 4>{canvas.state()._vp_x, canvas.state()._vp_y, canvas.state()._vp_width,
                                  canvas.state()._vp_height}),
              (std::array<int, 4>{200, 0, 400, 400}));
    EXPECT_EQ((std::array<int, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}),
              (std::array<int, 4>{200, 0, 400, 400}));
    // An X section 250 m long and 2.5 m high, exaggerated 25 times: aspect 4.
    canvas.set_view(1);
    // In a section the last two arguments of zoom are elevations. The aspect is 250 / (2.5 x 25) =
    // 4, so the full width of 800 needs 200 pixels of height, leaving (400 - 200) / 2 = 100 below.
    canvas.zoom(-12.5, 237.5, -2.5, 0);
    canvas.set_exaggeration(25);
    canvas.set_viewport();
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ((std::array<int, 4>{canvas.state()._vp_x, canvas.state()._vp_y, canvas.state()._vp_width,
                                  canvas.state()._vp_height}),
              (std::array<int, 4>{0, 100, 800, 200}));
    // A section keeps its drawing area in the state only; OpenGL gets the whole canvas. The
    // projection has to make up for the difference, otherwise the section would be stretched over
    // all 400 pixels.
    EXPECT_EQ((std::array<int, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}),
              (std::array<int, 4>{0, 0, 800, 400}));
    // The projection's elevation range grows by half its height above and below.
    canvas.set_projection();
    GLdouble projection[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // OpenGL stores matrices by columns, so element 5 is the vertical scale and element 13 the
    // vertical shift. The range -2.5 to 0 becomes -3.75 to 1.25: the scale is 2 / 5 = 0.4 and the
    // shift -(1.25 - 3.75) / 5 = 0.5.
    EXPECT_NEAR(projection[5], 2.0 / (2 * 2.5), 1e-6);
    EXPECT_NEAR(projection[13], 0.5, 1e-6);
}

TEST_F(InterfaceCanvasTest, ChangingTheViewRestoresRangesExaggerationsAndCameraButKeepsSections) {
    FixtureDomain fixture;
    CanvasFrame frame(&fixture.network, &colors);
    InterfaceCanvas& canvas = frame.canvas();
    // A section zoomed and exaggerated, then the 3-D view zoomed, exaggerated, turned and walked.
    canvas.set_view(1);
    // The horizontal axis of an X section is the domain's Y axis, so this moves _ymax to 60 and
    // _zmin to 5, the two values checked after the next change of view.
    canvas.zoom(-12.5, 60, 5, 14);
    canvas.set_exaggeration(70);
    ASSERT_EQ(canvas.state()._exag_2d._value, 70.0);
    canvas.set_view(2);
    EXPECT_EQ(canvas.state()._ymax._value, 137.5);
    EXPECT_EQ(canvas.state()._zmin._value, 0.0);
    EXPECT_EQ(canvas.state()._exag_2d._value, 20.0);
    EXPECT_EQ(canvas.state()._exag_2d_value, 20.0);
    canvas.set_view(3);
    canvas.zoom(50, 237.5, -12.5, 137.5);
    canvas.set_exaggeration(3);
    canvas.place_camera(9, 45, 0);
    canvas.walk(-90, 2);
    ASSERT_EQ(canvas.state()._walk_x, 2.0);
    // set_section takes the number counted from 1, so 8 is stored as index 7. This and the cursor
    // flag are choices of the user that must survive the change of view below.
    canvas.set_section(true, 8);
    canvas.show(&ViewState::_show_cursors, true);
    canvas.set_view(2);
    EXPECT_EQ(canvas.state()._view_type, 2);
    EXPECT_EQ(canvas.state()._xmin._value, -12.5);
    EXPECT_EQ(canvas.state()._exag_3d._value, 10.0);
    EXPECT_EQ(canvas.state()._exag_3d_value, 10.0);
    EXPECT_EQ(canvas.state()._distance._value, 4.0);
    EXPECT_EQ(canvas.state()._tilt._value, 0.0);
    EXPECT_EQ(canvas.state()._pan_x._value, 0.0);
    EXPECT_EQ(canvas.state()._walk_x, 0.0);
    EXPECT_EQ(canvas.state()._xsect._value, 7);
    EXPECT_EQ(canvas.state()._xsect_num, 8);
    EXPECT_TRUE(canvas.state()._show_cursors);
}

TEST_F(InterfaceCanvasTest, ViewsAndCodingsSwitchOnlyWhereTheyExist) {
    FixtureDomain fixture;
    CanvasFrame frame(&fixture.network, &colors);
    InterfaceCanvas& canvas = frame.canvas();
    canvas.set_view(1);
    // Codings 5 and 6, erodibility and topography, are maps of the surface. A section ignores the
    // request and keeps both its coding and its deposits.
    canvas.set_color_coding(5);
    EXPECT_EQ(canvas.state()._coding, 0);
    EXPECT_TRUE(canvas.state()._show_deposits);
    canvas.set_view(2);
    canvas.set_color_coding(6);
    EXPECT_EQ(canvas.state()._coding, 0);
    EXPECT_FALSE(canvas.state()._topo_view);
    canvas.set_view(3);
    EXPECT_TRUE(canvas.state()._view_3d);
    // The 3-D view has no type of its own: it is the map type 0 with _view_3d set. Code testing
    // _view_type alone cannot tell the two apart.
    EXPECT_EQ(canvas.state()._view_type, 0);
    canvas.set_color_coding(6);
    EXPECT_EQ(canvas.state()._coding, 6);
    EXPECT_TRUE(canvas.state()._topo_view);
    EXPECT_FALSE(canvas.state()._show_deposits);
    canvas.set_color_coding(5);
    EXPECT_TRUE(canvas.state()._emap_view);
    EXPECT_FALSE(canvas.state()._topo_view);
    // An unknown coding, like the unknown view 9 further down, leaves the current one in place.
    canvas.set_color_coding(7);
    EXPECT_EQ(canvas.state()._coding, 5);
    canvas.set_view(1);
    EXPECT_TRUE(canvas.state()._show_deposits);  // a section shows the deposits again, keeping the coding
    EXPECT_EQ(canvas.state()._coding, 5);
    canvas.set_view(9);
    EXPECT_EQ(canvas.state()._view_type, 1);
    canvas.set_view(0);
    EXPECT_FALSE(canvas.state()._view_3d);
    EXPECT_EQ(canvas.state()._view_type, 0);
}

TEST_F(InterfaceCanvasTest, RulerModeClearsTheOtherGesture) {
    FixtureDomain fixture;
    CanvasFrame frame(&fixture.network, &colors);
    InterfaceCanvas& canvas = frame.canvas();
    test::press(canvas, 0, canvas.state()._vp_x + 3, canvas.state()._height / 2);
    ASSERT_TRUE(canvas.state()._left_down);
    ASSERT_EQ(canvas.state()._drag_x, 3);
    canvas.set_ruler_mode(true);
    EXPECT_TRUE(canvas.state()._ruler_mode);
    EXPECT_FALSE(canvas.state()._left_down);
    // INT_MAX marks a gesture without a starting point. Entering ruler mode must clear the drag
    // under way, or the next motion would still count from the old point.
    EXPECT_EQ(canvas.state()._drag_x, INT_MAX);
    test::press(canvas, 0, canvas.state()._vp_x + 4, canvas.state()._height / 2);
    ASSERT_EQ(canvas.state()._ruler_x, 4);
    test::pointAt(canvas, 11, 12);
    canvas.set_ruler_mode(false);
    EXPECT_EQ(canvas.state()._ruler_x, INT_MAX);
    // Leaving ruler mode restarts the drag point at the pointer's present position, so a later
    // drag does not jump from a stale one.
    EXPECT_EQ(canvas.state()._drag_x, 11);
    EXPECT_EQ(canvas.state()._drag_y, 12);
}

TEST_F(InterfaceCanvasTest, PixelsAndViewAndWorldCoordinates) {
    FixtureDomain fixture;
    CanvasFrame frame(&fixture.network, &colors);
    InterfaceCanvas& canvas = frame.canvas();
    // 250 m by 150 m on 500 x 300 pixels.
    double sx = 0;
    double sy = 0;
    canvas.pixel_scale(sx, sy);
    EXPECT_EQ(sx, 0.5);
    EXPECT_EQ(sy, 0.5);
    double x = 100;
    double y = 50;
    // The conversions overwrite their arguments. Pixels count from the lower left corner: 100 x
    // 0.5 - 12.5 = 37.5 and 50 x 0.5 - 12.5 = 12.5. The world position then adds the fixture's
    // origin, 1000 and 2000.
    canvas.pixel_to_view(x, y);
    EXPECT_EQ(x, 37.5);
    EXPECT_EQ(y, 12.5);
    canvas.view_to_world(x, y);
    EXPECT_EQ(x, 1037.5);
    EXPECT_EQ(y, 2012.5);
    // X section through column 4: the Y axis of the domain, elevations made geographic.
    canvas.set_view(1);
    x = 50;
    y = 3;
    canvas.view_to_world(x, y);
    EXPECT_EQ(x, 2050.0);
    EXPECT_EQ(y, 53.0);
    x = 200;  // beyond the last row
    y = 3;
    canvas.view_to_world(x, y);
    // The geographic elevation depends on a column being there. At 200 m, past the window's end at
    // 137.5, there is none, and the largest int stands for "no elevation".
    EXPECT_EQ(y, 2147483647.0);
}

TEST_F(InterfaceCanvasTest, TheNormalisedFrameSpansTheLongerSide) {
    FixtureDomain fixture;
    CanvasFrame frame(&fixture.network, &colors);
    InterfaceCanvas& canvas = frame.canvas();
    canvas.zoom(0, 200, 0, 100);
    Point2D offset;
    Point2D scale;
    canvas.normalized_frame(offset, scale);
    EXPECT_EQ(offset.get_abscissa(), -1.0);
    EXPECT_EQ(offset.get_ordinate(), -0.75);
    // The longer side maps onto [-1, 1], hence 2 / 200 = 0.01 per metre, while the shorter one
    // gets 1.5 / 100 = 0.015. The two axes are thus not scaled alike. The second zoom swaps the
    // roles of the sides.
    EXPECT_EQ(scale.get_abscissa(), 0.01);
    EXPECT_EQ(scale.get_ordinate(), 0.015);  // short side on [-0.75, 0.75]
    canvas.zoom(0, 50, 0, 100);
    canvas.normalized_frame(offset, scale);
    EXPECT_EQ(offset.get_abscissa(), -0.75);
    EXPECT_EQ(offset.get_ordinate(), -1.0);
}

TEST_F(InterfaceCanvasTest, ColourRampsNeedADomain) {
    FixtureDomain fixture;
    CanvasFrame frame(&fixture.network, &colors);
    InterfaceCanvas& canvas = frame.canvas();
    EXPECT_TRUE(test::sameColor(canvas.erodibility_color(3e-8), RGBColor{0.5, 1, 0}));
    EXPECT_TRUE(test::sameColor(canvas.topography_color(2, 2, 6), RGBColor{0.2, 0.2, 0.2}));
    canvas.set_source(nullptr);
    EXPECT_TRUE(test::sameColor(canvas.erodibility_color(3e-8), RGBColor{0.5, 0.5, 0.5}));
    EXPECT_TRUE(test::sameColor(canvas.topography_color(2, 2, 6), RGBColor{0.5, 0.5, 0.5}));
    // Without a source no list is replayed and nothing fails; the age scale falls to 0.
    colors._current_age = 7;
    canvas.rebuild_lists();
    EXPECT_EQ(colors._current_age, 0);
}

TEST_F(InterfaceCanvasTest, ListsAreCompiledFromTheFirstPaintAndOnlyForTheCurrentView) {
    FixtureDomain fixture;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "hidden");
    auto* canvas = new InterfaceCanvas(&fixture.network, &colors, frame, wxSize(300, 200), "01");
    // Not shown yet: nothing is compiled and nothing is logged.
    canvas->rebuild_lists();
    // List name 0 means that OpenGL has reserved none yet. The canvas can compile only once its
    // window has been painted, which the Show and the pumped events bring about.
    EXPECT_EQ(canvas->list(InterfaceCanvas::DEPOSITS_MAP).name(), 0u);
    frame->Show();
    test::pumpEvents();
    const GLuint deposits = canvas->list(InterfaceCanvas::DEPOSITS_MAP).name();
    EXPECT_NE(deposits, 0u);
    EXPECT_EQ(canvas->list(InterfaceCanvas::TOPOGRAPHY_MAP).name(), 0u);
    EXPECT_EQ(canvas->list(InterfaceCanvas::SECTION_LINES).name(), 0u);  // cursors hidden
    // The topography coding compiles its own map and leaves the deposits list as it was.
    canvas->set_color_coding(6);
    EXPECT_NE(canvas->list(InterfaceCanvas::TOPOGRAPHY_MAP).name(), 0u);
    EXPECT_EQ(canvas->list(InterfaceCanvas::DEPOSITS_MAP).name(), deposits);
    canvas->show(&ViewState::_show_cursors, true);
    EXPECT_NE(canvas->list(InterfaceCanvas::SECTION_LINES).name(), 0u);
    // Destroy only schedules the deletion of a top-level window, which takes its child canvas with
    // it. Pumping events completes it while the fixture and the colour map still exist.
    frame->Destroy();
    test::pumpEvents();
}

TEST_F(InterfaceCanvasTest, TheCameraLooksAtTheMiddleElevationScaledForThe3DView) {
    FixtureDomain fixture;
    CanvasFrame frame(&fixture.network, &colors, wxSize(400, 300));
    InterfaceCanvas& canvas = frame.canvas();
    canvas.set_view(3);
    EXPECT_EQ((std::array<int, 4>{canvas.state()._vp_x, canvas.state()._vp_y, canvas.state()._vp_width,
                                  canvas.state()._vp_height}),
              (std::array<int, 4>{50, 0, 300, 300}));
    // Elevations 0 to 14 m: the divisor is 14 / m x 100 for a maximum depth m, the target the middle
    // elevation 7 m exaggerated 10 times.
    const double m = KernelAccess::parameters()->getDoubleDefault("CHNL_MAX_DEPTH");
    EXPECT_DOUBLE_EQ(InterfaceCanvas::_z_divisor, 14 / m * 100);
    // With the divisor 1400 / m the target is 70 x m / 1400, or m / 20, so the height looked at
    // depends on the channel depth alone.
    const double target = 7 * 10 / InterfaceCanvas::_z_divisor;
    canvas.place_camera(4, 30, 0);
    canvas.make_current();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    canvas.set_camera();
    GLdouble camera[16] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, camera);
    // gluLookAt multiplies the current matrix, so the camera just read must be cleared before the
    // expected one is built from the same primitives.
    glLoadIdentity();
    gluLookAt(0, 0, 4, 0, target, 0, 0, 1, 0);
    glRotated(30, 1, 0, 0);
    glTranslated(0, 0, -target);
    GLdouble expected[16] = {};
    glGetDoublev(GL_MODELVIEW_MATRIX, expected);
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(camera[k], expected[k], 1e-6) << k;
}

TEST_F(InterfaceCanvasTest, ACanvasWithoutSourceDrawsOnlyTheBackgroundAndItsTexts) {
    // Its view window has no extent: the aspect of the drawing area is not a number.
    CanvasFrame frame(nullptr, &colors);
    InterfaceCanvas& canvas = frame.canvas();
    canvas.set_viewport();
    // The aspect is 0 / 0 here, and the drawing area must still come out with a definite height of
    // 0.
    EXPECT_EQ(canvas.state()._vp_height, 0);
    const wxImage image = frame.frame();
    // The title and the coordinates are black text; no scale bar measures a view without extent.
    EXPECT_EQ(test::countColours(image), 2u);
    EXPECT_TRUE(test::sameColor(test::pixelAt(image, 250, 150), RGBColor{0.9, 0.9, 0.9}));
    double x = 4;
    double y = 5;
    canvas.view_to_world(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
}

}  // namespace
}  // namespace ravol
