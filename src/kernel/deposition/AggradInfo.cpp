/*
 * Holds a cell's flood values and lets them fade exponentially with distance along the flow. For a
 * cell fed by several others, addFeeder gathers the values and their squares.
 */
#include "kernel/deposition/AggradInfo.h"

#include <array>
#include <cmath>

#include "kernel/foundation/base/KernelException.h"

namespace ravol {

namespace {

/// The seven flood values that are averaged, in a fixed order.
constexpr std::array<double AggradInfo::*, 7> FLOOD_VALUES = {
    &AggradInfo::thdec, &AggradInfo::h,     &AggradInfo::th,   &AggradInfo::df,
    &AggradInfo::level, &AggradInfo::grain, &AggradInfo::grdec};

}  // namespace

// Position values such as z and dch keep those of this cell.
void AggradInfo::assignValues(const AggradInfo& other) {
    for (double AggradInfo::*field : FLOOD_VALUES) this->*field = other.*field;
    status = other.status;
}

AggradInfo& AggradInfo::divideBy(const AggradInfo& other) {
    // A value whose divisor is zero or negative is left as it is.
    for (double AggradInfo::*field : FLOOD_VALUES) {
        if (other.*field > 0.0) this->*field /= other.*field;
    }
    return *this;
}

void AggradInfo::decay(double delta) {
    const Decayed d = decayed(h, delta);
    level = d.level;
    h = d.h;
    th = d.h;
    grain = decayedGrain(delta);
}

// The level drops by as much as the height: with thdec 100, delta -50, height 2 and level 10, the
// height becomes 1.21 and the level 9.21.
AggradInfo::Decayed AggradInfo::decayed(double height, double delta) const {
    RAVOL_CHECK(delta < 0);
    RAVOL_CHECK(thdec > 0);
    const double lowered = std::exp(delta / thdec) * height;
    return {lowered, level - (height - lowered)};
}

double AggradInfo::decayedGrain(double delta) const {
    RAVOL_CHECK(grdec > 0);
    return grain * std::exp(delta / grdec);
}

// Adds the feeder's values to sums and their squares to this cell. All refusals come before the
// first addition, so a false return leaves both unchanged.
bool AggradInfo::addFeeder(const AggradInfo& feeder, AggradInfo& sums) {
    RAVOL_CHECK(status == 0);
    RAVOL_CHECK(feeder.status != -1);
    RAVOL_CHECK(feeder.dch < dch);
    // A channel cell feeds with the flood height over this cell, a set cell with its own flow.
    const bool fromChannel = feeder.status == -2;
    const double height = fromChannel ? feeder.level - z : feeder.h;
    if ((fromChannel ? height : feeder.th) < FEEDER_TOLERANCE) return false;
    // Negative by the check above, as decayed requires.
    const double delta = feeder.dch - dch;
    const Decayed flow = feeder.decayed(height, delta);
    if (z > flow.level) return false;
    double thickness = flow.h;
    // Uphill from the feeder, the flood loses part of its load on the way up.
    if (z > feeder.z) {
        const double l = std::exp(delta / (2.0 * feeder.thdec));
        if (z + thickness > l * feeder.th + feeder.z) {
            thickness -= (z - feeder.z) * l;
            if (thickness < 0.0) return false;
        }
    }
    // The deposit may not rise above the flood: z 5, thickness 3 and level 7 leave 2.
    if (z + thickness > flow.level) thickness = flow.level - z;
    RAVOL_CHECK(thickness >= 0);
    const std::array<double, 7> values = {
        feeder.thdec, flow.h, thickness, feeder.df, flow.level, feeder.decayedGrain(delta), feeder.grdec};
    sums.accumulate(values, 1);
    accumulate(values, 2);
    return true;
}

void AggradInfo::accumulate(const std::array<double, 7>& values, int power) {
    for (size_t k = 0; k < FLOOD_VALUES.size(); ++k) {
        const double value = values[k];
        this->*FLOOD_VALUES[k] += power == 2 ? value * value : value;
    }
}

}  // namespace ravol
