#pragma once

#include <cstddef>
#include <vector>

namespace ravol {

/// The levels at which the concentration of a flow H [m] thick is sampled for depth integration,
/// from the bed up every H / 100, as bases ((H - z) / z) (a / (H - a)) of the Rouse profile, with the
/// reference height a at 1 % of H. Also estimates sums of powers of these bases, to about 1e-13
/// relative, far faster than `std::pow`: a cheap way to learn what exact powers would decide.
class RouseLevels {
public:
    /// Height of the lowest level [m].
    static constexpr double BED_HEIGHT = 0.01;

    /// The base at height z [m], z kept between a and just under H.
    static double base(double H, double z);
    /// `bases` becomes the bases of the sampled levels (none when H is below the lowest level or not finite).
    static void bases(double H, std::vector<double>& bases);
    /// Whether `exponential` covers x: x in [-700, 1], where e^x is a normal number.
    static bool covers(double x) { return x >= -700.0 && x <= 1.0; }
    /// e^x within 1e-15 relative where `covers(x)`; x is not checked.
    static double exponential(double x);

    /// Takes the levels of a flow H thick; their logarithms are kept while H does not change.
    void setThickness(double H);
    size_t count() const { return _logs.size(); }
    /// The sum over the levels of base^exponent, to about 1e-13 relative of the exact powers' sum;
    /// NaN where a power would leave the range the estimate covers, or without levels.
    double powerSum(double exponent) const;

private:
    double _thickness = -1.0;
    std::vector<double> _logs;
    /// The logarithms of the largest and smallest bases, where the powers are largest and smallest.
    double _highestLog = 0.0;
    double _lowestLog = 0.0;
};

}  // namespace ravol
