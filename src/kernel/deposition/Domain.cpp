/*
 * Holds the simulated deposits as a regular grid of columns and gives one entry point for
 * building, querying, filling, saving and reloading them. The flow direction and margins define a
 * rotated flow frame; the border extrema found with it feed the elevations extrapolated outside
 * the grid, so the slope and direction must be set before margin tests or extrapolation are used.
 * Whole-grid passes walk the columns row by row and report deposits to a shared mass balance,
 * while a tally attached to the columns follows the block's composition. Sampling, measures,
 * export, wells, routing and surface replacement are handed to helper classes that work on this
 * grid.
 */
#include "kernel/deposition/Domain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "interface/iChannel.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/BlockExporter.h"
#include "kernel/deposition/BlockTally.h"
#include "kernel/deposition/DomainMeasures.h"
#include "kernel/deposition/DomainWells.h"
#include "kernel/deposition/ErodibilityMaps.h"
#include "kernel/deposition/RegularSampler.h"
#include "kernel/deposition/RouteSearch.h"
#include "kernel/deposition/SurfaceReplacer.h"
#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/facies/FaciesRegistry.h"
#include "kernel/foundation/geometry/ShortPi.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/Well.h"
#include "kernel/wells/WellStat.h"

namespace ravol {

namespace {

// Half the width of one of the eight direction sectors. The sector of a step along +x is centred
// on angle 0, so it spans the last and the first half sector of the turn, and the other seven
// start from this value.
constexpr double OCTANT = 0.39269908125;

// "<label> , <value> , " of the global lines.
std::string valueLine(const std::string& label, double value) {
    return label + " , " + NumberText::general(value) + " , ";
}

// Matching is the share of the observed data that the simulation reproduces, in percent: a match
// of 0.3 for data of 0.4 gives 75 %. Without any data of that row the ratio has no meaning, so N/A
// is written instead of dividing by zero.
std::string matchingLine(const std::string& label, const WellStat& total, WellStat::Row row) {
    const double data = total.value(row, WellStat::Data);
    if (data > 0)
        return label + " , " + NumberText::general(total.value(row, WellStat::Match) * 100 / data) + " %, ";
    return label + " , N/A, ";
}

// The registered code of a built-in facies, or its usual code when the registry lacks it.
Facies registeredFacies(const std::string& abbreviation, uint8_t usual) {
    // The lookup result is ignored on purpose: a failed search leaves the usual code in place,
    // which is the fallback.
    uint8_t code = usual;
    FaciesRegistry::instance().findCode(abbreviation, code);
    return Facies(code, 1);
}

// An index folded into an axis of n cells: mirrored about the border cell, turning back every band
// of w cells.
struct Fold {
    // Cell to read instead of the requested one; equal to the request when that is already inside.
    int32_t index = 0;
    bool outside = false;
    // True in the bands where the value is reflected through the border value, false in the bands
    // in between, where it is only blended.
    bool mirrored = false;
    double weight = 0.0;  // (distance / w)^2
    int32_t edge = 0;     // border cell on the side of the index
};

// Maps an index to an inside cell and tells how far it lies from the border. With n = 10 and
// margin = 4, w is 4: k = 11 gives r = 2, index 7, mirrored, weight (2/4)^2 = 0.25; k = 15 gives r
// = 6, index 9 - (8 - 6) = 7, not mirrored, same weight; k = 17 gives r = 0 and is back on border
// cell 9.
Fold foldIndex(int32_t k, int32_t n, int32_t margin) {
    Fold fold;
    fold.index = k;
    if (k >= 0 && k < n) return fold;
    // The band may not exceed n - 1 cells, or the fold would run past the opposite border, and it
    // is at least 1 so that the modulo below never divides by zero. An unset margin of INT_MAX
    // therefore folds over the whole axis.
    const int64_t w = std::max<int64_t>(1, std::min<int64_t>(margin, int64_t{n} - 1));
    int64_t folded = 0;
    int64_t distance = 0;
    if (k >= n) {
        const int64_t r = (int64_t{k} - n + 1) % (2 * w);
        fold.mirrored = r <= w;
        folded = fold.mirrored ? n - 1 - r : n - 1 - (2 * w - r);
        distance = n - 1 - folded;
        fold.edge = n - 1;
    } else {
        // The low side counts its distance from cell 0 directly: with w = 4, k = -3 gives r = 3,
        // index 3 and weight 9/16. The 64-bit negation stays valid even for the smallest 32-bit
        // index.
        const int64_t r = (-int64_t{k}) % (2 * w);
        fold.mirrored = r <= w;
        folded = fold.mirrored ? r : 2 * w - r;
        distance = folded;
        fold.edge = 0;
    }
    fold.outside = true;
    fold.index = static_cast<int32_t>(folded);
    const double ratio = static_cast<double>(distance) / static_cast<double>(w);
    fold.weight = ratio * ratio;
    return fold;
}

// Mirrors the cell value V(i', j') toward the border values of a cell outside the grid.
// `bound` is applied after each blend (border range clamping, or nothing); `value(a, b)` reads
// an inside cell.
template <typename Value, typename Bound>
double extrapolate(const Fold& x, const Fold& y, Value value, Bound bound) {
    // The fold is undone one axis at a time, y first. With an inside value of 12, a border value
    // of 10 and weight 0.25, the blend is 0.75 * 12 + 0.25 * 10 = 11.5, and the mirrored result is
    // 2 * 10 - 11.5 = 8.5. At weight 1 the blend equals the border value, so mirrored and
    // unmirrored bands meet without a jump.
    double w = value(x.index, y.index);
    if (y.outside) {
        const double e = value(x.index, y.edge);
        w = bound((1.0 - y.weight) * w + y.weight * e);
        if (y.mirrored) w = 2.0 * e - w;
        w = bound(w);
    }
    if (!x.outside) return w;
    // The x step needs the border value at the requested row. When y is outside too, that value is
    // itself extrapolated along the border column from the corner, so that cells beyond a corner
    // follow the same rule as those beside an edge.
    double edgeValue = value(x.edge, y.index);
    if (y.outside) {
        const double corner = value(x.edge, y.edge);
        edgeValue = (1.0 - y.weight) * edgeValue + y.weight * corner;
        if (y.mirrored) edgeValue = 2.0 * corner - edgeValue;
    }
    w = bound((1.0 - x.weight) * w + x.weight * edgeValue);
    if (x.mirrored) w = 2.0 * edgeValue - w;
    return bound(w);
}

}  // namespace

Domain::Domain(MeanderCalculator* calc, SeedGenerator* seed, MassBalance* mb, Topo* flat, double dx,
               double dy, int32_t nx, int32_t ny, const Point2D& location, double rotation,
               double referenceElevation, int32_t iteration, Facies facies)
    : Grid2D<DepositionSet>(dx, dy, nx, ny, 0.0, 0.0, 1), _seed(seed), _mb(mb), _flat(flat) {
    initialize(calc, location, rotation, referenceElevation, iteration, facies);
}

// This form creates its own calculator and keeps it for the life of the domain; it takes no seed,
// mass balance or flattening surface. The calculator is built in the initializer list, so it
// exists when the shared set-up asks it for the tracer and the default erodibility.
Domain::Domain(Tracer* tracer, Parameters* parameters, double dx, double dy, int32_t nx, int32_t ny,
               const Point2D& location, double rotation, double referenceElevation)
    : Grid2D<DepositionSet>(dx, dy, nx, ny, 0.0, 0.0, 1),
      _ownCalc(std::make_unique<MeanderCalculator>(parameters, tracer)) {
    initialize(_ownCalc.get(), location, rotation, referenceElevation, 0, Facies());
}

Domain::~Domain() = default;

// Gives the bytes needed by a grid of this size before it is allocated. Empty or negative sizes
// cost 0, and a product that would overflow is reported as the largest 64-bit value, so that a
// comparison with the available memory still refuses it.
uint64_t Domain::estimateMemory(int32_t nx, int32_t ny) {
    // A column's one-level erodibility profile lives on the heap: 8 bytes and the allocator's header,
    // rounded up to its smallest block.
    constexpr uint64_t PROFILE_BYTES = 32;
    constexpr uint64_t COLUMN_BYTES = sizeof(DepositionSet) + PROFILE_BYTES + BlockTally::BYTES_PER_COLUMN;
    if (nx <= 0 || ny <= 0) return 0;
    const uint64_t nodes = static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny);
    return nodes > std::numeric_limits<uint64_t>::max() / COLUMN_BYTES ? std::numeric_limits<uint64_t>::max()
                                                                       : nodes * COLUMN_BYTES;
}

