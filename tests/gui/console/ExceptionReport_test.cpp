/*
 * Throws one exception of each kind and checks that the report reaches both the tracer's log and a
 * single error box. The box and the log line start with the same text, and the box adds a pointer
 * to the Message Window.
 */
#include "gui/console/ExceptionReport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageSink.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingBoxes.h"

namespace ravol {
namespace {

struct ReportCase {
    const char* name;
    std::function<void()> raise;
    std::string text;
};

TEST(ExceptionReport, EveryKindOfExceptionIsLoggedAndShownInAnErrorBox) {
    const std::unique_ptr<iSimulator> simulator(createSimulator());
    KernelAccess::install(simulator.get());
    std::string logged;
    // The callback appends to logged, which is cleared before each case.
    simulator->getTracer()->setMessageCallback(
        [&logged](const std::string& text, int32_t) { logged += text; });
    const ReportCase cases[] = {
        {"standard", [] { throw std::runtime_error("disk full"); }, "Unexpected error: disk full"},
        {"invariant", [] { RAVOL_CHECK(1 == 2); }, "Unexpected error: 1 == 2 failed at ["},
        {"fatal", [] { throw FatalMessage{}; }, "A fatal error stopped the operation"},
        {"other", [] { throw 42; }, "Unexpected error"},
    };
    for (const ReportCase& c : cases) {
        test::RecordingBoxes boxes;
        logged.clear();
        try {
            c.raise();
        } catch (...) {
            // Takes no argument and works on the exception being handled, so it has to be called
            // inside the catch block.
            ExceptionReport::reportCurrent();
        }
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
        EXPECT_EQ(boxes.boxes()[0].title, "Error!") << c.name;
        // Only the start is compared, because the invariant's text goes on after "failed at [".
        EXPECT_EQ(boxes.boxes()[0].text.rfind(c.text, 0), 0u) << c.name << ": " << boxes.boxes()[0].text;
        EXPECT_NE(boxes.boxes()[0].text.find("\nLook at the Message Window for more details."),
                  std::string::npos);
        EXPECT_EQ(logged.rfind("##  ERROR  ## : " + c.text, 0), 0u) << c.name << ": " << logged;
    }
    // Uninstalled before the simulator is destroyed at the end of the test, so KernelAccess keeps
    // no dangling pointer.
    KernelAccess::install(nullptr);
}

}  // namespace
}  // namespace ravol
