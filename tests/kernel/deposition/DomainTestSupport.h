#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "support/PoolSize.h"
#include "support/RecordingSink.h"

namespace ravol::test {

/// A stretch of a column: facies code, thickness in 0.01 m steps, age gap below it [iterations],
/// grain class.
struct Unit {
    uint8_t code = 0;
    int32_t steps = 0;
    uint8_t delta = 0;
    uint8_t grain = 0;
};

/// Kernel services of a fluvial run with an inactive mass balance, every message recorded.
struct DomainWorld {
    Tracer tracer;
    RecordingSink sink;
    Parameters parameters{tracer};
    MeanderCalculator calc{&parameters, &tracer};
    SeedGenerator seed;
    MassBalance mb{false};
    Topo flat;

    DomainWorld() {
        sink.attach(tracer);
        parameters.setFluvial();
        sink.clear();
    }

    std::unique_ptr<Domain> make(int32_t nx, int32_t ny, double dx = 10.0, double dy = 10.0,
                                 double zref = 0.0, Point2D location = Point2D(0, 0), double rotation = 0.0) {
        return std::make_unique<Domain>(&calc, &seed, &mb, &flat, dx, dy, nx, ny, location, rotation, zref, 0,
                                        Facies());
    }
};

/// Gives a column its units (bottom first) from relative bottom zb and its last-deposit iteration. The
/// stack is built beside the column and swapped in, so that the block the column belongs to learns of it.
inline void setUnits(DepositionSet& column, const std::vector<Unit>& units, double zb = 0.0,
                     uint32_t age = 0) {
    DepositionSet staged;
    staged.copyFrom(column);
    staged._units.clear();
    int32_t steps = 0;
    for (const Unit& u : units) {
        // A long stretch becomes several units of at most DU_MAX_STEPS, the first carrying the gap.
        uint8_t delta = u.delta;
        int32_t left = u.steps;
        do {
            const int32_t s = std::min(left, DU_MAX_STEPS);
            staged._units.emplace_back(Facies(u.code, u.grain), static_cast<uint8_t>(s), delta);
            delta = 0;
            left -= s;
        } while (left > 0);
        steps += u.steps;
    }
    staged._zb = zb;
    staged._zt = zb + steps * DU_STEP;
    staged.setAge(age);
    staged.setTopFacies(units.empty() ? Facies() : Facies(units.back().code, units.back().grain));
    column.swapRecord(staged);
}

}  // namespace ravol::test
