#pragma once

#include <sys/types.h>

#include <string>

namespace ravol::test {

/// A private X server for the tests of one program: started on a free display, named in DISPLAY
/// (with the GTK backend set to X11), stopped with the object, and by the system when the thread that
/// made it ends without destroying it.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    /// ":<n>", or empty when the server did not start.
    const std::string& name() const { return _name; }

private:
    pid_t _pid = -1;
    std::string _name;
};

}  // namespace ravol::test
