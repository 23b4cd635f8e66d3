#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ravol {

/// The memory the machine can still give a process without swapping [bytes], as Linux estimates it
/// (the MemAvailable line of /proc/meminfo), and no more than the memory limit of the process's
/// control group and of the groups above it (their memory.max, "max" meaning none), so that a job
/// under a scheduler's limit is refused before the limit kills it. Empty where the system tells
/// neither.
namespace AvailableMemory {

/// Where the figures are read; a test gives files of its own.
struct Sources {
    std::string meminfo = "/proc/meminfo";
    /// The process's control groups, one "<id>:<controllers>:<path>" line each.
    std::string ownGroups = "/proc/self/cgroup";
    /// The folder of the unified control-group hierarchy.
    std::string groupRoot = "/sys/fs/cgroup";
};

/// Reads the machine's figure.
std::optional<uint64_t> read();
/// Reads the figure from `sources`: the smaller of MemAvailable and the group limits that are set.
std::optional<uint64_t> readFrom(const Sources& sources);

/// An amount of memory for a message: "6.2 GB", or "512 MB" below one GB (decimal units).
std::string text(uint64_t bytes);

/// The MemAvailable line of a /proc/meminfo text, given in kB [bytes]; empty without a readable one.
std::optional<uint64_t> fromMeminfo(std::string_view text);
/// The limit of a memory.max text [bytes]; empty for "max" (no limit) or a text that is not a count.
std::optional<uint64_t> fromMemoryMax(std::string_view text);
/// The path of the process's group in the unified hierarchy, from the "0::<path>" line of a
/// /proc/self/cgroup text; empty without one.
std::optional<std::string> groupOf(std::string_view text);

}  // namespace AvailableMemory
}  // namespace ravol
