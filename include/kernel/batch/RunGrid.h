#pragma once

#include <functional>
#include <string>

namespace ravol {

class BatchSequence;

/// The grid a run stands on, which its domain keywords give (origin, node counts, lags [m], direction
/// [degrees], reference elevation [m]). It is set once: by the run's first sequence, or by the state a
/// sequence loads; a later sequence, or one that loads a state, may repeat it but never change it, for
/// the run would go on on the grid it has while its record said another.
class RunGrid {
public:
    /// The grid's value of a domain keyword.
    using Value = std::function<double(const char* keyword)>;

    /// Empty when every domain keyword `sequence` gives has the grid's value; otherwise the refusal at
    /// the line of the first that does not, naming the grid in force, which `origin` set.
    static std::string refusal(const BatchSequence& sequence, const Value& grid, const std::string& origin);
};

}  // namespace ravol
