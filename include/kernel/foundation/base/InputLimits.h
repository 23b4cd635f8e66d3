#pragma once

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ravol {

/// Hard limits of the reals read from grid files and from the binary records of a saved state: wide
/// enough for any real study, narrow enough that every quantity derived from them (cell index, step
/// count, unit count) fits its type. Parameter keywords carry theirs in the keyword table.
namespace InputLimits {

/// Elevations, relative or geographic, depths and thicknesses [m]. The widest gap between two
/// elevations is 2e7 steps of a deposition unit, about 78000 units.
inline constexpr double ELEVATION = 1e5;
/// Horizontal coordinates of grid locations and origins, and of wells [m].
inline constexpr double COORDINATE = 1e8;
/// Grid lags [m].
inline constexpr double MIN_LAG = 1e-3;
inline constexpr double MAX_LAG = 1e5;
/// Grid rotation [degrees].
inline constexpr double ROTATION = 360.0;
/// Erodibility of a level of a column; the model's coefficients lie far below.
inline constexpr double ERODIBILITY = 1e3;
/// Iterations: the age of a column, the iteration of a run and of its next events. The iteration
/// counter is a signed 32-bit count, and an age gap of this many iterations already costs a column
/// 8.4 million age fillers.
inline constexpr double ITERATION = 2147483647.0;
/// Any other real of a record; 1e30 stands for an undefined value.
inline constexpr double MAGNITUDE = 1e30;
/// A value of a grid file other than the undefined 1e30: beyond it a value is a stray marker or an
/// overflow, whatever the grid's role.
inline constexpr double GRID_VALUE = 1e20;

/// True when `value` is finite, zero or normal (not subnormal), and within [low, high].
inline bool isWithin(double value, double low, double high) {
    const int kind = std::fpclassify(value);
    return (kind == FP_ZERO || kind == FP_NORMAL) && value >= low && value <= high;
}

/// "[<low>, <high>]", each bound in full (`NumberText::exact`).
std::string interval(double low, double high);

/// Empty when `value` is within [low, high]; otherwise why it is not, in words that fit it:
/// "is out of [<low>, <high>]" for a finite number outside, "is not a finite number within
/// [<low>, <high>]" for nan and the infinities, "is too close to 0 (subnormal): 0 or a value in
/// [<low>, <high>] farther from 0 is needed" for a subnormal number inside.
std::string outsideWords(double value, double low, double high);

/// Empty when `value` is within [low, high]; otherwise "<field> = <value> " and `outsideWords`, the
/// value in full.
std::string check(std::string_view field, double value, double low, double high);

/// A named value and its limits.
struct Field {
    std::string_view name;
    double value = 0.0;
    double low = 0.0;
    double high = 0.0;
};

/// The refusal of the first field out of its limits, in order; empty when there is none.
std::string firstRefusal(std::initializer_list<Field> fields);

}  // namespace InputLimits
}  // namespace ravol
