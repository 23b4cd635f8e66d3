/*
 * Finds a route by walking from cell to cell, downstream or, with all comparisons mirrored,
 * upstream. computeAlteredTopography prepares the ground by storing in each column an altered
 * elevation that combines relief, erodibility, wells and noise. findSteepestPath then starts a
 * Walk, which asks collectPathCandidates for the weighted neighbours of each cell and draws one.
 * The altered elevation steers the walk, while the real surface limits the height of a step and is
 * what the path records. The walk ends past the margin, on a channel cell, on its own track or
 * where no neighbour qualifies.
 */
#include "kernel/deposition/RouteSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "kernel/channel/ChannelPoint.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/geometry/ShortPi.h"
#include "kernel/foundation/geometry/Vector2D.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"
#include "kernel/wells/Well.h"

namespace ravol {
namespace {

double surfaceAt(const Domain& domain, int32_t i, int32_t j) {
    return domain.getExtrapolatedElevation(true, true, i, j);
}

double alteredAt(const Domain& domain, int32_t i, int32_t j) {
    return domain.getExtrapolatedElevation(false, true, i, j, INT_MAX, INT_MAX, true);
}

/// Whether index `v` has both neighbours v - 1 and v + 1 in the int32 range.
bool hasNeighbours(int32_t v) {
    // Tested before adding or subtracting 1, since signed overflow is undefined.
    return v > std::numeric_limits<int32_t>::min() && v < std::numeric_limits<int32_t>::max();
}

// Coordinates relative to the grid origin, in which the margin and border tests are made.
Point2D localPoint(const Domain& domain, int32_t i, int32_t j) {
    return Point2D(i * domain.get_dx(), j * domain.get_dy());
}

/// One walk: its cells, its visited grid over the widened domain, and its debug lines.
class Walk {
public:
    Walk(const Domain& domain, const Grid2D<PointPair>* channelCells, UniformDistributionGenerator& generator,
         double depth, bool upstream)
        : _domain(domain),
          _cells(channelCells),
          _generator(generator),
          _tolerance(2.0 * depth),
          _upstream(upstream),
          _mx(domain.getMarginX()),
          _my(domain.getMarginY()) {
        Tracer* tracer = domain.getTracer();
        _trace = tracer != nullptr && tracer->isTraceAvulsionOrConstruction() ? tracer : nullptr;
    }

    bool run(int32_t pi, int32_t pj, int32_t ci, int32_t cj, ChannelPoint*& point,
             std::vector<PathCell>& path, RouteStatus& status);

private:
    /// Start test: both cells erodible and no step higher than the tolerance.
    bool startIsValid(int32_t pi, int32_t pj, int32_t ci, int32_t cj) const;
    bool insideBox(int32_t i, int32_t j) const;
    bool insideWidened(int32_t i, int32_t j) const;
    bool isVisited(int32_t i, int32_t j) const { return *_visited->at(i + _mx, j + _my); }
    bool intersectsItself(int32_t ci, int32_t cj, int32_t pi, int32_t pj) const;
    bool isPastOtherBorder(const Point2D& local) const;
    /// The end of a walk that reached the margin line or left the box; its status.
    bool finish(int32_t ci, int32_t cj, std::vector<PathCell>& path, RouteStatus& status) const;
    int32_t choose(const RouteSearch::Candidates& candidates) const;
    void debugCell(const std::string& head, int32_t pi, int32_t pj, int32_t ci, int32_t cj) const;

