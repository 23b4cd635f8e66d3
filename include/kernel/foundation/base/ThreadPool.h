#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace ravol {

/// A small pool of worker threads for the kernel's loops whose steps each write only their own
/// element and draw no random number. The steps of [0, count) are shared out in chunks and the
/// call returns when every step is done, so a result never depends on the number of threads.
/// The shared pool takes the cores the process may run on (its CPU affinity mask, so one under
/// `taskset -c 0`); tests and benchmarks set its size. A loop started
/// from inside a step, or while another loop holds the pool, runs on the calling thread. When
/// steps throw, the caller gets the exception of the lowest step that threw, as a plain loop would.
class ThreadPool {
public:
    /// The pool the kernel's loops use.
    static ThreadPool& shared();

    /// The cores the calling thread may run on, from its affinity mask (at least 1).
    static unsigned allowedCores();

    /// A pool of `threads` threads counting the caller (at least 1).
    explicit ThreadPool(unsigned threads);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool();

    unsigned size() const { return static_cast<unsigned>(_workers.size()) + 1; }
    /// Stops the workers and starts `threads` - 1 new ones (at least 1 thread in all).
    void resize(unsigned threads);

    /// Calls step(k) once for every k of [0, count).
    template <typename Step>
    void forEach(size_t count, Step step) {
        run(count, &runSteps<Step>, &step);
    }

private:
    using Chunk = void (*)(void* step, size_t begin, size_t end);

    template <typename Step>
    static void runSteps(void* step, size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) (*static_cast<Step*>(step))(k);
    }

    void run(size_t count, Chunk chunk, void* step);
    void startWorkers(unsigned threads);
    void stopWorkers();
    /// A worker's loop: waits for a new loop, joins it while it is open, takes chunks.
    void work();
    /// Waits until `_wake` differs from `seen`: a short spin, since loops of an iteration follow
    /// each other closely, then asleep.
    void awaitLoop(uint32_t seen) const;
    /// Counts the worker in the loop `generation` unless the caller has closed it.
    bool join(uint32_t generation);
    /// Closes the current loop to late workers and waits for those inside it.
    void close();
    /// Runs chunks of the current loop until none is left.
    void takeChunks();

    std::vector<std::thread> _workers;
    std::mutex _loop;   // held by the caller of the running loop
    std::mutex _error;  // guards the loop's exception
    // The loop's generation (upper half), whether it is closed and how many workers are inside it.
    std::atomic<uint64_t> _state{0};
    std::atomic<uint32_t> _wake{0};  // the generation the workers wait for
    std::atomic<bool> _stopping{false};
    uint32_t _generation = 0;
    Chunk _chunk = nullptr;
    void* _step = nullptr;
    size_t _count = 0;
    size_t _chunkSize = 1;
    std::atomic<size_t> _next{0};
    std::exception_ptr _exception;
    size_t _exceptionAt = SIZE_MAX;
};

}  // namespace ravol
