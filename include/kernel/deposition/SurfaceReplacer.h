#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ravol {

class Domain;
class GridReal;
class iDomain;
class Topo;
class Tracer;

/// Imposes outside surfaces on a domain: brings a surface onto the domain grid (geographic
/// elevations [m] become relative to the reference elevation, lowered by the flattening surface),
/// replaces the topography (mode 1 erode and fill, 2 fill only, 3 erode only, 4 cut the base),
/// loads upper limits [m] and tectonic rates [m/iteration], stacks the block on a basement, makes
/// the basement (a dry copy eroded down to a surface) and refills every column with one facies.
/// Surface loops visit i outer and j inner; a failure leaves the columns untouched.
class SurfaceReplacer {
public:
    static bool migrateTopography(const Domain& domain, const GridReal& input, Topo& out);
    static bool replaceTopo(Domain& domain, const GridReal& input, int32_t mode, int32_t iteration,
                            int32_t faciesCode, bool useMassBalance);
    static bool loadUpperLimit(Domain& domain, const GridReal& input);
    static bool restoreUpperLimit(Domain& domain, const GridReal& stored, std::string& refusal);
    static bool loadTectoMap(Domain& domain, const GridReal& map);
    /// Empty when `map` gives every node of the domain a tectonic rate, as `loadTectoMap` takes it;
    /// otherwise why not, for the first node without one. Says nothing.
    static std::string tectonicRefusal(const iDomain& domain, const GridReal& map);
    static bool stackOnBasement(Domain& domain, const Domain& basement);
    static std::unique_ptr<Domain> cloneErodedTo(const Domain& domain, const GridReal& input);
    static bool replaceFacies(Domain& domain, int32_t faciesCode);

private:
    /// The rate of every node of the domain into `rates`, laid on its grid; false, with the first node
    /// without one in `refusal`, when one has none. Coverage warnings go to `tracer` when given.
    static bool tectonicRates(const iDomain& domain, Tracer* tracer, const GridReal& map, GridReal& rates,
                              std::string& refusal);
    /// The tectonic rate of the map node nearest to domain node (i, j), or of the first defined node
    /// around it; 1e30 when there is none. `uncovered` counts the warnings given.
    static double tectonicValue(const iDomain& domain, Tracer* tracer, const GridReal& map, int32_t i,
                                int32_t j, int32_t& uncovered);
};

}  // namespace ravol
