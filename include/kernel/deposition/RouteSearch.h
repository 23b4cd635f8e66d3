#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kernel/channel/ChannelCell.h"
#include "kernel/deposition/PathCell.h"
#include "kernel/deposition/RouteStatus.h"
#include "kernel/foundation/grids/Grid2D.h"

namespace ravol {

class Domain;
class UniformDistributionGenerator;

/// The altered topography of the domain and the randomised steepest-path walk that traces new
/// channel routes over it. The altered elevation of a column [m, relative] is its water surface
/// lowered where the deposit erodes easily and near conditioning wells, plus a tiny noise; the walk
/// descends it (or climbs it, upstream) cell by cell from a start cell to the margin line.
/// Reads the columns' tops, water depths, erodibilities and wells; writes only the altered
/// elevations and the border extrema. A walk needs the domain's margins.
class RouteSearch {
public:
    /// Cells and normalised weights of the candidates of one step (at most the eight neighbours).
    struct Candidates {
        std::array<std::pair<int32_t, int32_t>, 8> cells{};
        std::array<double, 8> weights{};
        std::array<double, 8> slopes{};
        std::array<double, 8> angles{};
        int32_t count = 0;
    };

    static void computeAlteredTopography(Domain& domain, double depth,
                                         UniformDistributionGenerator& generator);
    static bool findSteepestPath(const Domain& domain, const Grid2D<PointPair>* channelCells,
                                 UniformDistributionGenerator& generator, int32_t prevI, int32_t prevJ,
                                 int32_t startI, int32_t startJ, ChannelPoint*& point,
                                 std::vector<PathCell>& path, RouteStatus& status, double depth,
                                 bool upstream);
    static std::string pathFailureName(RouteStatus status);
    /// Candidate neighbours of (i, j) with surface S and tilted altered elevation A, coming from
    /// (pi, pj); returns their count.
    static int32_t collectPathCandidates(const Domain& domain, int32_t i, int32_t j, double S, double A,
                                         int32_t pi, int32_t pj, bool escape, bool upstream, double tolerance,
                                         Candidates& out);
    /// Whether cell (i, j) lies past the margin line the walk heads for.
    static bool isCellPastMargin(const Domain& domain, int32_t i, int32_t j, bool upstream);
    /// Angle between the last step (lx, ly) and the next step (sx, sy) [rad], in steps of PI / 4.
    static double turningAngle(int64_t lx, int64_t ly, int32_t sx, int32_t sy);
};

}  // namespace ravol
