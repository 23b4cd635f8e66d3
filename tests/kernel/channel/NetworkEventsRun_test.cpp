#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "kernel/channel/Channel.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/DepositionUnit.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {
namespace {

/// Iterations between two overbank floods of the run.
constexpr int32_t FLOOD_PERIOD = 70;
/// A plain of 61 by 51 cells of 10 m: the default channel's bends still grow into neck and chute
/// cutoffs there and its avulsions still find a new course, in a fraction of the default plain's time.
constexpr int32_t PLAIN_NX = 61;
constexpr int32_t PLAIN_NY = 51;

/// The default fluvial system on a plain of PLAIN_NX by PLAIN_NY cells and a network on it, driven
/// like the engine drives the events.
struct FluvialRun {
    explicit FluvialRun(int32_t seed) {
        tracer.setVerbosity(2);
        parameters.setFluvial();
        parameters.setInt("DOMAIN_NX", PLAIN_NX);
        parameters.setInt("DOMAIN_NY", PLAIN_NY);
        this->seed.setSeed(seed);
        const auto& p = parameters;
        domain =
            std::make_unique<Domain>(&calc, &this->seed, &mb, &flat, p.getDouble("DOMAIN_DX"),
                                     p.getDouble("DOMAIN_DY"), p.getInt("DOMAIN_NX"), p.getInt("DOMAIN_NY"),
                                     Point2D(p.getDouble("DOMAIN_OX"), p.getDouble("DOMAIN_OY")),
                                     p.getDouble("DOMAIN_GRID_DIR"), p.getDouble("DOMAIN_ZREF"), 0, Facies());
        random = std::make_unique<UniformDistributionGenerator>(this->seed);
        network = std::make_unique<Network>(&calc, &parameters, domain.get(), &this->seed, &mb, random.get());
        network->initFromParameters();
        std::string message;
        created = network->createChannelAutomatically(message) == 0;
        network->applyChannelParameters();
    }

    /// Migration every iteration, an overbank flood every period, a levee-breach pass at a third of the
    /// run, a regional avulsion at half of it and a forced levee-breach pass at two thirds.
    void run(int32_t iterations) {
        const double lambda = parameters.getDouble("AG_EXP_DEC_THICK");
        const double levee = parameters.getDouble("AG_LV_WIDTH") * parameters.getDouble("CHNL_WIDTH");
        const double grain = Facies::grain_class_to_size(parameters.getMedianGrainClass());
        for (int32_t k = 0; k < iterations; ++k) {
            ++network->_iteration;
            const int32_t it = network->_iteration;
            network->freeMigration(1);
            if (it % FLOOD_PERIOD == 0) network->overbankFlow(lambda, levee, grain, 0.1, true);
            if (it == iterations / 3) network->localAvulsion(false, 0.5, 0.9, false);
            if (it == iterations / 2) network->regionalAvulsion(1.0);
            if (it == 2 * iterations / 3) network->localAvulsion(false, 0.5, 0.9, true);
        }
    }

    std::string block() {
        std::ostringstream out;
        domain->write(out);
        return out.str();
    }

    Tracer tracer;
    Parameters parameters{tracer};
    MeanderCalculator calc{&parameters, &tracer};
    SeedGenerator seed;
    MassBalance mb{false};
    Topo flat;
    std::unique_ptr<Domain> domain;
    std::unique_ptr<UniformDistributionGenerator> random;
    std::unique_ptr<Network> network;
    bool created = false;
};

/// Largest gap between a column's thickness and the sum of its units [m].
double largestThicknessGap(const Domain& domain) {
    double gap = 0.0;
    for (int32_t j = 0; j < domain.get_ny(); ++j) {
        for (int32_t i = 0; i < domain.get_nx(); ++i) {
            const DepositionSet& column = *domain.at(i, j);
            int64_t steps = 0;
            for (const DepositionUnit& unit : column.units())
                steps += std::lround(unit.thickness() / DU_STEP);
            const double expected = column.getBottom() + static_cast<double>(steps) * DU_STEP;
            gap = std::max(gap, std::fabs(column.getTop(false) - expected));
        }
    }
    return gap;
}

// The benchmark runs 2000 iterations on the default plain; the test runs 600 on the small one.
TEST(NetworkEventsRun, IterationsStayConsistentAndRepeatable) {
    const int32_t iterations = 600;
    FluvialRun first(4242);
    ASSERT_TRUE(first.created);
    const auto start = std::chrono::steady_clock::now();
    first.run(iterations);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "run of " << iterations << " iterations: " << seconds << " s, avulsions "
              << first.network->_nbAvulsion << ", chute cutoffs " << first.network->_nbChuteCutoff
              << ", neck cutoffs " << first.network->_nbCutoff << "\n";
    ASSERT_NE(first.network->channel(), nullptr);
    // Every event of the run happened: the regional avulsion and a levee breach that took the flow, a
    // chute cutoff of a breach and a neck cutoff of a grown bend.
    EXPECT_GE(first.network->_nbAvulsion, 2);
    EXPECT_GT(first.network->_nbChuteCutoff, 0);
    EXPECT_GT(first.network->_nbCutoff, 0);
    // Every flood spreads over the plain, avulsions and cutoffs included: the last one is the last
    // multiple of the flood period.
    EXPECT_EQ(first.network->_lastOverbank, iterations / FLOOD_PERIOD * FLOOD_PERIOD);
    EXPECT_LT(largestThicknessGap(*first.domain), 1e-6);

    FluvialRun second(4242);
    second.run(iterations);
    EXPECT_TRUE(first.block() == second.block());
}

}  // namespace
}  // namespace ravol
