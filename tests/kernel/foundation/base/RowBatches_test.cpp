/*
 * Checks that RowBatches::run fills rows on a thread pool yet hands them back in order. runRows
 * records one run in a Trace, and the tests compare traces for several pool sizes, with runs that
 * finish, are stopped by the hand-back or end in an exception from a fill. The outcome must not
 * depend on the number of threads.
 */
#include "kernel/foundation/base/RowBatches.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/PoolSize.h"

namespace ravol::test {
namespace {

/// What one run did: how often each row was filled, the rows handed back in order, and how it ended.
struct Trace {
    // Indexed by row and sized before the run, so fills of different rows touch different elements
    // and need no lock.
    std::vector<int> fills;
    std::vector<size_t> done;
    std::string ending;

    bool operator==(const Trace&) const = default;
};

/// Runs `rows` rows; the hand-back stops at `stopAt` and a fill throws at `throwAt`.
Trace runRows(size_t rows, size_t stopAt, size_t throwAt) {
    Trace trace;
    trace.fills.assign(rows, 0);
    try {
        const bool finished = RowBatches::run(
            rows,
            [&](size_t row) {
                ++trace.fills[row];
                if (row == throwAt) throw std::runtime_error("row " + std::to_string(row));
            },
            [&](size_t row) {
                // The vector grows without a lock, so this counts on run calling the hand-back for
                // one row at a time.
                trace.done.push_back(row);
                // The row that stops the run has already been recorded, so stopping at row 170
                // leaves 171 rows, 0 to 170.
                return row != stopAt;
            });
        trace.ending = finished ? "finished" : "stopped";
    } catch (const std::runtime_error& error) {
        trace.ending = error.what();
    }
    return trace;
}

std::vector<size_t> upTo(size_t end) {
    std::vector<size_t> rows(end);
    for (size_t k = 0; k < end; ++k) rows[k] = k;
    return rows;
}

TEST(RowBatchesTest, HandsEveryRowBackInOrderWhateverThePoolSize) {
    // No row has this number, so neither the stop nor the throw takes place.
    const size_t never = SIZE_MAX;
    struct Case {
        const char* name;
        size_t rows, stopAt, throwAt;
        std::vector<size_t> done;
        std::string ending;
    };
    // A throw at row 170 still hands back rows 0 to 169 before the exception comes out. With a
    // stop at 20 and a throw at 21 the stop wins, even if row 21 was already filled by another
    // thread.
    const Case cases[] = {
        {"no row", 0, never, never, {}, "finished"},
        {"one row", 1, never, never, {0}, "finished"},
        {"many batches", 300, never, never, upTo(300), "finished"},
        {"stopped at the first row", 300, 0, never, {0}, "stopped"},
        {"stopped in a later batch", 300, 170, never, upTo(171), "stopped"},
        {"stopped at the last row", 300, 299, never, upTo(300), "stopped"},
        {"a fill throws", 300, never, 170, upTo(170), "row 170"},
        {"a stop before the throw", 300, 20, 21, upTo(21), "stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const unsigned threads : {1u, 3u, 8u}) {
            const Trace trace = withPoolOf(threads, [&] { return runRows(c.rows, c.stopAt, c.throwAt); });
            EXPECT_EQ(trace.done, c.done) << threads << " threads";
            EXPECT_EQ(trace.ending, c.ending) << threads << " threads";
            // Every row is filled at most once, and every row handed back was filled.
            for (size_t row = 0; row < c.rows; ++row) ASSERT_LE(trace.fills[row], 1) << row;
            for (const size_t row : trace.done) ASSERT_EQ(trace.fills[row], 1) << row;
        }
    }
}

TEST(RowBatchesTest, ThrowingFillsInEveryBatchNeitherHangNorLoseThePool) {
    withPoolOf(8, [] {
        for (int round = 0; round < 20; ++round) {
            EXPECT_THROW(RowBatches::run(
                             1000,
                             [](size_t row) {
                                 // Rows 3, 10, 17 and so on throw, so failures come up all along
                                 // the 1000 rows and several threads can fail at once.
                                 if (row % 7 == 3) throw std::runtime_error("bad row");
                             },
                             [](size_t) { return true; }),
                         std::runtime_error);
        }
        // After twenty failed runs the same pool must still complete a normal one with each row
        // filled exactly once.
        EXPECT_EQ(runRows(500, SIZE_MAX, SIZE_MAX), (Trace{std::vector<int>(500, 1), upTo(500), "finished"}));
        return 0;
    });
}

}  // namespace
}  // namespace ravol::test