// Set-up shared by both constructors. Location and rotation are set before the column loop because
// each column stores its world position, which depends on them; the tally is created before it
// because each column joins it.
void Domain::initialize(MeanderCalculator* calc, const Point2D& location, double rotation,
                        double referenceElevation, int32_t iteration, Facies facies) {
    RAVOL_CHECK(calc != NULL);
    _calc = calc;
    _tracer = calc->getTracer();
    _erodCoef = calc->defaultErodCoef();
    _meanErod = _erodCoef;
    set_location(location.get_abscissa(), location.get_ordinate(), referenceElevation);
    set_rotation(rotation);
    const std::vector<double> profile(1, _erodCoef);
    _tally =
        std::make_unique<BlockTally>(_first_element, static_cast<size_t>(_nx) * static_cast<size_t>(_ny));
    // One pass over the columns: a block of a million columns is more than the caches hold.
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) {
            DepositionSet* column = at(i, j);
            column->joinBlock(_tally.get());
            column->setAge(static_cast<uint32_t>(iteration));
            column->setTopFacies(facies);
            column->setErodibility(profile, UNDEFINED_REAL, 0.0);
            column->_location = index_to_local(i, j);
            column->_location_geo = index_to_world(i, j);
            column->setReferenceElevation(referenceElevation);
        }
    }
    // This comes after the loop so that the shifts are written to columns that already have their
    // reference elevation and starting state.
    applyFlattening();
    _cellDiagonal = std::sqrt(get_dx() * get_dx() + get_dy() * get_dy());
}

// Deposits that change the balance go through this accessor, so a domain without a mass balance
// stops at the check rather than dereferencing a null pointer.
MassBalance& Domain::massBalance() const {
    RAVOL_CHECK(_mb != NULL);
    return *_mb;
}

// ---------------------------------------------------------------------------------------------
// Grid, place in the world and whole-grid queries

void Domain::applyFlattening() {
    if (_flat == nullptr || !_flat->has_values()) return;
    // The surface's own lowest defined node, whatever values it held before.
    double lowest = UNDEFINED_REAL;
    for (int32_t j = 0; j < _flat->get_ny(); ++j) {
        for (int32_t i = 0; i < _flat->get_nx(); ++i) {
            double value = UNDEFINED_REAL;
            if (_flat->get_value_2d(i, j, value) && value != UNDEFINED_REAL) lowest = std::min(lowest, value);
        }
    }
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) {
            double value = UNDEFINED_REAL;
            // A node the surface does not define leaves its column unflattened.
            const bool defined = _flat->get_value_2d(i, j, value) && value != UNDEFINED_REAL;
            at(i, j)->setFlatteningShift(defined ? value - lowest : 0.0);
        }
    }
}

// Share of columns whose limit still stands above their top, water included, as a whole
// percentage. The value is truncated, yet a non-zero count never shows as 0: 57 columns out of
// 1000 give 5, and 3 out of 1000 give 1. Zero thus means that no column has room left.
int32_t Domain::percentBelowUpperLimit() const {
    int64_t count = 0;
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) {
            const DepositionSet* column = at(i, j);
            if (column->_zlimit != UNDEFINED_REAL && column->_zlimit > column->getTop(true)) ++count;
        }
    }
    if (count == 0) return 0;
    const double p =
        static_cast<double>(count) * 100.0 / (static_cast<double>(_nx) * static_cast<double>(_ny));
    return p < 1.0 ? 1 : static_cast<int32_t>(p);
}

// Either pointer may be null when the caller needs one bound only; the grid is then not walked for
// the other one.
void Domain::getElevationRange(double* minBottom, double* maxTop) const {
    if (minBottom != nullptr) *minBottom = getBottomMinGeo();
    if (maxTop != nullptr) *maxTop = getTopMaxGeo();
}

double Domain::getReferenceElevation() const {
    return get_location().get_z();
}

double Domain::getFlowDirection() const {
    return _calc->flowAngleToAzimuth(get_rotation(), _flowAngle);
}

// The search starts from column (0, 0), so the grid must hold at least one column.
uint32_t Domain::getMaxAge() const {
    uint32_t result = at(0, 0)->age();
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) result = std::max(result, at(i, j)->age());
    }
    return result;
}

namespace {

// Extremum of a column measure over every column of the grid.
template <typename Measure, typename Pick>
double extremum(const Domain& domain, double start, Measure measure, Pick pick) {
    double result = start;
    for (int32_t j = 0; j < domain.get_ny(); ++j) {
        for (int32_t i = 0; i < domain.get_nx(); ++i) result = pick(result, measure(*domain.at(i, j)));
    }
    return result;
}

double smaller(double a, double b) {
    return std::min(a, b);
}
double larger(double a, double b) {
    return std::max(a, b);
}

}  // namespace

double Domain::getTopMaxGeo() const {
    return extremum(
        *this, -UNDEFINED_REAL, [](const DepositionSet& c) { return c.getTopGeo(false); }, larger);
}

double Domain::getSurfaceMinGeo() const {
    return extremum(
        *this, UNDEFINED_REAL, [](const DepositionSet& c) { return c.getTopGeo(true); }, smaller);
}

// Bottoms are stored relative to the column, so the reference elevation and the flattening shift
// are added to place them in the same frame as the other world elevations.
double Domain::getBottomMinGeo() const {
    return extremum(
        *this, UNDEFINED_REAL, [](const DepositionSet& c) { return c.getBottom() + c._zref + c._zflat; },
        smaller);
}

double Domain::getTopMax() const {
    return extremum(
        *this, -UNDEFINED_REAL, [](const DepositionSet& c) { return c.getTop(false); }, larger);
}

double Domain::getSurfaceMin() const {
    return extremum(
        *this, UNDEFINED_REAL, [](const DepositionSet& c) { return c.getTop(true); }, smaller);
}

double Domain::getBottomMin() const {
    return extremum(
        *this, UNDEFINED_REAL, [](const DepositionSet& c) { return c.getBottom(); }, smaller);
}

double Domain::getMeanTopGeo(bool withWater) const {
    double sum = 0.0;
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) sum += at(i, j)->getTopGeo(withWater);
    }
    return sum / (static_cast<double>(_nx) * static_cast<double>(_ny));
}

Point2D Domain::indexToGeo(int32_t i, int32_t j) const {
    return index_to_world(i, j);
}

