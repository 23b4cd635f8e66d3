// The cost of one video frame under a private Xvfb with Mesa's software renderer: reading back the
// frame just drawn and writing it as a TIFF file, at the window's default canvas of 580 x 415 and at
// twice that, 1160 x 830. The frame shows a facies map of 251 x 201 columns, drawn once before
// timing. Counters: frames per second and milliseconds per frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "gui/views/InterfaceCanvas.h"
#include "kernel/channel/Network.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/BenchDomain.h"
#include "support/gui/GuiTestSupport.h"

namespace {

/// A map of banded facies on a shown canvas of the given size.
class SnapshotScene {
public:
    SnapshotScene(int width, int height) : _block(251, 201) {
        for (int32_t j = 0; j < 201; ++j) {
            for (int32_t i = 0; i < 251; ++i) {
                _block.domain->at(i, j)->setTopFacies(
                    ravol::Facies(static_cast<uint8_t>(1 + (i / 7 + j / 5) % 12), static_cast<uint8_t>(3)));
            }
        }
        _network = std::make_unique<ravol::Network>(&_block.calc, &_block.parameters, _block.domain.get(),
                                                    &_block.seed, &_block.balance, nullptr);
        _frame = new wxFrame(nullptr, wxID_ANY, "snapshot");
        _frame->SetClientSize(width, height);
        _canvas = new ravol::InterfaceCanvas(_network.get(), &_colors, _frame, wxSize(width, height), "01");
        _frame->Show();
        ravol::test::pumpEvents();
        _canvas->SetSize(width, height);
        ravol::test::pumpEvents();
    }
    ~SnapshotScene() {
        _frame->Destroy();
        ravol::test::pumpEvents();
    }
    SnapshotScene(const SnapshotScene&) = delete;
    SnapshotScene& operator=(const SnapshotScene&) = delete;

    ravol::InterfaceCanvas& canvas() { return *_canvas; }

private:
    ravol::bench::BenchDomain _block;
    std::unique_ptr<ravol::Network> _network;
    ravol::FaciesColorMap _colors;
    wxFrame* _frame = nullptr;
    ravol::InterfaceCanvas* _canvas = nullptr;
};

/// Arguments: canvas width and height in pixels.
void captureAndWrite(benchmark::State& state) {
    SnapshotScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    ravol::InterfaceCanvas& canvas = scene.canvas();
    canvas.make_current();
    canvas.render_2d();
    const std::string path = (std::filesystem::temp_directory_path() / "ravol-snapshot-bench.tif").string();
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!canvas.write_snapshot(path)) {
            state.SkipWithError("the frame could not be written");
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::filesystem::remove(path);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["frames/s"] = frames / seconds;
    state.counters["ms/frame"] = 1000.0 * seconds / frames;
}

BENCHMARK(captureAndWrite)
    ->ArgNames({"width", "height"})
    ->Args({580, 415})
    ->Args({1160, 830})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
