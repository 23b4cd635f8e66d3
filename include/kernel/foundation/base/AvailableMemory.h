#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ravol {

/// The memory the machine can still give a process without swapping [bytes], as Linux estimates it
/// (the MemAvailable line of /proc/meminfo). Empty where the system does not tell.
namespace AvailableMemory {

/// Reads the machine's figure.
std::optional<uint64_t> read();

/// An amount of memory for a message: "6.2 GB", or "512 MB" below one GB (decimal units).
std::string text(uint64_t bytes);

/// The MemAvailable line of a /proc/meminfo text, given in kB [bytes]; empty without a readable one.
std::optional<uint64_t> fromMeminfo(std::string_view text);

}  // namespace AvailableMemory
}  // namespace ravol
