#pragma once

namespace ravol {

/// Pi and two pi to eight and seven decimals, the values the model converts angles and draws phases
/// with: headings, bends, rotations and random draws computed with them stay as saved files and
/// earlier runs have them.
inline constexpr double SHORT_PI = 3.14159265;
inline constexpr double SHORT_TWO_PI = 6.2831853;

}  // namespace ravol
