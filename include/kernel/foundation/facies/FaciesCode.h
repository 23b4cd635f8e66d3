#pragma once

#include <cstdint>

namespace ravol {

/// The codes of the built-in facies: the low four bits of a facies byte, as the simulation block,
/// the well files and the parameters store them.
enum class FaciesCode : uint8_t {
    UNDEFINED = 0,
    CHANNEL_LAG = 1,
    POINT_BAR = 2,
    SAND_PLUG = 3,
    CREVASSE_SPLAY_I = 4,
    SPLAY_CHANNEL = 5,
    CREVASSE_SPLAY_II = 6,
    LEVEE = 7,
    OVERBANK = 8,
    MUD_PLUG = 9,
    HEMIPELAGIC_PLUG = 10,
    WETLAND = 11,
    DRAPING = 12,
    PELAGIC = 13,
};

/// The code as a facies byte holds it.
constexpr uint8_t toCode(FaciesCode code) {
    return static_cast<uint8_t>(code);
}

/// The highest built-in code: the bound of a facies code read from a file or a keyword.
inline constexpr int32_t LAST_FACIES_CODE = toCode(FaciesCode::PELAGIC);

}  // namespace ravol
