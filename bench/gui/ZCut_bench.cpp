// The cost of looking into the block at one elevation, on a 1160 x 830 canvas under a private Xvfb
// with Mesa's software renderer, for a synthetic block of 251 x 201 columns of 100 units: an Apply of
// the Z slice dialog (the map rebuilt with the unit at the slice in every column, drawn and swapped)
// against a plain rebuild of the map, the two timed in turn 40 times; and a Z cut from a 251 x 201 KVX
// surface, read, brought onto the domain grid, raised by the offset and shown by a rebuild, in the aerial and
// the 3-D views. Counters: milliseconds per Apply or cut, and the Apply's ratio to the plain rebuild.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "gui/panels/ZCutParams.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/views/SliderInputDialog.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/gui/CanvasScene.h"
#include "support/gui/FrameClock.h"

namespace {

constexpr int32_t NX = 251;
constexpr int32_t NY = 201;
constexpr int32_t UNITS = 100;

/// The block, every column the same stack of 100 units under a top facies that varies in patches,
/// its network (no channel) and a shown canvas of 1160 x 830 pixels in the aerial view.
class SliceScene {
public:
    SliceScene() : _scene(NX, NY) {
        _thickness = _scene.block().stackUnits(UNITS);
        _scene.patchTopFacies();
        _scene.show("slice");
    }

    ravol::InterfaceCanvas& canvas() { return _scene.canvas(); }
    const ravol::Domain& domain() { return *_scene.block().domain; }
    /// Thickness of every column's stack [m], from elevation 0.
    double thickness() const { return _thickness; }

private:
    ravol::bench::CanvasScene _scene;
    double _thickness = 0;
};

/// One Apply of the open Z slice dialog at elevation `z`.
void apply(ravol::SliderInputDialog<double, ravol::InterfaceCanvas>& dialog, double z) {
    dialog._nipt->setValue(z);
    wxCommandEvent event(wxEVT_BUTTON, ravol::SliderInputDialog<double, ravol::InterfaceCanvas>::APPLY_ID);
    dialog.ProcessWindowEvent(event);
}

void zsliceApply(benchmark::State& state) {
    SliceScene scene;
    ravol::InterfaceCanvas& canvas = scene.canvas();
    canvas.open_z_slice();
    auto* dialog = canvas._zslice_dialog;
    if (dialog == nullptr) {
        state.SkipWithError("no Z slice dialog");
        return;
    }
    // Each turn times a plain rebuild of the map and an Apply in the same warm state, so that the
    // load of the machine weighs on both alike; one untimed turn first.
    const auto rebuild = [&canvas] {
        canvas.show(&ravol::ViewState::_zslice_view, false);
        const double seconds = ravol::bench::frameSeconds([&canvas] { canvas.rebuild_lists(); });
        canvas.show(&ravol::ViewState::_zslice_view, true);
        return seconds;
    };
    rebuild();
    apply(*dialog, scene.thickness() * 0.5);
    double applies = 0;
    double rebuilds = 0;
    int64_t turns = 0;
    for (auto _ : state) {
        rebuilds += rebuild();
        // Two elevations in turn, both inside the stacks.
        const double z = scene.thickness() * (turns % 2 == 0 ? 0.3 : 0.7);
        applies += ravol::bench::frameSeconds([dialog, z] { apply(*dialog, z); });
        ++turns;
    }
    const auto count = static_cast<double>(turns);
    state.counters["ms/apply"] = 1000.0 * applies / count;
    state.counters["ms/rebuild"] = 1000.0 * rebuilds / count;
    // At most 1 when an Apply costs no more than the map's own rebuild and frame.
    state.counters["apply/rebuild"] = applies / rebuilds;
}

/// Argument: the view, 0 aerial or 3 3-D.
void zcutFromSurface(benchmark::State& state) {
    SliceScene scene;
    ravol::InterfaceCanvas& canvas = scene.canvas();
    canvas.set_view(static_cast<int>(state.range(0)));
    const std::string path = (std::filesystem::temp_directory_path() / "zcut_bench.kvx").string();
    ravol::GridReal surface(scene.domain().getGridParams());
    for (int32_t j = 0; j < NY; ++j) {
        for (int32_t i = 0; i < NX; ++i)
            surface.set_value_2d(i, j,
                                 scene.thickness() * (0.5 + 0.3 * std::sin(i / 20.0) * std::cos(j / 15.0)));
    }
    if (!surface.write_file(path, nullptr, ravol::GRID_FORMAT_KVX, "+X +Y +Z")) {
        state.SkipWithError("cannot write the surface");
        return;
    }
    const ravol::ZCutParams params{-1.0, path};
    double seconds = 0;
    for (auto _ : state) {
        // What switching the cut on does once the page's record is in hand.
        bool loaded = false;
        seconds += ravol::bench::frameSeconds([&canvas, &params, &loaded] {
            loaded = canvas.load_zcut_surface(params);
            if (!loaded) return;
            canvas.show(&ravol::ViewState::_zcut_view, true);
        });
        canvas.show(&ravol::ViewState::_zcut_view, false);
        if (!loaded) {
            state.SkipWithError("the surface was refused");
            break;
        }
    }
    std::filesystem::remove(path);
    state.counters["ms/cut"] = 1000.0 * seconds / static_cast<double>(state.iterations());
}

BENCHMARK(zsliceApply)->Iterations(40)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(zcutFromSurface)->ArgName("view")->Arg(0)->Arg(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