// The grid conversions work in place, so this one and its neighbours convert a copy and leave the
// caller's point unchanged.
Point2D Domain::localToGeo(const Point2D& local) const {
    Point2D p = local;
    local_to_world(p);
    return p;
}

Point2D Domain::geoToLocal(const Point2D& world) const {
    Point2D p = world;
    world_to_local(p);
    return p;
}

Point2D Domain::indexToLocal(int32_t i, int32_t j) const {
    return index_to_local(i, j);
}

Point2D Domain::localToIndex(const Point2D& local) const {
    Point2D p = local;
    local_to_index(p, true);
    return p;
}

Point2D Domain::geoToIndex(const Point2D& world) const {
    Point2D p = world;
    world_to_index(p, true);
    return p;
}

// ---------------------------------------------------------------------------------------------
// Channel

bool Domain::discretizeChannel(GridReal& grid, const iChannel* channel) {
    // A null channel is refused before the grid is touched. The scale of 1 makes the channel cells
    // run from 0 at the lowest to 1 at the highest.
    return channel != nullptr && fillDiscretizedChannel(grid, *channel, 1.0);
}

// ---------------------------------------------------------------------------------------------
// Flow frame and borders

double Domain::flowAngleOf(double direction) const {
    // Turns an azimuth in degrees, clockwise from north, into a counter-clockwise angle in radians
    // from the grid's own x axis. On an unrotated grid, direction 90 gives 0 and direction 0 gives
    // a quarter turn; with a rotation of 30, direction 0 gives 60 degrees.
    return (90.0 - direction - get_rotation()) * SHORT_PI / 180.0;
}

// Rebuilds what depends on the flow direction in one go. The cosine and sine must be stored first,
// since the projections, the corners and the margin lines read them. The border extrema are taken
// again here from the current columns; later deposits do not update them by themselves.
void Domain::setSlopeAndFlowDirection(double slope, double direction) {
    _flowAngle = flowAngleOf(direction);
    _slope = slope;
    _flowCos = std::cos(_flowAngle);
    _flowSin = std::sin(_flowAngle);
    _slopeX = slope * _flowCos;
    _slopeY = slope * _flowSin;
    const Point2D flow(_flowCos, _flowSin);
    for (size_t k = 0; k < NEIGHBOUR_OFFSETS.size(); ++k)
        _neighbourProjections[k] = flow.dot(NEIGHBOUR_OFFSETS[k]);
    placeMarginLines();
    computeBorderMinima();
    computeBorderMaxima();
}

// The corners come first because both lines pass through them, and the rectangle last because it
// intersects those lines. The lines run perpendicular to the flow.
void Domain::placeMarginLines() {
    chooseCorners();
    const Vector2D across(-_flowSin, _flowCos);
    _upstreamMarginLine.set(_upstreamMarginCorner, across);
    _downstreamMarginLine.set(_downstreamMarginCorner, across);
    buildFlowRectangle();
}

void Domain::chooseCorners() {
    const std::array<Point2D, 4> corners = cornersFor(_flowCos, _flowSin, _marginX, _marginY);
    _upstreamMarginCorner = corners[0];
    _downstreamMarginCorner = corners[1];
    _upstreamGridCorner = corners[2];
    _downstreamGridCorner = corners[3];
}

// Picks the corners lying farthest upstream and downstream for a flow (c, s), first on the grid
// widened by the margins, then on the grid itself. On a 100 x 50 grid with margins of 5, a flow
// with c < 0 and s > 0 starts at index (104, -5) and ends at (-5, 54). The result is in local
// coordinates. It takes its angle and margins as arguments so that another frame can be tried
// without changing the current one.
std::array<Point2D, 4> Domain::cornersFor(double c, double s, int32_t marginX, int32_t marginY) const {
    // Index box of the grid, and of the grid widened by the margins.
    const double e = marginX;
    const double f = marginY;
    const double lastI = _nx - 1.0;
    const double lastJ = _ny - 1.0;
    const Point2D lowLow(-e, -f), highHigh(lastI + e, lastJ + f), lowHigh(-e, lastJ + f),
        highLow(lastI + e, -f);
    const Point2D gridLowLow(0, 0), gridHighHigh(lastI, lastJ), gridLowHigh(0, lastJ), gridHighLow(lastI, 0);
    // Upstream corner, downstream corner: first of the margins, then of the grid.
    std::array<Point2D, 4> corners;
    // A flow along an axis is tested with a tolerance, because the rounded cosine or sine of such
    // an angle is seldom exactly zero and its sign would then mean nothing. Two corners are
    // equally far upstream in that case, and either gives the same margin line.
    if (std::abs(c) < MP_EPSILON) {
        corners = s < 0 ? std::array{lowHigh, highLow, gridLowHigh, gridHighLow}
                        : std::array{lowLow, highHigh, gridLowLow, gridHighHigh};
    } else if (std::abs(s) < MP_EPSILON) {
        corners = c < 0 ? std::array{highLow, lowHigh, gridHighLow, gridLowHigh}
                        : std::array{lowLow, highHigh, gridLowLow, gridHighHigh};
    } else if (c < 0) {
        corners = s > 0 ? std::array{highLow, lowHigh, gridHighLow, gridLowHigh}
                        : std::array{highHigh, lowLow, gridHighHigh, gridLowLow};
    } else {
        corners = s > 0 ? std::array{lowLow, highHigh, gridLowLow, gridHighHigh}
                        : std::array{lowHigh, highLow, gridLowHigh, gridHighLow};
    }
    // Up to here the corners are cell indices; the lines and the past-margin tests compare local
    // coordinates.
    for (Point2D& corner : corners) index_point_to_local(corner);
    return corners;
}

MarginLines Domain::marginLines() const {
    return MarginLines(_upstreamMarginCorner, _downstreamMarginCorner, Point2D(_flowCos, _flowSin));
}

// Gives the lines for a trial direction and margins without storing anything, so the domain's own
// flow frame stays as it is.
MarginLines Domain::marginLinesFor(double direction, int32_t marginX, int32_t marginY) const {
    const double angle = flowAngleOf(direction);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const std::array<Point2D, 4> corners = cornersFor(c, s, marginX, marginY);
    return MarginLines(corners[0], corners[1], Point2D(c, s));
}

// The two points used are the remaining corners of the widened box. A line along the flow through
// each of them bounds the rectangle sideways, and the two margin lines close it. Entries 0 and 2
// lie on the same side line, upstream then downstream, and entries 3 and 1 on the other.
void Domain::buildFlowRectangle() {
    const Point2D& up = _upstreamMarginCorner;
    const Point2D& down = _downstreamMarginCorner;
    const Vector2D flow(_flowCos, _flowSin);
    const Line2D p(Point2D(down.get_abscissa(), up.get_ordinate()), flow);
    const Line2D q(Point2D(up.get_abscissa(), down.get_ordinate()), flow);
    p.intersection(_upstreamMarginLine, _flowRectangle[0]);
    q.intersection(_downstreamMarginLine, _flowRectangle[1]);
    p.intersection(_downstreamMarginLine, _flowRectangle[2]);
    q.intersection(_upstreamMarginLine, _flowRectangle[3]);
}

double Domain::flowLength() const {
    // Entries 0 and 2 share a side parallel to the flow, so their distance is the length between
    // the two margin lines, not a diagonal.
    return _flowRectangle[0].distance(_flowRectangle[2]);
}

void Domain::setMargins(int32_t marginX, int32_t marginY) {
    _marginX = marginX;
    _marginY = marginY;
    // The margin lines stand at the margins' edge: a flow frame already built moves with them.
    if (_flowAngle != UNDEFINED_REAL) placeMarginLines();
}

