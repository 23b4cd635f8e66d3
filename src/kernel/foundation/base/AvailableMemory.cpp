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
constexpr uint64_t KILOBYTE = 1024;

}  // namespace

std::optional<uint64_t> read() {
    std::ifstream file("/proc/meminfo");
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return fromMeminfo(text.str());
}

std::string text(uint64_t bytes) {
    constexpr double GIGABYTE = 1e9;
    constexpr double MEGABYTE = 1e6;
    const double amount = static_cast<double>(bytes);
    if (amount < GIGABYTE) return NumberText::fixed(amount / MEGABYTE, 0) + " MB";
    return NumberText::fixed(amount / GIGABYTE, 1) + " GB";
}

std::optional<uint64_t> fromMeminfo(std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with(KEY)) continue;
        line.remove_prefix(KEY.size());
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        uint64_t kilobytes = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        const std::string_view unit(rest, static_cast<size_t>(line.data() + line.size() - rest));
        if (error != std::errc() || rest == line.data() || (unit != " kB" && unit != " kB\r"))
            return std::nullopt;
        if (kilobytes > std::numeric_limits<uint64_t>::max() / KILOBYTE) return std::nullopt;
        return kilobytes * KILOBYTE;
    }
    return std::nullopt;
}

}  // namespace ravol::AvailableMemory
