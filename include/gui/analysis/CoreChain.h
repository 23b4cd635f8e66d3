#pragma once

#include <vector>

#include "kernel/wells/CoreSource.h"

namespace ravol {

/// The cores of several sources one after the other, or a single core, visited in place: a
/// viewer's global proportion counts its cores without copying them.
class CoreChain : public CoreSource {
public:
    explicit CoreChain(std::vector<const CoreSource*> sources) : _sources(std::move(sources)) {}
    explicit CoreChain(const Core& core) : _core(&core) {}

    size_t count() const override;
    bool forEach(const std::function<bool(const Core&)>& visit) const override;

private:
    std::vector<const CoreSource*> _sources;
    const Core* _core = nullptr;
};

}  // namespace ravol
