#pragma once

#include <array>
#include <cstdint>

namespace ravol {

/// One cell of the aggradation map of an overbank flood: its place in the map, its surface
/// elevation [m] and distance to the channel [m], and the flood values it carries: thickness and
/// grain decay lengths [m], flow height above the cell [m], deposit thickness [m] and factor [-],
/// flow surface elevation [m] and normalised grain value [-].
/// Status -1 is unset, -2 a channel cell seeding the flood, 0 a cell whose values are set.
/// Invariants: a set cell has th >= 0; a feeder is strictly nearer to the channel than the cell it
/// feeds; the decay lengths used to decay a flow are positive.
class AggradInfo {
public:
    /// Least flow height or thickness a feeder must carry, and least mean thickness a cell takes [m].
    static constexpr double FEEDER_TOLERANCE = 0.001;

    AggradInfo() = default;

    /// Copies the flood values (thdec, h, th, df, status, level, grain, grdec); keeps i, j, z and dch.
    void assignValues(const AggradInfo& other);
    /// Divides each flood value by the same field of `other` where that field is positive.
    AggradInfo& divideBy(const AggradInfo& other);
    /// Decays the flow over a step `delta` < 0 away from the channel [m]: the height (and the
    /// thickness with it) and the grain value fall exponentially, the flow surface by the height lost.
    void decay(double delta);
    /// On the accumulator of a receiving cell: adds the squares of the feeder's decayed values here
    /// and the values themselves to `sums`; false, with both unchanged, when the feeder is refused.
    bool addFeeder(const AggradInfo& feeder, AggradInfo& sums);

    int32_t i = 0;
    int32_t j = 0;
    double z = 0.0;
    double dch = 0.0;
    double thdec = 0.0;
    double h = 0.0;
    double th = 0.0;
    double df = 0.0;
    int32_t status = -1;
    double level = 0.0;
    double grain = 0.0;
    double grdec = 1.0;

private:
    /// The flow of this record after a step `delta` < 0 away from the channel: height and flow
    /// surface [m].
    struct Decayed {
        double h;
        double level;
    };
    /// This record's flow, starting `height` above the ground [m], decayed over the step `delta` [m].
    Decayed decayed(double height, double delta) const;
    /// This record's grain value decayed over the step `delta` < 0 [-].
    double decayedGrain(double delta) const;
    /// Adds the seven flood values (in the order of the fields) (power 1) or their squares (power 2).
    void accumulate(const std::array<double, 7>& values, int power);
};

}  // namespace ravol
