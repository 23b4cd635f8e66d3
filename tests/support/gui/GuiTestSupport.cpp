/*
 * Drives the toolkit's event loop by hand so window tests can type, wait, take pictures and answer
 * dialogs without a user. Typing and waiting rest on the event pumps, and typing also syncs with
 * the X server because its keys travel through it. A screenshot pumps events first, then reads the
 * root window's pixels into an image that the colour helpers scan. Modal dialogs are recorded and
 * answered from a prepared list.
 */
#include "support/gui/GuiTestSupport.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <memory>
#include <set>

// After the toolkit's headers: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ravol::test {
namespace {

/// One 8-bit channel of a true-colour pixel.
unsigned char channel(unsigned long pixel, unsigned long mask) {
    // A zero mask has no low bit to find, so the shift loop below would never end.
    if (mask == 0) return 0;
    unsigned long value = pixel & mask;
    while ((mask & 1) == 0) {
        mask >>= 1;
        value >>= 1;
    }
    // Stretches the field to 0..255 whatever its width: with mask 0xF800, a full field shifts down
    // to 31 and gives 31 * 255 / 31 = 255.
    return static_cast<unsigned char>(value * 255 / mask);
}

}  // namespace

void pumpEvents() {
    // Handling one event can queue others, so a single pass may leave work behind; the fixed count
    // keeps the call bounded.
    for (int round = 0; round < 3; ++round) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->Yield(true);
    }
}

std::string typeInto(wxTextCtrl& field, const std::string& text) {
    // ChangeValue sends no text event, so handlers see only the typed keys.
    field.ChangeValue("");
    field.SetFocus();
    pumpEvents();
    wxUIActionSimulator().Text(text.c_str());
    // The keys come through the X server: the toolkit reads them as it yields.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (field.GetValue().utf8_string() != text && std::chrono::steady_clock::now() < deadline) {
        syncWithServer();
        pumpEvents();
    }
    return field.GetValue().utf8_string();
}

OwnedDialog owned(wxDialog* dialog) {
    // Destroy defers a top-level window's deletion, so events are pumped afterwards to let it
    // happen.
    return {dialog, [](wxDialog* shown) {
                shown->Hide();
                shown->Destroy();
                pumpEvents();
            }};
}

void runIdle() {
    wxTheApp->ProcessPendingEvents();
    while (wxTheApp->Pending()) wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

bool pumpUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds succeeds even with
    // zero seconds.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        runIdle();
    }
    return true;
}

void syncWithServer() {
    // False keeps the events already queued for the toolkit.
    XSync(wxGetX11Display(), False);
}

wxImage screenshot(wxWindow* window) {
    pumpEvents();
    // Read through a connection of our own: a blit from the toolkit's screen DC leaves the toolkit
    // unable to paint anything afterwards (wxGTK 3.2.2 under Xvfb).
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (display == nullptr) return {};
    const Window root = DefaultRootWindow(display.get());
    XWindowAttributes screen{};
    XGetWindowAttributes(display.get(), root, &screen);
    // XGetImage fails on a rectangle reaching outside the root window: a window at x = -10, 100
    // wide, is read from 0 with width 90.
    const wxRect rect = window->GetScreenRect().Intersect(wxRect(0, 0, screen.width, screen.height));
    if (rect.IsEmpty()) return {};
    XImage* shot =
        XGetImage(display.get(), root, rect.x, rect.y, rect.width, rect.height, AllPlanes, ZPixmap);
    if (shot == nullptr) return {};
    wxImage image(rect.width, rect.height);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            *rgb++ = channel(pixel, shot->red_mask);
            *rgb++ = channel(pixel, shot->green_mask);
            *rgb++ = channel(pixel, shot->blue_mask);
        }
    }
    XDestroyImage(shot);
    return image;
}

wxImage saveScreenshot(wxWindow* window, const std::string& name) {
    const wxImage image = screenshot(window);
    image.SaveFile(wxString(RAVOL_SCREENSHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

std::vector<int> columnsOf(const wxImage& image, unsigned char r, unsigned char g, unsigned char b) {
    std::vector<int> columns;
    for (int x = 0; x < image.GetWidth(); ++x) {
        for (int y = 0; y < image.GetHeight(); ++y) {
            if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b) {
                columns.push_back(x);
                // One match is enough, so a column is listed once, in ascending order.
                break;
            }
        }
    }
    return columns;
}

size_t countColours(const wxImage& image) {
    std::set<unsigned long> colours;
    const unsigned char* data = image.GetData();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < pixels; ++i) {
        // Packs a pixel into one key: 255, 0, 16 becomes 0xFF0010.
        colours.insert(data[3 * i] << 16 | data[3 * i + 1] << 8 | data[3 * i + 2]);
    }
    return colours.size();
}

ModalAnswers::ModalAnswers(std::vector<int> answers) : _answers(std::move(answers)) {
    Register();
}

ModalAnswers::~ModalAnswers() {
    Unregister();
}

int ModalAnswers::Enter(wxDialog* dialog) {
    Seen seen{wxString(dialog->GetClassInfo()->GetClassName()).utf8_string(),
              dialog->GetTitle().utf8_string(), ""};
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog); box != nullptr) {
        seen.message = box->GetMessage().utf8_string();
    }
    _seen.push_back(seen);
    // Returning a button's id ends the dialog without showing it; Cancel stands in once the
    // answers run out.
    return _next < _answers.size() ? _answers[_next++] : wxID_CANCEL;
}

}  // namespace ravol::test