    const Domain& _domain;
    const Grid2D<PointPair>* _cells = nullptr;
    // Shared with the caller: each draw advances its sequence, so the order of draws affects
    // reproducibility.
    UniformDistributionGenerator& _generator;
    // Greatest height of a step on the real surface, twice the depth: a depth of 3 gives 6.
    double _tolerance = 0.0;
    bool _upstream = false;
    // Margins in cells. They are added to a cell's indices to address _visited and _cells, whose
    // origin is the corner of the widened domain.
    int32_t _mx = 0;
    int32_t _my = 0;
    // Erodibilities of the two starting cells, set once by run; the debug lines repeat them for
    // later cells too.
    double _startErodPrev = 0.0;
    double _startErodCur = 0.0;
    Tracer* _trace = nullptr;
    // Allocated by run only after the start test has passed.
    std::unique_ptr<Grid2D<bool>> _visited;
};

bool Walk::startIsValid(int32_t pi, int32_t pj, int32_t ci, int32_t cj) const {
    if (_startErodPrev <= 0.0 || _startErodCur <= 0.0) return false;
    return std::abs(surfaceAt(_domain, ci, cj) - surfaceAt(_domain, pi, pj)) <= _tolerance;
}

// The outermost limit of a walk, ten margins beyond the grid: with 100 cells and a margin of 5, i
// may run from -49 to 149. The 64-bit arithmetic keeps the products from overflowing.
bool Walk::insideBox(int32_t i, int32_t j) const {
    const int64_t nx = _domain.get_nx();
    const int64_t ny = _domain.get_ny();
    return -10 * int64_t{_mx} < i && i < nx + 10 * int64_t{_mx} && -10 * int64_t{_my} < j &&
           j < ny + 10 * int64_t{_my};
}

// The range that _visited covers: with 100 cells and a margin of 5, i runs from -5 to 104.
bool Walk::insideWidened(int32_t i, int32_t j) const {
    return -int64_t{_mx} <= i && i < int64_t{_domain.get_nx()} + _mx && -int64_t{_my} <= j &&
           j < int64_t{_domain.get_ny()} + _my;
}

// Besides stepping on a visited cell, squeezing between two visited cells counts as a crossing.
// After a step from (4, 5) to (5, 5) the cells (5, 4) and (5, 6) are examined, and both must be
// visited. Cells in the row or column of the previous cell are left out, since the track itself
// passes there.
bool Walk::intersectsItself(int32_t ci, int32_t cj, int32_t pi, int32_t pj) const {
    if (isVisited(ci, cj)) return true;
    static const std::array<std::pair<int32_t, int32_t>, 4> sides = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    int32_t count = 0;
    for (const auto& [di, dj] : sides) {
        const int32_t ni = ci + di;
        const int32_t nj = cj + dj;
        if (ni != pi && nj != pj && insideWidened(ni, nj) && isVisited(ni, nj)) ++count;
    }
    return count >= 2;
}

// The border a walk must not leave by: the downstream one for an upstream walk, the upstream one
// otherwise.
bool Walk::isPastOtherBorder(const Point2D& local) const {
    return _upstream ? _domain.isPastDownstreamBorder(local) : _domain.isPastUpstreamBorder(local);
}

// The order of the tests decides the status: a cell beyond both the wrong border and the box is a
// wrong exit. On success the final cell is added, so the path ends with the cell that left the
// domain.
bool Walk::finish(int32_t ci, int32_t cj, std::vector<PathCell>& path, RouteStatus& status) const {
    if (path.empty()) {
        status = RouteStatus::TOO_SHORT;
        return false;
    }
    if (isPastOtherBorder(localPoint(_domain, ci, cj))) {
        status = RouteStatus::WRONG_EXIT;
        return false;
    }
    if (!insideBox(ci, cj)) {
        status = RouteStatus::OUTSIDE_EXTRAPOLATED;
        return false;
    }
    const double s = surfaceAt(_domain, ci, cj);
    path.push_back({ci, cj, s});
    if (_trace != nullptr) {
        _trace->debug("     Current point (" + NumberText::integer(ci) + ", " + NumberText::integer(cj) +
                      ") : true_topo = " + NumberText::general(s));
    }
    status = RouteStatus::OK;
    return true;
}

// Draws an index in proportion to the weights, which collectPathCandidates has scaled to a sum of
// 1. For weights 0.5, 0.3 and 0.2, a draw of 0.6 passes 0.5 and stops at 0.8, giving index 1. A
// single candidate uses up no draw.
int32_t Walk::choose(const RouteSearch::Candidates& candidates) const {
    if (candidates.count == 1) return 0;
    const double u = _generator.draw();
    double sum = 0.0;
    for (int32_t k = 0; k < candidates.count; ++k) {
        sum += candidates.weights[static_cast<size_t>(k)];
        if (sum >= u) return k;
    }
    // Rounding can leave the sum just below the draw; the last candidate then takes it.
    return candidates.count - 1;
}

void Walk::debugCell(const std::string& head, int32_t pi, int32_t pj, int32_t ci, int32_t cj) const {
    if (_trace == nullptr) return;
    _trace->debug(head + " true_topo_prev = " + NumberText::general(surfaceAt(_domain, pi, pj)) +
                  " true_topo_cur = " + NumberText::general(surfaceAt(_domain, ci, cj)) +
                  " true_erod_prev = " + NumberText::general(_startErodPrev) +
                  " true_erod_cur = " + NumberText::general(_startErodCur));
}

// Returns true with OK when the walk gets past the margin, or with CUTOFF when it meets a channel
// cell, which then sets point. A cutoff beyond the opposite border keeps the CUTOFF status but
// returns false, so callers must look at both.
bool Walk::run(int32_t pi, int32_t pj, int32_t ci, int32_t cj, ChannelPoint*& point,
               std::vector<PathCell>& path, RouteStatus& status) {
    path.clear();
    point = nullptr;
    // Also the status reported when the widened size is unavailable or the start test fails.
    status = RouteStatus::TOO_SHORT;
    int32_t nx = 0;
    int32_t ny = 0;
    if (!_domain.getWidenedSize(nx, ny)) return false;
    // Lowest altered elevation reached so far, or the highest for an upstream walk; the previous
    // cell gives the first value.
    double extreme = alteredAt(_domain, pi, pj);
    _startErodPrev = _domain.getExtrapolatedErodibility(pi, pj);
    _startErodCur = _domain.getExtrapolatedErodibility(ci, cj);
    debugCell("     Start point (" + NumberText::integer(pi) + ", " + NumberText::integer(pj) + ") :", pi, pj,
              ci, cj);
    if (!startIsValid(pi, pj, ci, cj)) return false;
    _visited = std::make_unique<Grid2D<bool>>(_domain.get_dx(), _domain.get_dy(), nx, ny, 0.0, 0.0, 1);
    RouteSearch::Candidates candidates;
    for (;;) {
        // Tested before the grids are touched. Between the widened domain and the box the walk
        // goes on, but without the tests for crossing itself or meeting a channel.
        if (!insideBox(ci, cj) || RouteSearch::isCellPastMargin(_domain, ci, cj, _upstream)) {
            return finish(ci, cj, path, status);
        }
        if (insideWidened(ci, cj)) {
            if (intersectsItself(ci, cj, pi, pj)) {
                status = path.size() >= 2 ? RouteStatus::SELF_INTERSECTION : RouteStatus::TOO_SHORT;
                return false;
            }
            // A null entry means that no channel point lies in the cell.
            ChannelPoint* met = _cells != nullptr ? _cells->at(ci + _mx, cj + _my)->first : nullptr;
            if (met != nullptr) {
                point = met;
                if (path.size() < 2) {
                    status = RouteStatus::TOO_SHORT;
                    return false;
                }
                status = RouteStatus::CUTOFF;
                return !isPastOtherBorder(*met);
            }
            *_visited->at(ci + _mx, cj + _my) = true;
        }
        const double s = surfaceAt(_domain, ci, cj);
        path.push_back({ci, cj, s});
        debugCell("     Current point (" + NumberText::integer(ci) + ", " + NumberText::integer(cj) + ") : ",
                  pi, pj, ci, cj);
        const double a = alteredAt(_domain, ci, cj);
        // Progress is measured against the extreme, not the last cell. Going downstream with an
        // extreme of 12.0, a cell at 11.5 is normal and becomes the extreme; a following 11.8 is
        // not, so the walk is in a depression until it drops below 11.5.
        const bool normal = _upstream ? a > extreme : a < extreme;
        if (normal) {
            extreme = a;
        } else if (_trace != nullptr) {
            _trace->debug(std::string(_upstream ? "     Leaving bump (" : "     Leaving depression (") +
                          NumberText::general(a) + (_upstream ? " < " : " > ") +
                          NumberText::general(extreme) + ") at i,j = " + NumberText::integer(ci) + "," +
                          NumberText::integer(cj));
        }
        // Off the normal course the walk is in escape mode, where neighbours need not continue the
        // descent but must lie ahead.
        int32_t count = RouteSearch::collectPathCandidates(_domain, ci, cj, s, a, pi, pj, !normal, _upstream,
                                                           _tolerance, candidates);
        // A normal cell with no neighbour further on is the bottom of a hollow, or the top of a
        // bump going upstream; it gets a second try in escape mode.
        if (count == 0 && normal) {
            count = RouteSearch::collectPathCandidates(_domain, ci, cj, s, a, pi, pj, true, _upstream,
                                                       _tolerance, candidates);
        }
        if (count == 0) {
            status = RouteStatus::DEPRESSION_TRAP;
            return false;
        }
        const auto [ni, nj] = candidates.cells[static_cast<size_t>(choose(candidates))];
        pi = ci;
        pj = cj;
        ci = ni;
        cj = nj;
    }
}

}  // namespace

// Stores in each column its top lowered by erodibility and well influence, both scaled by the
// relief, plus a little noise. The draws are made in a fixed cell order, which together with the
// seeds determines the result.
void RouteSearch::computeAlteredTopography(Domain& domain, double depth,
                                           UniformDistributionGenerator& generator) {
    const int32_t nx = domain.get_nx();
    const int32_t ny = domain.get_ny();
    Tracer* tracer = domain.getTracer();
    double topMin = UNDEFINED_REAL;
    double topMax = -UNDEFINED_REAL;
    std::vector<std::pair<const Well*, double>> wells;
    for (int32_t j = 0; j < ny; ++j) {
        for (int32_t i = 0; i < nx; ++i) {
            const DepositionSet* column = domain.at(i, j);
            topMin = std::min(topMin, column->getTop(false));
            topMax = std::max(topMax, column->getTop(false));
            // Each column holding a well adds an entry with its own random weight, applied to that
            // well for the whole domain.
            if (column->getWell() != nullptr) wells.emplace_back(column->getWell(), 1.0 + generator.draw());
        }
    }
    // The depth is a lower bound, so erodibility still matters on a flat surface: tops from 100 to
    // 102 with a depth of 5 give a range of 5.
    const double range = std::max(depth, topMax - topMin);
    RAVOL_CHECK(domain.getSeedGenerator() != NULL);
    // Tiny noise separates cells of equal elevation, which the strict comparisons of the walk
    // would otherwise reject.
    UniformDistributionGenerator noise(*domain.getSeedGenerator(), -1e-5, 1e-5);
    const double factor = 1.0 + generator.draw();
    const double coef = domain.getErodibilityCoef();
    // A coefficient of 0 (every erodibility 0) or worse would put infinite or undefined elevations
    // into the walk: the erodibility term is then left out.
    const bool useErodibility = coef > 0.0 && std::isfinite(coef) && coef < UNDEFINED_REAL;
    if (!useErodibility && tracer != nullptr) {
        tracer->warning("Erodibility coefficient is " + NumberText::general(coef) +
                        ": erodibility is ignored in the altered topography");
    }
    // Only warns; the value is stored all the same.
    const auto check = [tracer](double z, int32_t i, int32_t j) {
        if (z >= UNDEFINED_REAL && tracer != nullptr) {
            tracer->warning("Computed altered topo is invalid at cell (" + NumberText::integer(i) + "," +
                            NumberText::integer(j) + ")");
        }
    };
    double zMax = -UNDEFINED_REAL;
    for (int32_t j = 0; j < ny; ++j) {
        for (int32_t i = 0; i < nx; ++i) {
            DepositionSet* column = domain.at(i, j);
            const double e = useErodibility ? column->erodibility() * factor / coef : 0.0;
            double w = 0.0;
            for (const auto& [well, weight] : wells)
                w += well->evaluateConditioning(column->_location) * weight;
            const double n = noise.draw();
            // Erodible ground and high well values become low and attract a downstream walk. With
            // a column erodibility equal to coef, a factor of 1.5, no wells and a range of 5, the
            // cell is lowered by 7.5.
            const double z = n + column->getTop(true) - (e + w) * range;
            zMax = std::max(zMax, z);
            check(z, i, j);
            column->setAlteredElevation(z);
        }
    }
    // Needs the maximum over all cells, hence a second pass. It shifts the altered surface so that
    // its highest point matches topMax: a maximum of 97 against 102 raises each cell by 5.
    for (int32_t j = 0; j < ny; ++j) {
        for (int32_t i = 0; i < nx; ++i) {
            DepositionSet* column = domain.at(i, j);
            const double z = column->getAlteredElevation() - (zMax - topMax);
            check(z, i, j);
            // Kept within the elevations a saved block may hold; the walk only compares neighbours,
            // and no real relief comes near that floor.
            column->setAlteredElevation(std::clamp(z, -InputLimits::ELEVATION, InputLimits::ELEVATION));
        }
    }
    // Placed after both passes so that they follow the final elevations.
    domain.computeBorderMinima();
    domain.computeBorderMaxima();
}

// A new Walk for each call means that cells visited by one search do not block the next.
bool RouteSearch::findSteepestPath(const Domain& domain, const Grid2D<PointPair>* channelCells,
                                   UniformDistributionGenerator& generator, int32_t prevI, int32_t prevJ,
                                   int32_t startI, int32_t startJ, ChannelPoint*& point,
                                   std::vector<PathCell>& path, RouteStatus& status, double depth,
                                   bool upstream) {
    Walk walk(domain, channelCells, generator, depth, upstream);
    return walk.run(prevI, prevJ, startI, startJ, point, path, status);
}

std::string RouteSearch::pathFailureName(RouteStatus status) {
    switch (status) {
        case RouteStatus::CUTOFF:
            return "Cutoff";
        case RouteStatus::OK:
            return "OK";
        case RouteStatus::SELF_INTERSECTION:
            return "Self intersection";
        case RouteStatus::WRONG_EXIT:
            return "Exit upstream or downstream";
        case RouteStatus::TOO_SHORT:
            return "New path too short";
        case RouteStatus::DEPRESSION_TRAP:
            return "Depression trap";
        case RouteStatus::OUTSIDE_EXTRAPOLATED:
            return "Path goes outside extrapolated domain";
        case RouteStatus::BOTH_IN_MARGINS:
            return "Both old and new path are in margins";
        case RouteStatus::NOT_COMPLETED:
            return "Unable to complete path up to margins";
        default:
            return "Unknown reason";
    }
}

// The margin a walk is heading for: upstream for an upstream walk, downstream otherwise.
bool RouteSearch::isCellPastMargin(const Domain& domain, int32_t i, int32_t j, bool upstream) {
    const Point2D local = localPoint(domain, i, j);
    return upstream ? domain.isPastUpstreamMargin(local) : domain.isPastDownstreamMargin(local);
}

// Angle between the last step (lx, ly) and the next (sx, sy), found by comparing components. After
// a diagonal (1, 1), step (1, 0) gives an eighth of a turn, (1, -1) a quarter and (-1, 0) three
// eighths. A full reversal has no case of its own because the caller skips the previous cell.
double RouteSearch::turningAngle(int64_t lx, int64_t ly, int32_t sx, int32_t sy) {
    if (sx == lx && sy == ly) return 0.0;
    if (lx != 0 && ly != 0) {
        if (sx == 0 && sy == ly) return SHORT_PI / 4;
        if (sx == lx) return sy != 0 ? SHORT_PI / 2 : SHORT_PI / 4;
        if (sy == ly) return SHORT_PI / 2;
        return 3 * SHORT_PI / 4;
    }
    if (sx == 0 || sy == 0) return SHORT_PI / 2;
    if (sx == lx || sy == ly) return SHORT_PI / 4;
    return 3 * SHORT_PI / 4;
}

// Fills out with the neighbours the walk may enter and returns their number. S is the real and A
// the altered elevation of the current cell. The first loop filters, the second drops candidates
// that lose out and computes the weights.
int32_t RouteSearch::collectPathCandidates(const Domain& domain, int32_t i, int32_t j, double S, double A,
                                           int32_t pi, int32_t pj, bool escape, bool upstream,
                                           double tolerance, Candidates& out) {
    out.count = 0;
    // A previous cell that saturated to an end of the index range (a centerline point far out of the
    // grid) lies anywhere from the current one: the last step is measured in 64 bits. A cell at such
    // an end has no neighbour to go to.
    if (!hasNeighbours(i) || !hasNeighbours(j)) return 0;
    const int64_t lx = int64_t{i} - pi;
    const int64_t ly = int64_t{j} - pj;
    const double fx = upstream ? -domain.getFlowCos() : domain.getFlowCos();
    const double fy = upstream ? -domain.getFlowSin() : domain.getFlowSin();
    // Component of the last step along the walking direction; x is the component across it.
    const double g = lx * fx + ly * fy;
    const double x = lx * fy - ly * fx;
    bool anyRightWay = false;
    for (const Vector2D& step : NEIGHBOUR_OFFSETS) {
        const int32_t sx = static_cast<int32_t>(step.get_abscissa());
        const int32_t sy = static_cast<int32_t>(step.get_ordinate());
        const int32_t ni = i + sx;
        const int32_t nj = j + sy;
        if (ni == pi && nj == pj) continue;
        if (escape) {
            const double h = sx * fx + sy * fy;
            // Normally a step must advance along the walking direction: for flow along +i only the
            // three cells with sx = 1 pass. If the last step went straight against it, the walk
            // must keep going that way, which prevents it from turning back into the hollow.
            const bool ahead = g >= 0.0 || std::abs(x) > 1e-6 ? h > 0.0 : h < 0.0;
            if (!ahead) continue;
        }
        if (domain.getExtrapolatedErodibility(ni, nj) <= 0.0) continue;
        // Compares real surfaces, so noise and erodibility cannot forbid a step.
        if (std::abs(surfaceAt(domain, ni, nj) - S) >= tolerance) continue;
        const double a = alteredAt(domain, ni, nj);
        // Written with a negation so that an undefined comparison (NaN) rejects the cell as well.
        if (!escape && (upstream ? !(a > A) : !(a < A))) continue;
        // Dividing by the true distance keeps diagonal steps from looking steeper than they are.
        const double length = sx == 0   ? domain.get_dy()
                              : sy == 0 ? domain.get_dx()
                                        : domain.getCellDiagonal();
        const size_t k = static_cast<size_t>(out.count++);
        out.cells[k] = {ni, nj};
        out.slopes[k] = (a - A) / length;
        out.angles[k] = turningAngle(lx, ly, sx, sy);
        anyRightWay = anyRightWay || (upstream ? out.slopes[k] > 0.0 : out.slopes[k] < 0.0);
    }
    // Compacts the arrays in place; kept never exceeds k, so no entry is overwritten before it is
    // read.
    int32_t kept = 0;
    double sum = 0.0;
    for (int32_t k = 0; k < out.count; ++k) {
        const size_t src = static_cast<size_t>(k);
        const double slope = out.slopes[src];
        const bool rightWay = upstream ? slope > 0.0 : slope < 0.0;
        // One candidate sloping the right way is enough to discard all others. This matters in
        // escape mode only, since otherwise the first loop has already rejected them.
        if (anyRightWay && !rightWay) continue;
        // Favours going straight on: the factor is 1 straight ahead, about 0.73 for an eighth of a
        // turn, 0.25 for a quarter and 0.02 for three eighths.
        const double w = std::pow((std::cos(out.angles[src]) + 1.0) * 0.5, 2);
        // On the right way the steepest slope is preferred, otherwise the gentlest, with a floor
        // that avoids dividing by zero. Downstream, a slope of -0.02 straight ahead and one of
        // -0.04 at a right angle weigh 0.02 and 0.01, that is two thirds and one third.
        const double weight = anyRightWay ? w * std::abs(slope) : w / std::max(std::abs(slope), 1e-6);
        const size_t dst = static_cast<size_t>(kept++);
        out.cells[dst] = out.cells[src];
        out.slopes[dst] = slope;
        out.angles[dst] = out.angles[src];
        out.weights[dst] = weight;
        sum += weight;
    }
    out.count = kept;
    // With nothing kept the loop does not run, so the zero sum is not used as a divisor.
    for (int32_t k = 0; k < kept; ++k) out.weights[static_cast<size_t>(k)] /= sum;
    return kept;
}

}  // namespace ravol
