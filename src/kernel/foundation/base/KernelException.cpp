#include "kernel/foundation/base/KernelException.h"

namespace ravol {

KernelException KernelException::invariant(const char* expression, const char* file, int line) {
    return KernelException(std::string(expression) + " failed at [" + file +
                           ", line: " + std::to_string(line) + "]");
}

}  // namespace ravol
