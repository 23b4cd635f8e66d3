// The cost of the X section on a 1160 x 830 canvas under a private Xvfb with Mesa's software
// renderer, for a synthetic block of 251 x 201 columns holding 100 units each (201 columns of the
// section, 20100 units): compiling the section lists and the overlay and drawing one frame (what
// moving the section costs), and replaying the compiled lists (what a repaint costs). Counters:
// units per second and milliseconds per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "support/gui/CanvasScene.h"
#include "support/gui/FrameClock.h"

namespace {

/// The block with `units` units in every column, its network (no channel) and its canvas shown in
/// its X section through the middle of the block. Arguments: nx, ny, units per column.
std::unique_ptr<ravol::bench::CanvasScene> sectionScene(const benchmark::State& state) {
    auto scene = std::make_unique<ravol::bench::CanvasScene>(static_cast<int32_t>(state.range(0)),
                                                             static_cast<int32_t>(state.range(1)));
    scene->block().stackUnits(static_cast<int32_t>(state.range(2)));
    scene->show("section");
    scene->canvas().set_view(1);
    return scene;
}

/// Times one frame's work over the benchmark's iterations and sets the counters.
template <typename Work>
void timeFrames(benchmark::State& state, Work work) {
    const double seconds = ravol::bench::timeFrames(state, work);
    const auto frames = static_cast<double>(state.iterations());
    // The X section shows the ny columns of one grid line.
    state.counters["units/s"] = static_cast<double>(state.range(1) * state.range(2)) * frames / seconds;
    state.counters["ms/frame"] = 1000.0 * seconds / frames;
}

void sectionRebuildAndFrame(benchmark::State& state) {
    const auto scene = sectionScene(state);
    timeFrames(state, [&scene] { scene->canvas().rebuild_lists(); });
}

void sectionReplayFrame(benchmark::State& state) {
    const auto scene = sectionScene(state);
    timeFrames(state, [&scene] { scene->canvas().render(); });
}

BENCHMARK(sectionRebuildAndFrame)
    ->ArgNames({"nx", "ny", "units"})
    ->Args({251, 201, 100})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(sectionReplayFrame)
    ->ArgNames({"nx", "ny", "units"})
    ->Args({251, 201, 100})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
