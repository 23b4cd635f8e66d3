#pragma once

namespace ravol {

/// How a number is typed into a page's numeric field: a real (shown with "%g") or an integer,
/// negative values refused or not, exponents allowed or not.
struct FieldFormat {
    bool real = true;
    bool positive = false;
    bool exponent = false;
};

/// The formats most fields take: a real of any sign, and a real and a whole number that are not
/// negative.
inline constexpr FieldFormat SIGNED_REAL = {};
inline constexpr FieldFormat POSITIVE_REAL = {.positive = true};
inline constexpr FieldFormat POSITIVE_INT = {.real = false, .positive = true};

}  // namespace ravol