// Gives the grid size with the margin added on both sides: 200 cells with a margin of 20 become
// 240. The sum is done in 64 bits so that a result too large for 32 bits is caught rather than
// wrapped. The outputs are to be used only after a true result, since nx may already be written
// when the y axis is refused.
bool Domain::getWidenedSize(int32_t& nx, int32_t& ny) const {
    const auto widen = [](int32_t n, int32_t margin, int32_t& out) {
        if (margin == INT_MAX || margin < 0) return false;
        const int64_t widened = int64_t{n} + 2 * int64_t{margin};
        if (widened > INT32_MAX) return false;
        out = static_cast<int32_t>(widened);
        return true;
    };
    // INT_MAX marks a margin that was not set; it gets its own message, apart from margins that
    // are merely too large.
    if (_marginX == INT_MAX || _marginY == INT_MAX) {
        if (_tracer != nullptr) _tracer->error("Domain margins are not set yet");
        return false;
    }
    if (!widen(_nx, _marginX, nx) || !widen(_ny, _marginY, ny)) {
        if (_tracer != nullptr) _tracer->error("Domain margins are too wide");
        return false;
    }
    return true;
}

namespace {

// Walks the border cells: up column 0, along the top row, down the last column, back along row 0.
template <typename Visit>
void forEachBorderCell(const Domain& domain, Visit visit) {
    const int32_t nx = domain.get_nx();
    const int32_t ny = domain.get_ny();
    for (int32_t j = 0; j < ny; ++j) visit(*domain.at(0, j));
    for (int32_t i = 0; i < nx; ++i) visit(*domain.at(i, ny - 1));
    for (int32_t j = ny - 1; j >= 0; --j) visit(*domain.at(nx - 1, j));
    for (int32_t i = nx - 1; i >= 0; --i) visit(*domain.at(i, 0));
}

}  // namespace

// Takes a snapshot of the lowest border values: the surface with its water, and the altered
// elevation. These are the lower clamps of the extrapolation, so they must be recomputed after the
// border columns change.
void Domain::computeBorderMinima() {
    _borderSurfaceMin = UNDEFINED_REAL;
    _borderAlteredMin = UNDEFINED_REAL;
    forEachBorderCell(*this, [this](const DepositionSet& column) {
        _borderSurfaceMin = std::min(_borderSurfaceMin, column.getTop(true));
        _borderAlteredMin = std::min(_borderAlteredMin, column.getAlteredElevation());
    });
}

void Domain::computeBorderMaxima() {
    _borderSurfaceMax = -UNDEFINED_REAL;
    _borderAlteredMax = -UNDEFINED_REAL;
    forEachBorderCell(*this, [this](const DepositionSet& column) {
        _borderSurfaceMax = std::max(_borderSurfaceMax, column.getTop(true));
        _borderAlteredMax = std::max(_borderAlteredMax, column.getAlteredElevation());
    });
}

Domain::BorderElevations Domain::borderElevations() const {
    return {_borderSurfaceMin, _borderSurfaceMax, _borderAlteredMin, _borderAlteredMax};
}

// Puts back values taken earlier with borderElevations() instead of scanning the border again.
// They are accepted as given, so they must belong to the columns now in the grid.
void Domain::setBorderElevations(const BorderElevations& borders) {
    _borderSurfaceMin = borders.surfaceMin;
    _borderSurfaceMax = borders.surfaceMax;
    _borderAlteredMin = borders.alteredMin;
    _borderAlteredMax = borders.alteredMax;
}

// Common test behind the four functions below: they differ only in the corner the line passes
// through, margin or grid, and in the side that counts as past it.
bool Domain::isPastLine(const Point2D& local, const Point2D& reference, bool downstream) const {
    return MarginLines::isPast(local, reference, Point2D(_flowCos, _flowSin), downstream);
}

bool Domain::isPastUpstreamMargin(const Point2D& local) const {
    return isPastLine(local, _upstreamMarginCorner, false);
}

bool Domain::isPastDownstreamMargin(const Point2D& local) const {
    return isPastLine(local, _downstreamMarginCorner, true);
}

bool Domain::isPastUpstreamBorder(const Point2D& local) const {
    return isPastLine(local, _upstreamGridCorner, false);
}

bool Domain::isPastDownstreamBorder(const Point2D& local) const {
    return isPastLine(local, _downstreamGridCorner, true);
}

Vector2D Domain::unitVectorFromAngle(double angle) const {
    double a = angle;
    if (std::isfinite(a)) {
        // Far angles are brought near the range first, so that the turns below stay few.
        if (std::abs(a) > 1000.0 * SHORT_TWO_PI) a = std::fmod(a, SHORT_TWO_PI);
        while (a < 0.0) a += SHORT_TWO_PI;
        while (a >= SHORT_TWO_PI) a -= SHORT_TWO_PI;
    }
    // Upper bounds of the octants from 0.39269908125 on (odd multiples of SHORT_PI / 8).
    static const std::array<std::pair<double, Vector2D>, 7> octants = {{
        {1.17809724375, Vector2D(1, 1)},
        {1.96349540625, Vector2D(0, 1)},
        {2.74889356875, Vector2D(-1, 1)},
        {3.53429173125, Vector2D(-1, 0)},
        {4.31968989375, Vector2D(-1, -1)},
        {5.10508805625, Vector2D(0, -1)},
        {5.89048621875, Vector2D(1, -1)},
    }};
    if ((a >= 5.89048621875 && a <= SHORT_TWO_PI) || (a >= 0.0 && a < OCTANT)) return Vector2D(1, 0);
    for (const auto& [upper, step] : octants) {
        if (a >= OCTANT && a < upper) return step;
    }
    // A finite angle has been brought into the range above, so it finds its sector; this is
    // reached by infinite or NaN angles, which skip the loops that would never end on an infinite
    // value.
    if (_tracer != nullptr) {
        _tracer->fatal("Wrong angle: a=" + NumberText::general(a) +
                       " should be inside [0, 2*PI=" + NumberText::general(SHORT_TWO_PI) + "]");
    }
    return Vector2D(0, 0);
}

void Domain::stepAlongFlow(int32_t& i, int32_t& j, bool backward) const {
    // Going upstream adds half a turn, which may exceed a full turn; the angle is brought back
    // into range by the function called. The new cell may lie outside the grid, and it is up to
    // the caller to test it.
    const Vector2D step = unitVectorFromAngle(backward ? _flowAngle + SHORT_PI : _flowAngle);
    i += static_cast<int32_t>(step.get_abscissa());
    j += static_cast<int32_t>(step.get_ordinate());
}

// The water flag matters for the surface only; the altered elevation has no variant with water.
double Domain::cellElevation(bool surface, bool withWater, int32_t i, int32_t j) const {
    const DepositionSet* column = at(i, j);
    return surface ? column->getTop(withWater) : column->getAlteredElevation();
}

double Domain::tiltTerm(int32_t i, int32_t j) const {
    return i * get_dx() * _slopeX + j * get_dy() * _slopeY;
}

