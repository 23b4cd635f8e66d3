// A proportion viewer's 2 x 2 matrix of curves of 13 classes: drawing one frame of 1000 levels
// into a 1000 x 800 client area, saving the table file of 10000 levels and opening the statistics
// dialog of 1000 levels.
#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <wx/stdpaths.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "gui/analysis/ProportionCanvas.h"
#include "gui/analysis/ProportionGridDialog.h"
#include "gui/analysis/ProportionObserver.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/CoreVector.h"
#include "kernel/wells/VerticalProportionCurve.h"
#include "support/gui/GuiTestSupport.h"

namespace {

constexpr int WIDTH = 1000;
constexpr int HEIGHT = 800;
// Sizes the curves drawn by BM_DrawMatrix only; the other two benchmarks take their level count
// from the registered argument.
constexpr int LEVELS = 1000;

/// A curve whose levels hold random shares of the 13 facies, some removed and some unavailable.
ravol::VerticalProportionCurve curve(std::mt19937& random) {
    std::uniform_real_distribution<double> share(0.0, 1.0);
    ravol::VerticalProportionCurve proportion(0);
    proportion._nl = LEVELS;
    proportion._min = -50;
    proportion._max = 50;
    proportion._att_names = ravol::FaciesColorMap().getFaciesAbbreviations();
    proportion._att_names.erase(proportion._att_names.begin());  // no undefined class
    // Sized after the erase above, so that row k of _patt belongs to name k.
    proportion._patt.assign(proportion._att_names.size(), std::vector<double>(LEVELS));
    // Each share is an independent draw, so the shares of one level are not scaled to sum to 1.
    for (auto& values : proportion._patt)
        for (double& value : values) value = share(random);
    proportion._premoved.assign(LEVELS, 0.1);
    proportion._punavailable.assign(LEVELS, 0.2);
    proportion._psand.assign(LEVELS, 0.0);
    return proportion;
}

void BM_DrawMatrix(benchmark::State& state) {
    // The fixed seed makes repeated runs of one build draw the same curves.
    std::mt19937 random(12345);
    std::vector<ravol::VerticalProportionCurve> curves;
    for (int cell = 0; cell < 4; ++cell) curves.push_back(curve(random));
    ravol::FaciesColorMap colors;
    ravol::ProportionObserver observer;
    // The observer keeps a plain pointer, so the colour map is declared first and outlives it.
    observer._colorMap = &colors;
    wxBitmap bitmap(WIDTH, HEIGHT, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Restarts with each frame: the four cells of the 2 x 2 layout take curves 0 to 3 in
        // order, and the index is not checked against the vector's size.
        size_t next = 0;
        for (const wxRect& cell : ravol::ProportionCanvas::cellLayout(WIDTH, HEIGHT, 2, 2))
            observer.draw(curves[next++], dc, cell.x, cell.y, cell.width, cell.height);
    }
}

constexpr int WELLS = 25;
constexpr int BEDS = 100;

/// Wells of 100 beds of random facies and thickness from 50 m down, 25 per cell.
std::vector<std::vector<ravol::Core>> wells(std::mt19937& random) {
    // Both bounds are inclusive, so code 0 is never drawn.
    std::uniform_int_distribution<int> code(1, 12);
    // The mean is 1 m, so 100 beds reach from 50 down to about -50, which is the range that
    // WellsMatrix reports.
    std::uniform_real_distribution<double> thickness(0.1, 1.9);
    const ravol::FaciesColorMap colors;
    std::vector<std::vector<ravol::Core>> sets(4);
    for (auto& set : sets)
        for (int w = 0; w < WELLS; ++w) {
            // The reference holds only until the next emplace_back into this set, so the well is
            // filled within its own turn.
            ravol::Core& core = set.emplace_back("well", nullptr);
            core.setZ(50);
            double top = 50;
            for (int b = 0; b < BEDS; ++b) {
                const int facies = code(random);
                // Beds touch: from top 50 a thickness of 1.5 gives bottom 48.5, which is the next
                // bed's top.
                const double bottom = top - thickness(random);
                core.addSampleAt(facies, bottom, top - bottom, 0, 0, colors.faciesAbbreviation(facies), 0,
                                 "");
                top = bottom;
            }
        }
    return sets;
}

/// A matrix viewer over hand-made wells, computed without the main window.
class WellsMatrix : public ravol::ProportionCanvas {
public:
    WellsMatrix(std::vector<std::vector<ravol::Core>> sets, int32_t levels)
        : ProportionCanvas(nullptr, levels, ravol::FaciesColorMap(), ravol::FaciesColorMap(true), true,
                           nullptr),
          _sets(std::move(sets)) {
        // These steps run here and not in the base constructor because virtual calls reach the
        // overrides below only once the base is built; _sets is already filled by then, as
        // extractData needs.
        _title = "Simulation Proportion Matrix";
        createMenus();
        setDataSource(0);
        extractData();
        takeFreeLimitsFromData();
        computeProportions(_props);
    }
    // The range is fixed and not measured: every well starts at 50, but its random thicknesses may
    // end it a little above or below -50.
    void getDataRange(double& low, double& high) const override {
        low = -50;
        high = 50;
    }
    bool extractData() override {
        // Clearing first lets a repeated call rebuild the four entries instead of appending to
        // them; _sets stays unchanged as their source.
        _cores.clear();
        for (const auto& set : _sets) _cores.push_back(std::make_unique<ravol::CoreVector>(set));
        return true;
    }
    std::unique_ptr<ravol::Proportion> newProportion() const override {
        return std::make_unique<ravol::VerticalProportionCurve>(0);
    }
    using ProportionCanvas::writeTable;

private:
    std::vector<std::vector<ravol::Core>> _sets;
};

void BM_SaveTable(benchmark::State& state) {
    std::mt19937 random(12345);
    auto* view = new WellsMatrix(wells(random), static_cast<int32_t>(state.range(0)));
    const std::string path =
        (std::filesystem::path(wxStandardPaths::Get().GetTempDir().utf8_string()) / "table.txt").string();
    for (auto _ : state) {
        // The whole replacement of the file is timed, and each iteration writes to the same path.
        // An empty string means success.
        const std::string failure =
            ravol::OutDataFile::replace(path, [view](ravol::OutDataFile& file) { view->writeTable(file); });
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
    }
    // With an error code, file_size does not throw if a failed save left no file; the counter is
    // then left out.
    std::error_code error;
    const uintmax_t bytes = std::filesystem::file_size(path, error);
    if (!error) state.counters["bytes"] = static_cast<double>(bytes);
    std::filesystem::remove(path);
    // wxWidgets windows are released with Destroy, not delete. For a top-level window the deletion
    // can wait for event handling, hence the pump that follows.
    view->Destroy();
    ravol::test::pumpEvents();
}

void BM_OpenStatistics(benchmark::State& state) {
    std::mt19937 random(12345);
    auto* view = new WellsMatrix(wells(random), static_cast<int32_t>(state.range(0)));
    // Computed once before the loop, so its cost stays out of the timing, and it outlives every
    // dialog that is given it.
    const std::unique_ptr<ravol::Proportion> global = view->globalProportion(nullptr, 1e30, 1e30);
    for (auto _ : state) {
        // Built and destroyed in each iteration, so construction, the events after Show and
        // destruction all count. Show returns at once, where a modal call would block the loop.
        ravol::ProportionGridDialog dialog(view->proportions(), *global, true, true, nullptr);
        dialog.Show();
        ravol::test::pumpEvents();
        dialog.Hide();
    }
    view->Destroy();
    ravol::test::pumpEvents();
}

}  // namespace

BENCHMARK(BM_DrawMatrix)->Unit(benchmark::kMillisecond);
// The argument reaches the benchmark as state.range(0), the viewer's number of levels.
BENCHMARK(BM_SaveTable)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenStatistics)->Arg(1000)->Unit(benchmark::kMillisecond);
