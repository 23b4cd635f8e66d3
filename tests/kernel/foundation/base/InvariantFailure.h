#pragma once

#include <string>

#include "kernel/foundation/base/KernelException.h"

namespace ravol::test {

/// The text of the kernel exception raised by `action`, or "" when it raises nothing.
template <typename Action>
std::string failureOf(Action action) {
    try {
        action();
    } catch (const KernelException& e) {
        return e.what();
    }
    return "";
}

/// The start of an invariant failure text, up to the line number: "<expression> failed at [<path>, line: ".
inline std::string invariantPrefix(const std::string& expression, const std::string& path) {
    return expression + " failed at [" + path + ", line: ";
}

}  // namespace ravol::test
