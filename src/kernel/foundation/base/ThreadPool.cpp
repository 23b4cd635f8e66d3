#include "kernel/foundation/base/ThreadPool.h"

#include <algorithm>

namespace ravol {

namespace {

// Chunks per thread: enough to even out uneven steps, few enough to keep the hand-out cheap.
constexpr size_t CHUNKS_PER_THREAD = 8;

thread_local bool insideStep = false;

}  // namespace

ThreadPool& ThreadPool::shared() {
    static ThreadPool pool(std::max(1u, std::thread::hardware_concurrency()));
    return pool;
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
    for (unsigned k = 1; k < threads; ++k) _workers.emplace_back(&ThreadPool::work, this, _generation);
}

void ThreadPool::stopWorkers() {
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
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
    {
        const std::lock_guard<std::mutex> lock(_mutex);
        _chunk = chunk;
        _step = step;
        _count = count;
        _chunkSize = std::max<size_t>(1, count / (CHUNKS_PER_THREAD * size()));
        _next = 0;
        _error = nullptr;
        _errorAt = SIZE_MAX;
        _busy = static_cast<unsigned>(_workers.size());
        ++_generation;
    }
    _wake.notify_all();
    takeChunks();
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _busy == 0; });
    if (_error) std::rethrow_exception(_error);
}

void ThreadPool::work(uint64_t seen) {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || _generation != seen; });
            if (_stopping) return;
            seen = _generation;
        }
        takeChunks();
        const std::lock_guard<std::mutex> lock(_mutex);
        if (--_busy == 0) _idle.notify_one();
    }
}

void ThreadPool::takeChunks() {
    insideStep = true;
    for (size_t begin = _next.fetch_add(_chunkSize); begin < _count; begin = _next.fetch_add(_chunkSize)) {
        try {
            _chunk(_step, begin, std::min(begin + _chunkSize, _count));
        } catch (...) {
            const std::lock_guard<std::mutex> lock(_mutex);
            if (begin < _errorAt) {
                _error = std::current_exception();
                _errorAt = begin;
            }
        }
    }
    insideStep = false;
}

}  // namespace ravol
