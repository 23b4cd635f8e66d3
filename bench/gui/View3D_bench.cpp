// The cost of the 3-D view on a 1160 x 830 canvas under a private Xvfb with Mesa's software
// renderer: compiling the lists and drawing one frame (what a refresh after a run chunk costs), and
// replaying the compiled lists (what a mouse drag costs), for synthetic blocks of 251 x 201 columns
// of 100 units and 1004 x 804 columns of 25 units, with a meandering channel and the domain box;
// the surface mesh by default, the point-bar cells on request. Counters: units per second,
// triangles per second and milliseconds per frame. A left drag of 100 motion events, queued in bursts,
// counts the frames it draws against the replay-only frame time.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/views/InterfaceCanvas.h"
#include "kernel/channel/Channel.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "support/gui/CanvasScene.h"
#include "support/gui/FrameClock.h"
#include "support/gui/GuiTestSupport.h"

namespace {

using ravol::FaciesCode;

/// Facies of the runs of ten units that make up a column, from the bottom.
constexpr FaciesCode RUNS[] = {FaciesCode::OVERBANK, FaciesCode::LEVEE, FaciesCode::POINT_BAR,
                               FaciesCode::CHANNEL_LAG};
constexpr int RUN_LENGTH = 10;
constexpr double CELL = 10.0;

/// A synthetic block, each column a different stack of facies runs so that the surface is rough,
/// with a sine channel along x whose cells are wet, its network, and its canvas shown in the 3-D
/// view with the domain box.
class BlockScene {
public:
    BlockScene(int32_t nx, int32_t ny, int32_t units, bool block) : _scene(nx, ny) {
        for (int32_t j = 0; j < ny; ++j) {
            for (int32_t i = 0; i < nx; ++i) stack(i, j, units);
        }
        addChannel(nx, ny);
        _scene.show("3-D");
        ravol::InterfaceCanvas& canvas = _scene.canvas();
        canvas.show(&ravol::ViewState::_show_block, block);
        canvas.show(&ravol::ViewState::_show_cube, true);
        canvas.show(&ravol::ViewState::_show_disc_channel, true);
        canvas.set_view(3);
        const ravol::ViewState& view = canvas.state();
        canvas.place_camera(view._distance._value, 300, view._azimuth._value);
        _triangles += block ? 12 * _cells : 2 * static_cast<int64_t>(nx) * ny;
    }

    ravol::InterfaceCanvas& canvas() { return _scene.canvas(); }
    /// Triangles of one frame: the surface or the point-bar cells, and the channel.
    int64_t triangles() const { return _triangles; }

private:
    void stack(int32_t i, int32_t j, int32_t count) {
        ravol::DepositionSet* column = _scene.block().domain->at(i, j);
        column->_units.clear();
        double thickness = 0;
        bool pointBar = false;
        for (int32_t u = 0; u < count; ++u) {
            const FaciesCode code = RUNS[(u / RUN_LENGTH + i / 9 + j / 7) % std::size(RUNS)];
            column->_units.emplace_back(ravol::Facies(ravol::toCode(code), 3),
                                        static_cast<uint8_t>(1 + (u + i + 2 * j) % 20), 1);
            thickness += column->_units.back().thickness();
            const bool now = code == FaciesCode::POINT_BAR;
            _cells += now && !pointBar;
            pointBar = now;
        }
        column->_zt = column->_zb + thickness;
        column->setAge(static_cast<uint32_t>(count));
        column->setTopFacies(column->_units.back()._facies);
    }

    void addChannel(int32_t nx, int32_t ny) {
        const double middle = ny * CELL / 2;
        const double amplitude = ny * CELL / 4;
        const double wavelength = nx * CELL / 3;
        const auto centre = [&](double x) {
            return middle + amplitude * std::sin(6.283185307 * x / wavelength);
        };
        std::vector<ravol::Point3D> positions;
        for (double x = 0; x < nx * CELL; x += 2 * CELL) positions.emplace_back(x, centre(x), 5.0);
        auto channel = std::make_unique<ravol::Channel>(&_scene.block().calc, positions);
        channel->setHydraulicParameters(3.0, 40.0, wavelength, 0.001, 1.0);
        channel->computeInitialFlow();
        _triangles += 18 * static_cast<int64_t>(positions.size() - 1);
        _scene.network().setChannel(std::move(channel));
        for (int32_t j = 0; j < ny; ++j) {
            for (int32_t i = 0; i < nx; ++i) {
                if (std::abs(j * CELL - centre(i * CELL)) > 20) continue;
                _scene.block().domain->at(i, j)->setWaterDepth(3);
                _triangles += 12;
            }
        }
    }

