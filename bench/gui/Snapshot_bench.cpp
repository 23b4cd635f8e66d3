// The cost of one video frame under a private Xvfb with Mesa's software renderer: reading back the
// frame just drawn and writing it as a TIFF file, at the window's default canvas of 580 x 415 and at
// twice that, 1160 x 830. The frame shows a facies map of 251 x 201 columns, drawn once before
// timing. Counters: frames per second and milliseconds per frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "gui/views/InterfaceCanvas.h"
#include "support/gui/CanvasScene.h"

namespace {

/// Arguments: canvas width and height in pixels.
void captureAndWrite(benchmark::State& state) {
    ravol::bench::CanvasScene scene(251, 201);
    scene.patchTopFacies();
    scene.show("snapshot", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
