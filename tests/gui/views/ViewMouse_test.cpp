// The pointer on a view canvas: events sent through the canvas's handler turn, move and zoom the
// 3-D camera, draw zoom boxes and rulers and step sections on the small fixture domain.
#include <gtest/gtest.h>

#include <wx/event.h>

#include <functional>
#include <string>

#include "ViewFixture.h"
#include "gui/views/InterfaceCanvas.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

using test::CanvasFrame;
using test::FixtureDomain;

using test::drag;
using test::Held;
using test::send;

// Mouse events go straight to a canvas built over a small fixture domain, and the tests then read
// the view state the canvas keeps: camera, visible ranges, section index and held buttons. The
// zoom box and ruler tests also compare pixels of rendered frames. An event carries its type and
// position together with the buttons held at that moment, and the tests vary these separately.
// GoogleTest builds a new fixture for each test, while loops over cases call set_view first so
// that one case does not start from the last one's result.
constexpr Held NONE{};
constexpr Held LEFT{true, false, false};
constexpr Held MIDDLE{false, true, false};
constexpr Held RIGHT{false, false, true};

/// The four visible ranges of a 2-D view.
struct Ranges {
    double xmin, xmax, ymin, ymax, zmin, zmax;
};

// Copies the numbers out of the state, so a result taken before a drag still holds the old window
// when it is compared afterwards.
Ranges rangesOf(const InterfaceCanvas& canvas) {
    return {canvas.state()._xmin._value, canvas.state()._xmax._value, canvas.state()._ymin._value,
            canvas.state()._ymax._value, canvas.state()._zmin._value, canvas.state()._zmax._value};
}

void expectRanges(const Ranges& expected, const Ranges& shown, const std::string& label) {
    EXPECT_NEAR(expected.xmin, shown.xmin, 1e-9) << label;
    EXPECT_NEAR(expected.xmax, shown.xmax, 1e-9) << label;
    EXPECT_NEAR(expected.ymin, shown.ymin, 1e-9) << label;
    EXPECT_NEAR(expected.ymax, shown.ymax, 1e-9) << label;
    EXPECT_NEAR(expected.zmin, shown.zmin, 1e-9) << label;
    EXPECT_NEAR(expected.zmax, shown.zmax, 1e-9) << label;
}

// Counts pixels whose three channels are all 255. The image holds three bytes a pixel, so pixel k
// starts at byte 3 * k, and each comparison adds 0 or 1.
int whitePixels(const wxImage& image) {
    int count = 0;
    const unsigned char* data = image.GetData();
    for (int k = 0; k < image.GetWidth() * image.GetHeight(); ++k) {
        count += data[3 * k] == 255 && data[3 * k + 1] == 255 && data[3 * k + 2] == 255;
    }
    return count;
}

class ViewMouseTest : public testing::Test {
protected:
    InterfaceCanvas& canvas() { return frame.canvas(); }

    // The order of these members matters: the frame takes the addresses of the network and the
    // colours, so both must be built before it and destroyed after it.
    FixtureDomain fixture;
    FaciesColorMap colors;
    // The 250 m x 150 m aerial window keeps its aspect in a drawing area of 500 x 300 pixels from
    // x = 50: one pixel is half a metre.
    CanvasFrame frame{&fixture.network, &colors, wxSize(600, 300)};
};

