#include "support/gui/GuiTestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <wx/app.h>
#include <wx/window.h>

#include <algorithm>
#include <set>

namespace ravol::test {

void pumpEvents() {
    for (int round = 0; round < 3; ++round) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->Yield(true);
    }
}

wxImage screenshot(wxWindow* window) {
    pumpEvents();
    // Read from the X server itself: a blit from the toolkit's screen DC can give back the screen
    // as it was at the first screenshot of the process.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return wxImage();
    // A part off the screen cannot be read.
    const int screen = DefaultScreen(display);
    const wxRect rect = window->GetScreenRect().Intersect(
        wxRect(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)));
    wxImage image(std::max(rect.width, 1), std::max(rect.height, 1));
    XImage* shot = rect.IsEmpty() ? nullptr
                                  : XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, rect.width,
                                              rect.height, AllPlanes, ZPixmap);
    if (shot != nullptr) {
        for (int y = 0; y < rect.height; ++y) {
            for (int x = 0; x < rect.width; ++x) {
                const unsigned long pixel = XGetPixel(shot, x, y);
                image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
            }
        }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}

wxImage saveScreenshot(wxWindow* window, const std::string& name) {
    const wxImage image = screenshot(window);
    image.SaveFile(wxString(RAVOL_SCREENSHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

size_t countColours(const wxImage& image) {
    std::set<unsigned long> colours;
    const unsigned char* data = image.GetData();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < pixels; ++i) {
        colours.insert(data[3 * i] << 16 | data[3 * i + 1] << 8 | data[3 * i + 2]);
    }
    return colours.size();
}

ModalAnswers::ModalAnswers(std::vector<int> answers) : _answers(std::move(answers)) { Register(); }

ModalAnswers::~ModalAnswers() { Unregister(); }

int ModalAnswers::Enter(wxDialog* dialog) {
    Seen seen{wxString(dialog->GetClassInfo()->GetClassName()).utf8_string(), dialog->GetTitle().utf8_string(), ""};
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog); box != nullptr) {
        seen.message = box->GetMessage().utf8_string();
    }
    _seen.push_back(seen);
    return _next < _answers.size() ? _answers[_next++] : wxID_OK;
}

}  // namespace ravol::test
