#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/deposition/DepositionSet.h"
#include "kernel/foundation/Grid2D.h"
#include "kernel/foundation/Point2D.h"

namespace ravol {

class Parameters;
class Tracer;
class Well;
class WellStat;

/// The simulation domain: a grid of nx by ny deposition columns, dx by dy apart [m], whose local
/// frame has its origin at the world location of node (0, 0) and is turned by the rotation
/// [degrees]; the location's z is the reference elevation [m]. Holds the conditioning wells'
/// links to their columns (not owned) and gathers their statistics.
class Domain : public Grid2D<DepositionSet> {
public:
    Domain(Tracer* tracer, Parameters* parameters, double dx, double dy, int32_t nx, int32_t ny,
           const Point2D& location, double rotation, double referenceElevation);
    Domain(const Domain&) = delete;
    Domain& operator=(const Domain&) = delete;
    ~Domain() override = default;

    /// Node indices of a world point, rounded half away from zero (whole numbers).
    Point2D geoToIndex(const Point2D& world) const;
    bool isInside(int32_t i, int32_t j) const;
    /// World position of node (i, j); no range check.
    Point2D indexToGeo(int32_t i, int32_t j) const;
    double getReferenceElevation() const;

    /// Attaches the well to the column under its world position; false, with an error, when that
    /// column is outside the grid or already holds a well.
    bool attachWell(Well* well);

    /// Compares every attached well (main and child wells alike) with its column, in grid order.
    bool computeGlobalConditioningStats(WellStat& total, std::vector<WellStat>& perWell) const;
    /// The per-well records followed by the global one; empty when there is nothing to compare.
    std::vector<WellStat> getConditioningStats() const;
    bool writeConditioningStats(const std::string& path, const WellStat& total,
                                const std::vector<WellStat>& perWell) const;

private:
    Tracer* _tracer = nullptr;
    Parameters* _parameters = nullptr;
};

}  // namespace ravol
