#pragma once

#include <chrono>
#include <functional>

#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

/// Runs events as the toolkit's yield does until `done` answers true or `seconds` pass; answers
/// `done`. Unlike `pumpUntil`, a yield also hears of the end of a child process and of a menu that
/// opens or closes.
inline bool yieldUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pumpEvents();
    }
    return true;
}

}  // namespace ravol::test
