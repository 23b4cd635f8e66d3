/*
 * Decides whether centerline points and their stored state can be admitted to a domain, and words
 * the refusal when they cannot. The constructor turns the grid and its margins into ranges along
 * and across the flow, widened by a reach that grows with the margins or with the length such a
 * channel could have. positionRefusal tests points against these ranges, stateRefusal tests stored
 * columns against a table, and startRefusal handles a single starting point without needing an
 * instance. An empty string means admitted.
 */
#include "kernel/channel/CenterlineAdmission.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "interface/iDomain.h"
#include "kernel/channel/Channel.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/geometry/Point2D.h"

namespace ravol {

namespace {

constexpr double LENGTH = InputLimits::ELEVATION;
constexpr double MIN_LENGTH = 1e-3;
constexpr double VELOCITY = 1e3;
constexpr double ANY = InputLimits::MAGNITUDE;

/// A margin of `cells` cells of `lag` [m]; none while the margins are not set.
double marginOf(int32_t cells, double lag) {
    // INT_MAX and negative counts stand for margins that are not set. A margin of 4 cells of 25 m
    // is 100 m.
    return cells == INT_MAX || cells < 0 ? 0.0 : cells * lag;
}

std::string extentWords(double xmin, double xmax, double ymin, double ymax) {
    return "x in " + InputLimits::interval(xmin, xmax) + ", y in " + InputLimits::interval(ymin, ymax) +
           " m after the domain's origin and rotation";
}

/// A point as it reads back: "(x, y)".
std::string pointWords(double x, double y) {
    return "(" + NumberText::roundTrip(x) + ", " + NumberText::roundTrip(y) + ")";
}

std::string numberOf(int index, int count) {
    return "point " + NumberText::integer(index + 1) + " of " + NumberText::integer(count);
}

}  // namespace

// Names and accepted ranges of the stored columns. stateRefusal looks a column up by its position
// in this table, so the order of the rows must match the column numbers its callers pass. Widths
// and depths start at MIN_LENGTH rather than 0, which keeps zero out of them.
const std::array<CenterlineAdmission::Column, CenterlineAdmission::COLUMN_COUNT> CenterlineAdmission::STATE =
    {{{"X_LOCAL", -InputLimits::COORDINATE, InputLimits::COORDINATE},
      {"Y_LOCAL", -InputLimits::COORDINATE, InputLimits::COORDINATE},
      {"BASE_STEP", -LENGTH, LENGTH},
      {"FLOW_WIDTH", MIN_LENGTH, LENGTH},
      {"FLOW_HMEAN", MIN_LENGTH, LENGTH},
      {"FLOW_HMAX", MIN_LENGTH, LENGTH},
      {"FLOW_SE_COEF", -ANY, ANY},
      {"FLOW_SE", -LENGTH, LENGTH},
      {"FLOW_U0", 0.0, VELOCITY},
      {"FLOW_U1", -VELOCITY, VELOCITY},
      {"FLOW_CMEAN", 0.0, 1.0},
      {"FLOW_CF", 0.0, 10.0},
      {"FLOW_BEND1", 0.0, VELOCITY},
      {"FLOW_BEND2", -ANY, ANY},
      {"FLOW_BEND3", -ANY, ANY},
      {"FLOW_BEND4", -ANY, ANY}}};

CenterlineAdmission::CenterlineAdmission(const Domain& domain, int count, double widest)
    : _xmin(domain.get_ox()),
      _xmax(domain.get_ox() + (domain.get_nx() - 1) * domain.get_dx()),
      _ymin(domain.get_oy()),
      _ymax(domain.get_oy() + (domain.get_ny() - 1) * domain.get_dy()),
      _count(count),
      _widest(widest) {
    // The extents run from the first node to the last, hence nx - 1 steps: 101 nodes of 10 m span
    // 1000 m.
    const double mx = marginOf(domain.getMarginX(), domain.get_dx());
    const double my = marginOf(domain.getMarginY(), domain.get_dy());
    // The reach is the larger of twice the wider margin and the longest chain the points could
    // form, so a long channel may leave the domain further than a short one.
    _reach = std::max(2.0 * std::max(mx, my), chainLength());
    // A cosine or sine outside [-1, 1], or one that is not a number, is not taken over, and both
    // members keep their initial values.
    if (std::abs(domain.getFlowCos()) <= 1.0 && std::abs(domain.getFlowSin()) <= 1.0) {
        _cos = domain.getFlowCos();
        _sin = domain.getFlowSin();
    }
    // The margin lines pass through the widened grid's corners farthest up and down the flow; its
    // other two corners bound it across.
    _alongMin = _acrossMin = std::numeric_limits<double>::max();
    _alongMax = _acrossMax = std::numeric_limits<double>::lowest();
    // Each corner of the widened grid is projected on the flow's axes. The extremes start
    // reversed, so that the first corner sets them all.
    for (const double x : {_xmin - mx, _xmax + mx}) {
        for (const double y : {_ymin - my, _ymax + my}) {
            _alongMin = std::min(_alongMin, along(x, y));
            _alongMax = std::max(_alongMax, along(x, y));
            _acrossMin = std::min(_acrossMin, across(x, y));
            _acrossMax = std::max(_acrossMax, across(x, y));
        }
    }
}

bool CenterlineAdmission::isWithinReach(double x, double y) const {
    // Coordinates that are not finite are refused before any projection.
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const double downstream = along(x, y);
    const double lateral = across(x, y);
    return downstream >= _alongMin - _reach && downstream <= _alongMax + _reach &&
           lateral >= _acrossMin - _reach && lateral <= _acrossMax + _reach;
}

double CenterlineAdmission::chainLength() const {
    // A width that is not a finite positive number spans nothing.
    if (_count < 2 || !(_widest > 0.0) || !std::isfinite(_widest)) return 0.0;
    // A chain of n points has n - 1 segments: 101 points at a width of 50 m reach 5000 times
    // LONGEST_SEGMENT.
    return (_count - 1) * Channel::LONGEST_SEGMENT * _widest;
}

std::string CenterlineAdmission::positionRefusal(const Point3D& local, int index) const {
    const double x = local.get_abscissa();
    const double y = local.get_ordinate();
    // The plan position is judged first, and the elevation is checked once the point is known to
    // be within reach.
    if (isWithinReach(x, y)) {
        const std::string z = InputLimits::check("z", local.get_z(), -LENGTH, LENGTH);
        return z.empty() ? z : z + " at " + numberOf(index, _count);
    }
    return numberOf(index, _count) + " at " + pointWords(x, y) +
           " in the domain's local frame lies outside the domain: " + extentText() + ", reached up to " +
           NumberText::roundTrip(_reach) + " m beyond its margins along and across the flow (" +
           reachWords() + ")";
}

std::string CenterlineAdmission::reachWords() const {
    // The wording follows the term that set `_reach`: above the chain length it can only come from
    // the margins.
    if (_reach > chainLength()) return "twice the channel's margins";
    return "the length of a channel of " + NumberText::integer(_count) + " points " +
           NumberText::general(_widest) + " m wide, its points at most " +
           NumberText::exact(Channel::LONGEST_SEGMENT) + " widths apart";
}

std::string CenterlineAdmission::extentText() const {
    // The domain's extent as it stands, so that a point just outside it is seen to be.
    return extentWords(_xmin, _xmax, _ymin, _ymax);
}

std::string CenterlineAdmission::startRefusal(const iDomain& domain, const Point2D& world) {
    const Point2D index = domain.geoToIndex(world);
    int32_t i = 0;
    int32_t j = 0;
    // The index must fit in 32 bits before isInside is asked, so a point far away is refused
    // rather than converted to a wrong cell. Unlike positionRefusal, this test allows no reach
    // beyond the grid.
    if (NumericCast::toInt32(index.get_abscissa(), i) && NumericCast::toInt32(index.get_ordinate(), j) &&
        domain.isInside(i, j))
        return "";
    const Point2D local = domain.geoToLocal(world);
    const GridParams grid = domain.getGridParams();
    return "Centerline point is not inside the domain! The point " +
           pointWords(world.get_abscissa(), world.get_ordinate()) + " lies at " +
           pointWords(local.get_abscissa(), local.get_ordinate()) + " in the domain's local frame, outside " +
           extentWords(grid.get_ox(), grid.get_ox() + (grid.get_nx() - 1) * grid.get_dx(), grid.get_oy(),
                       grid.get_oy() + (grid.get_ny() - 1) * grid.get_dy());
}

std::string CenterlineAdmission::stateRefusal(size_t column, double value, int index, int count) {
    // at() checks the column number, so one beyond the table throws instead of reading past it.
    const Column& c = STATE.at(column);
    if (InputLimits::isWithin(value, c.low, c.high)) return {};
    return std::string(c.name) + " = " + NumberText::exact(value) + " at " + numberOf(index, count) + " " +
           InputLimits::outsideWords(value, c.low, c.high);
}

}  // namespace ravol
