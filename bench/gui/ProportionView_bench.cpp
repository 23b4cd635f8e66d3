// Drawing a proportion viewer's 2 x 2 matrix of curves of 1000 levels and 13 classes into a
// 1000 x 800 client area; the time is that of one frame.
#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <random>
#include <vector>

#include "gui/analysis/ProportionCanvas.h"
#include "gui/analysis/ProportionObserver.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/VerticalProportionCurve.h"

namespace {

constexpr int WIDTH = 1000;
constexpr int HEIGHT = 800;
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
    proportion._patt.assign(proportion._att_names.size(), std::vector<double>(LEVELS));
    for (auto& values : proportion._patt)
        for (double& value : values) value = share(random);
    proportion._premoved.assign(LEVELS, 0.1);
    proportion._punavailable.assign(LEVELS, 0.2);
    proportion._psand.assign(LEVELS, 0.0);
    return proportion;
}

void BM_DrawMatrix(benchmark::State& state) {
    std::mt19937 random(12345);
    std::vector<ravol::VerticalProportionCurve> curves;
    for (int cell = 0; cell < 4; ++cell) curves.push_back(curve(random));
    ravol::FaciesColorMap colors;
    ravol::ProportionObserver observer;
    observer._colorMap = &colors;
    wxBitmap bitmap(WIDTH, HEIGHT, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        size_t next = 0;
        for (const wxRect& cell : ravol::ProportionCanvas::cellLayout(WIDTH, HEIGHT, 2, 2))
            observer.draw(curves[next++], dc, cell.x, cell.y, cell.width, cell.height);
    }
}

}  // namespace

BENCHMARK(BM_DrawMatrix)->Unit(benchmark::kMillisecond);
