#include "kernel/foundation/base/AvailableMemory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ravol {
namespace {

TEST(AvailableMemory, TheMemAvailableLineIsReadInKilobytes) {
    const std::string head = "MemTotal:       32585016 kB\nMemFree:         1234567 kB\n";
    const std::string tail = "Buffers:          331320 kB\nCached:          9012345 kB\n";
    struct Case {
        std::string text;
        std::optional<uint64_t> bytes;
    };
    const Case cases[] = {
        {head + "MemAvailable:   14955088 kB\n" + tail, 14955088ull * 1024},
        {"MemAvailable: 0 kB", 0u},
        {head + "MemAvailable:   2048 kB\r\n" + tail, 2048ull * 1024},
        {"MemAvailable:18014398509481983 kB\n", 18014398509481983ull * 1024},
        {"MemAvailable:18014398509481984 kB\n", std::nullopt},
        {"MemAvailable:99999999999999999999999 kB\n", std::nullopt},
        {head + tail, std::nullopt},
        {"", std::nullopt},
        {"MemAvailable:\n", std::nullopt},
        {"MemAvailable: -5 kB\n", std::nullopt},
        {"MemAvailable: 12 MB\n", std::nullopt},
        {"MemAvailable: 12\n", std::nullopt},
        {"MemAvailable: 12 kB extra\n", std::nullopt},
        {"MemAvailableSoon: 12 kB\n", std::nullopt},
        {" MemAvailable: 12 kB\n", std::nullopt},
        {std::string("MemAvailable: 1\0 kB\n", 20), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(AvailableMemory::fromMeminfo(c.text), c.bytes) << c.text;
}

TEST(AvailableMemory, AmountsReadInMegabytesOrGigabytes) {
    const std::pair<uint64_t, std::string> cases[] = {
        {0, "0 MB"},
        {999999, "1 MB"},
        {512000000, "512 MB"},
        {1000000000, "1.0 GB"},
        {6200000000, "6.2 GB"},
        {15313999872, "15.3 GB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(AvailableMemory::text(bytes), text) << bytes;
}

}  // namespace
}  // namespace ravol
