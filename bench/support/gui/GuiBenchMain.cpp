// The main of the benchmarks of the window: a private X server and temporary folder, the toolkit
// started around the benchmarks, and a simulator installed as the window's kernel.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>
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

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const ravol::test::TempDir temporary;
    ::setenv("TMPDIR", temporary.path().c_str(), 1);
    const ravol::test::XvfbDisplay display;
    if (display.name().empty()) {
        std::cerr << "Xvfb did not start\n";
        return 1;
    }
    wxApp::SetInstance(new BenchApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::cerr << "The toolkit did not start on " << display.name() << "\n";
        return 1;
    }
    glutInit(&argc, argv);
    wxInitAllImageHandlers();
    const std::unique_ptr<ravol::iSimulator> simulator(ravol::createSimulator());
    ravol::KernelAccess::install(simulator.get());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ravol::KernelAccess::install(nullptr);
    wxTheApp->OnExit();
    wxEntryCleanup();
    glutExit();
    return 0;
}
