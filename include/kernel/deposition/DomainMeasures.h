#pragma once

#include <cstdint>
#include <vector>

#include "kernel/foundation/facies/Facies.h"

namespace ravol {

class DepositionSet;
class Domain;
class GridReal;

/// Read-only measures of a domain's block: mean thicknesses of deposit and of one facies between
/// two geographic elevations [m] (1e30 = the block's own bound), facies proportions [0, 1], the
/// per-unit vectors (columns with i outer and j inner, units bottom first) and the 2-D maps of a
/// column property on the domain grid (1e30 where a column has no value).
class DomainMeasures {
public:
    explicit DomainMeasures(const Domain& domain) : _domain(domain) {}

    double depositThickness(double zmin, double zmax) const;
    double faciesThickness(Facies f, double zmin, double zmax) const;
    /// Over the inclusive box; 0 with "Wrong indices!" for a corner outside the grid, 0 for a box
    /// that holds no column.
    double depositThicknessInBox(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin,
                                 double zmax) const;
    double faciesThicknessInBox(Facies f, int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin,
                                double zmax) const;
    /// Share of deposit of that code between the elevations; 0 without deposit or for a code that
    /// no facies byte can hold.
    double faciesProportion(int32_t code, double zmin, double zmax) const;
    double faciesProportionInBox(int32_t code, int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin,
                                 double zmax) const;

    /// Unit thicknesses [m].
    std::vector<double> thicknesses() const;
    std::vector<uint8_t> faciesCodes() const;
    std::vector<double> grainValues() const;
    std::vector<int32_t> grainClasses() const;
    /// Running sum of the age deltas, restarting at 0 in each column: the unit's age above the
    /// column's base [iterations].
    std::vector<int32_t> cumulatedAges() const;

    /// Geographic top (with water when asked) at iteration INT_MAX, else the surface at that age.
    void fillTopography(GridReal& grid, bool withWater, int32_t iteration) const;
    void fillAgeHorizon(GridReal& grid, int32_t iteration) const;
    void fillErodibilityMap(GridReal& grid) const;
    void fillTectonicMap(GridReal& grid) const;
    void fillUpperLimit(GridReal& grid) const;
    void fillStoredUpperLimit(GridReal& grid) const;

private:
    /// Mean over the inclusive box (known to lie in the grid) of `measure(column, lo, hi)`, taken on
    /// the columns whose geographic span meets [zmin, zmax], with lo and hi the common part.
    template <typename Measure>
    double meanOverBox(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin, double zmax,
                       Measure measure) const;
    template <typename Measure>
    double meanOverCheckedBox(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin, double zmax,
                              Measure measure) const;
    template <typename Visit>
    void forEachUnit(Visit visit) const;
    template <typename Value>
    void fillMap(GridReal& grid, Value value) const;

    const Domain& _domain;
};

}  // namespace ravol
