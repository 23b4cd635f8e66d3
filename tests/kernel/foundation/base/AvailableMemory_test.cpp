/*
 * Checks how the memory a process can still get is worked out from the text files of Linux. The
 * figure for the machine comes from the meminfo text, and the limits come from the folders of the
 * group the process belongs to and of the groups above it. The smallest of these wins, and an
 * empty optional means that no source gave a figure. The parsers are tested on plain strings, and
 * the combination on small file trees.
 */
#include "kernel/foundation/base/AvailableMemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ravol {
namespace {

TEST(AvailableMemory, TheMemAvailableLineIsReadInKilobytes) {
    const std::string head = "MemTotal:       32585016 kB\nMemFree:         1234567 kB\n";
    const std::string tail = "Buffers:          331320 kB\nCached:          9012345 kB\n";
    struct Case {
        std::string text;
        std::optional<uint64_t> bytes;
    };
    // 18014398509481983 kB is the largest amount that fits: times 1024 it is 2^64 - 1024, and one
    // more kilobyte overflows 64 bits and gives no figure. A reading of 0 kB is a figure, unlike a
    // missing line. The case with a null byte needs its length of 20 spelled out, or the string
    // would end at that byte.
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

TEST(AvailableMemory, TheSmallestGroupLimitAboveTheProcessBoundsTheMachinesFigure) {
    // A scheduler puts a job in a group of its own, below groups that may have limits of their own.
    constexpr uint64_t MACHINE = 8000000ull * 1024;
    struct Case {
        const char* name;
        std::string meminfo;
        std::string ownGroups;
        std::vector<std::pair<std::string, std::string>> limits;  // group folder, memory.max
        std::optional<uint64_t> bytes;
    };
    const std::string meminfo = "MemTotal: 16000000 kB\nMemAvailable: 8000000 kB\n";
    // A limit counts wherever it stands on the way up from the own group: with /job at 500000000
    // and /job/step at max the answer is 500000000. Only the line that starts with 0:: names the
    // group, so the 4:memory line leaves the machine's figure as it is.
    const Case cases[] = {
        {"root limit", meminfo, "0::/\n", {{"", "1000000000\n"}}, 1000000000u},
        {"no limit", meminfo, "0::/\n", {{"", "max\n"}}, MACHINE},
        {"limit above the machine", meminfo, "0::/\n", {{"", "20000000000\n"}}, MACHINE},
        {"job above its step",
         meminfo,
         "4:memory:/other\n0::/job/step\n",
         {{"/job", "500000000\n"}, {"/job/step", "max\n"}},
         500000000u},
        {"step below its job",
         meminfo,
         "0::/job/step\n",
         {{"", "900000000\n"}, {"/job", "500000000\n"}, {"/job/step", "300000000\n"}},
         300000000u},
        {"no meminfo", "", "0::/\n", {{"", "1000000000\n"}}, 1000000000u},
        {"unreadable limit", meminfo, "0::/\n", {{"", "lots\n"}}, MACHINE},
        {"first hierarchy only", meminfo, "4:memory:/job\n", {{"/job", "1000\n"}}, MACHINE},
        {"no group file", meminfo, "", {{"", "1000\n"}}, MACHINE},
        {"nothing", "", "", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        AvailableMemory::Sources sources;
        // An empty text in a case stands for a file that does not exist, not for an empty file.
        sources.meminfo = c.meminfo.empty() ? dir.file("none") : dir.write("meminfo", c.meminfo);
        sources.ownGroups = c.ownGroups.empty() ? dir.file("none") : dir.write("cgroup", c.ownGroups);
        sources.groupRoot = dir.file("groups");
        for (const auto& [group, limit] : c.limits) {
            // Group names start with a slash and the root group is empty, so plain joining gives
            // the folder in both cases. The folders must exist before the limit is written into
            // them.
            std::filesystem::create_directories(sources.groupRoot + group);
            dir.write("groups" + group + "/memory.max", limit);
        }
        EXPECT_EQ(AvailableMemory::readFrom(sources), c.bytes) << c.name;
    }
}

TEST(AvailableMemory, GroupFilesAreReadAsTheSystemWritesThem) {
    EXPECT_EQ(AvailableMemory::fromMemoryMax("1073741824\n"), 1073741824u);
    // No limit and an unreadable limit give the same empty result, so neither bounds the figure.
    EXPECT_EQ(AvailableMemory::fromMemoryMax("max\n"), std::nullopt);
    EXPECT_EQ(AvailableMemory::fromMemoryMax(""), std::nullopt);
    EXPECT_EQ(AvailableMemory::fromMemoryMax("-1\n"), std::nullopt);
    EXPECT_EQ(AvailableMemory::fromMemoryMax("99999999999999999999999\n"), std::nullopt);
    // The root group is an empty path, which differs from no group found: its own memory.max is
    // still looked up.
    EXPECT_EQ(AvailableMemory::groupOf("0::/\n"), std::string());
    EXPECT_EQ(AvailableMemory::groupOf("1:name=systemd:/x\n0::/user.slice/job 7\n"),
              std::string("/user.slice/job 7"));
    // Without a slash after the second colon the line names no group.
    EXPECT_EQ(AvailableMemory::groupOf("0::\n"), std::nullopt);
    EXPECT_EQ(AvailableMemory::groupOf("4:memory:/job\n"), std::nullopt);
}

TEST(AvailableMemory, AmountsReadInMegabytesOrGigabytes) {
    // The units are powers of 1000, not of 1024: 15313999872 bytes read as 15.3 GB. Megabytes are
    // rounded, so 999999 gives 1 MB, and gigabytes start at 1000000000 with one decimal.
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
