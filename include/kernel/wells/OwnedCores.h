#pragma once

#include <utility>
#include <vector>

#include "kernel/wells/Core.h"
#include "kernel/wells/CoreSource.h"

namespace ravol {

/// A list of cores kept by the source itself, for cores that carry their own class texts (wells).
class OwnedCores final : public CoreSource {
public:
    explicit OwnedCores(std::vector<Core> cores) : _cores(std::move(cores)) {}

    size_t count() const override { return _cores.size(); }
    bool forEach(const std::function<bool(const Core&)>& visit) const override {
        for (const Core& core : _cores)
            if (!visit(core)) return false;
        return true;
    }

private:
    std::vector<Core> _cores;
};

}  // namespace ravol
