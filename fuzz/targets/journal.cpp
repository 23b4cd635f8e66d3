// A project journal replayed as loading a saved iteration replays it: the static part and every
// sequence read and applied to the groups and the kernel's parameter store, then the range check of
// what it set.
#include <memory>
#include <string>

#include "FuzzFile.h"
#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/project/Project.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ravol;
    static fuzz::FuzzFile input("Ravol.jnl");
    // The boxes a replay may show answer at once, without a word on standard error.
    static const bool silent = [] {
        MessageBoxes::install([](const MessageBoxRequest&) { return false; });
        return true;
    }();
    (void)silent;
    const std::unique_ptr<iSimulator> simulator(createSimulator());
    simulator->getTracer()->setVerbosity(0);
    KernelAccess::install(simulator.get());
    {
        Project project(*simulator, "Ravol", "fuzz", input.folder());
        uint32_t sequences = 0;
        if (project.countSequences(input.write(data, size), sequences)) {
            std::string report;
            simulator->getParameters()->checkRanges(report);
        }
    }
    KernelAccess::install(nullptr);
    return 0;
}
