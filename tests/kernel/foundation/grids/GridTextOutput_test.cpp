/*
 * Checks how a grid and its extra variables are turned into text lines while the kernel's thread
 * pool varies in size. A Block fills three linked grids by formula, and linesWith or exportWith
 * then writes them under a chosen pool size and returns the outcome as plain values. The run with
 * one thread serves as the reference for larger pools, so text, progress steps and failures must
 * not depend on threading. The cancel test goes through a real file, because it also checks what
 * is left on disk.
 */
#include "kernel/foundation/grids/GridTextOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/PoolSize.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::TempDir;
using test::withPoolOf;

// The callback compares this with steps.size() - 1 after a push, which cannot reach SIZE_MAX, so
// no step is cancelled.
constexpr size_t NEVER = SIZE_MAX;

/// A grid with two extra variables, each with its own undefined mark; every node holds a value of its
/// own, and a few are undefined in each grid.
struct Block {
    GridReal values, second, third;

    explicit Block(std::array<int32_t, 3> counts) {
        const auto [nx, ny, nz] = counts;
        for (GridReal* grid : {&values, &second, &third}) {
            if (nz == 0) {
                grid->init_2d(10, 20, nx, ny, 0, 0, UNDEFINED_REAL);
            } else {
                grid->init_3d(10, 20, 0.5, nx, ny, nz, 0, 0, 0, UNDEFINED_REAL);
            }
        }
        // The second grid changes both its undefined number and its printed mark, the third only
        // its mark, and the first keeps the defaults.
        second.set_undefined_value(-1);
        second.set_undefined_text("-");
        third.set_undefined_text("undef");
        // Asks the grid for its layer count, since nz is 0 for a 2-D block and a loop up to nz
        // would fill nothing.
        for (int32_t k = 0; k < values.get_nz(); ++k) {
            for (int32_t j = 0; j < ny; ++j) {
                for (int32_t i = 0; i < nx; ++i) {
                    // Node (1, 0, 1) gives n = 54: the second grid is undefined there because 54 %
                    // 5 == 4, while the other two hold numbers.
                    const int32_t n = i + 7 * j + 53 * k;
                    values.set_value(i, j, k, n % 11 == 9 ? UNDEFINED_REAL : 0.1 * n - 3.25);
                    second.set_value(i, j, k, n % 5 == 4 ? -1 : n % 13);
                    third.set_value(i, j, k, n % 3 == 1 ? UNDEFINED_REAL : 1e-7 * n * n);
                }
            }
        }
        values.add_variable(&second);
        values.add_variable(&third);
    }
};

/// The value lines with the kernel's pool at `threads` threads, and whether they were all written.
std::pair<bool, std::string> linesWith(unsigned threads, GridReal& grid, const std::string& order) {
    return withPoolOf(threads, [&] {
        std::ostringstream out;
        const bool written = GridTextOutput::writeValues(grid, out, nullptr, order);
        return std::make_pair(written, out.str());
    });
}

TEST(GridTextOutputTest, TheLinesAreTheSameBytesWhateverThePoolSize) {
    // The first axis runs fastest and the last slowest; X, Y and Z each come last in two of these
    // orders.
    const char* orders[] = {"+Z +X +Y", "-Y +X +Z", "+X +Y +Z", "-X -Z +Y", "+Y -Z -X", "-z -y -x"};
    struct Case {
        const char* name;
        std::array<int32_t, 3> counts;  // nz 0 for a 2-D grid
    };
    const Case cases[] = {
        {"one node", {1, 1, 1}},
        {"one step along z", {5, 3, 1}},
        {"fewer steps than threads", {3, 2, 2}},
        {"more steps than a batch along each axis", {67, 3, 71}},
        {"a 2-D grid", {9, 70, 0}},
    };
    for (const Case& c : cases) {
        Block block(c.counts);
        const std::array<int32_t, 3> nodes = block.values.node_counts();
        // Counts come from the grid, as the 0 of the 2-D case would make the product 0.
        const int64_t lines = int64_t{nodes[0]} * nodes[1] * nodes[2];
        for (const char* order : orders) {
            SCOPED_TRACE(std::string(c.name) + ", " + order);
            const auto [written, alone] = linesWith(1, block.values, order);
            ASSERT_TRUE(written);
            // Guards the reference itself: two empty outputs would compare equal below.
            ASSERT_EQ(std::count(alone.begin(), alone.end(), '\n'), lines);
            for (const unsigned threads : {3u, 8u}) {
                EXPECT_EQ(linesWith(threads, block.values, order), std::make_pair(true, alone)) << threads;
            }
        }
    }
}

