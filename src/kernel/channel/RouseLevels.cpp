#include "kernel/channel/RouseLevels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ravol {

namespace {

/// 1 / n! for n = 0 to 12, the Taylor coefficients of e^r.
constexpr double inverseFactorial(int n) {
    double f = 1.0;
    for (int k = 2; k <= n; ++k) f *= k;
    return 1.0 / f;
}

}  // namespace

double RouseLevels::base(double H, double z) {
    const double a = 0.01 * H;
    double zr = std::max(a, z);
    if (H - zr < 1e-6) zr = 0.99 * H;
    return (H - zr) / zr * a / (H - a);
}

void RouseLevels::bases(double H, std::vector<double>& bases) {
    bases.clear();
    if (!(H >= BED_HEIGHT && std::isfinite(H))) return;
    for (double z = BED_HEIGHT; z <= H; z += H / 100.0) bases.push_back(base(H, z));
}

double RouseLevels::exponential(double x) {
    // x = k ln 2 + r with |r| <= ln 2 / 2, so e^x = 2^k e^r. Adding 1.5 x 2^52 rounds x / ln 2 to the
    // integer k held in the low bits of the sum; ln 2 is split so that k x LN2_HI is exact.
    constexpr double LOG2_E = 1.4426950408889634;
    constexpr double SHIFT = 0x1.8p52;
    constexpr double LN2_HI = 0x1.62e42feep-1;
    constexpr double LN2_LO = 0x1.a39ef35793c76p-33;
    const double shifted = x * LOG2_E + SHIFT;
    const double k = shifted - SHIFT;
    const double r = (x - k * LN2_HI) - k * LN2_LO;
    double p = inverseFactorial(12);
    p = p * r + inverseFactorial(11);
    p = p * r + inverseFactorial(10);
    p = p * r + inverseFactorial(9);
    p = p * r + inverseFactorial(8);
    p = p * r + inverseFactorial(7);
    p = p * r + inverseFactorial(6);
    p = p * r + inverseFactorial(5);
    p = p * r + inverseFactorial(4);
    p = p * r + inverseFactorial(3);
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    // The low 12 bits of the shifted sum's pattern plus the bias are those of k + 1023.
    const uint64_t scale = (std::bit_cast<uint64_t>(shifted) + 1023) << 52;
    return p * std::bit_cast<double>(scale);
}

void RouseLevels::setThickness(double H) {
    if (H == _thickness) return;
    _thickness = H;
    bases(H, _logs);
    for (double& value : _logs) value = std::log(value);
    const auto [lowest, highest] = std::minmax_element(_logs.begin(), _logs.end());
    _lowestLog = _logs.empty() ? 0.0 : *lowest;
    _highestLog = _logs.empty() ? 0.0 : *highest;
}

double RouseLevels::powerSum(double exponent) const {
    if (_logs.empty() || !covers(exponent * _lowestLog) || !covers(exponent * _highestLog)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    // Four partial sums, so that the exponentials of neighbouring levels are computed side by side.
    double sums[4] = {};
    const size_t n = _logs.size();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        for (size_t j = 0; j < 4; ++j) sums[j] += exponential(exponent * _logs[i + j]);
    }
    for (; i < n; ++i) sums[0] += exponential(exponent * _logs[i]);
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

}  // namespace ravol
