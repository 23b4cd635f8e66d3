#pragma once

#include <vector>

#include "kernel/foundation/DepositionUnitCollection.h"

namespace ravol {

class Well;

/// The deposition stack of one domain column: its units bottom first, its relative bottom and top
/// [m], its water depth [m] (0 is dry) and the conditioning well attached to it (not owned).
/// The column passes its upper limit, reference elevation and flattening shift on to its well,
/// and tells it whether the column is under water.
class DepositionSet : public DepositionUnitCollection {
public:
    DepositionSet() : DepositionUnitCollection(0.0) {}
    DepositionSet(const DepositionSet&) = delete;
    DepositionSet& operator=(const DepositionSet&) = delete;
    ~DepositionSet() override = default;

    void setUpperLimit(double z) override;
    void setUpperLimitGeo(double z) override;
    void setReferenceElevation(double z) override;
    void setFlatteningShift(double shift) override;

    /// Links the well and hands it the column's upper limit, flattening shift and wet state.
    void attachWell(Well* well);
    Well* getWell() const { return _well; }

    /// Water depth above the top [m], at least 0.
    void setWaterDepth(double wd);
    double getWaterDepth() const { return _wd; }

    double getBottom() const { return _zb; }
    /// Relative top [m], plus the water depth when asked.
    double getTop(bool withWater) const { return withWater ? _zt + _wd : _zt; }
    const std::vector<DepositionUnit>& units() const { return _units; }

private:
    double _wd = 0.0;
    Well* _well = nullptr;
};

}  // namespace ravol
