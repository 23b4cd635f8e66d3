#pragma once

#include <cstdint>
#include <vector>

namespace ravol {

class Core;
class Domain;
class Well;

/// Links conditioning wells (not owned) to the columns of a domain and extracts the simulated
/// columns as cores. A well belongs to the column whose node is nearest to its local position
/// (indices rounded half away from zero); it stores that column's 1-based indices. Core indices
/// are 1-based; core elevations geographic [m].
class DomainWells {
public:
    static bool attachWell(Domain& domain, Well* well);
    /// Attaches the well, then its child wells in order; when one fails, the pieces attached by
    /// this call are detached again.
    static bool addWell(Domain& domain, Well* well);
    static void removeWell(Domain& domain, Well* well);
    /// Clears the link of the column under the well when that link is this well.
    static void detachWell(Domain& domain, Well* well);
    static bool extractCore(const Domain& domain, int32_t i, int32_t j, Core& core, double zmin, double zmax);
    /// The cores of the columns i0 <= i < i1, j0 <= j < j1 within the grid (1-based), j fastest, each
    /// named "Well_at_<i>-<j>"; one progress step per i. A column that fails empties the list.
    static bool extractPseudoWells(const Domain& domain, std::vector<Core>& cores, int32_t i0, int32_t j0,
                                   int32_t i1, int32_t j1, double zmin, double zmax);

private:
    /// The 0-based column of the well; false when it lies outside the grid.
    static bool locate(const Domain& domain, const Well& well, int32_t& i, int32_t& j);
    /// Column (i, j), 1-based, into `core` between zmin and zmax; false, with the core's message, when
    /// the column cannot be converted. Logs nothing.
    static bool fillCore(const Domain& domain, int32_t i, int32_t j, Core& core, double zmin, double zmax);
    static void logCoreError(const Domain& domain, const Core& core);
};

}  // namespace ravol
