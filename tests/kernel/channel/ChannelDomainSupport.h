#pragma once

#include <memory>
#include <vector>

#include "ChannelTestSupport.h"
#include "kernel/channel/Channel.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol::test {

/// A fluvial run with a small domain of 10 m cells and straight channels along x.
class ChannelDomainTest : public ChannelTest {
protected:
    void SetUp() override {
        ChannelTest::SetUp();
        _parameters.setFluvial();
        _sink.clear();
    }

    std::unique_ptr<Domain> makeDomain(int32_t nx, int32_t ny, double cell = 10.0) {
        return std::make_unique<Domain>(&_calc, &_seed, &_mb, &_flat, cell, cell, nx, ny, Point2D(0, 0), 0.0,
                                        0.0, 0, Facies());
    }

    /// `count` points `spacing` apart along x from (x0, y) at elevation z; max depth 3 m (mean 2 m),
    /// the given width; flows initialised, normals (0, 1).
    std::unique_ptr<Channel> straightChannel(int count, double spacing, double x0, double y, double z,
                                             double width = 20.0) {
        std::vector<Point3D> positions;
        for (int k = 0; k < count; ++k) positions.emplace_back(x0 + k * spacing, y, z);
        auto channel = std::make_unique<Channel>(&_calc, positions);
        channel->setHydraulicParameters(3.0, width, 12.0 * width, 0.001, 1.0);
        channel->computeInitialFlow();
        return channel;
    }

    /// Relative top of column (i, j), bottom 0, dry unless told.
    static void setTop(Domain& domain, int32_t i, int32_t j, double top, double wd = 0.0) {
        DepositionSet* column = domain.at(i, j);
        column->_zt = top;
        column->setWaterDepth(wd);
    }

    /// Every column's top, bottom 0.
    static void setTops(Domain& domain, double top) {
        for (int32_t j = 0; j < domain.get_ny(); ++j) {
            for (int32_t i = 0; i < domain.get_nx(); ++i) setTop(domain, i, j, top);
        }
    }

    SeedGenerator _seed;
    MassBalance _mb{false};
    Topo _flat;
};

}  // namespace ravol::test
