#pragma once

#include <wx/string.h>

#include <memory>

#include "interface/iSimulator.h"
#include "support/TempDir.h"
#include "support/gui/XvfbDisplay.h"

namespace ravol::test {

/// What a program of window tests or benchmarks runs in: private temporary and settings folders
/// (the temporary projects and recent projects of its main windows stay apart from every other
/// program's and from the user's), a private X server, the toolkit, freeglut and a simulator
/// installed as the window's kernel. Everything is taken down in the reverse order.
class GuiSession {
public:
    GuiSession(int& argc, char** argv);
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

    /// Empty when everything started; otherwise what did not.
    const wxString& failure() const { return _failure; }

private:
    TempDir _folders;
    XvfbDisplay _display;
    bool _toolkit = false;
    std::unique_ptr<iSimulator> _simulator;
    wxString _failure;
};

}  // namespace ravol::test
