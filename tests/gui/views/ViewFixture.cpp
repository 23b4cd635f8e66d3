/*
 * Shows a canvas in a frame, feeds it pointer events and reads what it drew back as an image for
 * the view tests. The pointer helpers all end in send, which hands the event straight to the
 * canvas, so it has been handled when they return. Images come from the OpenGL back buffer through
 * readBack, which works on the current context; readFrame and litFrame make the canvas's context
 * current first.
 */
#include "ViewFixture.h"

#include <cmath>
#include <vector>

namespace ravol::test {

CanvasFrame::CanvasFrame(const Network* source, FaciesColorMap* colors, const wxSize& client) {
    _frame = new wxFrame(nullptr, wxID_ANY, "canvas");
    _frame->SetClientSize(client);
    _canvas = new InterfaceCanvas(source, colors, _frame, client, "01");
    _frame->Show();
    pumpEvents();
    // Set again once the frame is shown and its events are handled, so the canvas has the
    // requested size whatever the layout gave it.
    _canvas->SetSize(client);
    pumpEvents();
}

CanvasFrame::~CanvasFrame() {
    // wxWidgets puts off deleting a top-level window, so events are pumped to let the deletion
    // happen; the canvas goes with its parent.
    _frame->Destroy();
    pumpEvents();
}

void send(InterfaceCanvas& canvas, wxEventType type, int x, int y, const Held& held) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetLeftDown(held.left);
    event.SetMiddleDown(held.middle);
    event.SetRightDown(held.right);
    event.SetControlDown(held.control);
    event.SetShiftDown(held.shift);
    event.SetEventObject(&canvas);
    canvas.GetEventHandler()->ProcessEvent(event);
}

void drag(InterfaceCanvas& canvas, int button, int x, int y, int dx, int dy) {
    static const wxEventType ups[] = {wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP};
    press(canvas, button, x, y);
    const Held held[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    send(canvas, wxEVT_MOTION, x + dx, y + dy, held[button]);
    // The release carries no held button, since the button is already up by then.
    send(canvas, ups[button], x + dx, y + dy, Held{});
}

void press(InterfaceCanvas& canvas, int button, int x, int y) {
    static const wxEventType downs[] = {wxEVT_LEFT_DOWN, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN};
    const Held held[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    send(canvas, downs[button], x, y, held[button]);
}

void pointAt(InterfaceCanvas& canvas, int x, int y) {
    const ViewState& view = canvas.state();
    // With a height of 300, _vp_y 20 and y 5, the window row is 300 - 20 - 5 = 275.
    send(canvas, wxEVT_MOTION, x + view._vp_x, view._height - view._vp_y - y, Held{});
}

wxImage CanvasFrame::frame(const std::string& name) {
    return readFrame(*_canvas, name);
}

wxImage readFrame(InterfaceCanvas& canvas, const std::string& name) {
    canvas.make_current();
    if (canvas.state()._view_3d) {
        canvas.render_3d();
    } else {
        canvas.render_2d();
    }
    return readBack(canvas, name);
}

wxImage readBack(const InterfaceCanvas& canvas, const std::string& name) {
    glFinish();
    const int w = canvas.state()._width;
    const int h = canvas.state()._height;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    // Rows must be read without padding: with the default alignment of 4, a 501-pixel row of 1503
    // bytes would take 1504 and the buffer would overrun.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    wxImage image(w, h);
    for (int y = 0; y < h; ++y) {
        // OpenGL delivers the bottom row first, so image row 0 is taken from buffer row h - 1.
        const unsigned char* row =
            pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 3;
        std::copy(row, row + static_cast<size_t>(w) * 3, image.GetData() + static_cast<size_t>(y) * w * 3);
    }
    if (!name.empty())
        image.SaveFile(wxString(RAVOL_SCREENSHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

wxImage litFrame(InterfaceCanvas& canvas, const std::function<void()>& draw, const std::string& name) {
    canvas.make_current();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    canvas.set_camera();
    glEnable(GL_LIGHTING);
    draw();
    glDisable(GL_LIGHTING);
    return readBack(canvas, name);
}

int bluePixels(const wxImage& image) {
    int count = 0;
    const unsigned char* data = image.GetData();
    for (int k = 0; k < image.GetWidth() * image.GetHeight(); ++k) {
        count += data[3 * k] == 0 && data[3 * k + 1] == 0 && data[3 * k + 2] == 255;
    }
    return count;
}

RGBColor pixelAt(const wxImage& image, int x, int y) {
    return RGBColor{image.GetRed(x, y) / 255.0, image.GetGreen(x, y) / 255.0, image.GetBlue(x, y) / 255.0};
}

bool sameColor(const RGBColor& a, const RGBColor& b) {
    // One 8-bit step plus a margin for rounding: a 0.5 read back as 127/255 or as 128/255 matches
    // either way.
    const double tolerance = 1.0 / 255 + 1e-9;
    return std::abs(a._red - b._red) <= tolerance && std::abs(a._green - b._green) <= tolerance &&
           std::abs(a._blue - b._blue) <= tolerance;
}

}  // namespace ravol::test