TEST_F(ViewMouseTest, DragsInTheThreeDViewTurnMoveAndShiftTheCamera) {
    struct Case {
        const char* label;
        // 0 is the left button, 1 the middle and 2 the right.
        int button;
        int dx;
        int dy;
        std::function<double(const InterfaceCanvas&)> read;
        double expected;
    };
    // Expected values are absolute, counted from the camera that set_view(3) gives. At 5 degrees a
    // pixel, 18 pixels make 90, and -20 pixels make -100, which wraps to 260. The sideways walk
    // does not grow with the distance: dx 0 gives +0.05 and dx -30 gives -0.05.
    const Case cases[] = {
        {"left 18 px right turns the azimuth", 0, 18, 0, [](auto& c) { return c.state()._azimuth._value; },
         90},
        {"left 20 px left wraps the azimuth", 0, -20, 0, [](auto& c) { return c.state()._azimuth._value; },
         260},
        {"left 4 px down tilts", 0, 0, 4, [](auto& c) { return c.state()._tilt._value; }, 20},
        {"right 300 px down stops at 20", 2, 0, 300, [](auto& c) { return c.state()._distance._value; }, 20},
        {"right 10 px up comes nearer", 2, 0, -10, [](auto& c) { return c.state()._distance._value; }, 3},
        {"right 300 px up stops at 0.1", 2, 0, -300, [](auto& c) { return c.state()._distance._value; }, 0.1},
        {"middle 10 px down raises the target", 1, 0, 10, [](auto& c) { return c.state()._z_offset; }, 0.2},
        {"middle down walks one step sideways", 1, 0, 10, [](auto& c) { return c.state()._walk_x; }, 0.05},
        {"middle left walks the other way", 1, -30, 0, [](auto& c) { return c.state()._walk_x; }, -0.05},
    };
    for (const Case& c : cases) {
        // Puts the camera back before each case. Without it the second azimuth case would start at
        // 90 and end at 350 instead of 260.
        canvas().set_view(3);
        drag(canvas(), c.button, 300, 150, c.dx, c.dy);
        EXPECT_NEAR(c.expected, c.read(canvas()), 1e-9) << c.label;
        EXPECT_FALSE(canvas().state()._left_down || canvas().state()._middle_down ||
                     canvas().state()._right_down)
            << c.label;
    }
    canvas().set_view(3);
    drag(canvas(), 0, 300, 150, 9, 12);
    test::pumpEvents();
    test::saveScreenshot(&canvas(), "mouse_turned_3d");
    frame.frame("mouse_turned_3d_frame");
}

// Runs in the 3-D view and the aerial view, since the held flags must follow the same rule in
// both: releasing one button leaves the other one's drag alive.
TEST_F(ViewMouseTest, ARightButtonUpWhileTheLeftIsHeldEndsTheRightDrag) {
    for (const int view : {3, 0}) {
        canvas().set_view(view);
        send(canvas(), wxEVT_LEFT_DOWN, 300, 150, LEFT);
        send(canvas(), wxEVT_RIGHT_DOWN, 300, 150, {true, false, true});
        send(canvas(), wxEVT_RIGHT_UP, 300, 150, LEFT);
        EXPECT_TRUE(canvas().state()._left_down) << view;
        EXPECT_FALSE(canvas().state()._right_down) << view;
        // A left release lost outside the window ends the drag at the next event.
        send(canvas(), wxEVT_MOTION, 310, 150, NONE);
        EXPECT_FALSE(canvas().state()._left_down) << view;
    }
}

TEST_F(ViewMouseTest, MotionWaitingTogetherSharesOneFrame) {
    canvas().set_view(3);
    // Handles what set_view left waiting, so that the frame count read below changes through the
    // motions alone.
    test::pumpEvents();
    send(canvas(), wxEVT_LEFT_DOWN, 100, 150, LEFT);
    const int64_t before = canvas()._motion_frames;
    for (int k = 1; k <= 100; ++k) send(canvas(), wxEVT_MOTION, 100 + k, 150, LEFT);
    // The handler draws nothing itself; the frame comes when the event loop runs. The angle
    // checked at the end still includes all 100 motions, so sharing a frame loses no movement.
    EXPECT_EQ(before, canvas()._motion_frames);
    test::pumpEvents();
    EXPECT_EQ(before + 1, canvas()._motion_frames);
    // 100 pixels of 5 degrees: 500 wrapped by the period.
    EXPECT_DOUBLE_EQ(140, canvas().state()._azimuth._value);
}

