#pragma once

#include <GL/gl.h>
#include <wx/event.h>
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
#include "support/FixtureDomain.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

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

/// The buttons and modifiers held during a pointer event.
struct Held {
    bool left = false;
    bool middle = false;
    bool right = false;
    bool control = false;
    bool shift = false;
};

/// A pointer event at window pixel (x, y), y downwards, handled by the canvas.
void send(InterfaceCanvas& canvas, wxEventType type, int x, int y, const Held& held);

/// Press at window pixel (x, y), one motion by (dx, dy), release there; button 0 left, 1 middle,
/// 2 right.
void drag(InterfaceCanvas& canvas, int button, int x, int y, int dx, int dy);

/// Presses a button at window pixel (x, y) and holds it; button 0 left, 1 middle, 2 right.
void press(InterfaceCanvas& canvas, int button, int x, int y);

/// Moves the pointer, no button held, to drawing-area pixel (x, y) of the current view, y upwards.
void pointAt(InterfaceCanvas& canvas, int x, int y);

/// Pixels of exactly pure blue: the channel's colour.
int bluePixels(const wxImage& image);

/// The colour of a pixel as reals in [0, 1].
RGBColor pixelAt(const wxImage& image, int x, int y);

/// True when each component of the two colours differs by at most 1/255 (plus rounding).
bool sameColor(const RGBColor& a, const RGBColor& b);

}  // namespace ravol::test
