/*
 * Scales a row batch with the shared pool: four threads give 32 rows.
 */
#include "kernel/foundation/base/RowBatches.h"

namespace ravol {

namespace {

constexpr size_t ROWS_PER_THREAD = 8;

}  // namespace

size_t RowBatches::batchRows() {
    return ROWS_PER_THREAD * ThreadPool::shared().size();
}

}  // namespace ravol
