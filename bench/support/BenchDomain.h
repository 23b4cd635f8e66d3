#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol::bench {

/// A domain of 10 m cells and the kernel services it works with, kept alive beside it.
struct BenchDomain {
    Tracer tracer;
    Parameters parameters{tracer};
    MeanderCalculator calc{&parameters, &tracer};
    SeedGenerator seed;
    MassBalance balance{false};
    Topo flat;
    std::unique_ptr<Domain> domain;

    BenchDomain(int32_t nx, int32_t ny) {
        tracer.setVerbosity(2);
        domain = std::make_unique<Domain>(&calc, &seed, &balance, &flat, 10.0, 10.0, nx, ny, Point2D(0, 0),
                                          0.0, 0.0, 0, Facies());
    }

    /// Gives every column the same stack of `count` units of cycling facies, thickness and age;
    /// answers the stack's thickness [m].
    double stackUnits(int32_t count) {
        std::vector<DepositionUnit> units;
        for (int32_t u = 0; u < count; ++u) {
            units.emplace_back(Facies(static_cast<uint8_t>(1 + u % 12), 3), static_cast<uint8_t>(1 + u % 40),
                               static_cast<uint8_t>(u % 7));
        }
        double thickness = 0.0;
        for (const DepositionUnit& unit : units) thickness += unit.thickness();
        for (int32_t j = 0; j < domain->getNy(); ++j) {
            for (int32_t i = 0; i < domain->getNx(); ++i) {
                DepositionSet* column = domain->at(i, j);
                column->_units = units;
                column->_zt = column->_zb + thickness;
            }
        }
        return thickness;
    }
};

}  // namespace ravol::bench
