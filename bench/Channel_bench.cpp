// Centreline upkeep of one iteration: resampling, curvature and the hydraulic state update, on
// meandering channels of 1000 and 10000 points (points per second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kernel/channel/Channel.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/foundation/parameters/Parameters.h"

namespace {

using ravol::Channel;
using ravol::ChannelPoint;
using ravol::MeanderCalculator;
using ravol::Parameters;
using ravol::Point2D;
using ravol::Point3D;
using ravol::Tracer;

constexpr double WIDTH = 100.0;

/// A sine train of 1200 m wavelength and 300 m amplitude, points about half a width apart.
std::vector<Point3D> meanders(int64_t count) {
    std::vector<Point3D> points;
    double x = 0.0;
    for (int64_t k = 0; k < count; ++k) {
        const double y = 300.0 * std::sin(x * 6.2831853 / 1200.0);
        points.emplace_back(x, y, 100.0 - 0.001 * x);
        const double slope = 300.0 * 6.2831853 / 1200.0 * std::cos(x * 6.2831853 / 1200.0);
        x += 0.5 * WIDTH / std::sqrt(1.0 + slope * slope);
    }
    return points;
}

/// Every point moves a little along its normal, as a migration step would.
void shift(Channel& channel, double distance) {
    for (ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) {
        p->setPosition(Point2D(p->x(), p->y()) + distance * p->normal());
    }
}

void BM_ChannelUpkeep(benchmark::State& state) {
    Tracer tracer;
    tracer.setVerbosity(1);
    Parameters parameters(tracer);
    parameters.setSinuosityInterval(1);
    MeanderCalculator calc(&parameters, &tracer);
    Channel channel(&calc, meanders(state.range(0)));
    channel.setHydraulicParameters(6.0, WIDTH, 1200.0, 0.001, 1.0);
    channel.computeInitialFlow();
    channel.updateMeanFlow();
    double distance = 0.5;
    for (auto _ : state) {
        shift(channel, distance);
        distance = -distance;
        channel.updateBoundingBox();
        channel.updateHydraulics();
        channel.updateMeanFlow();
        benchmark::DoNotOptimize(channel.meanDepth());
    }
    state.SetItemsProcessed(state.iterations() * channel.pointCount());
    state.counters["points"] = channel.pointCount();
}

BENCHMARK(BM_ChannelUpkeep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