double Domain::getExtrapolatedElevation(bool surface, bool withWater, int32_t i, int32_t j, int32_t marginX,
                                        int32_t marginY, bool tilt) const {
    // The tilt is removed from altered elevations only, and it uses the requested indices rather
    // than the folded ones, so the regional slope goes on beyond the border instead of being
    // mirrored with the values.
    const double slopeTerm = (tilt && !surface) ? tiltTerm(i, j) : 0.0;
    if (isInside(i, j)) return cellElevation(surface, withWater, i, j) - slopeTerm;
    double lo = surface ? _borderSurfaceMin : _borderAlteredMin;
    double hi = surface ? _borderSurfaceMax : _borderAlteredMax;
    // Either extremum still at its starting value means that the border was not scanned. The
    // surface range then stands in for the altered one; if that is not known either, there is no
    // range to clamp to and the check stops the run.
    if (lo == UNDEFINED_REAL || hi == -UNDEFINED_REAL) {
        if (_tracer != nullptr) {
            _tracer->warning("Domain border elevations not yet computed... Is there any valid domain?");
        }
        lo = _borderSurfaceMin;
        hi = _borderSurfaceMax;
        if (lo == UNDEFINED_REAL || hi == -UNDEFINED_REAL) RAVOL_CHECK(false);
    }
    // INT_MAX as an argument asks for the domain's own margin on that axis.
    const Fold x = foldIndex(i, _nx, marginX == INT_MAX ? _marginX : marginX);
    const Fold y = foldIndex(j, _ny, marginY == INT_MAX ? _marginY : marginY);
    // Reflection through the border value can overshoot, so the result is clamped to the range
    // seen along the border after each blend.
    const double w = extrapolate(
        x, y, [&](int32_t a, int32_t b) { return cellElevation(surface, withWater, a, b); },
        [lo, hi](double v) { return std::min(hi, std::max(lo, v)); });
    return w - slopeTerm;
}

double Domain::getExtrapolatedErodibility(int32_t i, int32_t j) const {
    if (isInside(i, j)) return at(i, j)->erodibility();
    const Fold x = foldIndex(i, _nx, _marginX);
    const Fold y = foldIndex(j, _ny, _marginY);
    const double w = extrapolate(
        x, y, [this](int32_t a, int32_t b) { return at(a, b)->erodibility(); }, [](double v) { return v; });
    // Values are not clamped to a border range here, so the reflection may fall below zero. With
    // an inside value of 5, a border value of 1 and weight 0.25, the blend is 4 and the mirrored
    // value 2 * 1 - 4 = -2, which becomes 0.
    return std::max(0.0, w);
}

// Highest bare top among the dry neighbours inside the grid, which act as banks for the water in
// this cell. If none is dry, the cell's own top with its water is returned, so the result depends
// on the water depth the cell holds at the time of the call.
double Domain::getMaxNeighbourBankElevation(int32_t i, int32_t j) const {
    double highest = -UNDEFINED_REAL;
    bool anyDry = false;
    for (const Vector2D& step : NEIGHBOUR_OFFSETS) {
        const int32_t a = i + static_cast<int32_t>(step.get_abscissa());
        const int32_t b = j + static_cast<int32_t>(step.get_ordinate());
        if (!isInside(a, b)) continue;
        const DepositionSet* neighbour = at(a, b);
        if (neighbour->getWaterDepth() != 0.0) continue;
        anyDry = true;
        highest = std::max(highest, neighbour->getTop(false));
    }
    return anyDry ? highest : at(i, j)->getTop(true);
}

// ---------------------------------------------------------------------------------------------
// Simulation block

namespace {

// Counts records and answers whether a progress step is due: one per row of nx records.
class RecordProgress {
public:
    explicit RecordProgress(int32_t nx) : _nx(nx) {}
    bool stepDue() {
        if (++_count != _nx) return false;
        _count = 0;
        return true;
    }

private:
    int64_t _nx;
    int64_t _count = 0;
};

}  // namespace

// Writes the column records row by row with nothing in front of them, so the reader must already
// know the grid size. The outcome is carried by the state of the stream returned: the caller has
// to test it, also for a run cancelled through the tracer.
std::ostream& Domain::write(std::ostream& out) {
    BinaryWriter writer(out);
    RecordProgress progress(_nx);
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) {
            at(i, j)->write(writer);
            if (!progress.stepDue()) continue;
            // A step counts records that reached the stream; a failed stream ends the walk.
            if (!writer.good()) return out;
            if (_tracer != nullptr && !_tracer->reportProgress(1)) {
                // A block cut short must never pass for a saved one.
                out.setstate(std::ios::failbit);
                return out;
            }
        }
    }
    writer.flush();
    return out;
}

// Fills the staged columns in the order used by write(). It fails on an unreadable or inconsistent
// record, on cancellation, and also when bytes are left over, since a block that is too long comes
// from a grid of another size.
bool Domain::readBlock(std::istream& in, std::span<DepositionSet> staged) {
    BinaryReader reader(in);
    RecordProgress progress(_nx);
    int64_t r = 0;
    for (DepositionSet& column : staged) {
        if (!column.read(reader) || !isSaneRecord(column, r++)) return false;
        if (progress.stepDue() && _tracer != nullptr && !_tracer->reportProgress(1)) return false;
    }
    return reader.remaining() == 0;
}

// The record number is turned back into a column for the message: with 100 columns per row, record
// 205 is column (5, 2).
bool Domain::isSaneRecord(const DepositionSet& record, int64_t r) const {
    const std::string error = record.checkRecord();
    if (error.empty()) return true;
    if (_tracer != nullptr) {
        _tracer->error("Simulation block record of column (" + NumberText::integer(r % _nx) + ", " +
                       NumberText::integer(r / _nx) + "): " + error);
    }
    return false;
}

bool Domain::read(std::istream& in) {
    // The records are parsed once, into staged columns that take the place of the domain's only when
    // the whole block has passed: a bad or cancelled load leaves every column as it was.
    const size_t count = static_cast<size_t>(_nx) * static_cast<size_t>(_ny);
    // Staging needs a second full set of columns in memory until the swap is over.
    const auto staged = std::make_unique<DepositionSet[]>(count);
    if (!readBlock(in, std::span<DepositionSet>(staged.get(), count))) return false;
    size_t k = 0;
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) at(i, j)->swapRecordUntold(staged[k++]);
    }
    // The tally was built up for the records just replaced, so it has to drop what it knew before
    // the composition is asked for again.
    _tally->forgetAll();
    refreshAfterRead();
    return true;
}

// The border extrema and the flattening shifts derive from the column contents and the surface, so
// they are worked out again for the loaded columns.
void Domain::refreshAfterRead() {
    computeBorderMinima();
    computeBorderMaxima();
    applyFlattening();
}

// ---------------------------------------------------------------------------------------------
// Passes over every column

void Domain::depositPelagic(double dt, double rate, int32_t iteration) {
    const double pel_drap_int = rate;
    RAVOL_CHECK(dt > 0 && pel_drap_int > 0);
    const double thickness = rate * dt / 10000.0;
    const Parameters* store = parameters();
    const Facies facies =
        (store != nullptr && store->isFluvial()) ? registeredFacies("DR", 12) : registeredFacies("PL", 13);
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) {
            DepositionSet* column = at(i, j);
            if (column->getWaterDepth() == 0.0) {
                column->deposit(thickness, facies, static_cast<uint32_t>(iteration), massBalance());
            }
        }
    }
}

void Domain::depositUniformLayer(double thickness, Facies facies, int32_t iteration) {
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i)
            at(i, j)->deposit(thickness, facies, static_cast<uint32_t>(iteration), massBalance());
    }
}

