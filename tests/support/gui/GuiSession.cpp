#include "support/gui/GuiSession.h"

#include <GL/freeglut.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>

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
