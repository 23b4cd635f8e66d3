/*
 * Estimates how much memory the process can count on, from the text files that Linux offers: the
 * available memory of the machine and the limits of the process's control group. readFrom fetches
 * the texts and hands them to small parsers, each of which returns nothing when its text does not
 * have the expected form. The smaller of the two figures wins, and when one is absent the other
 * stands alone.
 */
#include "kernel/foundation/base/AvailableMemory.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "kernel/foundation/base/NumberText.h"

namespace ravol::AvailableMemory {

namespace {

constexpr std::string_view KEY = "MemAvailable:";
constexpr std::string_view UNIFIED = "0::";
constexpr uint64_t KILOBYTE = 1024;

/// The whole text of a small system file; empty when it cannot be read.
std::optional<std::string> contentOf(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::ostringstream text;
    // An empty file sets the failbit of text, yet str() still gives an empty string, so it does
    // not count as unreadable.
    text << file.rdbuf();
    return text.str();
}

/// The line of `text` that starts with `key`, without the key and its end of line.
std::optional<std::string_view> lineAfter(std::string_view text, std::string_view key) {
    size_t start = 0;
    while (start < text.size()) {
        // A last line without '\n' makes find return npos, which min cuts to the text size; start
        // then passes the end and the loop stops after that line.
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        if (line.ends_with('\r')) line.remove_suffix(1);
        return line;
    }
    return std::nullopt;
}

/// A decimal count that fills `text`.
std::optional<uint64_t> countOf(std::string_view text) {
    uint64_t count = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // Digits must fill the whole text: "12 " and "max" give nothing, and neither does a number too
    // large for 64 bits.
    if (error != std::errc() || text.empty() || rest != text.data() + text.size()) return std::nullopt;
    return count;
}

/// The smallest limit set on the group at `path` and on the groups above it.
std::optional<uint64_t> groupLimit(const std::string& root, std::string path) {
    std::optional<uint64_t> limit;
    // Walks up one folder a turn: "/a/b" reads the limits of "/a/b", "/a" and then "", the root
    // itself. A group without a readable limit is passed over, since one above it may still set a
    // limit.
    while (true) {
        const std::optional<std::string> text = contentOf(root + path + "/memory.max");
        const std::optional<uint64_t> own = text ? fromMemoryMax(*text) : std::nullopt;
        // For the first limit found, value_or compares it with itself.
        if (own) limit = std::min(*own, limit.value_or(*own));
        const size_t slash = path.find_last_of('/');
        if (path.empty() || slash == std::string::npos) return limit;
        path.erase(slash);
    }
}

}  // namespace

std::optional<uint64_t> read() {
    return readFrom(Sources());
}

std::optional<uint64_t> readFrom(const Sources& sources) {
    const std::optional<std::string> meminfo = contentOf(sources.meminfo);
    const std::optional<uint64_t> available = meminfo ? fromMeminfo(*meminfo) : std::nullopt;
    const std::optional<std::string> groups = contentOf(sources.ownGroups);
    const std::optional<std::string> group = groups ? groupOf(*groups) : std::nullopt;
    const std::optional<uint64_t> limit = group ? groupLimit(sources.groupRoot, *group) : std::nullopt;
    if (available && limit) return std::min(*available, *limit);
    return available ? available : limit;
}

std::string text(uint64_t bytes) {
    constexpr double GIGABYTE = 1e9;
    constexpr double MEGABYTE = 1e6;
    const double amount = static_cast<double>(bytes);
    // Units are decimal: 250000000 bytes show as 250 MB and 1500000000 as 1.5 GB.
    if (amount < GIGABYTE) return NumberText::fixed(amount / MEGABYTE, 0) + " MB";
    return NumberText::fixed(amount / GIGABYTE, 1) + " GB";
}

std::optional<uint64_t> fromMeminfo(std::string_view text) {
    std::optional<std::string_view> line = lineAfter(text, KEY);
    if (!line) return std::nullopt;
    // On a line of blanks find_first_not_of gives npos; min then removes the whole line, and the
    // unit test below refuses it.
    line->remove_prefix(std::min(line->find_first_not_of(' '), line->size()));
    if (!line->ends_with(" kB")) return std::nullopt;
    line->remove_suffix(3);
    const std::optional<uint64_t> kilobytes = countOf(*line);
    // The bound is tested before the multiplication, which could otherwise wrap around. A line
    // with 2048 kB gives 2097152 bytes.
    if (!kilobytes || *kilobytes > std::numeric_limits<uint64_t>::max() / KILOBYTE) return std::nullopt;
    return *kilobytes * KILOBYTE;
}

// A group without a limit holds the word "max", which is no count and so gives nothing.
std::optional<uint64_t> fromMemoryMax(std::string_view text) {
    if (text.ends_with('\n')) text.remove_suffix(1);
    return countOf(text);
}

// The line "0::/user/job" gives "/user/job", while "0::/" gives an empty path, so that appending
// "/memory.max" to the root folder makes no double slash.
std::optional<std::string> groupOf(std::string_view text) {
    const std::optional<std::string_view> path = lineAfter(text, UNIFIED);
    if (!path || !path->starts_with('/')) return std::nullopt;
    // The root group is the hierarchy's folder itself.
    return std::string(*path == "/" ? std::string_view() : *path);
}

}  // namespace ravol::AvailableMemory
