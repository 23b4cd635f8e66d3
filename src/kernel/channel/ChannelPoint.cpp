/*
 * Keeps one node of a doubly linked channel line: position, slope, curvature, flow and an optional
 * well. A point created between neighbours links itself in and blends its slope and flow from
 * theirs, while a copy takes the source's values and binds its flow to the given calculator. Well
 * and point refer to each other, so setWell, clearWell and the destructor release the old well
 * through unlinkWell. The other methods read this state against a domain or grid to give
 * elevations, bank erodibility, cell indices and text.
 */
#include "kernel/channel/ChannelPoint.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "kernel/channel/ChannelDepth.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/grids/GridParams.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/Well.h"

namespace ravol {

ChannelPoint::ChannelPoint(const Point3D& position) : LinkedElement1D<Point3D>(position), _flow(nullptr) {}

ChannelPoint::ChannelPoint(MeanderCalculator* calc, const std::vector<double>& fractions, double weight,
                           const Point3D& position, ChannelPoint* previous, ChannelPoint* next)
    : LinkedElement1D<Point3D>(position), _flow(calc), _calc(calc) {
    link(previous, next);
    init(weight, fractions, previous, next);
}

ChannelPoint::ChannelPoint(MeanderCalculator* calc, const std::vector<double>& fractions, double weight,
                           const Point2D& position, ChannelPoint* previous, ChannelPoint* next)
    : ChannelPoint(calc, fractions, weight, Point3D(position), previous, next) {}

// The well itself is not taken over, since a well refers back to a single channel point; the
// neighbours come from the arguments, not from the source.
ChannelPoint::ChannelPoint(MeanderCalculator* calc, const ChannelPoint& source, ChannelPoint* previous,
                           ChannelPoint* next)
    : LinkedElement1D<Point3D>(static_cast<const Point3D&>(source)),
      _slope(source._slope),
      _flow(source._flow, calc),
      _curv(source._curv),
      _ds(source._ds),
      _s(source._s),
      _normal(source._normal),
      _baseStep(source._baseStep),
      _wellFactor(source._wellFactor),
      _calc(calc) {
    link(previous, next);
}

// Without the unlinking, the well would keep a pointer to a destroyed point.
ChannelPoint::~ChannelPoint() {
    unlinkWell();
    _well = nullptr;
}

// Sets both directions, so the chain reads the same forwards and backwards. A null neighbour
// leaves that end open. Points that stood between the two neighbours are not updated.
void ChannelPoint::link(ChannelPoint* previous, ChannelPoint* next) {
    setPrev(previous);
    setNext(next);
    if (previous != nullptr) previous->setNext(this);
    if (next != nullptr) next->setPrev(this);
}

// `weight` is the share of `previous`, the rest goes to `next`: with 0.25 and widths 100 and 200
// the new width is 25 + 150 = 175. The shares are not rescaled when a neighbour is null, so a
// single neighbour passes on its full values only with a share of 1.
void ChannelPoint::init(double weight, const std::vector<double>& fractions, ChannelPoint* previous,
                        ChannelPoint* next) {
    _slope = 0.0;
    _curv = 0.0;
    _ds = 0.0;
    _s = 0.0;
    _normal = Vector2D(0.0, 1.0);
    double width = 0.0;
    double meanDepth = 0.0;
    double u0 = 0.0;
    double u1 = 0.0;
    double friction = 0.0;
    const auto add = [&](const ChannelPoint* neighbour, double w) {
        if (neighbour == nullptr) return;
        const Flow& flow = neighbour->_flow;
        _slope += w * neighbour->_slope;
        width += w * flow.width();
        meanDepth += w * neighbour->getFlowHmean();
        u0 += w * flow.u0();
        u1 += w * flow.u1();
        friction += w * flow.friction();
    };
    add(previous, weight);
    add(next, 1.0 - weight);
    // With no neighbour or no positive depth there is nothing to derive a flow from, and `_flow`
    // stays as constructed.
    if ((previous != nullptr || next != nullptr) && meanDepth > 0.0) {
        _flow.init(width, meanDepth, u0, u1, friction, fractions);
    }
}

double ChannelPoint::flowDepth() const {
    return _calc != nullptr ? _calc->flowDepth(getFlowHmean()) : getFlowHmean();
}

// The slope removed is the domain's plane through the local origin: with a slope of 0.01 along x,
// a point at x = 1000 loses 10.
double ChannelPoint::relativeElevation(const Domain& domain, bool removeSlope, bool removeDepth) const {
    double z = _z;
    if (removeSlope) z -= domain.getSlopeX() * _x + domain.getSlopeY() * _y;
    if (removeDepth) z -= ChannelDepth::maxFromMean(getFlowHmean());
    return z;
}

void ChannelPoint::setPosition(const Point2D& position) {
    _x = position.get_abscissa();
    _y = position.get_ordinate();
}

// Sets this side of the link only; the new well's own pointer is left alone. Setting the same well
// again keeps its link.
void ChannelPoint::setWell(Well* well) {
    if (_well != well) unlinkWell();
    _well = well;
}

void ChannelPoint::clearWell() {
    unlinkWell();
    _well = nullptr;
    _wellMode = 0;
    _wellFactor = 1.0;
}

// The mode follows the factor: 1.5 gives mode 1, 0.7 gives mode 2 and exactly 1 gives 0, the
// neutral state that clearWell restores.
void ChannelPoint::setWellFactor(double factor) {
    _wellFactor = factor;
    _wellMode = factor > 1.0 ? 1 : (factor < 1.0 ? 2 : 0);
}

// A well linked to another point since then keeps that link.
void ChannelPoint::unlinkWell() {
    if (_well != nullptr && _well->channelPoint() == this) linkWellToChannelPoint(_well, nullptr);
}

void ChannelPoint::applyBaseStep(double step) {
    _baseStep = step;
    _z += step;
}

// Takes back the step it is given, not the recorded `_baseStep`, so the caller must pass the one
// it applied.
double ChannelPoint::undoBaseStep(double step) {
    _z -= step;
    _baseStep = 0.0;
    return _z;
}

double ChannelPoint::bankErodibility(const Domain& domain, const Point2D& bank, const Vector2D& side,
                                     double D) const {
    Point2D index = bank;
    domain.local_to_index(index, true);
    const int32_t i = NumericCast::saturateToInt32(index.get_abscissa());
    const int32_t j = NumericCast::saturateToInt32(index.get_ordinate());
    // This test comes before the column is read, because the node towards `side` may lie off the
    // grid.
    if (!domain.is_inside_towards(index, side)) return domain.getExtrapolatedErodibility(i, j);
    const DepositionSet& column =
        *domain.at(side.get_abscissa() >= 0.0 ? i + 1 : i, side.get_ordinate() >= 0.0 ? j + 1 : j);
    const double top = column.getTop(false);
    const double height = top - _z;
    // A higher bank erodes less: with D = 5, a bank 5 above the point gives 0.5, and one at or
    // below it gives 1.
    const double heightFactor = height <= 0.0 ? 1.0 : D / (height + D);
    double compositionFactor = 1.0;
    const Parameters& parameters = *domain.getMeanderCalculator()->getParameters();
    if (parameters.isBankErodActive() && top > _z - D) {
        const double g = column.meanGrainBetween(_z - D, top);
        if (g != UNDEFINED_REAL) {
            const double m = parameters.getBankErodCoeff();
            // Linear in the mean grain g and neutral at g = 0.5: with m = 0.4, g = 0 gives 0.6 and
            // g = 1 gives 1.4. An undefined grain leaves the factor at 1.
            compositionFactor = 1.0 - m + 2.0 * m * g;
        }
    }
    return column.erodibility() * compositionFactor * heightFactor;
}

// Distance stretched by direction; (cos, sin) must be a unit vector. A point 100 away counts as
// about 272 straight along it, 100 across it and 37 against it. The zero case returns early to
// avoid 0 / 0.
double ChannelPoint::wellDistance(const Point2D& location, double cos, double sin) const {
    const Point2D offset = Point2D(_x, _y) - location;
    const double d = offset.norm();
    if (d == 0.0) return 0.0;
    return d * std::exp(offset.dot(Point2D(cos, sin)) / d);
}

// The indices are clamped to the grid even when the result is false, so ChannelGrid::indexPoints
// can ignore it and file outlying points in border cells. The inner max keeps the clamp bounds in
// order for an empty grid.
bool ChannelPoint::gridIndex(const GridParams& grid, int32_t& i, int32_t& j) const {
    Point2D p(_x, _y);
    grid.local_to_index(p, true);
    const bool inside = grid.is_inside_nodes(p);
    i = std::clamp(NumericCast::saturateToInt32(p.get_abscissa()), 0, std::max(0, grid.get_nx() - 1));
    j = std::clamp(NumericCast::saturateToInt32(p.get_ordinate()), 0, std::max(0, grid.get_ny() - 1));
    return inside;
}

std::string ChannelPoint::print() const {
    std::ostringstream out;
    // The classic locale keeps the decimal point whatever the global locale is.
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(3);
    out << "Pt= (" << std::setw(7) << _x << " " << std::setw(6) << _y << " " << std::setw(6) << _z << ")"
        << " ";
    if (_ds < 99999) {
        out << "ds= " << std::setw(6) << _ds << " ";
    } else {
        out << "ds=    NaN ";
    }
    if (_s < 99999999999999.0) {
        out << "s= " << std::setw(11) << _s << " ";
    } else {
        out << "s=         NaN ";
    }
    out << "C= " << std::setw(6) << _curv << " ";
    if (std::fabs(_curv) > 1e-6) {
        out << "R= " << std::setw(9) << 1.0 / _curv << " ";
    } else {
        out << "R=       NaN ";
    }
    out << "N= (" << std::setw(7) << _normal.get_abscissa() << " " << std::setw(6) << _normal.get_ordinate()
        << ")"
        << " ";
    out << "I= " << std::setw(8) << _slope << " ";
    out << _flow.print() << " ";
    return out.str();
}

// The cast selects the Point3D operator; without it this function would call itself.
std::ostream& operator<<(std::ostream& out, const ChannelPoint& point) {
    return out << static_cast<const Point3D&>(point);
}

}  // namespace ravol
