// The cost of the aerial map on a 1160 x 830 canvas under a private Xvfb with Mesa's software
// renderer: compiling the facies map and drawing one frame (what a refresh after a run chunk costs),
// and replaying the compiled lists (what a repaint costs), for synthetic domains of 251 x 201 and
// 1004 x 804 columns; beside them a 100-iteration chunk of the default fluvial system, the work
// between two refreshes at the default refresh period. Counters: columns per second and
// milliseconds per frame.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "gui/console/KernelAccess.h"
#include "gui/views/InterfaceCanvas.h"
#include "interface/iSimulator.h"
#include "kernel/engine/Simulator.h"
#include "support/gui/CanvasScene.h"
#include "support/gui/FrameClock.h"

namespace {

/// A synthetic block whose top facies vary in bands and patches, so that the map holds many
/// colours, with its network (no channel), shown in its canvas.
std::unique_ptr<ravol::bench::CanvasScene> mapScene(const benchmark::State& state) {
    auto scene = std::make_unique<ravol::bench::CanvasScene>(static_cast<int32_t>(state.range(0)),
                                                             static_cast<int32_t>(state.range(1)));
    ravol::Domain& domain = *scene->block().domain;
    for (int32_t j = 0; j < domain.getNy(); ++j) {
        for (int32_t i = 0; i < domain.getNx(); ++i) {
            ravol::DepositionSet* column = domain.at(i, j);
            column->setTopFacies(ravol::Facies(static_cast<uint8_t>(1 + (i / 7 + j / 5) % 12),
                                               static_cast<uint8_t>((i + j) % 14)));
            column->setAge(static_cast<uint32_t>(i % 300));
        }
    }
    scene->show("map");
    return scene;
}

/// Times one frame's work over the benchmark's iterations and sets the counters.
template <typename Work>
void timeFrames(benchmark::State& state, Work work) {
    const double seconds = ravol::bench::timeFrames(state, work);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["columns/s"] = static_cast<double>(state.range(0) * state.range(1)) * frames / seconds;
    state.counters["ms/frame"] = 1000.0 * seconds / frames;
}

/// Arguments: nx, ny.
void rebuildAndFrame(benchmark::State& state) {
    const auto scene = mapScene(state);
    // The rebuild compiles the lists, then draws and swaps one frame.
    timeFrames(state, [&scene] { scene->canvas().rebuild_lists(); });
}

/// Arguments: nx, ny.
void replayFrame(benchmark::State& state) {
    const auto scene = mapScene(state);
    timeFrames(state, [&scene] { scene->canvas().render(); });
}

void fluvialChunk(benchmark::State& state) {
    ravol::Simulator simulator;
    simulator.getTracer()->setVerbosity(2);
    if (simulator.init(true) != 0 || simulator.newSequence() != 0) {
        state.SkipWithError(simulator.getLastMessage().c_str());
        return;
    }
    for (auto _ : state) {
        if (simulator.run(100) != 0) {
            state.SkipWithError(simulator.getLastMessage().c_str());
            break;
        }
    }
    state.counters["iterations/s"] =
        benchmark::Counter(100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(rebuildAndFrame)
    ->ArgNames({"nx", "ny"})
    ->Args({251, 201})
    ->Args({1004, 804})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(replayFrame)
    ->ArgNames({"nx", "ny"})
    ->Args({251, 201})
    ->Args({1004, 804})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(fluvialChunk)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
