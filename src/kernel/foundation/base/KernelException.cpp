/*
 * Turns a failed invariant into an exception whose message names the expression, file and line;
 * failInvariant throws it and so never returns.
 */
#include "kernel/foundation/base/KernelException.h"

namespace ravol {

KernelException KernelException::invariant(const char* expression, const char* file, int line) {
    return KernelException(std::string(expression) + " failed at [" + file +
                           ", line: " + std::to_string(line) + "]");
}

void KernelException::failInvariant(const char* expression, const char* file, int line) {
    throw invariant(expression, file, line);
}

}  // namespace ravol
