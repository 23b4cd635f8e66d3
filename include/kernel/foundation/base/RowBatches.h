#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

#include "kernel/foundation/base/ThreadPool.h"

namespace ravol {

/// Runs a job over rows (the columns of a block, the steps of a grid file) on the shared pool, a batch
/// of rows at a time, and hands each finished row back to the calling thread in row order, so that
/// progress reports, output and any other shared state are touched there only, in the order of a
/// plain loop. A row's fill writes only that row's own results; an exception it throws reaches the
/// caller when its row comes up, after every row before it was handed back.
class RowBatches {
public:
    /// Calls fill(row) for every row of [0, rows) on the pool and done(row) on the calling thread in
    /// row order; false as soon as done returns false (the later rows are not handed back).
    template <typename Fill, typename Done>
    static bool run(size_t rows, Fill fill, Done done) {
        const size_t batch = batchSize(rows);
        std::vector<std::exception_ptr> errors(batch);
        for (size_t first = 0; first < rows; first += batch) {
            const size_t count = std::min(batch, rows - first);
            ThreadPool::shared().forEach(count, [&](size_t k) {
                try {
                    fill(first + k);
                } catch (...) {
                    errors[k] = std::current_exception();
                }
            });
            for (size_t k = 0; k < count; ++k) {
                if (errors[k]) std::rethrow_exception(std::exchange(errors[k], nullptr));
                if (!done(first + k)) return false;
            }
        }
        return true;
    }

    /// The rows of one batch out of `rows`: row r may keep its results in slot r % batchSize(rows),
    /// which no other row of its batch shares.
    static size_t batchSize(size_t rows) { return std::min(rows, batchRows()); }

private:
    /// Rows per batch: enough to keep every thread of the pool busy, few enough for timely progress.
    static size_t batchRows();
};

}  // namespace ravol
