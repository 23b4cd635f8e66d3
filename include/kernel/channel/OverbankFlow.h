#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/channel/ChannelCell.h"
#include "kernel/channel/FloodBuffers.h"
#include "kernel/deposition/AggradInfo.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/grids/Grid2D.h"

namespace ravol {

class Channel;
class Domain;
class GaussianDistributionGenerator;
class MassBalance;
class Parameters;
class Tracer;

/// One overbank flood: the sediment a flood carries out of the channel, spread over the floodplain.
/// Builds an aggradation map over the domain widened by its x margin and by the rows the
/// channel needs below and above, seeds the cells under the channel with the flood surface [m],
/// decay lengths [m] and grain, propagates these values away from the channel in order of distance
/// to it [m], and deposits in every domain column the thickness that reaches it [m], as overbank
/// (grain classes 1 to 4) or levee (classes 5 and above).
/// Reads the channel and its flow states, the domain's surface and the parameter store; writes
/// deposits into the domain's columns. Cells at equal distance from the channel are taken in
/// array order (row by row from the lowest, then by column), so that results never depend on the
/// sorting algorithm.
class OverbankFlow {
public:
    /// The flood works in `buffers` (not owned), which keep their storage for the next flood.
    OverbankFlow(Domain& domain, const Channel& channel, const Parameters& parameters, Tracer& tracer,
                 MassBalance& mb, GaussianDistributionGenerator& gauss, int32_t iteration,
                 FloodBuffers& buffers);

    /// Runs one event with the thickness decay length thdec0 [m], the levee decay length grdec0 [m],
    /// the base grain value gr0, the overbank intensity c and the randomised decay switch; false when
    /// the channel does not reach the map (nothing deposited).
    bool run(double thdec0, double grdec0, double gr0, double c, bool randomised);
    /// Builds the map and the channel-cell list; `b` gets the rows added below the domain. False,
    /// with an information line, when no channel cell falls in the map (no map is kept).
    bool buildAggradationMap(int32_t& b);
    /// The thickness decay length of the event [m], randomised around thdec0 when asked.
    double thicknessDecreaseExtension(double lambda, bool randomised);
    /// Sets every map cell's i, j and distance to the nearest channel cell [m] (four-point sequential
    /// Euclidean distance mapping) and lists the cells by increasing distance, ties in array order.
    void sortByChannelDistance(const std::vector<ChannelCell>& cells, Grid2D<AggradInfo>& map,
                               std::vector<AggradInfo*>& sorted) const;
    /// Propagates the seeded values over the map and deposits; `b` is the rows below the domain.
    void spreadAggradation(int32_t b);
    /// Gives one cell of the map its values from its nearer neighbours; true when it holds a
    /// thickness to deposit.
    bool spreadCell(AggradInfo* local);

    /// Makes every channel cell a feeder of the flood (decay lengths lambda and grdec0 [m]).
    void seedChannelCells(double lambda, double grdec0, double gr0, double c, int32_t b);

    Grid2D<AggradInfo>* map() const { return _amap; }
    const std::vector<ChannelCell>& channelCells() const { return _cells; }

private:
    /// The kept map reshaped to this geometry when its cells suffice, otherwise a new one in its place.
    Grid2D<AggradInfo>& keptMap(double dx, double dy, int32_t nx, int32_t ny, double ox, double oy);
    /// Starts every cell of the map afresh with the domain's surface elevation [m], extrapolated
    /// beyond it; `b` is the rows below the domain, `widthY` the rows it may extrapolate over.
    void resetMap(int32_t b, int32_t widthY);
    /// Lists in the buffers the channel cells that seed the map and marks their map cells as seeds.
    void listSeeds();
    /// The buffers' grain size of each seed of a turbiditic flood, from its flow at the height of
    /// the banks; the map's feeders are not written yet.
    void seedGrainSizes(double H, int32_t b, double threshold, bool quick);
    /// Highest dry elevation around the domain column (i, j) [m], `fallback` where nothing is known.
    double bankElevation(int32_t i, int32_t j, double fallback) const;
    /// The deposit of a flooded cell inside the domain.
    FloodDeposit depositOf(const AggradInfo& cell, int32_t b);
    /// The facies of a deposit of grain class 1 to 14: overbank up to class 4, levee above.
    Facies depositFacies(int grainClass);
    /// Lays the deposits into their domain columns and books them in the budget.
    void depositCells();

    Domain& _domain;
    const Channel& _channel;
    const Parameters& _parameters;
    Tracer& _tracer;
    MassBalance& _mb;
    GaussianDistributionGenerator& _gauss;
    int32_t _iteration = 0;
    int32_t _margin = 0;
    FloodBuffers& _buffers;
    /// The kept map once built for this flood, otherwise null.
    Grid2D<AggradInfo>* _amap = nullptr;
    std::vector<ChannelCell>& _cells;
    /// The facies of each grain class, built when the flood first lays it.
    std::array<Facies, MD_NB_CLASS_GR> _faciesByClass{};
};

}  // namespace ravol
