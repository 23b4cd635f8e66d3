#pragma once

#include <vector>

#include "kernel/wells/Core.h"
#include "kernel/wells/CoreSource.h"

namespace ravol {

/// A list of cores seen as a source; the list is not copied and must outlive the source.
class CoreVector final : public CoreSource {
public:
    explicit CoreVector(const std::vector<Core>& cores) : _cores(cores) {}

    size_t count() const override { return _cores.size(); }
    bool forEach(const std::function<bool(const Core&)>& visit) const override {
        for (const Core& core : _cores)
            if (!visit(core)) return false;
        return true;
    }

private:
    const std::vector<Core>& _cores;
};

}  // namespace ravol