// Raises the low dry columns towards a level taken from the distribution of dry tops. With tops 1,
// 2, 3, 4 and q = 0.5, k is 2 and the level is 3, so the first two columns have gaps of 2 and 1. A
// gap of 2 with factor 1 and exp(-dt * rate) = 0.5 receives 2 * 0.5 * 0.1 = 0.1. Columns under
// water neither count nor receive anything.
void Domain::fillDepressions(double dt, double q, double rate, double factor, int32_t iteration) {
    if (q <= 0 || dt <= 0) return;
    std::vector<std::pair<double, DepositionSet*>> dry;
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) {
            DepositionSet* column = at(i, j);
            if (column->getWaterDepth() == 0.0) dry.emplace_back(column->getTop(false), column);
        }
    }
    if (dry.empty()) return;
    // Tops are recorded before any deposit, so filling one column does not move the level for the
    // next. The stable sort keeps columns of equal height in grid order, which makes the order of
    // deposits repeatable.
    std::stable_sort(dry.begin(), dry.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const size_t count = dry.size();
    size_t k = static_cast<size_t>(static_cast<double>(count) * std::min(1.0, q));
    // A q of 1 or more would point past the end; the highest dry top is used instead.
    if (k >= count) k = count - 1;
    const double level = dry[k].first;
    const double g = std::exp(-dt * rate);
    const Facies wetland = registeredFacies("WL", 11);
    for (const auto& [top, column] : dry) {
        const double h = level - top;
        // The columns are in rising order, so the first one at or above the level ends the pass.
        if (!(h > 0)) break;
        column->deposit(h * (1.0 - g) * factor * 0.1, wetland, static_cast<uint32_t>(iteration),
                        massBalance());
    }
}

void Domain::applyTectonics(uint32_t n) {
    for (int32_t i = 0; i < _nx; ++i) {
        for (int32_t j = 0; j < _ny; ++j) at(i, j)->applyTectonics(n);
    }
}

void Domain::resetResidualThickness() {
    for (int32_t i = 0; i < _nx; ++i) {
        for (int32_t j = 0; j < _ny; ++j) at(i, j)->setResidual(0.0);
    }
}

// ---------------------------------------------------------------------------------------------
// Wells

Parameters* Domain::parameters() const {
    return _calc != nullptr ? _calc->getParameters() : nullptr;
}

// Collects one record per column that holds a well while adding each of them to the total. The
// total is normalized once, after the last well; doing it earlier would mix normalized and raw
// sums. Without any well the list is empty and false is returned.
bool Domain::computeGlobalConditioningStats(WellStat& total, std::vector<WellStat>& perWell) const {
    total.reset();
    total._name = WellStat::GLOBAL_NAME;
    perWell.clear();
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) {
            const DepositionSet* column = at(i, j);
            if (column->getWell() == nullptr) continue;
            WellStat record;
            column->getWell()->computeStatistics(*column, record, total);
            perWell.push_back(record);
        }
    }
    if (perWell.empty()) {
        if (_tracer != nullptr) _tracer->error("No deposits found inside wells to compute statistics");
        return false;
    }
    total.normalize();
    if (_tracer != nullptr && _tracer->isTraceConditioning() && _tracer->isLevelEnabled(6)) {
        _tracer->emit(Tracer::CONTINUATION + "Global conditioning statistics\n" + total.toText(), 6);
    }
    return true;
}

// The global record comes last, after those of the wells; an empty list means that no column holds
// a well.
std::vector<WellStat> Domain::getConditioningStats() const {
    WellStat total;
    std::vector<WellStat> records;
    if (!computeGlobalConditioningStats(total, records)) return {};
    records.push_back(total);
    return records;
}

bool Domain::writeConditioningStats(const std::string& path, const WellStat& total,
                                    const std::vector<WellStat>& perWell) const {
    // Written beside and renamed into place: a failed write keeps the previous file.
    FileReplacement replacement(path);
    OutDataFile file(replacement.tempPath());
    if (!file.is_open()) {
        if (_tracer != nullptr) {
            if (!replacement.refusal().empty()) _tracer->error(replacement.refusal());
            _tracer->error("Unable to open output file for writing!");
        }
        return false;
    }
    file.writeComment("Statistics on conditioning");
    file.writeLine(valueLine("Global Well Data Sand Proportion (Net to Gross)",
                             total.value(WellStat::Sand, WellStat::Data)));
    file.writeLine(valueLine("Global Well Data Simulated Sand Proportion (Net to Gross)",
                             total.value(WellStat::Sand, WellStat::Simu)));
    file.writeLine(matchingLine("% Matching at Sand", total, WellStat::Sand));
    file.writeLine("");
    file.writeLine(valueLine("Global Well Data Channelized Facies Proportion",
                             total.value(WellStat::Channel, WellStat::Data)));
    file.writeLine(valueLine("Global Well Data Simulated Channelized Facies Proportion",
                             total.value(WellStat::Channel, WellStat::Simu)));
    file.writeLine(matchingLine("% Matching at Channelized Facies", total, WellStat::Channel));
    const Parameters* store = parameters();
    const bool turbidite = store != nullptr && store->isTurbiditeOrLobe();
    writeWellStatReport(turbidite, file, total);
    for (const WellStat& record : perWell) writeWellStatReport(turbidite, file, record);
    file.close();
    // The file is closed first so that errors from flushing the last data are seen. Only a write
    // without failure is committed over the previous file.
    return !file.fail() && replacement.commit();
}

// ---------------------------------------------------------------------------------------------
// Regular resampling

namespace {

/// A level count from a real, refused when it does not fit.
int32_t levelCount(double value) {
    int32_t n = 0;
    RAVOL_CHECK(NumericCast::roundToInt32(value, n));
    return n;
}

}  // namespace

// Fits sample levels to the block. Policy 0 derives both the start and the count; 1 keeps the
// caller's zmin and derives the count up to the highest top; 2 keeps both zmin and nz; 3 keeps nz
// and starts half a step above the lowest bottom. The parameters are thus inputs or outputs
// depending on the policy, and an unknown policy changes none of them.
void Domain::verticalDiscretization(double dz, double& zmin, double& zmax, int32_t& nz,
                                    int32_t policy) const {
    RAVOL_CHECK(dz > 0);
    const double h = dz / 2.0;
    switch (policy) {
        case 0: {
            double minz = UNDEFINED_REAL;
            double maxz = -UNDEFINED_REAL;
            getElevationRange(&minz, &maxz);
            RAVOL_CHECK(minz < maxz);
            const double n = std::floor((maxz - minz) / dz);
            const double delta = (maxz - minz) - n * dz;
            RAVOL_CHECK(delta >= -MP_EPSILON);
            // A remainder above half a step gets a sample of its own; the samples are centred.
            if (delta > h + MP_EPSILON) {
                nz = levelCount(n + 1);
                zmin = minz - delta / 2.0 + h;
            } else {
                nz = levelCount(n);
                // A small remainder is split between both ends. For a range from 0 to 10.4 with dz
                // = 1, n is 10 and delta 0.4, so zmin is 0.2 + 0.5 = 0.7 and the samples cover 0.2
                // to 10.2.
                zmin = minz + delta / 2.0 + h;
            }
            zmax = maxz;
            break;
        }
        case 1:
            zmax = getTopMaxGeo();
            nz = levelCount((zmax - zmin + h) / dz);
            break;
        case 2:
            zmax = getTopMaxGeo();
            break;
        case 3:
            zmin = getBottomMinGeo() + h;
            break;
        default:
            if (_tracer != nullptr) _tracer->fatal("Wrong vertical discretization policy");
            return;
    }
    if (nz > 0) {
        // In the end zmax is the centre of the last sample, not the top of the block: zmin = 0.7
        // with 10 samples of step 1 gives 9.7. With no samples it keeps the value it had, which
        // the warning then shows.
        zmax = zmin + (nz - 1) * dz;
    } else if (_tracer != nullptr) {
        _tracer->warning("Vertical discretization between [" + NumberText::general(zmin) + ", " +
                         NumberText::general(zmax) + "] will return 0 sample");
    }
}

