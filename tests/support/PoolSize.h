#pragma once

#include "kernel/foundation/base/ThreadPool.h"

namespace ravol::test {

/// What `run` answers with the kernel's pool at `threads` threads; the pool gets its size back after.
template <typename Run>
auto withPoolOf(unsigned threads, Run run) {
    ThreadPool& pool = ThreadPool::shared();
    const unsigned before = pool.size();
    pool.resize(threads);
    struct Restore {
        ThreadPool& pool;
        unsigned size;
        ~Restore() { pool.resize(size); }
    } restore{pool, before};
    return run();
}

}  // namespace ravol::test
