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
/// The longest start of the file name `name` that leaves room for `added` more bytes in one name the
/// file system takes (255 bytes), so that a temporary named after any legal name is legal too.
std::string stemWithin(const std::string& name, size_t added);

}  // namespace ravol