TEST_F(ViewMouseTest, ALeftDragInTheAerialViewZoomsOnItsBox) {
    const Ranges full = rangesOf(canvas());
    // The expected boxes below are worked out from this window and margin, so the test stops here
    // if they differ.
    ASSERT_DOUBLE_EQ(-12.5, full.xmin);
    ASSERT_DOUBLE_EQ(237.5, full.xmax);
    ASSERT_EQ(50, canvas().state()._vp_x);
    // Press and release are window pixels, the four ranges metres. For the first case the
    // drawing-area corners are (100, 250) and (300, 100); at half a metre a pixel from -12.5 this
    // gives x from 37.5 to 137.5 and y from 37.5 to 112.5. A box without width or height leaves
    // the window as it was.
    struct Case {
        const char* label;
        wxPoint press;
        wxPoint release;
        double xmin, xmax, ymin, ymax;
    };
    // Drawing-area x is window x - 50; drawing-area y is 300 - window y.
    const Case cases[] = {
        {"box inside", {150, 50}, {350, 200}, 37.5, 137.5, 37.5, 112.5},
        {"drawn backwards", {350, 200}, {150, 50}, 37.5, 137.5, 37.5, 112.5},
        {"from the left margin", {10, 50}, {350, 200}, -12.5, 137.5, 37.5, 112.5},
        {"a click", {150, 50}, {150, 50}, full.xmin, full.xmax, full.ymin, full.ymax},
        {"a vertical line", {150, 50}, {150, 200}, full.xmin, full.xmax, full.ymin, full.ymax},
    };
    for (const Case& c : cases) {
        canvas().set_view(0);
        ASSERT_EQ(50, canvas().state()._vp_x) << c.label;
        drag(canvas(), 0, c.press.x, c.press.y, c.release.x - c.press.x, c.release.y - c.press.y);
        expectRanges({c.xmin, c.xmax, c.ymin, c.ymax, full.zmin, full.zmax}, rangesOf(canvas()), c.label);
        // Display list name 0 means no list, so the box is gone once the button is released.
        EXPECT_EQ(0U, canvas().list(InterfaceCanvas::ZOOM_BOX).name()) << c.label;
    }
}

TEST_F(ViewMouseTest, TheRubberBandIsDrawnDuringTheDrag) {
    // Taken before the press, as the picture has white pixels of its own. The button is not
    // released in this test, so the box is still up when the second frame is counted; the bound
    // allows 50 pixels fewer than the full outline.
    const int before = whitePixels(frame.frame());
    send(canvas(), wxEVT_LEFT_DOWN, 150, 50, LEFT);
    send(canvas(), wxEVT_MOTION, 350, 200, LEFT);
    test::pumpEvents();
    // The box's outline: 2 x (200 + 150) pixels.
    EXPECT_GE(whitePixels(frame.frame("mouse_zoom_box")), before + 650);
    test::saveScreenshot(&canvas(), "mouse_zoom_box_screen");
}

TEST_F(ViewMouseTest, ASectionBoxIsNotCutVerticallyAndItsZBoundsAreHeld) {
    canvas().set_view(1);
    const Ranges full = rangesOf(canvas());
    // The viewport's y counts from the bottom of the window and pointer y from the top, so this is
    // the window row of the drawing area's upper edge.
    const int top = canvas().state()._height - canvas().state()._vp_y - canvas().state()._vp_height;
    // From above the drawing area to its middle.
    drag(canvas(), 0, canvas().state()._vp_x + 10, top - 40, 100, 40 + canvas().state()._vp_height / 2);
    const Ranges zoomed = rangesOf(canvas());
    // The press lies 40 pixels above the drawing area, yet the upper bound stays at the full range
    // instead of passing it.
    EXPECT_DOUBLE_EQ(full.zmax, zoomed.zmax);
    EXPECT_GT(zoomed.zmin, full.zmin);
    EXPECT_LT(zoomed.zmin, full.zmax);
    EXPECT_GT(zoomed.ymin, full.ymin);
}

