// One migration iteration of a 30 m wide meandering channel on the default fluvial grid
// (251 x 201 cells of 10 m): hydraulics, migration step, deposits, water-depth fill, rebuilt cell
// list and neck-contact search.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelGrid.h"
#include "kernel/deposition/Domain.h"

#include "support/BenchDomain.h"

namespace {

using namespace ravol;
using ravol::bench::BenchDomain;

constexpr double YEAR = 31557600.0;
constexpr double WIDTH = 30.0;
constexpr double FLOODPLAIN = 10.0;

/// The kernel objects of one run, a sine-shaped channel across the middle of the grid.
struct Run : BenchDomain {
    std::unique_ptr<Channel> channel;
    std::unique_ptr<ChannelGrid> index;
    std::vector<ChannelCell> cells;
    std::vector<ChannelGrid::Contact> contacts;
    int32_t iteration = 0;

    Run() : BenchDomain(251, 201) {
        parameters.setFluvial();
        domain->setMargins(10, 10);
        domain->setSlopeAndFlowDirection(0.001, 90.0);
        for (int32_t j = 0; j < 201; ++j) {
            for (int32_t i = 0; i < 251; ++i) domain->at(i, j)->_zt = FLOODPLAIN;
        }
        std::vector<Point3D> positions;
        const double wavelength = 12.0 * WIDTH;
        for (double x = 50.0; x <= 2450.0; x += WIDTH / 2.0) {
            positions.emplace_back(x, 1000.0 + 80.0 * std::sin(2.0 * M_PI * x / wavelength), FLOODPLAIN);
        }
        channel = std::make_unique<Channel>(&calc, positions);
        channel->setHydraulicParameters(3.0, WIDTH, wavelength, 0.001, 1.0);
        channel->computeInitialFlow();
        index = std::make_unique<ChannelGrid>(WIDTH, WIDTH, 2600 / 30, 2100 / 30, 0.0, 0.0);
        channel->updateHydraulics();
        channel->computeCells(*domain, cells);
    }

    void setUpdated(bool updated) {
        for (const ChannelCell& cell : cells) domain->at(cell.i, cell.j)->setUpdated(updated);
    }

    void step() {
        ++iteration;
        channel->migrate(*domain, YEAR);
        channel->updateHydraulics();
        setUpdated(false);
        channel->updateDeposits(*domain, balance, iteration, true);
        domain->fillChannelWaterDepth(cells, iteration);
        setUpdated(false);
        channel->computeCells(*domain, cells);
        index->indexPoints(*channel);
        index->findContacts(*channel, contacts);
    }
};

/// Without cut-offs the meanders keep growing: the run starts afresh every RUN_LENGTH iterations,
/// so that the channel keeps about 230 to 300 points (some 1600 to 2200 cells).
constexpr int32_t RUN_LENGTH = 100;

void BM_MigrationIteration(benchmark::State& state) {
    auto run = std::make_unique<Run>();
    for (auto _ : state) {
        if (run->iteration == RUN_LENGTH) {
            state.PauseTiming();
            run = std::make_unique<Run>();
            state.ResumeTiming();
        }
        run->step();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["points"] = run->channel->pointCount();
    state.counters["cells"] = static_cast<double>(run->cells.size());
    state.counters["iterations_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MigrationIteration)->Unit(benchmark::kMicrosecond);

}  // namespace
