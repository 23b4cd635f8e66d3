#pragma once

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace ravol::bench {

/// Wall-clock seconds of one piece of drawing work and the frame it draws: the software renderer
/// works in threads of its own, so the clock waits for it to finish.
template <typename Work>
double frameSeconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The wall-clock seconds of the work over every iteration of the benchmark, summed; the caller
/// turns them into its counters.
template <typename Work>
double timeFrames(benchmark::State& state, Work work) {
    double seconds = 0;
    for (auto _ : state) seconds += frameSeconds(work);
    return seconds;
}

}  // namespace ravol::bench
