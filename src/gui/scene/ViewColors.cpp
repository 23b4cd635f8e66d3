/*
 * Turns erodibility, topography height and well state into display colours. Both map scales work
 * alike: a value outside the range, or NaN, gets a fixed colour first, and the rest is blended
 * between two neighbouring keys by mix. The methods keep no state of their own.
 */
#include "gui/scene/ViewColors.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kernel/channel/ChannelPoint.h"
#include "kernel/wells/Well.h"

namespace ravol {
namespace {

struct Key {
    double at;
    RGBColor color;
};

// Does not clamp: t = 0 gives a and t = 1 gives b, so callers keep t between 0 and 1.
RGBColor mix(const RGBColor& a, const RGBColor& b, double t) {
    return RGBColor{a._red + t * (b._red - a._red), a._green + t * (b._green - a._green),
                    a._blue + t * (b._blue - a._blue)};
}

// Key erodibilities over the usual range of the imported maps.
const std::array<Key, 5> ERODIBILITY_KEYS = {
    {{0.0, {1, 0, 0}}, {5e-9, {0.75, 0.5, 0}}, {2e-8, {1, 1, 0}}, {4e-8, {0, 1, 0}}, {2e-7, {0.25, 0.5, 0}}}};

const std::array<RGBColor, 5> TOPOGRAPHY_KEYS = {
    {{0.19, 0.19, 0.56}, {0.17, 0.83, 0.44}, {0.97, 0.99, 0.59}, {0.50, 0.37, 0.34}, {0.94, 0.94, 0.94}}};

}  // namespace

RGBColor ViewColors::erodibility(double e) {
    if (e <= 0.0) return RGBColor{0.2, 0.2, 0.2};
    // The negated comparison sends NaN here too.
    if (!(e <= ERODIBILITY_KEYS.back().at)) return RGBColor{0.8, 0.8, 0.8};
    // The test above bounds e by the last key, so the search ends at k = 4 at the latest. For e =
    // 3e-8 it ends at k = 3, and t = 0.5 gives (0.5, 1, 0).
    size_t k = 1;
    while (e > ERODIBILITY_KEYS[k].at) ++k;
    const Key& low = ERODIBILITY_KEYS[k - 1];
    const Key& high = ERODIBILITY_KEYS[k];
    return mix(low.color, high.color, (e - low.at) / (high.at - low.at));
}

RGBColor ViewColors::topography(double z, double zmin, double zmax) {
    if (z <= zmin) return RGBColor{0.2, 0.2, 0.2};
    if (!(z <= zmax)) return RGBColor{0.8, 0.2, 0.8};
    const double quarter = (zmax - zmin) / 4.0;
    const double position = (z - zmin) / quarter;
    // At z = zmax the position is 4; the cap at 3 keeps index + 1 inside the table and leaves t =
    // 1, the last colour.
    const double k = std::min(3.0, std::floor(position));
    const auto index = static_cast<size_t>(k);
    return mix(TOPOGRAPHY_KEYS[index], TOPOGRAPHY_KEYS[index + 1], position - k);
}

// Moves each channel 70% of the way to 1, so 0.5 becomes 0.85.
RGBColor ViewColors::whitened(const RGBColor& color) {
    return RGBColor{color._red + 0.7 * (1.0 - color._red), color._green + 0.7 * (1.0 - color._green),
                    color._blue + 0.7 * (1.0 - color._blue)};
}

RGBColor ViewColors::well(const Well& well, bool highlight) {
    if (const ChannelPoint* point = well.channelPoint(); point != nullptr) {
        if (point->wellFactor() < 1.0) return RGBColor{1, 0, 0};
        if (point->wellFactor() > 1.0) return highlight ? RGBColor{0, 0.4, 0.9} : RGBColor{0, 1, 1};
    }
    // Reached without a channel point or with a factor of exactly 1.
    if (highlight && well.isHonored()) return RGBColor{1, 0, 1};
    return highlight ? RGBColor{0, 0, 0} : RGBColor{0.5, 0.5, 0.5};
}

}  // namespace ravol
