/*
 * Turns the exception being handled into text, logs it when a tracer exists and shows it in a
 * message box.
 */
#include "gui/shell/ExceptionReport.h"

#include <exception>

#include "gui/shell/KernelAccess.h"
#include "gui/shell/MessageBoxes.h"
#include "gui/shell/MessageSink.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

std::string ExceptionReport::describeCurrent() {
    try {
        // Rethrows the active exception to sort it by type; outside a catch handler this would
        // call std::terminate.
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