    ravol::bench::CanvasScene _scene;
    int64_t _cells = 0;
    int64_t _triangles = 0;
};

/// Times one frame's work over the benchmark's iterations and sets the counters.
template <typename Work>
void timeFrames(benchmark::State& state, const BlockScene& scene, Work work) {
    const double seconds = ravol::bench::timeFrames(state, work);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["units/s"] =
        static_cast<double>(state.range(0) * state.range(1) * state.range(2)) * frames / seconds;
    state.counters["triangles/s"] = static_cast<double>(scene.triangles()) * frames / seconds;
    state.counters["ms/frame"] = 1000.0 * seconds / frames;
}

/// Arguments: nx, ny, units per column, point-bar cells (1) or surface (0).
std::unique_ptr<BlockScene> sceneOf(const benchmark::State& state) {
    return std::make_unique<BlockScene>(static_cast<int32_t>(state.range(0)),
                                        static_cast<int32_t>(state.range(1)),
                                        static_cast<int32_t>(state.range(2)), state.range(3) != 0);
}

void rebuildAndFrame(benchmark::State& state) {
    const std::unique_ptr<BlockScene> scene = sceneOf(state);
    // The rebuild compiles the lists, then draws and swaps one frame.
    timeFrames(state, *scene, [&scene] { scene->canvas().rebuild_lists(); });
}

void replayFrame(benchmark::State& state) {
    const std::unique_ptr<BlockScene> scene = sceneOf(state);
    timeFrames(state, *scene, [&scene] { scene->canvas().render(); });
}

/// The two blocks, each with its surface and with its point-bar cells.
void blockCases(benchmark::internal::Benchmark* cases) {
    cases->ArgNames({"nx", "ny", "units", "cells"})
        ->Args({251, 201, 100, 0})
        ->Args({251, 201, 100, 1})
        ->Args({1004, 804, 25, 0})
        ->Args({1004, 804, 25, 1})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(rebuildAndFrame)->Apply(blockCases);
BENCHMARK(replayFrame)->Apply(blockCases);

void sendMouse(ravol::InterfaceCanvas& canvas, wxEventType type, int x, bool queued) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, 400));
    event.SetLeftDown(type != wxEVT_LEFT_UP);
    event.SetEventObject(&canvas);
    if (queued) {
        canvas.GetEventHandler()->QueueEvent(event.Clone());
    } else {
        canvas.GetEventHandler()->ProcessEvent(event);
    }
}

/// Argument: motion events queued before the toolkit runs them (1: each runs on its own).
void dragTurn(benchmark::State& state) {
    constexpr int MOTIONS = 100;
    const auto scene = std::make_unique<BlockScene>(251, 201, 100, false);
    ravol::InterfaceCanvas& canvas = scene->canvas();
    const int64_t burst = state.range(0);
    double replay = 0;
    for (int k = 0; k < 5; ++k) replay += ravol::bench::frameSeconds([&canvas] { canvas.render(); }) / 5;
    double seconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        sendMouse(canvas, wxEVT_LEFT_DOWN, 300, false);
        glFinish();
        const int64_t before = canvas._motion_frames;
        const auto start = std::chrono::steady_clock::now();
        for (int k = 1; k <= MOTIONS; ++k) {
            sendMouse(canvas, wxEVT_MOTION, 300 + k, true);
            if (k % burst == 0) ravol::test::pumpEvents();
        }
        ravol::test::pumpEvents();
        glFinish();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += canvas._motion_frames - before;
        sendMouse(canvas, wxEVT_LEFT_UP, 300 + MOTIONS, false);
    }
    const auto drags = static_cast<double>(state.iterations());
    state.counters["renders/drag"] = static_cast<double>(frames) / drags;
    state.counters["ms/drag"] = 1000.0 * seconds / drags;
    state.counters["ms/replay"] = 1000.0 * replay;
    // At most 1.2 when the coalesced frames cost no more than plain replays.
    state.counters["drag/(renders x replay)"] = seconds / (static_cast<double>(frames) * replay);
}

BENCHMARK(dragTurn)->ArgName("burst")->Arg(1)->Arg(10)->Arg(100)->UseRealTime()->Unit(
    benchmark::kMillisecond);

}  // namespace
