// One proportion diagram drawn into a bitmap or an SVG file: the bands of each level, their colours,
// the orientation, the hidden bands and the axis labels.
#include "gui/analysis/ProportionObserver.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcsvg.h>

#include <string>
#include <vector>

#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/VerticalProportionCurve.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

/// Three levels from 0 to 30 m of two classes: level 0 all of the first, level 1 half the second
/// and half removed, level 2 nothing at all.
VerticalProportionCurve threeLevels() {
    VerticalProportionCurve curve(0);
    curve._nl = 3;
    curve._min = 0;
    curve._max = 30;
    curve._att_names = {"CL", "PB"};
    curve._patt = {{1, 0, 0}, {0, 0.5, 0}};
    curve._psand = {1, 0.5, 0};
    curve._premoved = {0, 0.5, 0};
    curve._punavailable = {0, 0, 0};
    return curve;
}

/// A white bitmap the observer draws on, read back as an image.
class Canvas {
public:
    Canvas(int width, int height) : _bitmap(width, height, 24) {
        _dc.SelectObject(_bitmap);
        _dc.SetBackground(*wxWHITE_BRUSH);
        _dc.Clear();
    }
    wxDC& dc() { return _dc; }
    /// Saves the drawing among the screenshots of the tests.
    void save(const std::string& name) {
        _dc.SelectObject(wxNullBitmap);
        _bitmap.SaveFile(std::string(RAVOL_SCREENSHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
        _dc.SelectObject(_bitmap);
    }
    wxColour at(int x, int y) {
        _dc.SelectObject(wxNullBitmap);
        const wxImage image = _bitmap.ConvertToImage();
        _dc.SelectObject(_bitmap);
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

private:
    wxBitmap _bitmap;
    wxMemoryDC _dc;
};

class ProportionObserverTest : public testing::Test {
protected:
    ProportionObserverTest() {
        _observer._colorMap = &_colors;
        _colors.faciesColor(0) = {0.5, 0.25, 1};
        _colors.faciesColor(1) = {1, 0.5, 0};
    }
    /// Draws the curve on a 200 x 200 canvas and keeps the plot area the labels leave.
    void drawOn(Canvas& canvas, const Proportion& curve) {
        _observer.draw(curve, canvas.dc(), 0, 0, 200, 200);
        _x = _y = 0;
        _width = _height = 200;
        _observer.drawFrame(curve, canvas.dc(), _x, _y, _width, _height);
    }
    /// The colour of a point of the plot area, in shares along the share axis and fractions of the
    /// level axis from the bottom-left corner.
    std::string sampled(Canvas& canvas, double share, double level) {
        const double across = _observer._horizontal ? share : level;
        const double up = _observer._horizontal ? level : share;
        return canvas
            .at(_x + static_cast<int>(across * _width), _y + _height - static_cast<int>(up * _height))
            .GetAsString(wxC2S_HTML_SYNTAX)
            .utf8_string();
    }
    static std::string html(const wxColour& colour) {
        return colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
    }

    int _x = 0;
    int _y = 0;
    int _width = 0;
    int _height = 0;

    FaciesColorMap _colors;
    ProportionObserver _observer;
    const wxColour _first = wxColour(127, 63, 255);
    const wxColour _second = wxColour(255, 127, 0);
};

TEST_F(ProportionObserverTest, EachLevelShowsItsSharesInBandOrderInBothOrientations) {
    const VerticalProportionCurve curve = threeLevels();
    for (const bool horizontal : {true, false}) {
        _observer._horizontal = horizontal;
        Canvas canvas(201, 201);
        drawOn(canvas, curve);
        canvas.save(horizontal ? "proportion_diagram" : "proportion_diagram_vertical");
        const struct {
            double share;
            double level;  // in thirds of the level axis
            wxColour colour;
        } points[] = {
            {0.5, 0.5 / 3, _first},    // level 0: the first class only
            {0.25, 1.5 / 3, _second},  // level 1: the second class, then removed (white)
            {0.75, 1.5 / 3, *wxWHITE},
            {0.5, 2.5 / 3, *wxWHITE},  // level 2: empty, no division by its zero total
        };
        for (const auto& p : points)
            EXPECT_EQ(sampled(canvas, p.share, p.level), html(p.colour))
                << horizontal << " " << p.share << " " << p.level;
        EXPECT_EQ(_observer._pens.size(), 4u) << "two classes, removed and unavailable";
    }
}

TEST_F(ProportionObserverTest, HidingTheRemovedBandRescalesTheClasses) {
    _observer._showRemoved = false;
    Canvas canvas(201, 201);
    drawOn(canvas, threeLevels());
    EXPECT_EQ(sampled(canvas, 0.9, 1.5 / 3), html(_second));
    EXPECT_EQ(_observer._pens.size(), 3u);
}

TEST_F(ProportionObserverTest, LevelEdgesTruncateARealStepAndEndExactly) {
    // Height 100 and 3 levels: edges at 100, 66, 33 and 0.
    Canvas canvas(101, 101);
    _observer._pens = {wxPen(*wxBLACK)};
    _observer.fillHorizontal(canvas.dc(), {1, 0, 1}, 0, 0, 100, 100, 3, 1);
    const struct {
        int y;
        bool filled;
    } rows[] = {{99, true}, {67, true}, {65, false}, {34, false}, {32, true}, {1, true}};
    for (const auto& r : rows) EXPECT_EQ(canvas.at(50, r.y) != *wxWHITE, r.filled) << r.y;
}

TEST_F(ProportionObserverTest, ColourComponentsAreTruncatedToBytes) {
    _colors.grainColor(0) = {0.5, 0.999, 0};
    Canvas canvas(10, 10);
    for (const int mode : {0, 1}) {
        _observer._mode = mode;
        _observer.draw(threeLevels(), canvas.dc(), 0, 0, 10, 10);
        const wxColour expected = mode == 1 ? wxColour(127, 254, 0) : _first;
        EXPECT_EQ(_observer._pens[0].GetColour(), expected) << mode;
        EXPECT_EQ(_observer._pens[2].GetColour(), *wxWHITE);
        EXPECT_EQ(_observer._pens[3].GetColour(), *wxBLACK);
    }
}

TEST_F(ProportionObserverTest, AxisEndsAreLabelledWithTwoSignificantDigits) {
    const test::TempDir dir;
    VerticalProportionCurve curve = threeLevels();
    curve._min = 12.34;
    curve._max = 250;
    for (const bool horizontal : {true, false}) {
        _observer._horizontal = horizontal;
        const std::string path = dir.file(horizontal ? "h.svg" : "v.svg");
        {
            wxSVGFileDC svg(path, 400, 300);
            _observer.draw(curve, svg, 0, 0, 400, 300);
        }
        const std::string drawn = test::TempDir::read(path);
        for (const char* label : {">12<", ">2.5e+02<", ">0<", ">1<"})
            EXPECT_NE(drawn.find(label), std::string::npos) << label << " " << horizontal;
    }
}

TEST_F(ProportionObserverTest, ARectangleTooSmallForTheLabelsIsFilledWhole) {
    Canvas canvas(12, 12);
    _observer.draw(threeLevels(), canvas.dc(), 0, 0, 12, 12);
    EXPECT_EQ(canvas.at(1, 11), _first) << "the first level reaches the corner";
}

}  // namespace
}  // namespace ravol
