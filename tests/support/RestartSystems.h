#pragma once

// The systems a run saved and continued is tried on: small grids, each with its seed and the
// keywords that bring its events about within a few hundred iterations.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "interface/RunStatus.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "kernel/engine/Simulator.h"
#include "kernel/foundation/grids/GridReal.h"

namespace ravol::test::restart {

using Keywords = std::vector<std::pair<std::string, double>>;

/// The keywords on a grid of 60 x 50 nodes.
inline Keywords small(Keywords more) {
    Keywords keywords = {{"DOMAIN_NX", 60}, {"DOMAIN_NY", 50}};
    keywords.insert(keywords.end(), more.begin(), more.end());
    return keywords;
}

inline const Keywords FLUVIAL = small({{"SIM_SEED", 165426111}});
inline const Keywords SEED_7 = small({{"SIM_SEED", 7}});
inline const Keywords TURBIDITE = small({{"SIM_SEED", 20061}});
/// The grid moved under the two example wells (x 1200 and 1600 m, y 1000 and 900 m).
inline const Keywords CONDITIONED = {
    {"SIM_SEED", 4242}, {"DOMAIN_OX", 1000}, {"DOMAIN_OY", 750}, {"DOMAIN_NX", 70}, {"DOMAIN_NY", 50}};
inline const std::vector<std::string> CONDITIONING_WELLS = {"W1", "W2"};

/// The example well file of that name.
inline std::string wellPath(const std::string& name) {
    return std::string(RAVOL_EXAMPLES_DIR) + "/wells/" + name + ".txt";
}
inline const Keywords MASS_BALANCE = small({{"SIM_SEED", 165426111}, {"MASS_BAL_ACTIVE", 1}});
inline const Keywords DRAPING = small({{"SIM_SEED", 31}, {"AG_TYPE", 1}, {"AG_OB_PERIOD", 7}});
inline const Keywords INCISION = small({{"SIM_SEED", 32}, {"AG_TYPE", 4}});
/// Every 40 iterations a regional avulsion scales the channel by a draw between 80 and 120 %, and
/// levee breaches come about every 30 iterations.
inline const Keywords AVULSIONS = small({{"SIM_SEED", 165426111},
                                         {"AV_REG_FREQ", 1},
                                         {"AV_REG_PERIOD", 40},
                                         {"CHNL_SCALE_DIST", 1},
                                         {"AV_LOC_POISSON", 30}});

/// Tectonics move the columns every 1000 iterations: a run with them goes through iteration 1000.
inline const Keywords SURFACES = {{"SIM_SEED", 77}, {"DOMAIN_NX", 40}, {"DOMAIN_NY", 30}};

/// A grid of nx x ny nodes 10 m apart from the origin, as the domains above, whose value at node
/// (i, j) is `value(i, j)`.
inline GridReal nodeGrid(int32_t nx, int32_t ny, const std::function<double(int32_t, int32_t)>& value) {
    GridReal grid(10, 10, nx, ny, 0, 0, 0.0);
    std::vector<std::vector<double>> values(static_cast<size_t>(nx));
    for (int32_t i = 0; i < nx; ++i) {
        for (int32_t j = 0; j < ny; ++j) values[static_cast<size_t>(i)].push_back(value(i, j));
    }
    grid.set_values_2d(values);
    return grid;
}

/// The erosive surface of the SURFACES grid, 0.6 m down.
inline GridReal erosiveSurface() {
    return nodeGrid(40, 30, [](int32_t, int32_t) { return -0.6; });
}

/// The tectonic map of the SURFACES grid, which sinks the columns more to the north-east.
inline GridReal tectonicMap() {
    return nodeGrid(40, 30, [](int32_t i, int32_t j) { return 1e-4 * (i + j); });
}

/// The SURFACES grid's erosive surface and tectonic map loaded.
inline void erosiveAndTectonic(Simulator& sim) {
    ASSERT_TRUE(sim.loadErosiveSurface(erosiveSurface())) << sim.getLastMessage();
    ASSERT_TRUE(sim.loadTectoMap(tectonicMap())) << sim.getLastMessage();
}

/// A surface tilted to the east that the block is flattened on, and banks that get harder to the
/// north.
inline void flatteningAndErodibility(Simulator& sim) {
    const int32_t nx = sim.getDomain()->getNx();
    const int32_t ny = sim.getDomain()->getNy();
    ASSERT_TRUE(sim.loadFlattening(nodeGrid(nx, ny, [](int32_t i, int32_t) { return 0.01 * i; })))
        << sim.getLastMessage();
    ASSERT_TRUE(sim.loadEMap(nodeGrid(nx, ny, [](int32_t, int32_t j) { return 1.0 - 0.01 * j; }), false))
        << sim.getLastMessage();
}

/// A system started: its type and keyword values set, the simulator initialised, its conditioning
/// wells added and its surfaces loaded.
inline void initSystem(Simulator& sim, bool turbidite, const Keywords& keywords,
                       const std::vector<std::string>& wells, void (*surfaces)(Simulator&)) {
    iParameters& p = *sim.getParameters();
    if (turbidite) {
        p.setTurbidite();
    } else {
        p.setFluvial();
    }
    for (const auto& [keyword, value] : keywords) ASSERT_TRUE(p.setValue(keyword, value)) << keyword;
    ASSERT_EQ(sim.init(true), RunStatusCode::SUCCESS) << sim.getLastMessage();
    for (const std::string& well : wells) ASSERT_TRUE(sim.addWellFromFile(well, wellPath(well), "")) << well;
    if (surfaces != nullptr) surfaces(sim);
}

}  // namespace ravol::test::restart
