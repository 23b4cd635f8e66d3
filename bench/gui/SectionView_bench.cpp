// The cost of the X section on a 1160 x 830 canvas under a private Xvfb with Mesa's software
// renderer, for a synthetic block of 251 x 201 columns holding 100 units each (201 columns of the
// section, 20100 units): compiling the section lists and the overlay and drawing one frame (what
// moving the section costs), and replaying the compiled lists (what a repaint costs). Counters:
// units per second and milliseconds per frame.
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "gui/views/InterfaceCanvas.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/BenchDomain.h"
#include "support/gui/GuiTestSupport.h"

namespace {

/// The block with `units` units in every column, its network (no channel) and a canvas of
/// 1160 x 830 pixels shown in its X section through the middle of the block.
class SectionScene {
public:
    SectionScene(int32_t nx, int32_t ny, int32_t units) : _block(nx, ny) {
        _block.stackUnits(units);
        _network = std::make_unique<ravol::Network>(&_block.calc, &_block.parameters, _block.domain.get(),
                                                    &_block.seed, &_block.balance, nullptr);
        _network->_iteration = 300;
        _frame = new wxFrame(nullptr, wxID_ANY, "section");
        _frame->SetClientSize(1160, 830);
        _canvas = new ravol::InterfaceCanvas(_network.get(), &_colors, _frame, wxSize(1160, 830), "01");
        _frame->Show();
        ravol::test::pumpEvents();
        _canvas->set_view(1);
    }
    ~SectionScene() {
        _frame->Destroy();
        ravol::test::pumpEvents();
    }
    SectionScene(const SectionScene&) = delete;
    SectionScene& operator=(const SectionScene&) = delete;

    ravol::InterfaceCanvas& canvas() { return *_canvas; }

private:
    ravol::bench::BenchDomain _block;
    std::unique_ptr<ravol::Network> _network;
    ravol::FaciesColorMap _colors;
    wxFrame* _frame = nullptr;
    ravol::InterfaceCanvas* _canvas = nullptr;
};

/// Times one frame's work on the wall clock: the software renderer works in threads of its own.
template <typename Work>
void timeFrames(benchmark::State& state, Work work) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        work();
        glFinish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const auto frames = static_cast<double>(state.iterations());
    // The X section shows the ny columns of one grid line.
    state.counters["units/s"] = static_cast<double>(state.range(1) * state.range(2)) * frames / seconds;
    state.counters["ms/frame"] = 1000.0 * seconds / frames;
}

/// Arguments: nx, ny, units per column.
void sectionRebuildAndFrame(benchmark::State& state) {
    SectionScene scene(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                       static_cast<int32_t>(state.range(2)));
    timeFrames(state, [&scene] { scene.canvas().rebuild_lists(); });
}

/// Arguments: nx, ny, units per column.
void sectionReplayFrame(benchmark::State& state) {
    SectionScene scene(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)),
                       static_cast<int32_t>(state.range(2)));
    timeFrames(state, [&scene] { scene.canvas().render(); });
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
