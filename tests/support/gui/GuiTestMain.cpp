// The main of every test program of the window: a private X server, temporary and settings
// folders, the toolkit started around the tests, and a simulator installed as the window's kernel.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "gui/shell/KernelAccess.h"
#include "interface/iSimulator.h"
#include "support/TempDir.h"
#include "support/gui/XvfbDisplay.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

void failOnToolkitAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func << ": " << cond << " " << msg;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Each program's main windows keep their temporary projects and their settings (the recent
    // projects) apart from every other program's and from the user's.
    const ravol::test::TempDir temporary;
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", temporary.path().c_str(), 1);
    const ravol::test::XvfbDisplay display;
    if (display.name().empty()) {
        std::cerr << "Xvfb did not start\n";
        return 1;
    }
    wxSetAssertHandler(failOnToolkitAssert);
    wxApp::SetInstance(new TestApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::cerr << "The toolkit did not start on " << display.name() << "\n";
        return 1;
    }
    glutInit(&argc, argv);
    wxInitAllImageHandlers();
    const std::unique_ptr<ravol::iSimulator> simulator(ravol::createSimulator());
    ravol::KernelAccess::install(simulator.get());
    const int result = RUN_ALL_TESTS();
    ravol::KernelAccess::install(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    // freeglut closes its own connection at exit, which must come before the server stops.
    glutExit();
    return result;
}
