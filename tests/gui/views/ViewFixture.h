#pragma once

#include <GL/gl.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/views/InterfaceCanvas.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/Well.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

/// The fixture domain: 10 x 6 columns of 25 m, seen from above (row j = 5 at the top, column
/// i = 0 on the left); each letter is a column's top facies, W the well "W1" over an overbank column:
///
///        i: 0 1 2 3 4 5 6 7 8 9
///   j = 5   O O O L P P L O O O
///   j = 4   O O L P C C P L O O
///   j = 3   O L P C S S C P L O
///   j = 2   O L P C S S C W L O
///   j = 1   O O L P C C P L O O
///   j = 0   D D D D D D D D D D
///
/// O overbank, L levee, P point bar, C channel lag, S sand plug, D draping. The top of column
/// (i, j) lies at i + j metres, its age is 10 i + j iterations and its grain class is j + 1.
struct FixtureDomain {
    static constexpr int NX = 10;
    static constexpr int NY = 6;
    static constexpr double CELL = 25.0;
    static constexpr int WELL_I = 7;
    static constexpr int WELL_J = 2;
    static constexpr std::array<const char*, NY> ROWS = {"DDDDDDDDDD", "OOLPCCPLOO", "OLPCSSCWLO",
                                                         "OLPCSSCPLO", "OOLPCCPLOO", "OOOLPPLOOO"};

    static uint8_t codeOf(char letter);

    FixtureDomain();

    Tracer tracer;
    Parameters parameters{tracer};
    Domain domain{&tracer, &parameters, CELL, CELL, NX, NY, Point2D(1000, 2000), 0.0, 50.0};
    Network network{nullptr, nullptr, &domain, nullptr, nullptr, nullptr};
    Well well{&parameters, &tracer, nullptr};
};

/// A shown frame whose only child is a canvas on the given source, with a client area of the given
/// size; destroyed with the object.
class CanvasFrame {
public:
    CanvasFrame(const Network* source, FaciesColorMap* colors, const wxSize& client = wxSize(500, 300));
    ~CanvasFrame();
    CanvasFrame(const CanvasFrame&) = delete;
    CanvasFrame& operator=(const CanvasFrame&) = delete;

    InterfaceCanvas& canvas() { return *_canvas; }

    /// `readFrame` of the canvas.
    wxImage frame(const std::string& name = "");

private:
    wxFrame* _frame = nullptr;
    InterfaceCanvas* _canvas = nullptr;
};

/// Draws one frame of the canvas's current view and reads the back buffer before any swap; the
/// image's first row is the top of the canvas. Saved as "<name>.png" in the screenshot folder when a
/// name is given.
wxImage readFrame(InterfaceCanvas& canvas, const std::string& name = "");

/// Reads the canvas's back buffer as drawn so far, saved as `readFrame` does.
wxImage readBack(const InterfaceCanvas& canvas, const std::string& name = "");

/// One frame of the 3-D view's camera and light with only what `draw` draws, read back as `readBack`.
wxImage litFrame(InterfaceCanvas& canvas, const std::function<void()>& draw, const std::string& name = "");

/// Every column rebuilt as 2 m of overbank, 2 m of point bar and 2 m of levee, from its reference
/// elevation up. With a trough, columns 4 and 5 hold 4 m of sand plug over their overbank instead.
void stackUnits(Domain& domain, bool trough = false);

/// Pixels of exactly pure blue: the channel's colour.
int bluePixels(const wxImage& image);

/// The colour of a pixel as reals in [0, 1].
RGBColor pixelAt(const wxImage& image, int x, int y);

/// True when each component of the two colours differs by at most 1/255 (plus rounding).
bool sameColor(const RGBColor& a, const RGBColor& b);

}  // namespace ravol::test
