/*
 * Moves an iteration counter and raises a rebuild flag for an operation, then puts both back on
 * destruction unless settle(true) was called first.
 */
#include "kernel/engine/CountedIteration.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace ravol {

CountedIteration::CountedIteration(bool counts, Shift shift, bool& rebuildProcesses)
    : _shift(std::move(shift)), _rebuild(&rebuildProcesses), _earlierRebuild(rebuildProcesses) {
    if (!counts) return;
    _shift(1);
    *_rebuild = true;
    _pending = true;
}

CountedIteration::~CountedIteration() {
    if (!_pending) return;
    _shift(-1);
    *_rebuild = _earlierRebuild;
}

bool CountedIteration::settle(bool ok) {
    if (ok) _pending = false;
    return ok;
}

int32_t CountedIteration::shifted(int32_t iteration, int32_t delta) {
    // Widened to 64 bits so that the sum cannot overflow before the clamp.
    const int64_t moved = int64_t{iteration} + delta;
    return static_cast<int32_t>(std::clamp<int64_t>(moved, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace ravol
