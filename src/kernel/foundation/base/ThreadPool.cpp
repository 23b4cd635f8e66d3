#include "kernel/foundation/base/ThreadPool.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>

namespace ravol {

namespace {

// Chunks per thread: enough to even out uneven steps, few enough to keep the hand-out cheap.
constexpr size_t CHUNKS_PER_THREAD = 8;
// How long an idle worker watches for the next loop before it sleeps: waking a sleeping thread
// costs tens of microseconds, as much as a small loop.
constexpr auto SPIN_TIME = std::chrono::microseconds(20);
constexpr uint64_t CLOSED = uint64_t{1} << 31;
constexpr uint64_t INSIDE = CLOSED - 1;
// The widest affinity mask looked at [CPUs].
constexpr int MAX_CPUS = 1 << 16;

thread_local bool insideStep = false;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

uint32_t generationOf(uint64_t state) {
    return static_cast<uint32_t>(state >> 32);
}

}  // namespace

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool(allowedCores());
    return pool;
}

unsigned ThreadPool::allowedCores() {
    // The system may number more CPUs than a cpu_set_t holds: grow the set until the mask fits.
    for (int cpus = CPU_SETSIZE; cpus <= MAX_CPUS; cpus *= 2) {
        const std::unique_ptr<cpu_set_t, void (*)(cpu_set_t*)> set(CPU_ALLOC(cpus),
                                                                   [](cpu_set_t* s) { CPU_FREE(s); });
        const size_t bytes = CPU_ALLOC_SIZE(cpus);
        if (set == nullptr) break;
        if (sched_getaffinity(0, bytes, set.get()) == 0)
            return static_cast<unsigned>(std::max(1, CPU_COUNT_S(bytes, set.get())));
        if (errno != EINVAL) break;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

ThreadPool::ThreadPool(unsigned threads) {
    startWorkers(threads);
}

ThreadPool::~ThreadPool() {
    stopWorkers();
}

void ThreadPool::resize(unsigned threads) {
    const std::lock_guard<std::mutex> loop(_loop);
    stopWorkers();
    startWorkers(threads);
}

void ThreadPool::startWorkers(unsigned threads) {
    _stopping = false;
    for (unsigned k = 1; k < threads; ++k) _workers.emplace_back(&ThreadPool::work, this);
}

void ThreadPool::stopWorkers() {
    _stopping = true;
    _wake.store(++_generation);
    _wake.notify_all();
    for (std::thread& worker : _workers) worker.join();
    _workers.clear();
}

void ThreadPool::run(size_t count, Chunk chunk, void* step) {
    if (count == 0) return;
    std::unique_lock<std::mutex> loop(_loop, std::defer_lock);
    if (_workers.empty() || insideStep || count == 1 || !loop.try_lock()) {
        chunk(step, 0, count);
        return;
    }
    _chunk = chunk;
    _step = step;
    _count = count;
    _chunkSize = std::max<size_t>(1, count / (CHUNKS_PER_THREAD * size()));
    _next = 0;
    _exception = nullptr;
    _exceptionAt = SIZE_MAX;
    _state.store(uint64_t{++_generation} << 32);
    _wake.store(_generation);
    const size_t helpers = std::min(_workers.size(), (count + _chunkSize - 1) / _chunkSize - 1);
    if (helpers == _workers.size()) {
        _wake.notify_all();
    } else {
        for (size_t k = 0; k < helpers; ++k) _wake.notify_one();
    }
    takeChunks();
    close();
    if (_exception) std::rethrow_exception(_exception);
}

void ThreadPool::close() {
    uint64_t state = _state.fetch_or(CLOSED) | CLOSED;
    // Those inside hold at most one chunk each.
    while ((state & INSIDE) != 0) {
        relax();
        state = _state.load();
    }
}

void ThreadPool::work() {
    uint32_t seen = 0;
    for (;;) {
        awaitLoop(seen);
        // The generation before the stop: a stop that comes after this load changes `_wake` again,
        // which ends the next wait.
        seen = _wake.load();
        if (_stopping) return;
        if (!join(seen)) continue;
        takeChunks();
        _state.fetch_sub(1);
    }
}

void ThreadPool::awaitLoop(uint32_t seen) const {
    const auto until = std::chrono::steady_clock::now() + SPIN_TIME;
    for (int turn = 1; _wake.load(std::memory_order_acquire) == seen; ++turn) {
        relax();
        if (turn % 64 == 0 && std::chrono::steady_clock::now() > until) {
            _wake.wait(seen);
            return;
        }
    }
}

bool ThreadPool::join(uint32_t generation) {
    uint64_t state = _state.load();
    do {
        if (generationOf(state) != generation || (state & CLOSED) != 0) return false;
    } while (!_state.compare_exchange_weak(state, state + 1));
    return true;
}

void ThreadPool::takeChunks() {
    insideStep = true;
    for (size_t begin = _next.fetch_add(_chunkSize); begin < _count; begin = _next.fetch_add(_chunkSize)) {
        try {
            _chunk(_step, begin, std::min(begin + _chunkSize, _count));
        } catch (...) {
            const std::lock_guard<std::mutex> lock(_error);
            if (begin < _exceptionAt) {
                _exception = std::current_exception();
                _exceptionAt = begin;
            }
        }
    }
    insideStep = false;
}

}  // namespace ravol
