#pragma once

namespace ravol {

/// How a page's numeric field holds its number: a real (shown in full) or a whole number, negative
/// values refused or not.
struct FieldFormat {
    bool real = true;
    bool positive = false;
};

/// The formats most fields take: a real of any sign, and a real and a whole number that are not
/// negative.
inline constexpr FieldFormat SIGNED_REAL = {};
inline constexpr FieldFormat POSITIVE_REAL = {.positive = true};
inline constexpr FieldFormat POSITIVE_INT = {.real = false, .positive = true};

}  // namespace ravol