bool Domain::getRegularPile(int32_t i, int32_t j, double dz, std::vector<uint8_t>& facies,
                            std::vector<int32_t>* ages, std::vector<double>* grains, double* zmin,
                            int32_t* nz) {
    return RegularSampler(*this).samplePile(i, j, dz, facies, ages, grains, zmin, nz);
}

bool Domain::getRegular(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double dz,
                        std::vector<uint8_t>& facies, std::vector<int32_t>* ages, std::vector<double>* grains,
                        double* zmin, int32_t* nz) {
    return RegularSampler(*this).sampleBox(i0, i1, j0, j1, dz, facies, ages, grains, zmin, nz);
}

std::vector<uint8_t> Domain::getRegularFacies(double dz, double zmin, int32_t nz) {
    return RegularSampler(*this).facies(dz, zmin, nz);
}

std::vector<double> Domain::getRegularGrain(double dz, double zmin, int32_t nz) {
    return RegularSampler(*this).grains(dz, zmin, nz);
}

std::vector<int32_t> Domain::getRegularAge(double dz, double zmin, int32_t nz) {
    return RegularSampler(*this).ages(dz, zmin, nz);
}

// ---------------------------------------------------------------------------------------------
// Measures, maps and the 3-D block export

BlockComposition Domain::composition() const {
    return _tally->composition();
}

BlockComposition Domain::recountComposition() const {
    return BlockTally::recount(_first_element, static_cast<size_t>(_nx) * static_cast<size_t>(_ny));
}

double Domain::getFaciesThickness(Facies f, double zmin, double zmax) const {
    return DomainMeasures(*this).faciesThickness(f, zmin, zmax);
}

double Domain::getDepositThickness(double zmin, double zmax) const {
    return DomainMeasures(*this).depositThickness(zmin, zmax);
}

// Despite the name, the result is a thickness summed over a box of columns; no cell area is
// applied here.
double Domain::volume1D(Facies f, int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin,
                        double zmax) const {
    return DomainMeasures(*this).faciesThicknessInBox(f, i0, i1, j0, j1, zmin, zmax);
}

double Domain::volume1D(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin, double zmax) const {
    return DomainMeasures(*this).depositThicknessInBox(i0, i1, j0, j1, zmin, zmax);
}

double Domain::getFaciesProportion(int32_t code, double zmin, double zmax) const {
    return DomainMeasures(*this).faciesProportion(code, zmin, zmax);
}

double Domain::getFaciesProportionInBox(int32_t code, int32_t i0, int32_t i1, int32_t j0, int32_t j1,
                                        double zmin, double zmax) const {
    return DomainMeasures(*this).faciesProportionInBox(code, i0, i1, j0, j1, zmin, zmax);
}

std::vector<double> Domain::getThicknesses() const {
    return DomainMeasures(*this).thicknesses();
}

std::vector<uint8_t> Domain::getFaciesCodes() const {
    return DomainMeasures(*this).faciesCodes();
}

std::vector<double> Domain::getGrainValues() const {
    return DomainMeasures(*this).grainValues();
}

std::vector<int32_t> Domain::getGrainClasses() const {
    return DomainMeasures(*this).grainClasses();
}

std::vector<int32_t> Domain::getCumulatedAges() const {
    return DomainMeasures(*this).cumulatedAges();
}

// This and the other fill functions below return true whatever the measures found, so the result
// tells nothing about undefined nodes in the grid.
bool Domain::fillTopography(GridReal& grid, bool withWater, int32_t iteration) const {
    DomainMeasures(*this).fillTopography(grid, withWater, iteration);
    return true;
}

bool Domain::fillAgeHorizon(GridReal& grid, int32_t iteration) const {
    DomainMeasures(*this).fillAgeHorizon(grid, iteration);
    return true;
}

bool Domain::fillErodibilityMap(GridReal& grid) const {
    DomainMeasures(*this).fillErodibilityMap(grid);
    return true;
}

bool Domain::fillTectonicMap(GridReal& grid) const {
    DomainMeasures(*this).fillTectonicMap(grid);
    return true;
}

bool Domain::fillUpperLimit(GridReal& grid) const {
    DomainMeasures(*this).fillUpperLimit(grid);
    return true;
}

bool Domain::fillStoredUpperLimit(GridReal& grid) const {
    DomainMeasures(*this).fillStoredUpperLimit(grid);
    return true;
}

bool Domain::hasUpperLimit() const {
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) {
            if (at(i, j)->getUpperLimit() != UNDEFINED_REAL) return true;
        }
    }
    return false;
}

bool Domain::saveSimu(const std::string& fileName, GridFormat format, double dz, int32_t i0, int32_t i1,
                      int32_t j0, int32_t j1, bool withFacies, bool withGrain, bool withAge, double zmin,
                      double zmax, const std::string& cellOrder, const std::string& undefinedText) {
    return BlockExporter(*this).save(fileName, format, dz, {i0, i1, j0, j1}, {withFacies, withGrain, withAge},
                                     zmin, zmax, cellOrder, undefinedText);
}

// Short form for the whole grid. Index bounds include their last cell, hence _nx - 1 and _ny - 1.
bool Domain::saveSimu(const std::string& fileName, double dz, bool withFacies, bool withGrain, bool withAge,
                      double zmin, double zmax, const std::string& cellOrder) {
    return saveSimu(fileName, GRID_FORMAT_KVX, dz, 0, _nx - 1, 0, _ny - 1, withFacies, withGrain, withAge,
                    zmin, zmax, cellOrder, "NA");
}

// ---------------------------------------------------------------------------------------------
// Surfaces and limits

bool Domain::migrateTopography(const GridReal& input, Topo& out) const {
    return SurfaceReplacer::migrateTopography(*this, input, out);
}

bool Domain::replaceTopo(const GridReal& input, int32_t mode, int32_t iteration, int32_t faciesCode,
                         bool useMassBalance) {
    return SurfaceReplacer::replaceTopo(*this, input, mode, iteration, faciesCode, useMassBalance);
}

bool Domain::loadUpperLimit(const GridReal& input) {
    return SurfaceReplacer::loadUpperLimit(*this, input);
}

bool Domain::restoreUpperLimit(const GridReal& stored, std::string& refusal) {
    return SurfaceReplacer::restoreUpperLimit(*this, stored, refusal);
}

bool Domain::loadTectoMap(const GridReal& map) {
    return SurfaceReplacer::loadTectoMap(*this, map);
}

bool Domain::stackOnBasement(const Domain& basement) {
    return SurfaceReplacer::stackOnBasement(*this, basement);
}

// Copies the columns only. The flow frame, the margins and the border extrema of this domain stay
// as they were, so the extrema must be recomputed before extrapolating from the copied columns.
// The grids have to match, which is checked before anything changes.
void Domain::copyFrom(const Domain& dom) {
    RAVOL_CHECK(isCompatibleWith(dom, true));
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) at(i, j)->copyFrom(*dom.at(i, j));
    }
}

std::unique_ptr<Domain> Domain::cloneErodedTo(const GridReal& input) const {
    return SurfaceReplacer::cloneErodedTo(*this, input);
}

bool Domain::replaceFacies(int32_t faciesCode) {
    return SurfaceReplacer::replaceFacies(*this, faciesCode);
}

