#include "support/gui/GuiSession.h"

#include <GL/freeglut.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>

#include "gui/console/KernelAccess.h"

namespace ravol::test {
namespace {

class SessionApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

GuiSession::GuiSession(int& argc, char** argv) {
    ::setenv("TMPDIR", _folders.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", _folders.path().c_str(), 1);
    // A screenshot shows a widget's new state at once, not midway through the toolkit's fade to it.
    std::filesystem::create_directories(_folders.path() / "gtk-3.0");
    _folders.write("gtk-3.0/settings.ini", "[Settings]\ngtk-enable-animations=0\n");
    if (_display.name().empty()) {
        _failure = "Xvfb did not start";
        return;
    }
    wxApp::SetInstance(new SessionApp());
    _toolkit = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    if (!_toolkit) {
        _failure = "The toolkit did not start on " + wxString::FromUTF8(_display.name());
        return;
    }
    glutInit(&argc, argv);
    wxInitAllImageHandlers();
    _simulator.reset(createSimulator());
    KernelAccess::install(_simulator.get());
}

GuiSession::~GuiSession() {
    if (!_toolkit) return;
    KernelAccess::install(nullptr);
    _simulator.reset();
    wxTheApp->OnExit();
    wxEntryCleanup();
    // freeglut closes its own connection at exit, which must come before the server stops.
    glutExit();
}

}  // namespace ravol::test
