/*
 * Presents one core, or several core sources in turn, as a single source; a core that is set hides
 * the sources, and a false result from one source ends the walk.
 */
#include "gui/analysis/CoreChain.h"

namespace ravol {

size_t CoreChain::count() const {
    if (_core != nullptr) return 1;
    size_t total = 0;
    for (const CoreSource* source : _sources) total += source->count();
    return total;
}

bool CoreChain::forEach(const std::function<bool(const Core&)>& visit) const {
    if (_core != nullptr) return visit(*_core);
    for (const CoreSource* source : _sources)
        if (!source->forEach(visit)) return false;
    return true;
}

}  // namespace ravol