TEST(GridTextOutputTest, WritesTheExtraVariablesWithTheirUndefinedMarks) {
    // 2 x 1 x 2 nodes, z slowest then x: n = 0, 1, 53, 54.
    Block block({2, 1, 2});
    // The signs reverse x and z, so the lines come as n = 54, 53, 1, 0. For 53, 53 % 11 == 9
    // prints NA, 53 % 13 prints 1 and 1e-7 * 53 * 53 prints 0.0002809.
    EXPECT_EQ(linesWith(8, block.values, "-X +Y -Z").second,
              "2.1500000000000004 - 0.0002916\nNA 1 0.0002809\n-3.15 1 undef\n-3.25 0 0\n");
}

TEST(GridTextOutputTest, AVariableLackingNodesFailsBeforeAnyLine) {
    Block block({3, 2, 4});
    GridReal shallow;
    shallow.init_3d(10, 20, 0.5, 3, 2, 2, 0, 0, 0, 1.0);
    ASSERT_TRUE(block.values.add_variable(&shallow));
    for (const unsigned threads : {1u, 8u}) {
        EXPECT_EQ(linesWith(threads, block.values, "+Z +X +Y"), std::make_pair(false, std::string()));
        // The error lands on the short grid and names the far corner of the 3 x 2 x 4 block, not
        // the first absent node.
        EXPECT_EQ(shallow.get_last_error(), "Indexes [2,1,3] out of range [3,2,2]");
    }
}

/// A KVX file of `block` written with the pool at `threads`, the progress display answering Cancel to
/// its `stopAt`-th step: whether it was written, the steps reported, and whether the file is there.
struct Export {
    bool written = false;
    std::vector<int32_t> steps;
    bool file = false;

    bool operator==(const Export&) const = default;
};

Export exportWith(unsigned threads, size_t stopAt, Block& block, const TempDir& dir) {
    return withPoolOf(threads, [&] {
        Export result;
        Tracer tracer;
        tracer.setProgressCallback([&](int32_t step) {
            result.steps.push_back(step);
            // The opening report is negative and is never cancelled. With stopAt 1, the next
            // report makes the size 2, and 2 - 1 == 1 answers Cancel.
            return step < 0 || result.steps.size() - 1 != stopAt;
        });
        const std::string path = dir.file("block.kvx");
        // The path is reused, so a file from an earlier run would otherwise pass for one left by a
        // cancelled run.
        std::filesystem::remove(path);
        result.written = block.values.write_file(path, &tracer, GRID_FORMAT_KVX, "+Z -X +Y");
        result.file = std::filesystem::exists(path);
        return result;
    });
}

TEST(GridTextOutputTest, ACancelStopsAtItsStepAndLeavesNoFile) {
    constexpr int32_t NY = 70;  // steps of the slowest axis, more than one batch of 8 threads
    TempDir dir;
    Block block({4, NY, 3});
    struct Case {
        const char* name;
        size_t stopAt;
        size_t reports;
    };
    const Case cases[] = {
        {"no cancel", NEVER, NY},
        {"at the first step", 1, 1},
        {"in a later batch", 66, 66},
        {"at the last step", NY, NY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The opening report is minus the step total and every later one is 1: a cancel at 66
        // expects -70 followed by 66 ones, whatever the pool size.
        std::vector<int32_t> steps(c.reports + 1, 1);
        steps[0] = -NY;
        const bool finished = c.stopAt == NEVER;
        const Export expected{finished, steps, finished};
        for (const unsigned threads : {1u, 8u})
            EXPECT_EQ(exportWith(threads, c.stopAt, block, dir), expected);
        // Nor is a temporary file left behind.
        const auto files = std::distance(std::filesystem::directory_iterator(dir.path()), {});
        EXPECT_EQ(files, finished ? 1 : 0);
    }
}

}  // namespace
}  // namespace ravol
