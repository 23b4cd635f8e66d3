/*
 * Turns the exception being handled into a text and sends it to the tracer, when there is one, and
 * to a message box.
 */
#include "gui/console/ExceptionReport.h"

#include <exception>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/console/MessageSink.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

std::string ExceptionReport::describeCurrent() {
    try {
        // Rethrows the exception in flight to sort it by type, so this may only run while one is
        // being handled; otherwise it ends the program.
        throw;
    } catch (const FatalMessage&) {
        return "A fatal error stopped the operation";
    } catch (const std::exception& e) {
        return std::string("Unexpected error: ") + e.what();
    } catch (...) {
    }
    return "Unexpected error";
}

void ExceptionReport::reportCurrent() {
    const std::string text = describeCurrent();
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) tracer->error(text);
    MessageBoxes::show(text + "\nLook at the Message Window for more details.", "Error!");
}

}  // namespace ravol
