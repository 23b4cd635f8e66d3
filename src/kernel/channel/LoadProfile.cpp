/*
 * Walks the listed loads until their running sum reaches a given fraction of the total and returns
 * how many were taken, or -1 when the target lies within the margin of a sum tested on the way.
 */
#include "kernel/channel/LoadProfile.h"

#include <cmath>

namespace ravol {

int32_t LoadProfile::finerClass(double fraction, double margin) const {
    const double target = total * fraction;
    const double tolerance = margin * total;
    const auto close = [&](double value) { return margin > 0.0 && !(std::fabs(value - target) > tolerance); };
    if (close(0.0)) return -1;
    int32_t n = 0;
    if (target > 0.0) {
        double sum = 0.0;
        while (n < count) {
            if (close(sum)) return -1;
            if (!(sum < target)) break;
            sum += listed[n++];
        }
    }
    if (target <= 0.0 || n == 0) n = firstPresent;
    return n;
}

}  // namespace ravol
