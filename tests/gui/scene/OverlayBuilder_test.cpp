/*
 * Checks the texts and shapes OverlayBuilder lays over a view: the view line, scale bars, upper
 * limit state, ruler and zoom box. Texts are placed in canvas pixels, while lines and boxes are in
 * view metres, so most expected numbers come from the metres a pixel that the window and the
 * canvas give. Tests change _view and then call builder(), which makes a new OverlayBuilder each
 * time. Methods that may have nothing to draw return false, and the text lines come back empty.
 */
#include "gui/scene/OverlayBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gui/scene/ViewState.h"
#include "support/FixtureDomain.h"

namespace ravol {
namespace {

using test::FixtureDomain;

/// A 500 x 300 canvas whose drawing area it fills, over a window of the fixture domain.
class OverlayBuilderTest : public testing::Test {
protected:
    // The canvas and the window together give 10 m a pixel both ways: 5000 / 500 and 3000 / 300.
    // The sections count from zero, so 4 and 2 are shown as #5 and #3.
    OverlayBuilderTest() {
        _view._width = _view._vp_width = 500;
        _view._height = _view._vp_height = 300;
        window(5000, 3000);
        _view._xsect._value = 4;
        _view._ysect._value = 2;
    }

    /// Aerial: x and y from 0 to w and h metres; sections: along from 0 to w, elevations 0 to h.
    void window(double w, double h) {
        _view._xmin._value = _view._ymin._value = _view._zmin._value = 0;
        _view._xmax._value = _view._ymax._value = w;
        _view._zmax._value = h;
        // Only a map takes its y range from h; in a section y keeps the length w and the height
        // goes to z alone. The view type must therefore be set before this is called.
        if (_view._view_type == 0) _view._ymax._value = h;
    }

    OverlayBuilder builder(bool long_scales = false, bool upper_limit = false) const {
        return OverlayBuilder(_view, &_fixture.domain, long_scales, upper_limit);
    }

    // Joins position, centring and text into one string, such as "250,5 centred X Section;", so
    // that a single comparison covers them all. No lines give an empty string.
    static std::string texts(const std::vector<OverlayText>& lines) {
        std::string all;
        for (const OverlayText& t : lines) {
            all += std::to_string(t.x) + "," + std::to_string(t.y) + (t.centred ? " centred " : " ") +
                   t.text + ";";
        }
        return all;
    }

