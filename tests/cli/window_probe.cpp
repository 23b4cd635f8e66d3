// Watches the X display named by DISPLAY for a shown top-level window whose title starts with a
// given text, as a user would see it. Prints "<milliseconds waited> <width>x<height> <colours>
// <milliseconds> <width>x<height>" once the window shows more than one colour, the last two for the
// first other window of at least 100 x 100 shown before it (-1 and 0x0 for none, such as a splash
// screen), and ends with 0; ends with 1 when no such window came within the time limit.
//   window_probe <title start> <seconds>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>

namespace {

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

struct Other {
    long long ms = -1;
    int width = 0;
    int height = 0;
};

/// The first shown top-level window with the title, and how many colours it shows; 0 for none.
/// Another shown window of some size is noted, the first time, in `other`.
size_t look(Display* display, const std::string& start, int& width, int& height, Other& other, long long ms) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
    size_t found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable)
            continue;
        if (titleOf(display, children[i]).rfind(start, 0) != 0) {
            if (other.ms < 0 && attributes.width >= 100 && attributes.height >= 100)
                other = {ms, attributes.width, attributes.height};
            continue;
        }
        width = attributes.width;
        height = attributes.height;
        found = colours(display, children[i], width, height);
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_probe <title start> <seconds>\n");
        return 2;
    }
    const auto begin = std::chrono::steady_clock::now();
    const auto limit = begin + std::chrono::seconds(std::atoi(argv[2]));
    Display* display = nullptr;
    while (display == nullptr && std::chrono::steady_clock::now() < limit) {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (display == nullptr) return 1;
    const auto elapsed = [&] {
        const auto now = std::chrono::steady_clock::now();
        return static_cast<long long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now - begin).count());
    };
    int width = 0, height = 0;
    Other other;
    size_t shown = 0;
    while ((shown = look(display, argv[1], width, height, other, elapsed())) <= 1 &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(display);
    std::printf("%lld %dx%d %zu %lld %dx%d\n", elapsed(), width, height, shown, other.ms, other.width,
                other.height);
    return shown > 1 ? 0 : 1;
}