TEST_F(ViewMouseTest, ARightDragInASectionStepsItOneIndexAPixel) {
    struct Case {
        int view;
        int start;
        int dy;
        int expected;
    };
    // X sections run 0 to 9, Y sections 0 to 5; up the screen is up the grid.
    const Case cases[] = {
        {1, 4, -5, 9}, {1, 7, -5, 9}, {1, 4, 3, 1}, {1, 1, 5, 0}, {1, 4, 0, 4}, {2, 1, -3, 4}, {2, 3, -9, 5},
    };
    for (const Case& c : cases) {
        canvas().set_view(c.view);
        // References into the canvas's state, so they show the new section after the drag.
        const Attribute<int>& section = c.view == 1 ? canvas().state()._xsect : canvas().state()._ysect;
        const int& number = c.view == 1 ? canvas().state()._xsect_num : canvas().state()._ysect_num;
        // set_section takes the number counted from 1, while the cases and _value count from 0.
        // Start 7 dragged 5 pixels up would reach 12 and is held at 9, shown as number 10.
        canvas().set_section(c.view == 1, c.start + 1);
        drag(canvas(), 2, 300, 150, 0, c.dy);
        EXPECT_EQ(c.expected, section._value) << c.view << " " << c.start << " " << c.dy;
        EXPECT_EQ(c.expected + 1, number) << c.view << " " << c.start << " " << c.dy;
    }
    // In the aerial view a right drag moves no section.
    canvas().set_view(0);
    const int x_section = canvas().state()._xsect._value;
    drag(canvas(), 2, 300, 150, 0, -5);
    EXPECT_EQ(x_section, canvas().state()._xsect._value);
}

TEST_F(ViewMouseTest, AReleasedRulerStaysUntilTheNextPress) {
    canvas().set_ruler_mode(true);
    // Leaves out 30 rows at the top and at the bottom, where the overlay writes texts such as the
    // cursor position, which change with the pointer even when the ruler does not.
    const auto middle = [this] { return frame.frame().GetSubImage(wxRect(0, 30, 600, 240)); };
    send(canvas(), wxEVT_LEFT_DOWN, 150, 200, LEFT);
    send(canvas(), wxEVT_MOTION, 300, 100, LEFT);
    const wxImage drawn = middle();
    frame.frame("mouse_ruler");
    send(canvas(), wxEVT_LEFT_UP, 300, 100, NONE);
    send(canvas(), wxEVT_MOTION, 450, 250, NONE);
    // In ruler mode the flag outlives the release, and even a motion with no button held; in the
    // other drags such a motion clears it.
    EXPECT_TRUE(canvas().state()._left_down);
    const wxImage frozen = middle();
    // std::equal below takes its length from the first image alone, so a smaller second image
    // would be read past its end.
    ASSERT_EQ(drawn.GetWidth() * drawn.GetHeight() * 3, frozen.GetWidth() * frozen.GetHeight() * 3);
    EXPECT_TRUE(std::equal(drawn.GetData(), drawn.GetData() + drawn.GetWidth() * drawn.GetHeight() * 3,
                           frozen.GetData()));
    // A new press starts a new ruler there.
    send(canvas(), wxEVT_LEFT_DOWN, 450, 250, LEFT);
    // Window (450, 250) less the 50 pixel margin gives x 400, and 300 - 250 gives y 50.
    EXPECT_EQ(400, canvas().state()._ruler_x);
    EXPECT_EQ(50, canvas().state()._ruler_y);
    send(canvas(), wxEVT_MOTION, 200, 60, LEFT);
    const wxImage moved = middle();
    EXPECT_FALSE(std::equal(drawn.GetData(), drawn.GetData() + drawn.GetWidth() * drawn.GetHeight() * 3,
                            moved.GetData()));
}

TEST_F(ViewMouseTest, ThePointerIsTurnedIntoDrawingAreaPixels) {
    struct Case {
        int x;
        int y;
        int expected_x;
        int expected_y;
    };
    // The aerial view clamps both; the sections leave y unclamped.
    const Case cases[] = {{50, 299, 0, 1}, {10, -20, 0, 299}, {900, 400, 499, 0}, {120, 100, 70, 200}};
    for (const Case& c : cases) {
        int x = c.x;
        int y = c.y;
        // Converts both values in place. Pointer (10, -20) becomes (-40, 320), then is clamped to
        // (0, 299), the last row of 300.
        canvas().to_drawing_area(x, y);
        EXPECT_EQ(c.expected_x, x) << c.x << " " << c.y;
        EXPECT_EQ(c.expected_y, y) << c.x << " " << c.y;
    }
    canvas().set_view(1);
    int x = canvas().state()._vp_x;
    // A point 50 pixels below the window, so y must come out negative: height - (height + 50) -
    // _vp_y.
    int y = canvas().state()._height + 50;
    canvas().to_drawing_area(x, y);
    EXPECT_EQ(-50 - canvas().state()._vp_y, y);
}

}  // namespace
}  // namespace ravol