    FixtureDomain _fixture;
    ViewState _view;
};

TEST(OverlayScaleLength, TakesTheFirstShrunkLengthThatFitsItsPixels) {
    struct Case {
        double start;
        int pixels;
        double range;
        int limit;
        double length;
    };
    // In the second row 50 m cover 500 pixels, so 10 m take exactly the limit of 100 and are
    // accepted. In the first row 100 m would take only 10 pixels, yet 50 is expected: the start
    // itself is not a candidate. A range of zero also ends at the first shrunk length.
    const Case cases[] = {{100, 500, 5000, 100, 50},     {100, 500, 50, 100, 10}, {100, 400, 40, 50, 5},
                          {4000, 500, 50, 100, 10},      {10, 400, 1e6, 50, 5},   {100, 500, 0, 100, 50},
                          {4000, 500, 100000, 100, 2000}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(OverlayBuilder::scale_length(c.start, c.pixels, c.range, c.limit), c.length)
            << c.start << " " << c.pixels << " " << c.range;
    }
}

TEST_F(OverlayBuilderTest, TheViewLineNamesTheViewItsSectionsAndItsExaggeration) {
    struct Case {
        const char* name;
        bool view_3d;
        int view_type;
        bool zslice;
        bool cursors;
        const char* line;
    };
    // A section's title gives its own number first and the other section in brackets, centred at
    // half of the 500 pixels. The Z slice row has the cursors on too, and the slice text alone is
    // expected. Column (4, 2) lies at 1000 + 4 * 25 = 1100 and 2000 + 2 * 25 = 2050.
    const Case cases[] = {
        {"3-D", true, 0, false, false, "10,5 Z Scale: 10;"},
        {"X section", false, 1, false, false, "250,5 centred X Section #5 [Y:3] / Z Scale: 20;"},
        {"Y section", false, 2, false, false, "250,5 centred Y Section #3 [X:5] / Z Scale: 20;"},
        {"Z slice", false, 0, true, true, "10,5 Z Slice: 12.5;"},
        // Column (4, 2) of the domain whose origin is (1000, 2000), 25 m a column.
        {"cursors", false, 0, false, true, "10,5 Sections: 5,3 {1100,2050};"},
        {"plain map", false, 0, false, false, ""},
    };
    _view._zslice = 12.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _view._view_3d = c.view_3d;
        _view._view_type = c.view_type;
        _view._zslice_view = c.zslice;
        _view._show_cursors = c.cursors;
        EXPECT_EQ(texts(builder().view_line()), c.line);
    }
}

TEST_F(OverlayBuilderTest, AnAerialBarIsFiveBoxesOfAlternateShadeBesideAWhiteBandFromItsAnchor) {
    ScaleBarShape bar;
    ASSERT_TRUE(builder().scale_bar(false, bar));
    EXPECT_FALSE(bar.whole_canvas);
    // 10 m a pixel: the default anchor (10, 40) lies at (100, 400) m; 50 m long, stripes 50 m thick.
    EXPECT_EQ(texts({bar.label}), "10,25 50m;");
    // Five boxes and the white band make six shades, one for each group of eight corner numbers;
    // the last 1 is the band's.
    const std::vector<float> shades = {0, 1, 0, 1, 0, 1};
    EXPECT_EQ(bar.shades, shades);
    ASSERT_EQ(bar.boxes.size(), 6U * 8U);
    // A fifth of the 50 m bar is 10 m, hence x from 100 to 110. The stripe is 5 pixels thick,
    // which makes 50 m here.
    const std::vector<double> first(bar.boxes.begin(), bar.boxes.begin() + 8);
    EXPECT_EQ(first, (std::vector<double>{100, 400, 110, 400, 110, 450, 100, 450}));
    // The band comes last and runs the whole length, one stripe above the boxes: y from 450 to
    // 500.
    const std::vector<double> band(bar.boxes.end() - 8, bar.boxes.end());
    EXPECT_EQ(band, (std::vector<double>{100, 450, 150, 450, 150, 500, 100, 500}));
    // Two end ticks two and a half stripes high, then the three long sides.
    ASSERT_EQ(bar.lines.size(), 5U * 4U);
    // The ticks rise 2.5 * 50 = 125 m from the anchor, from 400 to 525.
    EXPECT_EQ(std::vector<double>(bar.lines.begin(), bar.lines.begin() + 8),
              (std::vector<double>{100, 400, 100, 525, 150, 400, 150, 525}));
    EXPECT_EQ(std::vector<double>(bar.lines.end() - 4, bar.lines.end()),
              (std::vector<double>{100, 500, 150, 500}));
}

TEST_F(OverlayBuilderTest, BarsTakeTheirPlaceLengthAndViewportFromTheViewAndTheSystem) {
    struct Case {
        const char* name;
        int view_type;
        bool vertical;
        bool long_scales;
        bool moved;
        const char* label;
        bool whole_canvas;
    };
    // At 10 m a pixel the turbidite map's 1000 m take 100 pixels. In the sections 60 m on 300
    // pixels make 0.2 m a pixel, so the vertical bars of 5 m and 10 m take 25 and 50 pixels.
    const Case cases[] = {
        {"aerial vertical", 0, true, false, false, "460,25 50m;", false},
        {"aerial moved", 0, false, false, true, "200,85 50m;", false},
        {"turbidite aerial", 0, false, true, false, "10,25 1000m;", false},
        // Sections: elevations of 60 m on 300 pixels, not exaggerated.
        {"section vertical", 1, true, false, false, "460,5 5m;", true},
        {"turbidite section", 2, true, true, false, "460,5 10m;", true},
        {"section horizontal", 2, false, false, false, "10,5 50m;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _view._view_type = c.view_type;
        // Comes after the view type, which window() reads to decide what the height applies to.
        window(5000, c.view_type == 0 ? 3000 : 60);
        // INT_MAX marks a bar that has not been moved and so takes its default place. Moved to
        // (200, 100), the bar has its label 15 pixels lower, at 85.
        _view._hscale_x = c.moved ? 200 : INT_MAX;
        _view._hscale_y = c.moved ? 100 : INT_MAX;
        ScaleBarShape bar;
        ASSERT_TRUE(builder(c.long_scales).scale_bar(c.vertical, bar));
        EXPECT_EQ(texts({bar.label}), c.label);
        EXPECT_EQ(bar.whole_canvas, c.whole_canvas);
    }
}

TEST_F(OverlayBuilderTest, NoBarIn3DNorOnACanvasWithoutPixels) {
    ScaleBarShape bar;
    _view._view_3d = true;
    EXPECT_FALSE(builder().scale_bar(false, bar));
    // Back to 2-D, so that the missing width is the only thing left to refuse the bar.
    _view._view_3d = false;
    _view._vp_width = 0;
    EXPECT_FALSE(builder().scale_bar(true, bar));
}

TEST_F(OverlayBuilderTest, TheUpperLimitStateIsNamedInTheMapAnd3DOfASystemWithAnUpperLimit) {
    EXPECT_EQ(texts(builder(false, false).upper_limit_line()), "");
    EXPECT_EQ(texts(builder(false, true).upper_limit_line()), "340,5 Upper Limit: Hidden;");
    _view._show_upper_limit = true;
    _view._view_3d = true;
    EXPECT_EQ(texts(builder(false, true).upper_limit_line()), "340,5 Upper Limit: Shown;");
    // The limit is still switched on here; being in a section is enough to drop the line.
    _view._view_3d = false;
    _view._view_type = 1;
    EXPECT_EQ(texts(builder(false, true).upper_limit_line()), "");
}

TEST_F(OverlayBuilderTest, TheRulerCrossesItsEndsAndMeasuresInViewMetres) {
    struct Case {
        const char* name;
        bool shift;
        bool control;
        std::vector<double> line;
        const char* distance;
    };
    // 10 m a pixel; the ruler starts at pixel (10, 20), the pointer is at (40, 60).
    const Case cases[] = {
        {"free", false, false, {100, 200, 400, 600}, "10,277 Distance: 500.00;"},
        {"Shift keeps the start's row", true, false, {100, 200, 400, 200}, "10,277 Distance: 300.00;"},
        {"Control keeps the start's column", false, true, {100, 200, 100, 600}, "10,277 Distance: 400.00;"},
    };
    _view._ruler_mode = true;
    _view._ruler_x = 10;
    _view._ruler_y = 20;
    _view._cursor_x = 40;
    _view._cursor_y = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _view._shift_down = c.shift;
        _view._control_down = c.control;
        std::vector<double> lines;
        OverlayText distance;
        ASSERT_TRUE(builder().ruler(lines, distance));
        // Five segments of four numbers: two for the cross at each end, then the ruler itself.
        ASSERT_EQ(lines.size(), 20U);
        // The first arm of the start's cross reaches 5 pixels, or 50 m, to either side of x = 100.
        EXPECT_EQ(std::vector<double>(lines.begin(), lines.begin() + 4),
                  (std::vector<double>{50, 200, 150, 200}));
        // Index 8 opens the cross at the far end, which must follow the end as Shift or Control
        // moves it, not the raw pointer.
        EXPECT_EQ(std::vector<double>(lines.begin() + 8, lines.begin() + 10),
                  (std::vector<double>{c.line[2] - 50, c.line[3]}));
        EXPECT_EQ(std::vector<double>(lines.end() - 4, lines.end()), c.line);
        // The free ruler spans 300 m by 400 m, hence 500; held to a row or a column it keeps just
        // one of the two.
        EXPECT_EQ(texts({distance}), c.distance);
    }
}

TEST_F(OverlayBuilderTest, NoRulerWithoutItsModeOrItsStartOrIn3D) {
    std::vector<double> lines;
    OverlayText distance;
    _view._ruler_x = 10;
    _view._ruler_y = 20;
    EXPECT_FALSE(builder().ruler(lines, distance));
    _view._ruler_mode = true;
    _view._view_3d = true;
    EXPECT_FALSE(builder().ruler(lines, distance));
    _view._view_3d = false;
    // One unset coordinate is enough to leave the ruler without a start, even though _ruler_x is
    // still 10.
    _view._ruler_y = INT_MAX;
    EXPECT_FALSE(builder().ruler(lines, distance));
}

TEST_F(OverlayBuilderTest, TheZoomBoxRunsFromTheDragAnchorToThePointer) {
    std::vector<double> corners;
    // No drag anchor has been set yet, so there is no box.
    EXPECT_FALSE(builder().zoom_box(40, 60, corners));
    _view._drag_x = 10;
    _view._drag_y = 20;
    ASSERT_TRUE(builder().zoom_box(40, 60, corners));
    // The corners go round from the anchor, first along y and then along x, each pixel times 10 m.
    EXPECT_EQ(corners, (std::vector<double>{100, 200, 100, 600, 400, 600, 400, 200}));
}

}  // namespace
}  // namespace ravol
