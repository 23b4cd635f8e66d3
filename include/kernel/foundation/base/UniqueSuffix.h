#pragma once

#include <cstddef>
#include <string>

namespace ravol {

/// Length of a unique suffix: hex digits of a random 64-bit number.
inline constexpr size_t UNIQUE_SUFFIX_LENGTH = 16;
/// Names tried before giving up when each one drawn is already taken.
inline constexpr int UNIQUE_NAME_ATTEMPTS = 100;

/// A suffix for the name of a temporary file or folder that nobody can guess beforehand, so that no
/// link can be waiting at that name. Not reproducible on purpose: it never reaches an output.
std::string uniqueSuffix();
/// True when `text` has the form of a unique suffix.
bool isUniqueSuffix(const std::string& text);

}  // namespace ravol
