#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kernel/channel/ChannelCell.h"
#include "kernel/channel/DistanceOrder.h"
#include "kernel/channel/IPos.h"
#include "kernel/deposition/AggradInfo.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/grids/Grid2D.h"

namespace ravol {

class DepositionSet;

/// A flooded cell's deposit into its domain column: thickness [m] and facies (overbank or levee);
/// once laid, the thickness left to the budget [m] (0 while the column keeps it as a residual),
/// unless the column has a well.
struct FloodDeposit {
    DepositionSet* column = nullptr;
    double thickness = 0.0;
    Facies facies;
    bool withWell = false;
    double booked = 0.0;
};

/// The storage an overbank flood works in, kept by the network from one flood to the next so that
/// a flood allocates nothing once it has grown: the aggradation map (its cells reused while they
/// suffice, reset by each flood), the channel cells with their flow states, the places of the cells
/// that seed the map and their grain sizes, the offsets and distances to the channel, and the map
/// cells in order of distance.
struct FloodBuffers {
    std::unique_ptr<Grid2D<AggradInfo>> map;
    std::vector<ChannelCell> cells;
    /// Index in `cells` of the last entry of each map cell the channel covers, in list order.
    std::vector<uint32_t> seeds;
    /// The grain size each seed gives its map cell, for a turbiditic flood.
    std::vector<double> seedGrains;
    std::vector<IPos> offsets;
    /// The squared length of each offset [cells²].
    std::vector<int64_t> offsetLengths;
    std::vector<double> distances;
    std::vector<uint32_t> order;
    DistanceOrder sorter;
    std::vector<AggradInfo*> sorted;
    /// The deposits of the flood, in distance order.
    std::vector<FloodDeposit> deposits;
};

}  // namespace ravol
