#pragma once

#include <cstdint>

namespace ravol {

class Channel;
class Domain;
class GridReal;

/// Fills the erodibility profiles of the domain's columns [erodibility, 0 to the largest admitted
/// `EROD_COEF`]: import of a 2-D or 3-D map, a map made from the room left below the upper limit,
/// and a map drawn around the channel centreline. An import sets the domain's erodibility
/// coefficient (largest imported value) and mean erodibility.
class ErodibilityMaps {
public:
    /// Imports the map into every column (i outer, j inner); false when the flattening surface
    /// cannot be read at a column.
    static bool loadEMap(Domain& domain, const GridReal& map);
    /// Imports a map running from 0.5 c where the room below the upper limit is least to 1.5 c
    /// where it is most.
    static void setErodibilityFromUpperLimit(Domain& domain, double coefficient);
    /// Background 0.5 c with a gaussian ridge up to 1.5 c along the centreline; false for a
    /// non-positive width or factor.
    static bool fillErodibilityFromCenterline(const Domain& domain, GridReal& map, const Channel& channel,
                                              double coefficient, double factorX, double factorY);

private:
    /// The bounds 0.5 c and 1.5 c, kept within [0, largest admitted value].
    static void bounds(const Domain& domain, double coefficient, double& lo, double& hi);
};

}  // namespace ravol
