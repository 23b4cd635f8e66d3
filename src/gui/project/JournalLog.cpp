/*
 * Passes messages about the journal to the kernel's tracer at three levels. Without a tracer the
 * message is dropped, and the caller is not told.
 */
#include "gui/project/JournalLog.h"

#include "gui/console/KernelAccess.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol::JournalLog {

void fatal(const std::string& text) {
    if (Tracer* tracer = KernelAccess::tracer()) tracer->fatal(text);
}

void error(const std::string& text) {
    if (Tracer* tracer = KernelAccess::tracer()) tracer->error(text);
}

void warning(const std::string& text) {
    if (Tracer* tracer = KernelAccess::tracer()) tracer->warning(text);
}

}  // namespace ravol::JournalLog
