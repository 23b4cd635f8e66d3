#pragma once

#include <cstddef>
#include <functional>

namespace ravol {

class Core;

/// The cores a proportion is computed over, visited one at a time in their order, so that a block's
/// columns can be held in a lean form and rebuilt as cores only while they are counted.
class CoreSource {
public:
    CoreSource() = default;
    CoreSource(const CoreSource&) = delete;
    CoreSource& operator=(const CoreSource&) = delete;
    virtual ~CoreSource() = default;

    virtual size_t count() const = 0;
    bool empty() const { return count() == 0; }
    /// Calls `visit` on each core in order until it returns false; false when stopped.
    virtual bool forEach(const std::function<bool(const Core&)>& visit) const = 0;
};

}  // namespace ravol