// ---------------------------------------------------------------------------------------------
// Wells and cores

void Domain::computeAlteredTopography(double depth, UniformDistributionGenerator& generator) {
    RouteSearch::computeAlteredTopography(*this, depth, generator);
}

// Values come out row by row, column (i, j) at position j * nx + i, which is the order the setter
// below expects. The pair lets a caller save the altered surface and put it back.
std::vector<double> Domain::alteredElevations() const {
    std::vector<double> values;
    values.reserve(static_cast<size_t>(_nx) * static_cast<size_t>(_ny));
    for (int32_t j = 0; j < _ny; ++j) {
        for (int32_t i = 0; i < _nx; ++i) values.push_back(at(i, j)->getAlteredElevation());
    }
    return values;
}

void Domain::setAlteredElevations(const std::vector<double>& values) {
    size_t k = 0;
    for (int32_t j = 0; j < _ny; ++j) {
        // The checked access throws if the list is too short, with the earlier columns already
        // changed; surplus values are ignored.
        for (int32_t i = 0; i < _nx; ++i) at(i, j)->setAlteredElevation(values.at(k++));
    }
}

bool Domain::findSteepestPath(const Grid2D<PointPair>* channelCells, UniformDistributionGenerator& generator,
                              int32_t prevI, int32_t prevJ, int32_t startI, int32_t startJ,
                              ChannelPoint*& point, std::vector<PathCell>& path, RouteStatus& status,
                              double depth, bool upstream) const {
    return RouteSearch::findSteepestPath(*this, channelCells, generator, prevI, prevJ, startI, startJ, point,
                                         path, status, depth, upstream);
}

std::string Domain::pathFailureName(RouteStatus status) {
    return RouteSearch::pathFailureName(status);
}

bool Domain::isCellPastMargin(int32_t i, int32_t j, bool upstream) const {
    return RouteSearch::isCellPastMargin(*this, i, j, upstream);
}

bool Domain::loadEMap(const GridReal& map) {
    return ErodibilityMaps::loadEMap(*this, map);
}

void Domain::setErodibilityFromUpperLimit(double coefficient) {
    ErodibilityMaps::setErodibilityFromUpperLimit(*this, coefficient);
}

bool Domain::fillErodibilityFromCenterline(GridReal& map, const Channel& channel, double coefficient,
                                           double factorX, double factorY) const {
    return ErodibilityMaps::fillErodibilityFromCenterline(*this, map, channel, coefficient, factorX, factorY);
}

bool Domain::attachWell(Well* well) {
    return DomainWells::attachWell(*this, well);
}

bool Domain::addWell(Well* well) {
    return DomainWells::addWell(*this, well);
}

void Domain::removeWell(Well* well) {
    DomainWells::removeWell(*this, well);
}

void Domain::detachWell(Well* well) {
    DomainWells::detachWell(*this, well);
}

bool Domain::extractCore(int32_t i, int32_t j, Core& core, double zmin, double zmax) const {
    return DomainWells::extractCore(*this, i, j, core, zmin, zmax);
}

bool Domain::extractPseudoWells(std::vector<Core>& cores, int32_t i0, int32_t j0, int32_t i1, int32_t j1,
                                double zmin, double zmax) const {
    return DomainWells::extractPseudoWells(*this, cores, i0, j0, i1, j1, zmin, zmax);
}

// Channel

bool Domain::fillDiscretizedChannel(GridReal& grid, const iChannel& channel, double scale) {
    grid.set_geometry(getGridParams());
    grid.fill(-1.0);
    std::vector<ChannelCell> cells;
    channel.computeCells(*this, cells);
    // The regional slope is taken out and the flattening shift added, so that the height
    // differences show the channel itself rather than the tilt of the domain.
    const auto elevation = [this](const ChannelCell& cell) {
        return getReferenceElevation() + cell.elevation + at(cell.i, cell.j)->_zflat -
               cell.i * get_dx() * _slopeX - cell.j * get_dy() * _slopeY;
    };
    double hmin = UNDEFINED_REAL;
    double hmax = -UNDEFINED_REAL;
    for (const ChannelCell& cell : cells) {
        const double h = elevation(cell);
        hmin = std::min(hmin, h);
        hmax = std::max(hmax, h);
    }
    // Catches a flat channel, which would divide by zero below, and also a channel without cells,
    // whose extrema keep their starting values. The grid is then left filled with -1.
    if (hmax <= hmin + MP_EPSILON) {
        _tracer->error("Error calculating discretized channel");
        return false;
    }
    for (const ChannelCell& cell : cells) {
        grid.set_value_2d(cell.i, cell.j, scale / (hmax - hmin) * (elevation(cell) - hmin));
    }
    return true;
}

// Replaces the water in channel cells by a point bar deposit of the same thickness. Columns that
// are dry or already marked as updated are skipped, so a cell listed twice is filled once.
void Domain::fillChannelWaterDepth(const std::vector<ChannelCell>& cells, int32_t iteration) {
    const Facies pointBar(toCode(FaciesCode::POINT_BAR), POINT_BAR_GRAIN_CLASS);
    for (const ChannelCell& cell : cells) {
        DepositionSet* column = at(cell.i, cell.j);
        const double wd = column->getWaterDepth();
        if (wd == 0.0 || column->isUpdated()) continue;
        // The water is removed before the sediment is added, as the deposit takes its place.
        column->setWaterDepth(0.0);
        column->deposit(wd, pointBar, static_cast<uint32_t>(iteration), *_mb);
    }
}

// Like the fill above, but the deposit is split into layers with their own grain class, following
// the channel's profile at the cell. The grading choice is made once, so the whole channel uses
// the same one.
void Domain::fillChannelWaterDepthWithGrain(const Channel& channel, const std::vector<ChannelCell>& cells,
                                            int32_t iteration) {
    const Channel::GradingChoice choice = channel.gradingChoice();
    const Facies pointBar(toCode(FaciesCode::POINT_BAR), POINT_BAR_GRAIN_CLASS);
    for (const ChannelCell& cell : cells) {
        DepositionSet* column = at(cell.i, cell.j);
        const double wd = column->getWaterDepth();
        if (wd == 0.0 || column->isUpdated()) continue;
        // The depth must be cleared before the banks are looked up. When no neighbour is dry, the
        // lookup returns this cell's own top, which is then the bare top and so does not lower the
        // surface.
        column->setWaterDepth(0.0);
        const double top = column->getTop(false);
        double surface = top + wd;
        const double bank = getMaxNeighbourBankElevation(cell.i, cell.j);
        // The fill stops at the highest dry bank, provided that bank stands above the present top.
        // With a top of 10 and 4 of water, a bank at 12 lowers the surface from 14 to 12, while
        // one at 9 leaves it at 14. Cells filled earlier are dry by now and count as banks, so the
        // order of the cells matters.
        if (surface > bank && bank > top) surface = bank;
        const double b = cell.bedElevation;
        const Channel::GrainLayers& layers =
            channel.cellProfile(choice, cell, top - b, surface - b, cell.elevation - b);
        // Profile heights are measured from the channel bed, so the bed elevation is added back:
        // with a bed at 8, a layer height of 3 fills up to 11. The loop stops at the shorter of
        // the two lists.
        for (size_t k = 0; k < layers.sizes.size() && k < layers.heights.size(); ++k) {
            column->depositUpToWithGrain(b + layers.heights[k], pointBar, layers.sizes[k],
                                         static_cast<uint32_t>(iteration), *_mb);
        }
    }
}

}  // namespace ravol
