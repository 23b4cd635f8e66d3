#include "kernel/engine/CountedIteration.h"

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

}  // namespace ravol
