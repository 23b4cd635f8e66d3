#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ravol {

/// The order in which a grid file lists the nodes of a grid: three blank-separated tokens such as
/// "+Y +X +Z", each a sign and an axis letter (either case), the first token the fastest axis.
/// "+" runs the axis's index from 0 up, "-" from n-1 down. All three axes are named even in 2-D.
class CellOrder {
public:
    /// The order of the grids the kernel writes of its own: surfaces, age horizons, saved states.
    static inline const std::string KERNEL = "+Y +X +Z";

    /// One token: the axis (0 for i, 1 for j, 2 for k) and its direction.
    struct Axis {
        int axis = 0;
        bool ascending = true;
    };

    /// Cuts the text at its first blank, and the rest at its first blank, into three trimmed pieces;
    /// false when a cut finds no blank.
    static bool split(const std::string& text, std::array<std::string, 3>& tokens);
    /// Reads three tokens; false unless each is a sign and an axis letter and the axes all differ.
    bool setTokens(const std::array<std::string, 3>& tokens);
    /// `split` then `setTokens`.
    bool parse(const std::string& text);

    /// Token `rank` (0 fastest, 2 slowest).
    const Axis& axis(int rank) const { return _axes[static_cast<size_t>(rank)]; }

    /// Visits every node (i, j, k) of a grid of `counts` nodes in this order. `visit(i, j, k)` and
    /// `afterSlowStep()` (called after each index of the slowest axis) answer false to stop.
    /// True when every node was visited.
    template <typename Visit, typename AfterSlowStep>
    bool walk(const std::array<int32_t, 3>& counts, Visit&& visit, AfterSlowStep&& afterSlowStep) const;
    template <typename Visit>
    bool walk(const std::array<int32_t, 3>& counts, Visit&& visit) const {
        return walk(counts, visit, [] { return true; });
    }

    /// The number of steps of the slowest axis in a grid of `counts` nodes.
    int32_t slowSteps(const std::array<int32_t, 3>& counts) const { return countAt(counts, 2); }
    /// Visits in this order the nodes of step `slow` (0 first) of the slowest axis, as `walk` does;
    /// false when `visit` stops. Steps may be walked apart, in any order.
    template <typename Visit>
    bool walkStep(const std::array<int32_t, 3>& counts, int32_t slow, Visit&& visit) const;

private:
    int32_t countAt(const std::array<int32_t, 3>& counts, int rank) const {
        return counts[static_cast<size_t>(_axes[static_cast<size_t>(rank)].axis)];
    }

    static int32_t indexAt(const Axis& axis, int32_t count, int32_t step) {
        return axis.ascending ? step : count - 1 - step;
    }

    std::array<Axis, 3> _axes{Axis{0, true}, Axis{1, true}, Axis{2, true}};
};

/// True when the text is a valid cell-order string.
bool is_valid_cell_order(const std::string& text);

template <typename Visit, typename AfterSlowStep>
bool CellOrder::walk(const std::array<int32_t, 3>& counts, Visit&& visit,
                     AfterSlowStep&& afterSlowStep) const {
    for (int32_t slow = 0; slow < slowSteps(counts); ++slow) {
        if (!walkStep(counts, slow, visit) || !afterSlowStep()) return false;
    }
    return true;
}

template <typename Visit>
bool CellOrder::walkStep(const std::array<int32_t, 3>& counts, int32_t slow, Visit&& visit) const {
    std::array<int32_t, 3> node{};
    node[static_cast<size_t>(_axes[2].axis)] = indexAt(_axes[2], countAt(counts, 2), slow);
    for (int32_t middle = 0; middle < countAt(counts, 1); ++middle) {
        node[static_cast<size_t>(_axes[1].axis)] = indexAt(_axes[1], countAt(counts, 1), middle);
        for (int32_t fast = 0; fast < countAt(counts, 0); ++fast) {
            node[static_cast<size_t>(_axes[0].axis)] = indexAt(_axes[0], countAt(counts, 0), fast);
            if (!visit(node[0], node[1], node[2])) return false;
        }
    }
    return true;
}

}  // namespace ravol
