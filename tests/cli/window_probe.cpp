// Watches the X display named by DISPLAY for a top-level window whose title starts with a given
// text, as a user would see it. It follows the server's events, so the order in which windows come
// is the server's and not that of two looks a few milliseconds apart.
//
// Prints "ready" once it listens (start the program after that line), then, once the window is
// mapped and shows more than one colour, "<ms> <width>x<height> <colours> <ms> <width>x<height>":
// the milliseconds from "ready" to the window's mapping, its size and colours, then the same for
// the first other window of at least 100 x 100 mapped before it (-1 and 0x0 for none, such as a
// splash screen). Ends with 0; with 1 when no such window came within the time limit. The display
// must already accept connections.
//   window_probe <title start> <seconds>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string titleOf(Display* display, Window window) {
    XTextProperty property{};
    std::string title;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    if (XGetTextProperty(display, window, &property, netName) == 0 || property.value == nullptr) {
        if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return title;
    }
    title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

size_t colours(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) return 0;
    std::set<unsigned long> seen;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) seen.insert(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return seen.size();
}

/// A window as the events show it: its size when created and when it was mapped.
struct Mapped {
    long long ms = -1;
    int width = 0;
    int height = 0;
};

/// Errors of requests on windows that went away meanwhile are expected.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_probe <title start> <seconds>\n");
        return 2;
    }
    const std::string start = argv[1];
    const auto limit = Clock::now() + std::chrono::seconds(std::atoi(argv[2]));
    // The server accepts connections before the probe starts: Xvfb has written its display number.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    const auto begin = Clock::now();
    std::printf("ready\n");
    std::fflush(stdout);
    const auto elapsed = [&] {
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - begin).count());
    };

    std::map<Window, Mapped> created;
    Mapped other;
    Mapped target;
    Window window = 0;
    size_t shown = 0;
    while (shown <= 1 && Clock::now() < limit) {
        while (XPending(display) > 0) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                created[event.xcreatewindow.window] = {-1, event.xcreatewindow.width,
                                                       event.xcreatewindow.height};
            } else if (event.type == ConfigureNotify && created.count(event.xconfigure.window) != 0) {
                created[event.xconfigure.window].width = event.xconfigure.width;
                created[event.xconfigure.window].height = event.xconfigure.height;
            } else if (event.type == MapNotify && event.xmap.event == root && window == 0) {
                Mapped& mapped = created[event.xmap.window];
                mapped.ms = elapsed();
                if (titleOf(display, event.xmap.window).rfind(start, 0) == 0) {
                    window = event.xmap.window;
                    target = mapped;
                } else if (other.ms < 0 && mapped.width >= 100 && mapped.height >= 100) {
                    other = mapped;
                }
            }
        }
        if (window != 0) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, window, &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                target.width = attributes.width;
                target.height = attributes.height;
                shown = colours(display, window, attributes.width, attributes.height);
            }
            if (shown > 1) break;
        }
        // The next event, or a look at the window's colours, whichever comes first.
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, window != 0 ? 50 : 200);
    }
    XCloseDisplay(display);
    std::printf("%lld %dx%d %zu %lld %dx%d\n", target.ms, target.width, target.height, shown, other.ms,
                other.width, other.height);
    return shown > 1 ? 0 : 1;
}
