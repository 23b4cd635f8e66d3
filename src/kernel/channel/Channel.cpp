/*
 * Represents a channel as a doubly linked list of centreline points that it owns, running
 * downstream from `_first` to `_last` and counted in `nb_cp`. updateHydraulics respaces the
 * points, then derives normals, curvatures and velocity perturbations, in that order; migration
 * moves the points with those stored values, so a new update is due after a move. Deposition
 * visits the grid cells under each segment, finds the bed from a parabolic section and erodes or
 * fills the columns. Cutoffs and abandonments fill a stretch before deleting its points, because
 * the fill reads them.
 */
#include "kernel/channel/Channel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iomanip>
#include <locale>
#include <new>
#include <sstream>

#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/ThreadPool.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/geometry/Vector2D.h"
#include "kernel/foundation/grids/GridParams.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/Well.h"

namespace ravol {

namespace {

/// Plausible range of a curvilinear abscissa (0, MAX_ABSCISSA] [m].
constexpr double MAX_ABSCISSA = 1000000.0;
/// Slightly less than 2: damps the linear extrapolation of the end curvatures.
constexpr double END_CURVATURE_FACTOR = 1.9;

Point2D horizontal(const ChannelPoint* p) {
    return Point2D(p->x(), p->y());
}

double distance(const ChannelPoint* a, const ChannelPoint* b) {
    return horizontal(a).distance(horizontal(b));
}

Vector2D unit(const Point2D& v) {
    Vector2D u(v);
    return u.normalize();
}

/// Unit vector turned by +90 degrees: to the left of `v`.
Vector2D leftOf(const Point2D& v) {
    Vector2D u = unit(v);
    u.rotate_90();
    return u;
}

/// Target length of the segment from `a` to `b`: the mean of their half-widths [m].
double spacingOf(const ChannelPoint* a, const ChannelPoint* b) {
    // Widths of 40 and 60 m have half-widths of 20 and 30 m and give a spacing of 25 m.
    return (a->flow().width() / 2.0 + b->flow().width() / 2.0) / 2.0;
}

bool tooLong(double ds, double spacing) {
    // For two points of equal width W the spacing is W / 2, so a segment is too long beyond
    // LONGEST_SEGMENT widths.
    return ds > 2.0 * Channel::LONGEST_SEGMENT * spacing;
}

bool tooShort(double ds, double spacing) {
    // For equal widths the limit is a quarter of the width: 10 m in a channel 40 m wide.
    return ds < 0.5 * spacing;
}

bool abscissaOutOfRange(double s) {
    // The negated test also catches an abscissa that is not a number.
    return !(s > 0.0) || s > MAX_ABSCISSA;
}

bool curvatureSign(const ChannelPoint* p) {
    // Zero counts as positive, so a straight point inside a positive bend does not look like an
    // inflexion.
    return p->curvature() >= 0.0;
}

std::ostringstream classicStream() {
    // The classic locale keeps a decimal point and no digit grouping, whatever the global locale
    // of the program.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

Channel::Channel(MeanderCalculator* calc, const std::vector<Point3D>& v)
    : _calc(calc), _tracer(calc->getTracer()) {
    // A channel needs at least two points. The loop gives each point its predecessor and sets no
    // forward link, so it relies on the ChannelPoint constructor to link the predecessor to the
    // new point.
    RAVOL_CHECK(v.size() > 1);
    const std::vector<double> fractions = parameters().getSedLoadFractions();
    for (const Point3D& position : v) {
        ChannelPoint* tcp = new (std::nothrow) ChannelPoint(calc, fractions, 0.0, position, _last, nullptr);
        RAVOL_CHECK(tcp != NULL);
        if (_first == nullptr) _first = tcp;
        _last = tcp;
        ++nb_cp;
    }
}

Channel::Channel(MeanderCalculator* calc, const Channel& source, ChannelPoint* start)
    : _calc(calc), _tracer(calc->getTracer()) {
    // The points from `start` on are taken over, not copied. This channel will delete them, so the
    // list they came from must let go of them.
    copyMembers(source);
    ChannelPoint* cp = start;
    RAVOL_CHECK(cp != NULL);
    takePoints(cp, false);
}

Channel::Channel(MeanderCalculator* calc, const Channel& source, bool deep)
    : _calc(calc), _tracer(calc->getTracer()) {
    copyMembers(source);
    // A deep copy gets points of its own. Otherwise the list stays empty, which is what split()
    // needs before it hands over the downstream points.
    if (deep && source._first != nullptr) takePoints(source._first, true);
}

Channel::~Channel() {
    // The points belong to the channel and are deleted with it; the wells are plain pointers and
    // are merely forgotten.
    deleteAllPoints();
    _wells.clear();
}

// Copies the hydraulic state, the cached measures and the list of wells, but not the points, the
// bounding box, the elevation range or the `_settled` record. A new member that a split or copied
// channel must inherit has to be added here.
void Channel::copyMembers(const Channel& source) {
    _halfWidth = source._halfWidth;
    _wavelength = source._wavelength;
    _cf = source._cf;
    _umean = source._umean;
    _hmean = source._hmean;
    _slope = source._slope;
    _dimFac = source._dimFac;
    _q0 = source._q0;
    _hmean0 = source._hmean0;
    _umean0 = source._umean0;
    _birth = source._birth;
    _curvaturePoints = source._curvaturePoints;
    _u1mean = source._u1mean;
    _keywords = source._keywords;
    _inflexSum = source._inflexSum;
    _inflexNb = source._inflexNb;
    _wells = source._wells;
    _section = source._section;
}

const Parameters& Channel::parameters() const {
    return *_calc->getParameters();
}

// ---------------------------------------------------------------------------------------------
// Point access and list operations

ChannelPoint* Channel::point(int32_t index) const {
    // Negative indices count from the downstream end: -1 is the last point and -nb_cp the first.
    // The index is widened to 64 bits so that negating the smallest 32-bit value cannot overflow.
    // The list is walked on each call, so a loop over indices costs quadratic time.
    const int64_t idx = index;
    ChannelPoint* p = nullptr;
    if (idx >= 0) {
        RAVOL_CHECK(idx < nb_cp);
        p = _first;
        for (int64_t k = 0; k < idx; ++k) p = p->next();
    } else {
        RAVOL_CHECK(-idx <= nb_cp);
        p = _last;
        for (int64_t k = -1; k > idx; --k) p = p->prev();
    }
    return p;
}

// Counts both ends, so a point counts 1 up to itself. The result is 0 when `b` is not found
// downstream of `a`, which split() and removeLoop() use as a test of membership.
int32_t Channel::countPoints(const ChannelPoint* a, const ChannelPoint* b) const {
    int32_t count = 0;
    for (const ChannelPoint* p = a; p != nullptr; p = p->next()) {
        ++count;
        if (p == b) return count;
    }
    return 0;
}

void Channel::takePoints(ChannelPoint* start, bool copy) {
    // The list must be empty, or its points would be lost without being deleted.
    RAVOL_CHECK(_first == NULL);
    RAVOL_CHECK(_last == NULL);
    for (ChannelPoint* p = start; p != nullptr; p = p->next()) {
        ChannelPoint* taken = p;
        // Taken points keep the links they already have among themselves; the first one alone is
        // cut from what preceded it. Copied points rely on the ChannelPoint constructor for their
        // forward links.
        if (copy) {
            taken = new (std::nothrow) ChannelPoint(_calc, *p, _last, nullptr);
            RAVOL_CHECK(taken != NULL);
        }
        if (_first == nullptr) {
            _first = taken;
            taken->setPrev(nullptr);
        }
        _last = taken;
        ++nb_cp;
    }
}

void Channel::deleteAllPoints() {
    ChannelPoint* p = _first;
    while (p != nullptr) {
        // The successor is read before the point that holds the link is deleted.
        ChannelPoint* next = p->next();
        delete p;
        p = next;
    }
    _first = nullptr;
    _last = nullptr;
    nb_cp = 0;
}

void Channel::replacePoints(ChannelPoint* start) {
    // The old points go first, so `start` must belong to another list; a point of this channel
    // would be deleted before it could be copied.
    deleteAllPoints();
    takePoints(start, true);
}

Channel* Channel::split(ChannelPoint* point) {
    // `idx` is the position of the point counted from 1. Splitting 10 points at the fourth gives
    // idx = 4: 10 - 4 + 1 = 7 points go downstream, the split point among them, and 3 stay here.
    int32_t idx = countPoints(_first, point);
    RAVOL_CHECK(idx != 0);
    // Nothing lies upstream of the first point, so this same channel is returned. The caller must
    // allow for that before it treats the result as a second channel to own.
    if (point == _first) return this;
    Channel* downstream = new Channel(_calc, *this, false);
    ChannelPoint* before = point->prev();
    before->setNext(nullptr);
    point->setPrev(nullptr);
    downstream->_first = point;
    downstream->_last = _last;
    downstream->nb_cp = nb_cp - idx + 1;
    _last = before;
    nb_cp = idx - 1;
    return downstream;
}

void Channel::appendChannel(Channel* other) {
    if (other == nullptr || other == this || other->_first == nullptr) return;
    // The other channel is emptied after the transfer. Otherwise both would delete the same
    // points.
    appendPoints(other->_first);
    other->_first = nullptr;
    other->_last = nullptr;
    other->nb_cp = 0;
}

void Channel::appendPoints(ChannelPoint* start) {
    if (start == nullptr) return;
    // The chain is walked to its end because both its last point and its length are needed to keep
    // `_last` and `nb_cp` right. The points are taken over, not copied.
    ChannelPoint* end = start;
    int32_t count = 1;
    for (; end->next() != nullptr; end = end->next()) ++count;
    if (_last == nullptr) {
        _first = start;
        start->setPrev(nullptr);
    } else {
        _last->setNext(start);
        start->setPrev(_last);
    }
    _last = end;
    nb_cp += count;
}

void Channel::prependPoints(ChannelPoint* start) {
    if (start == nullptr) return;
    ChannelPoint* end = start;
    int32_t count = 1;
    for (; end->next() != nullptr; end = end->next()) ++count;
    // The upstream link is cut whether or not this channel already has points, since `start`
    // becomes the first of them.
    start->setPrev(nullptr);
    if (_first == nullptr) {
        _last = end;
    } else {
        end->setNext(_first);
        _first->setPrev(end);
    }
    _first = start;
    nb_cp += count;
}

void Channel::removeLoop(ChannelPoint* from, ChannelPoint* to) {
    // A loop that is not a stretch of this channel would corrupt the list.
    RAVOL_CHECK(countPoints(from, to) > 0 && countPoints(_first, from) > 0);
    // Both ends are removed along with the loop. Taking out the whole channel is handled apart,
    // because no neighbour would be left on either side to link.
    if (from == _first && to == _last) {
        deleteAllPoints();
        return;
    }
    ChannelPoint* before = from->prev();
    ChannelPoint* after = to->next();
    if (from == _first) {
        // The neighbours are linked around the loop before anything is deleted. The links inside
        // the loop stay intact, so the deletion below can still follow them up to `after`.
        _first = after;
        after->setPrev(nullptr);
    } else {
        before->setNext(after);
    }
    if (to == _last) {
        _last = before;
        before->setNext(nullptr);
    } else {
        after->setPrev(before);
    }
    ChannelPoint* p = from;
    while (p != after) {
        ChannelPoint* next = p->next();
        delete p;
        --nb_cp;
        p = next;
    }
}

// ---------------------------------------------------------------------------------------------
// Wells

void Channel::attachWell(Well* well) {
    // The well's direct children are attached with it, so each can steer the channel by itself.
    _wells.push_back(well);
    for (const auto& child : well->children()) _wells.push_back(child.get());
}

void Channel::detachWell(Well* well) {
    const auto found = std::find(_wells.begin(), _wells.end(), well);
    if (found != _wells.end()) _wells.erase(found);
}

// ---------------------------------------------------------------------------------------------
// Extent

void Channel::updateBoundingBox() {
    // The box grows from its present bounds and does not shrink, so after a move it also covers
    // earlier positions of the points.
    for (const ChannelPoint* p = _first; p != nullptr; p = p->next()) {
        _bboxMin =
            Point2D(std::min(_bboxMin.get_abscissa(), p->x()), std::min(_bboxMin.get_ordinate(), p->y()));
        _bboxMax =
            Point2D(std::max(_bboxMax.get_abscissa(), p->x()), std::max(_bboxMax.get_ordinate(), p->y()));
    }
    // The inflexion and perturbation measures belong to the old positions, so they are marked as
    // not computed. INT_MAX makes cacheInflexions start again; 1e30 does the same for `_u1mean` as
    // long as it equals MP_MAX_REAL_VALUE, the value its readers compare it with.
    _inflexNb = INT_MAX;
    _inflexSum = 1e30;
    _u1mean = 1e30;
}

void Channel::updateElevationRange() {
    // Like the bounding box, the range can only widen here.
    for (const ChannelPoint* p = _first; p != nullptr; p = p->next()) {
        _zmin = std::min(_zmin, p->z());
        _zmax = std::max(_zmax, p->z());
    }
}

double Channel::shiftElevation(double thickness) {
    for (ChannelPoint* p = _first; p != nullptr; p = p->next()) p->set_z(p->z() + thickness);
    // A uniform shift moves both bounds by the same amount, so no point has to be looked at again.
    _zmin += thickness;
    _zmax += thickness;
    return _zmin;
}

void Channel::applyTectonics(const Domain* dom, uint32_t n) {
    RAVOL_CHECK(dom != NULL);
    const double lastI = dom->getNx() - 1.0;
    const double lastJ = dom->getNy() - 1.0;
    for (ChannelPoint* p = _first; p != nullptr; p = p->next()) {
        const Point2D index = dom->localToIndex(horizontal(p));
        const double i = index.get_abscissa();
        const double j = index.get_ordinate();
        // Also false for a position that is not a number.
        if (!(i >= 0.0 && i <= lastI && j >= 0.0 && j <= lastJ)) continue;
        // The cast drops the fraction, so index 3.7 reads cell 3. The range test above keeps the
        // index on the grid; a point outside it keeps its elevation.
        const double rate = dom->at(static_cast<int32_t>(i), static_cast<int32_t>(j))->getTectonicRate();
        p->set_z(p->z() + n * rate);
    }
}

void Channel::yRange(double& low, double& high) const {
    low = 1e30;
    high = -1e30;
    for (const ChannelPoint* p = _first; p != nullptr; p = p->next()) {
        low = std::min(low, p->y());
        high = std::max(high, p->y());
    }
    // The range is widened by half a width on each side to take in the banks. Without points it
    // comes out reversed, with low above high.
    low -= _halfWidth;
    high += _halfWidth;
}

void Channel::baseLevelGaps(double baseLevel, std::vector<BaseLevelGap>& gaps) const {
    gaps.clear();
    for (ChannelPoint* p = _first; p != nullptr; p = p->next()) {
        // The entries point into the list, so they hold only until a point is deleted.
        gaps.push_back({p->z(), std::fabs(p->z() - baseLevel), p});
    }
}

double Channel::meanElevation() const {
    // An empty channel has elevation 0 rather than a division by zero.
    if (nb_cp == 0) return 0.0;
    double sum = 0.0;
    for (const ChannelPoint* p = _first; p != nullptr; p = p->next()) sum += p->z();
    return sum / nb_cp;
}

void Channel::maxDepthRange(double& low, double& high) const {
    low = 0.0;
    high = 0.0;
    for (const ChannelPoint* p = _first; p != nullptr; p = p->next()) {
        const double h = p->getFlowHmean();
        // The first point sets both bounds, as starting from 0 would hold the minimum at 0. The
        // range is found on mean depths, and just its two ends are converted to maximum depths.
        low = p == _first ? h : std::min(low, h);
        high = p == _first ? h : std::max(high, h);
    }
    low = _calc->maxFromMeanDepth(low);
    high = _calc->maxFromMeanDepth(high);
}

void Channel::velocityPerturbations(std::vector<double>& values) const {
    values.clear();
    for (const ChannelPoint* p = _first; p != nullptr; p = p->next())
        values.push_back(p->velocityPerturbation());
}

// ---------------------------------------------------------------------------------------------
// Resampling and curvature

void Channel::requireThreePoints() const {
    RAVOL_CHECK(_first != NULL);
    RAVOL_CHECK(_last != NULL);
    // Two distinct ends with at least one point between them: curvature is computed on triplets,
    // so it has no meaning for fewer points.
    RAVOL_CHECK(_first != _last);
    RAVOL_CHECK(_first->next() != _last);
}

void Channel::requireHydraulics() const {
    requireThreePoints();
    // A mean depth still at an extreme value has not been set, so the hydraulic parameters must
    // come first.
    RAVOL_CHECK(_hmean < MP_MAX_REAL_VALUE && _hmean > MP_MIN_REAL_VALUE);
}

int32_t Channel::updateHydraulics() {
    return updateHydraulics(true);
}

int32_t Channel::updateSavedHydraulics() {
    return updateHydraulics(false);
}

// With resampling, the points are respaced and their perturbations computed again. Without it, the
// centreline keeps its points and perturbations, and only lengths, normals, curvatures and the
// mean are refreshed.
int32_t Channel::updateHydraulics(bool resampling) {
    requireHydraulics();
    const int32_t n = parameters().getCurvaturePointsNb();
    _curvaturePoints = n;
    // A centreline still as the last update settled it would get the same points and curvatures.
    if (!_settled.matches(_first, n)) {
        spaceAlong(resampling);
        computeCurvature(n);
        // The state is recorded only when another resampling would change nothing. If this pass
        // left a segment still too long, for instance, the next call must do the work again.
        if (resampleKeepsAll()) {
            _settled.record(_first, n);
        } else {
            _settled.clear();
        }
    }
    if (resampling) return computeVelocityPerturbation();
    // The points hold the perturbations the run computed last: computing them again would take the
    // upstream end's from the downstream one a second time.
    _u1mean = MP_MAX_REAL_VALUE;
    _u1mean = meanVelocityPerturbation();
    return pointCount();
}

double Channel::meanVelocityPerturbation() const {
    if (_u1mean != MP_MAX_REAL_VALUE) return _u1mean;
    // A measure leaves the centreline alone: the mean of what the points hold since their last
    // hydraulic update, as that update sums it.
    double sum = 0.0;
    // The count is taken during the walk, and an empty channel yields 0.
    int32_t count = 0;
    for (const ChannelPoint* p = _first; p != nullptr; p = p->next(), ++count) {
        sum += std::fabs(p->velocityPerturbation());
    }
    return count > 0 ? sum / count : 0.0;
}

// Stores the values in either case and returns whether the new abscissa is plausible; the caller
// counts the failures and reports them once.
bool Channel::setAbscissa(const ChannelPoint* cur, ChannelPoint* next, double ds) {
    next->setSegmentLength(ds);
    next->setAbscissa(cur->abscissa() + ds);
    return !abscissaOutOfRange(next->abscissa());
}

void Channel::reportImplausibleAbscissas(int64_t count) {
    // The channel is resampled at every iteration: once is enough to tell.
    if (count == 0 || _implausibleReported) return;
    _implausibleReported = true;
    _tracer->error("Error while computing discretization: " + NumberText::integer(count) +
                   " points out of (0, " + NumberText::roundTrip(MAX_ABSCISSA) +
                   "] m along the channel (logged once for this channel)");
}

namespace {

/// Unit normal at `cur`, to the left of the flow.
Vector2D normalAt(const ChannelPoint* prev, const ChannelPoint* cur, const ChannelPoint* next) {
    // Worked example: for a = (1, 0) and b = (0, 1) the channel turns left and the cross product
    // is 1. The difference of the unit vectors, (1, -1), points out of the bend to the right, so
    // it is reversed to (-1, 1), which is left of the flow. On a nearly straight line that
    // difference vanishes and gives no direction, hence the fallback to the left of `b`.
    const Point2D a = horizontal(cur) - horizontal(prev);
    const Point2D b = horizontal(next) - horizontal(cur);
    const double c = Point2D::cross(a, b);
    if (std::fabs(c) < MP_EPSILON) return leftOf(b);
    // The bisector points out of the bend: to the left of a right-hand bend only.
    Vector2D n = unit(unit(a) - unit(b));
    if (c > 0.0) n.negate();
    if (n.norm2() < MP_EPSILON) return leftOf(b);
    return n;
}

}  // namespace

void Channel::resample() {
    spaceAlong(true);
}

void Channel::spaceAlong(bool resampling) {
    // Walks downstream once and measures each segment after it has been respaced. Abscissas add up
    // from the first point, so a segment must be final before the next one is treated.
    requireThreePoints();
    // Fetched by the first insertion, if any.
    std::vector<double> fractions;
    _first->setSegmentLength(0.0);
    _first->setAbscissa(0.0);
    ChannelPoint* cur = _first;
    ChannelPoint* next = cur->next();
    double ds = distance(cur, next);
    // This may replace `next` and `ds`, by an inserted point or by one further downstream, so both
    // are read again below.
    if (resampling) resampleSegment(fractions, cur, next, ds);
    int64_t implausible = setAbscissa(cur, next, ds) ? 0 : 1;
    while (next != _last) {
        ChannelPoint* prev = cur;
        cur = next;
        next = cur->next();
        ds = distance(cur, next);
        if (resampling) resampleSegment(fractions, cur, next, ds);
        RAVOL_CHECK(ds >= 0. && ds < MP_MAX_REAL_VALUE);
        if (!setAbscissa(cur, next, ds)) ++implausible;
        // The normal comes last in the step because it needs the final position of both
        // neighbours.
        cur->setNormal(normalAt(prev, cur, next));
    }
    // A last stretch shorter than half the half-width goes, but the channel keeps two points.
    if (resampling && lastStretchTooShort()) {
        // Lengths below a quarter of the width count as short here: 9 m in a channel 40 m wide.
        // resampleSegment does not remove the last point, so a short last stretch is settled at
        // this place.
        ChannelPoint* before = _last->prev();
        delete _last;
        _last = before;
        _last->setNext(nullptr);
        --nb_cp;
    }
    reportImplausibleAbscissas(implausible);
    // The ends borrow the normals of their neighbours, so they can be set only once the interior
    // is done and the last point is known.
    computeEndNormals();
}

void Channel::computeEndNormals() {
    // With two points there is no interior normal to borrow, so both take the normal of the single
    // segment.
    if (_first->next() == _last) {
        const Vector2D n = leftOf(horizontal(_last) - horizontal(_first));
        _first->setNormal(n);
        _last->setNormal(n);
        return;
    }
    _last->setNormal(_last->prev()->normal());
    _first->setNormal(_first->next()->normal());
}

bool Channel::lastStretchTooShort() const {
    return _last->segmentLength() < 0.25 * _last->flow().width() && _last->prev() != _first;
}

bool Channel::resampleKeepsAll() const {
    // The tests of resample and resampleSegment, on the lengths they last measured.
    for (const ChannelPoint* p = _first->next(); p != nullptr; p = p->next()) {
        // These conditions must stay in step with resampleSegment. The last point is exempt from
        // the short test because resampleSegment does not delete it; lastStretchTooShort judges it
        // instead.
        const double g = spacingOf(p->prev(), p);
        const double ds = p->segmentLength();
        if (tooLong(ds, g) || (p != _last && tooShort(ds, g)) || abscissaOutOfRange(p->abscissa()))
            return false;
    }
    return !lastStretchTooShort();
}

void Channel::deleteNext(ChannelPoint* cur, ChannelPoint*& next, double& ds) {
    // `next` must not be the last point, since the point after it is linked back and becomes the
    // new `next`.
    ChannelPoint* after = next->next();
    cur->setNext(after);
    after->setPrev(cur);
    delete next;
    --nb_cp;
    next = after;
    ds = distance(cur, next);
}

void Channel::resampleSegment(std::vector<double>& fractions, ChannelPoint* cur, ChannelPoint*& next,
                              double& ds) {
    // The spacing is fixed before any deletion, so all candidates for `next` are measured against
    // the same target.
    const double g = spacingOf(cur, next);
    if (tooLong(ds, g)) {
        // One insertion is made per call. `next` becomes the new point, and the rest of the long
        // segment is examined when spaceAlong reaches it, so a long gap fills point by point.
        if (!insertAfter(fractions, cur, next, ds, g)) dropAfterFailedInsertion(cur, next, ds);
    } else {
        while (next != _last && tooShort(ds, g)) {
            // Points are dropped until the segment reaches half the spacing or the last point is
            // met. The inner loop passes over points that coincide with `cur`, so the length is
            // positive when the checks below are made.
            deleteNext(cur, next, ds);
            while (ds < MP_EPSILON && next != _last) deleteNext(cur, next, ds);
            RAVOL_CHECK(!std::isinf(ds));
            RAVOL_CHECK(ds >= MP_EPSILON);
        }
    }
    next->setSegmentLength(ds);
}

bool Channel::insertAfter(std::vector<double>& fractions, ChannelPoint* cur, ChannelPoint*& next, double& ds,
                          double spacing) {
    // The new point lies between two guesses: one spacing straight toward `next`, and one spacing
    // further in the direction the channel arrived from. With cur at (0, 0), its predecessor at
    // (-10, 0), next at (0, 50) and a spacing of 10, the guesses are (0, 10) and (10, 0) and the
    // point is (5, 5). This rounds the bend instead of following the chord. The first point has no
    // predecessor, so the chord alone decides.
    const Point2D c = horizontal(cur);
    const Point2D p1 = c + spacing * unit(horizontal(next) - c);
    const ChannelPoint* pred = cur->prev();
    const Point2D p2 = pred != nullptr ? c + spacing * unit(c - horizontal(pred)) : Point2D();
    const Point2D p = pred != nullptr ? (p1 + p2) / 2.0 : p1;
    const double d1 = p.distance(c);
    const double d2 = horizontal(next).distance(p);
    // When the channel turns straight back on itself the two guesses cancel out and the point
    // falls on `cur`. A distance that is not a number ends here too. Returning false makes the
    // caller drop `next` instead.
    if (std::isinf(d1) || !(d1 >= MP_EPSILON)) {
        if (_tracer->isLevelEnabled(3)) {
            _tracer->warning(std::isinf(d1) ? "Error while adding a channel point (d1 is infinite)"
                                            : "Error while adding a channel point (d1 is null)");
            _tracer->warning("ds=" + NumberText::general(ds) + ", d1=" + NumberText::general(d1));
            if (pred != nullptr && pred->prev() != nullptr)
                _tracer->warning("p0=" + horizontal(pred->prev()).to_string());
            _tracer->warning("p1=" + (pred != nullptr ? horizontal(pred) : Point2D()).to_string());
            _tracer->warning("p2=" + c.to_string());
            _tracer->warning("p_new=" + p.to_string());
            _tracer->warning("p3=" + horizontal(next).to_string());
            if (next->next() != nullptr) _tracer->warning("p4=" + horizontal(next->next()).to_string());
            _tracer->warning("p_new1=" + p1.to_string());
            _tracer->warning("p_new2=" + p2.to_string());
        }
        return false;
    }
    // The fractions are fetched at the first insertion and kept in the caller's vector for the
    // rest of the pass.
    if (fractions.empty()) fractions = parameters().getSedLoadFractions();
    ChannelPoint* cp = new (std::nothrow) ChannelPoint(_calc, fractions, d1 / (d1 + d2), p, cur, next);
    RAVOL_CHECK(cp != NULL);
    ++nb_cp;
    // Linear in distance, the nearer point weighing more: elevations 4 and 8 at d1 = 10 and d2 =
    // 30 give (4 * 30 + 8 * 10) / 40 = 5.
    cp->set_z((cur->z() * d2 + next->z() * d1) / (d1 + d2));
    cp->setSegmentLength(d1);
    // The caller's references now describe the shorter segment up to the new point.
    next = cp;
    ds = d1;
    return true;
}

// The last point stays: the segment keeps its length rather than the channel losing its end.
void Channel::dropAfterFailedInsertion(ChannelPoint* cur, ChannelPoint*& next, double& ds) {
    if (next == _last) return;
    if (_tracer->isLevelEnabled(3)) {
        const ChannelPoint* after = next->next();
        std::ostringstream out = classicStream();
        out << "Deleting point: (" << std::setw(6) << next->x() << ", " << std::setw(6) << next->y() << ")"
            << " between (" << std::setw(6) << cur->x() << ", " << std::setw(6) << cur->y() << ")"
            << " and (" << std::setw(6) << after->x() << ", " << std::setw(6) << after->y() << ")";
        _tracer->warning(out.str());
    }
    deleteNext(cur, next, ds);
}

void Channel::computeCurvature(int32_t n) {
    requireThreePoints();
    // The triangle A, B, C widens until A and C lie n points from B, and narrows again near the
    // end. With n = 2 and points 0 to 6 the triplets are (0,1,2), (0,2,4), (1,3,5), (2,4,6) and
    // (4,5,6). A larger n therefore smooths the curvature.
    ChannelPoint* A = _first;
    ChannelPoint* B = A->next();
    ChannelPoint* C = B->next();
    int32_t i = 1;
    while (B != _last) {
        const Point2D ab = horizontal(B) - horizontal(A);
        const Point2D bc = horizontal(C) - horizontal(B);
        const double h = Point2D::cross(ab, bc);
        // Three aligned points have no finite circumradius; their curvature is 0.
        if (std::fabs(h) < MP_EPSILON) {
            B->setCurvature(0.0);
        } else {
            // Circumradius of the triangle: product of the sides over twice its area.
            const double lr =
                ab.norm() * bc.norm() * (horizontal(C) - horizontal(A)).norm() / (2.0 * std::fabs(h));
            RAVOL_CHECK(lr > 0.);
            // Left turns are negative and right turns positive. For ab = (10, 0) and bc = (0, 10),
            // h is 100, the radius is 100 * 14.14 / 200 = 7.07 and the curvature -0.141.
            B->setCurvature(h > 0.0 ? -1.0 / lr : 1.0 / lr);
        }
        if (i == n) A = A->next();
        // Once C has reached the last point it stays there while B moves up by one. A then moves
        // by two in the full window, so the triangle shrinks on both sides.
        if (C == _last) {
            A = A->next();
            B = B->next();
        } else {
            B = B->next();
            C = C->next();
        }
        if (i < n && C != _last) {
            C = C->next();
            ++i;
        }
    }
    const ChannelPoint* l1 = _last->prev();
    // The ends have no triangle of their own. With neighbouring curvatures of 0.010 and then
    // 0.008, the end gets 1.9 * 0.010 - 0.008 = 0.011.
    _last->setCurvature(END_CURVATURE_FACTOR * l1->curvature() - l1->prev()->curvature());
    const ChannelPoint* f1 = _first->next();
    _first->setCurvature(END_CURVATURE_FACTOR * f1->curvature() - f1->next()->curvature());
}

// Each end loses at most one point per call and the channel keeps at least two.
bool Channel::trimEnds(const Point2D& inlet, const Point2D& outlet, double dx, double dy) {
    if (nb_cp < 2) return false;
    const Point2D d(dx, dy);
    const int32_t before = nb_cp;
    ChannelPoint* F = _first;
    ChannelPoint* N = F->next();
    // A negative product means that the first point lies upstream of the inlet line. It is removed
    // only if the second point lies upstream too, so that the channel still crosses the line.
    if ((horizontal(F) - inlet).dot(d) < 0.0) {
        if ((horizontal(N) - inlet).dot(d) < 0.0 && nb_cp > 2) {
            delete F;
            _first = N;
            N->setPrev(nullptr);
            --nb_cp;
        }
    } else {
        // Slides the first point along its segment onto the inlet line. With the inlet at x = 0,
        // the points at 10 and 30 and the flow along x, lambda is -10 / 20 = -0.5 and the point
        // moves to 0. The floor on the divisor covers a segment across or against the flow, and
        // the limit on lambda prevents a far jump.
        const double lambda =
            (inlet - horizontal(F)).dot(d) / std::max(MP_EPSILON, (horizontal(N) - horizontal(F)).dot(d));
        if (std::fabs(lambda) < 1.5) F->setPosition(horizontal(F) + lambda * (horizontal(N) - horizontal(F)));
    }
    ChannelPoint* L = _last;
    ChannelPoint* V = L->prev();
    if ((horizontal(L) - outlet).dot(d) > 0.0) {
        if ((horizontal(V) - outlet).dot(d) > 0.0 && nb_cp > 2) {
            delete L;
            _last = V;
            V->setNext(nullptr);
            --nb_cp;
        }
    } else {
        // Measured from the point before the last: with V at 70, L at 90 and the outlet at 95,
        // lambda is 25 / 20 = 1.25 and the last point moves to 95. From 1.5 on it stays where it
        // is.
        const double lambda =
            (outlet - horizontal(V)).dot(d) / std::max(MP_EPSILON, (horizontal(L) - horizontal(V)).dot(d));
        if (std::fabs(lambda) < 1.5) L->setPosition(horizontal(V) + lambda * (horizontal(L) - horizontal(V)));
    }
    // True means that a point was removed; an end that was only moved does not count.
    return nb_cp != before;
}

// ---------------------------------------------------------------------------------------------
// Measures

double Channel::findInflexions(int32_t& count) const {
    RAVOL_CHECK(_first != NULL);
    RAVOL_CHECK(_last != NULL);
    count = 0;
    double sum = 0.0;
    // The search starts at the second point and looks for the first change of curvature sign. From
    // there, each further change closes a half-meander, whose straight length is added. Signs + +
    // - - + + - from the second point on give two half-meanders: from the first minus to the next
    // plus, and from there to the last minus. Without a second change both the sum and the count
    // stay 0.
    const ChannelPoint* I = _first->next();
    while (I != nullptr && curvatureSign(I) == curvatureSign(_first->next())) I = I->next();
    if (I == nullptr) return 0.0;
    for (const ChannelPoint* P = I->next(); P != nullptr; P = P->next()) {
        if (curvatureSign(P) == curvatureSign(I)) continue;
        sum += distance(P, I);
        ++count;
        I = P;
    }
    return sum;
}

void Channel::cacheInflexions() const {
    // The results are kept until updateBoundingBox resets them, so code that moves points must
    // call it.
    if (_inflexNb == INT_MAX || _inflexSum == MP_MAX_REAL_VALUE) _inflexSum = findInflexions(_inflexNb);
}

void Channel::checkCurvilinearLength(const char* text) const {
    const double s = _last->abscissa();
    if (!(s > 0.0) || s > MAX_ABSCISSA) _tracer->error(text);
}

// Against the domain, the length to compare with is the domain's length along the flow.
double Channel::endDistance(bool useDomain, const iDomain* domp) const {
    if (!useDomain) return distance(_first, _last);
    // The domain pointer is needed in this case alone; callers that compare with the channel's own
    // ends can pass null.
    RAVOL_CHECK(domp != NULL);
    return domp->flowLength();
}

double Channel::sinuosity(bool useDomain, const iDomain* domain) const {
    RAVOL_CHECK(_first != NULL);
    RAVOL_CHECK(_last != NULL);
    checkCurvilinearLength("Cannot calculate sinuosity");
    // Length along the channel over straight length: 1500 m of channel over 1000 m gives 1.5. A
    // straight length of 0 counts as a sinuosity of 1. The abscissas must be up to date.
    const double d = endDistance(useDomain, domain);
    const double s = _last->abscissa();
    RAVOL_CHECK(s > 0.);
    return d <= 0.0 ? 1.0 : s / d;
}

double Channel::inflexionSinuosity() const {
    RAVOL_CHECK(_first != NULL);
    RAVOL_CHECK(_last != NULL);
    checkCurvilinearLength("Cannot calculate sinuosity");
    cacheInflexions();
    const double s = _last->abscissa();
    RAVOL_CHECK(s > 0.);
    // Compares the channel's length with the sum of its half-meander chords instead of the
    // distance between its ends. Without a complete half-meander the result is 1.
    return _inflexSum <= 0.0 ? 1.0 : s / _inflexSum;
}

double Channel::tortuosity(bool useDomain, const iDomain* domain) const {
    RAVOL_CHECK(_first != NULL);
    RAVOL_CHECK(_last != NULL);
    const double d = endDistance(useDomain, domain);
    cacheInflexions();
    const double tortuosity = _inflexSum;
    // At least one complete half-meander is required, because findInflexions returns 0 without
    // one.
    RAVOL_CHECK(tortuosity > 0.);
    return d <= 0.0 ? 1.0 : tortuosity / d;
}

double Channel::wavelength() const {
    RAVOL_CHECK(_first != NULL);
    RAVOL_CHECK(_last != NULL);
    cacheInflexions();
    // Two half-meanders make one wave: chords of 900 m in total over 3 half-meanders average 300
    // m, so the wavelength is 600 m. Two channel widths are the least it can be.
    const double halfWavelength = _inflexNb > 0 ? _inflexSum / _inflexNb : _inflexSum;
    return std::max(2.0 * width(), 2.0 * halfWavelength);
}

double Channel::amplitude() const {
    RAVOL_CHECK(_first != NULL);
    RAVOL_CHECK(_last != NULL);
    // Finds half-meanders in the same way as findInflexions; a change to one search belongs in the
    // other.
    const ChannelPoint* I = _first->next();
    while (I != nullptr && curvatureSign(I) == curvatureSign(_first->next())) I = I->next();
    if (I == nullptr) return 0.0;
    double total = 0.0;
    int32_t halfMeanders = 0;
    for (const ChannelPoint* P = I->next(); P != nullptr; P = P->next()) {
        if (curvatureSign(P) == curvatureSign(I)) continue;
        const Point2D middle = (horizontal(I) + horizontal(P)) / 2.0;
        double largest = 0.0;
        // The walk includes P itself, so the largest distance is at least half the chord between
        // the two inflexions, even in a flat bend.
        for (const ChannelPoint* Q = I->next(); Q != P->next(); Q = Q->next()) {
            largest = std::max(largest, horizontal(Q).distance(middle));
        }
        total += largest;
        ++halfMeanders;
        I = P;
    }
    return halfMeanders > 0 ? total / halfMeanders : 0.0;
}

std::string Channel::checkSpacing() const {
    std::ostringstream lines = classicStream();
    int32_t errors = 0;
    int32_t k = 1;
    const double hw = _halfWidth;
    for (const ChannelPoint* p = _first; p != nullptr && p->next() != nullptr; p = p->next(), ++k) {
        const ChannelPoint* q = p->next();
        const double c = distance(p, q);
        // Lengths from half to one and a half half-widths pass: 10 to 30 m for a half-width of 20
        // m. The method reports and corrects nothing, and it uses the channel's own width rather
        // than that of the points.
        if (c < 0.5 * hw) {
            lines << "  Point #" << k << " and #" << k + 1 << " too close: " << c << "<" << 0.5 * hw << "\n";
        } else if (c > 1.5 * hw) {
            lines << "  Point #" << k << " and #" << k + 1 << " too far: " << c << ">" << 1.5 * hw << "\n";
        } else {
            continue;
        }
        lines << "    P1 : " << p->x() << "," << p->y() << "\n";
        lines << "    P2 : " << q->x() << "," << q->y() << "\n";
        ++errors;
    }
    if (errors == 0) return std::string();
    std::ostringstream out = classicStream();
    out << "Errors detected while checking centerline: " << errors << "\n" << lines.str();
    return out.str();
}

std::string Channel::trace(const std::string& name, bool all) const {
    std::ostringstream out = classicStream();
    out << (name.empty() ? std::string("  Trace Channel:") : "  Trace Channel (" + name + "):") << "\n";
    out << "    Half-width: " << _halfWidth << "\n";
    out << "    Slope: " << _slope << "\n";
    out << "    Initial mean depth: " << _hmean0 << "\n";
    out << "    Initial flow (straight): " << _q0 << "\n";
    out << "    Initial flow velocity (straight): " << _umean0 << "\n";
    out << "    Friction coefficient: " << _cf << "\n";
    out << "    Current mean depth: " << _hmean << "\n";
    out << "    Current mean flow velocity: " << _umean << "\n";
    int32_t i = 0;
    for (const ChannelPoint* p = _first; p != nullptr; p = p->next(), ++i) {
        // A long channel is shortened to its two ends unless `all` is set: of 100 points, numbers
        // 0 to 29 and 71 to 99 are printed.
        if (p != _last && !(i < 30 || i > nb_cp - 30 || all)) continue;
        out << "    [" << std::setw(4) << i << "] " << p->print() << "\n";
    }
    out << checkSpacing() << "\n";
    return out.str();
}

// ---------------------------------------------------------------------------------------------
// Hydraulic state

void Channel::setHydraulicParameters(double maxDepth, double width, double wavelength, double slope,
                                     double factor) {
    takeHydraulicParameters(maxDepth, width, wavelength, slope, factor);
    // The points must have their widths before resampling, since the spacing is derived from them.
    // The box and the elevation range then follow the resampled points.
    updatePointFlows();
    resample();
    updateBoundingBox();
    updateElevationRange();
}

void Channel::takeHydraulicParameters(double maxDepth, double width, double wavelength, double slope,
                                      double factor) {
    requireThreePoints();
    _keywords = {maxDepth, width, wavelength, slope, factor};
    _slope = slope;
    _wavelength = wavelength;
    _hmean0 = _calc->meanFromMaxDepth(maxDepth);
    _halfWidth = width / 2.0;
    _hmean = _hmean0;
    _dimFac = factor;
    // Must come after `_halfWidth` and `_hmean`, from which the coefficients are built.
    Polynomial_4_section_calculate_coefficients();
}

void Channel::computeInitialFlow() {
    // Friction comes first because it sets `_umean0`, with which the flows of the points are
    // initialised.
    setFriction(_calc->frictionCoefficient(_hmean0, _wavelength));
    if (_first == nullptr) return;
    _first->flow().init(width(), _hmean0, _umean0, 0.0, _cf, parameters().getSedLoadFractions());
    // The same load fractions give the same grain classes: the first point's serve the others.
    const std::vector<Grainsize>& grains = _first->flow().grains();
    for (ChannelPoint* p = _first->next(); p != nullptr; p = p->next()) {
        p->flow().initWithClasses(width(), _hmean0, _umean0, 0.0, _cf, grains);
    }
}

void Channel::setFriction(double friction) {
    _cf = friction;
    // The velocity depends on the friction and the discharge on the velocity, so the order is
    // fixed. A new friction therefore changes all three.
    _umean0 = _calc->flowVelocity(_hmean0, _cf, _slope, 1.0);
    _q0 = _calc->discharge(width(), _hmean0, _umean0);
}

void Channel::updatePointFlows() {
    int32_t k = 0;
    const Flow* before = nullptr;
    for (ChannelPoint* p = _first; p != nullptr; p = p->next(), ++k) {
        // Width, depth and velocity are scaled linearly along the channel, from 1 at the first
        // point toward `_dimFac`. With a factor of 2 and 100 points, point 50 gets 1.5 and the
        // last one 1.99. Each flow also receives the one upstream of it, so the walk must go
        // downstream.
        const double c = 1.0 + (_dimFac - 1.0) * k / nb_cp;
        p->flow().updateAfter(before, 2.0 * _halfWidth * c, c * _hmean, c * _umean, p->curvature());
        p->setSlope(_slope);
        before = &p->flow();
    }
}

void Channel::updateMeanFlow() {
    // The channel's means are settled first, since the flows of the points are scaled from them.
    updateMeanDepthAndVelocity();
    updatePointFlows();
}

void Channel::updateMeanDepthAndVelocity() {
    requireHydraulics();
    // An unset mean shows that the points have moved since the last update. The sinuosity needs
    // fresh abscissas and curvatures, so they are computed first.
    if (_u1mean == MP_MAX_REAL_VALUE) updateHydraulics();
    // An interval of 0 switches the sinuosity feedback off, and the calculator is then given an
    // undefined sinuosity.
    const double s = parameters().getSinuosityInterval() != 0 ? inflexionSinuosity() : UNDEFINED_REAL;
    _hmean = _calc->depthForSinuosity(_hmean0, s);
    _umean = _calc->velocityForSinuosity(_umean0, s);
}

bool Channel::isHydraulicUpdateDue(int32_t iteration) const {
    const uint32_t n = parameters().getSinuosityInterval();
    if (n == 0) return false;
    // Counted from the iteration after the birth: born at 0 with an interval of 10, the channel is
    // due at iterations 1, 11 and 21. The subtraction is done in 64 bits.
    const auto elapsed = static_cast<uint32_t>(static_cast<int64_t>(iteration) - _birth - 1);
    return elapsed % n == 0;
}

// ---------------------------------------------------------------------------------------------
// Bed geometry

double Channel::segmentFraction(const Point2D& location, const ChannelPoint* a, const ChannelPoint* b) const {
    // Draws a line through the location parallel to the segment and finds where it crosses the
    // normals at both ends; the fraction is the location's share of the distance between the
    // crossings. For a segment from (0, 0) to (10, 0) with upright normals, (4, 3) gives t1 = -0.4
    // and t2 = 0.6, hence 0.4. In a bend the normals converge, so the result differs from a plain
    // projection. It is not clamped, which is left to the callers.
    const Point2D pa = horizontal(a);
    const Point2D u = horizontal(b) - pa;
    const double length2 = u.norm2();
    if (length2 <= 0.0) return 0.0;
    const double projection = u.dot(location - pa) / length2;
    // Parameters t of the crossings location + t u with the two normal lines.
    const double ca = Point2D::cross(u, a->normal());
    const double cb = Point2D::cross(u, b->normal());
    // A normal parallel to the segment is not crossed at a single place, so the plain projection
    // is used.
    if (ca == 0.0 || cb == 0.0) return projection;
    const double t1 = Point2D::cross(pa - location, a->normal()) / ca;
    const double t2 = Point2D::cross(horizontal(b) - location, b->normal()) / cb;
    const double e = std::fabs(t1 - t2) * std::sqrt(length2);
    if (e <= 0.0) return projection;
    return std::fabs(t1) * std::sqrt(length2) / e;
}

double Channel::bedElevationAt(const GridParams& grid, int32_t i, int32_t j, const ChannelPoint* cp1,
                               const ChannelPoint* cp2, double& depth) const {
    return bedElevationAt(grid, {{i, j}, cellFraction(grid, {i, j}, cp1, cp2)}, cp1, cp2, depth);
}

double Channel::bedElevationAt(const GridParams& grid, const FootprintCell& cell, const ChannelPoint* cp1,
                               const ChannelPoint* cp2, double& depth) const {
    // The centreline's elevation is the level from which depths are measured, not the bed. At a
    // fraction of 0.25 between elevations 10 and 12 that level is 10.5, and a depth of 3 puts the
    // bed at 7.5. Mean depth and width are interpolated in the same way, and the depth comes from
    // the lateral distance to the centreline.
    const Point2D P = grid.index_to_local(cell.i, cell.j);
    const Vector2D n = leftOf(horizontal(cp2) - horizontal(cp1));
    const double f = cell.fraction;
    const Point2D C = (1.0 - f) * horizontal(cp1) + f * horizontal(cp2);
    RAVOL_CHECK(cp1->getFlowHmean() > 0. && cp2->getFlowHmean() > 0.);
    const double h = (1.0 - f) * cp1->getFlowHmean() + f * cp2->getFlowHmean();
    const double W = (1.0 - f) * cp1->flow().width() + f * cp2->flow().width();
    const double lateral = n.dot(P - C);
    const double d = parabolicDepth(lateral, W, h);
    RAVOL_CHECK(!std::isnan(d));
    depth = d;
    return (1.0 - f) * cp1->z() + f * cp2->z() - d;
}

double Channel::parabolicDepth(double lateral, double width, double meanDepth) const {
    // Negative arguments ask for the channel's own width and mean depth.
    return _calc->parabolicDepth(lateral, width < 0.0 ? this->width() : width,
                                 meanDepth < 0.0 ? _hmean : meanDepth);
}

void Channel::Polynomial_4_section_calculate_coefficients() {
    const double b = _halfWidth;
    const double c = _hmean;
    if (b == 0.0)
        _tracer->error("Polynomial_4_section_calculate_coefficients : channel half width is null !");
    _section = {5.0 / (6.0 * b), 1.25 * c, 3.0 * c, -3.0 * c / (b * b), -1.25 * c / (b * b * b * b)};
}

// ---------------------------------------------------------------------------------------------
// Velocity perturbation and migration

namespace {

// Facies codes of the channel deposits and plugs.
constexpr uint8_t CHANNEL_LAG = toCode(FaciesCode::CHANNEL_LAG);
constexpr uint8_t POINT_BAR = toCode(FaciesCode::POINT_BAR);
constexpr uint8_t SAND_PLUG = toCode(FaciesCode::SAND_PLUG);
constexpr uint8_t MUD_PLUG = toCode(FaciesCode::MUD_PLUG);
constexpr uint8_t HEMIPELAGIC_PLUG = toCode(FaciesCode::HEMIPELAGIC_PLUG);
constexpr uint8_t CHANNEL_LAG_CLASS = 13;
constexpr uint8_t PLUG_CLASS = 2;
constexpr int32_t DEFAULT_SAND_PLUG_CLASS = 9;
/// Normalised grain value of the channel lag (class 13).
constexpr double LAG_GRAIN = 0.875;

/// -1 below 0, +1 otherwise.
double signOf(double x) {
    return x < 0.0 ? -1.0 : 1.0;
}

/// -1, 0 or +1.
int32_t strictSign(double x) {
    return (x > 0.0) - (x < 0.0);
}

double interpolate(double a, double b, double t) {
    return a * (1.0 - t) + b * t;
}

}  // namespace

int32_t Channel::computeVelocityPerturbation() {
    _u1mean = 0.0;
    if (_first == nullptr) return 0;
    // The upstream end takes its perturbation from the next-to-last point, as the previous
    // computation left it. The result thus depends on the state before the call, and running it
    // twice does not repeat the first answer.
    const ChannelPoint* beforeLast = _last->prev() != nullptr ? _last->prev() : _first;
    const double u1 = beforeLast->velocityPerturbation();
    const double c = beforeLast->curvature();
    const double c0 = _first->curvature();
    // The sign is matched to the bend at the upstream end, unless the downstream curvature is more
    // than five times as strong. With curvatures 0.01 downstream and -0.005 upstream, u1 is
    // reversed; with 0.01 and 0.001 it is kept.
    _first->flow().setU1(0.2 * std::fabs(c) > std::fabs(c0) ? u1 : u1 * signOf(c) * signOf(c0));
    double sum = std::fabs(_first->velocityPerturbation());
    int32_t count = 1;
    for (ChannelPoint* p = _first->next(); p != nullptr; p = p->next(), ++count) {
        const ChannelPoint* q = p->prev();
        // Each point follows from the one upstream, already updated, so the walk must go
        // downstream. On a straight stretch the perturbation dies out by the factor (A - ds * B) /
        // A: with A = 1, B = 0.1 and ds = 2, a value of 0.5 becomes 0.4.
        const auto& [A, B, C, D] = p->flow().bendCoefficients();
        const double ds = p->segmentLength();
        // A flow state never set has no mean velocity A: no perturbation rather than a division by 0.
        const double next = A == 0.0 ? 0.0
                                     : ((A - ds * B) * q->velocityPerturbation() +
                                        (ds * D - C) * q->curvature() + C * p->curvature()) /
                                           A;
        p->flow().setU1(next);
        sum += std::fabs(next);
    }
    _u1mean = sum / count;
    return count;
}

void Channel::smoothElevations() {
    RAVOL_CHECK(_first != NULL);
    RAVOL_CHECK(_last != NULL);
    RAVOL_CHECK(_first != _last);
    // A three-point average over the old values: `previous` keeps the elevation from before
    // smoothing, as the point itself is already overwritten. An end counts twice, so 10, 13, 16
    // become 11, 13, 15.
    double previous = _first->z();
    for (ChannelPoint* p = _first; p != nullptr; p = p->next()) {
        const double z = p->z();
        const double next = p->next() != nullptr ? p->next()->z() : z;
        p->set_z((previous + z + next) / 3.0);
        previous = z;
    }
}

void Channel::migrate(const Domain& domain, double dt) {
    smoothElevations();
    movePoints(domain, dt);
}

void Channel::migrateConditioned(const Domain& domain, double dt) {
    // The steps build on one another: old links are cleared, wells are linked to points, each bend
    // keeps one of them, and its factor is spread over the bend before the points move.
    for (ChannelPoint* p = _first; p != nullptr; p = p->next()) p->resetWell();
    smoothElevations();
    linkWells(domain);
    keepOneWellPerBend();
    spreadWellModes();
    movePoints(domain, dt);
}

void Channel::movePoints(const Domain& domain, double dt) {
    for (ChannelPoint* p = _first; p != nullptr; p = p->next()) {
        // A positive perturbation moves the point to the left of the flow and a negative one to
        // the right. The erodibility is taken at the bank the point moves toward.
        const double u1 = p->velocityPerturbation();
        const Vector2D& n = p->normal();
        Vector2D side = n;
        if (u1 < 0.0) side.negate();
        const Point2D position = horizontal(p);
        const Point2D bank = position + (p->flow().width() / 2.0) * side;
        const double E = p->bankErodibility(domain, bank, side, p->maxDepth());
        // The well factor scales the move in modes 1 and 2; otherwise it is 1. With an erodibility
        // of 1e-8, 3e7 s and a perturbation of 0.5 the point moves 0.15 m.
        const double wf = p->wellMode() == 1 || p->wellMode() == 2 ? p->wellFactor() : 1.0;
        p->setPosition(position + (wf * E * dt * u1) * n);
    }
    // The positions have changed, so this also resets the cached inflexions and the mean
    // perturbation.
    updateBoundingBox();
}

void Channel::linkWells(const Domain& domain) {
    const double cos = domain.getFlowCos();
    const double sin = domain.getFlowSin();
    for (Well* well : _wells) {
        // The link of an earlier migration is removed first, since the well may find no point this
        // time.
        linkWellToChannelPoint(well, nullptr);
        const Point2D L = well->localPosition();
        ChannelPoint* q = nullptr;
        double nearest = 0.0;
        for (ChannelPoint* p = _first; p != nullptr; p = p->next()) {
            const double d = p->wellDistance(L, cos, sin);
            // The strict comparison gives a tie to the point further upstream.
            if (q == nullptr || d < nearest) {
                q = p;
                nearest = d;
            }
        }
        if (q == nullptr) continue;
        Point2D tangent;
        // The direction comes from the segment arriving at the point, or from the one leaving it
        // at the first point. It tells on which side of the channel the well lies.
        if (q->prev() != nullptr) {
            tangent = horizontal(q) - horizontal(q->prev());
        } else if (q->next() != nullptr) {
            tangent = horizontal(q->next()) - horizontal(q);
        }
        // Only a well on the side toward which the point moves steers it.
        if (Point2D::cross(tangent, L - horizontal(q)) * q->velocityPerturbation() >= 0.0) {
            linkWellToChannelPoint(well, q);
        }
    }
}

void Channel::keepOneWellPerBend() {
    if (_first == nullptr) return;
    double sign = signOf(_first->velocityPerturbation());
    ChannelPoint* k = nullptr;
    for (ChannelPoint* q = _first; q != nullptr; q = q->next()) {
        // A bend is a run of points whose perturbations do not change sign; a value of 0 does not
        // end it. In a new bend the search starts again without a winner.
        if (q->velocityPerturbation() * sign < 0.0) {
            sign = -sign;
            k = nullptr;
        }
        if (q->getWell() == nullptr) continue;
        if (k == nullptr) {
            k = q;
            continue;
        }
        // A slowing well beats the others, the strongest slowing one first; then the strongest
        // accelerating one; the earlier point wins ties.
        const bool qWins = (q->wellMode() == 2 && k->wellFactor() > q->wellFactor()) ||
                           (q->wellMode() == 1 && k->wellMode() == 1 && q->wellFactor() > k->wellFactor());
        // In mode 2 the smaller factor is the stronger one, in mode 1 the larger: 0.4 replaces 0.6
        // among slowing wells and 1.8 replaces 1.5 among accelerating ones. The loser is reset, so
        // one linked point remains per bend.
        if (qWins) {
            k->resetWell();
            k = q;
        } else {
            q->resetWell();
        }
    }
}

void Channel::spreadWellModes() {
    ChannelPoint* r = _first;
    while (r != nullptr) {
        if (r->wellMode() == 0) {
            r = r->next();
            continue;
        }
        const double a = signOf(r->velocityPerturbation());
        // The factor is spread both ways while the perturbation keeps its sign. Here a value of 0
        // does end the bend.
        for (ChannelPoint* q = r->prev(); q != nullptr && q->velocityPerturbation() * a > 0.0;
             q = q->prev()) {
            q->setWellFactor(r->wellFactor());
        }
        ChannelPoint* q = r->next();
        for (; q != nullptr && q->velocityPerturbation() * a > 0.0; q = q->next())
            q->setWellFactor(r->wellFactor());
        // The walk goes on past the bend, so the points just set do not spread their factor again.
        r = q;
    }
}

void Channel::updateWellSettings() {
    const Parameters& p = parameters();
    const double width = p.getDouble(kw::CHNL_WIDTH);
    const double leveeWidth = p.getDouble(kw::AG_LV_WIDTH);
    const double factor = p.getCondMigWellsFactor();
    const double maxDepth = p.getDouble(kw::CHNL_MAX_DEPTH);
    for (Well* well : _wells) {
        // The settings are copied and four of them changed, which leaves the others as they were.
        // A factor of 3 with a width of 50 m gives a migration distance of 150 m.
        WellSettings settings = well->settings();
        settings.maxDepth = maxDepth;
        settings.width = width;
        settings.leveeWidth = leveeWidth;
        settings.migrationDistance = factor * width;
        well->setConditioningSettings(settings);
    }
}

void Channel::findBreachCandidates(std::vector<std::pair<double, ChannelPoint*>>& out) const {
    out.clear();
    if (nb_cp < 3) return;
    for (ChannelPoint* p = _first->next(); p != _last; p = p->next()) {
        const double u1 = p->velocityPerturbation();
        // The product is positive where the point lies above both neighbours or below both, that
        // is, at a local extreme. For 0.2, 0.5, 0.3 the differences are 0.2 and 0.3, so the middle
        // point is kept; equal neighbours give 0 and are left out. The ends have just one
        // neighbour and are not tested.
        if ((u1 - p->next()->velocityPerturbation()) * (u1 - p->prev()->velocityPerturbation()) > 0.0) {
            out.emplace_back(u1, p);
        }
    }
}

void Channel::move_channel_down(Domain& domain, MassBalance& mb, double maxDepth) {
    requireThreePoints();
    const double current = _calc->maxFromMeanDepth(_hmean0);
    // The channel can only be lowered: a maximum depth no smaller than the current one changes
    // nothing.
    if (maxDepth >= current) return;
    const double lowering = current - maxDepth;
    // The cells are eroded down to the bed the channel has before it is lowered, so the points
    // must move afterwards. Going from a depth of 5 to 3 lowers them by 2: a cell 4.5 deep keeps
    // 2.5 of water and one 1 deep keeps none. The deepest point of the bed stays where it was.
    forEachChannelCell(domain, [&](const ChannelPoint* a, const ChannelPoint* b, const FootprintCell& cell) {
        double h = 0.0;
        const double e = bedElevationAt(domain, cell, a, b, h);
        DepositionSet& column = *domain.at(cell.i, cell.j);
        column.setWaterDepth(h > lowering ? h - lowering : 0.0);
        column.erodeDownTo(e, &mb);
    });
    for (ChannelPoint* p = _first; p != nullptr; p = p->next()) p->set_z(p->z() - lowering);
}

// ---------------------------------------------------------------------------------------------
// Channel cells

template <typename Visit>
void Channel::forEachCell(const GridParams& grid, ChannelPoint* begin, const ChannelPoint* end,
                          Visit visit) const {
    // A segment is named by its downstream point, and `end` is not visited. A null `begin` visits
    // nothing, which callers use when two points are not neighbours.
    for (ChannelPoint* b = begin; b != nullptr && b != end; b = b->next()) {
        ChannelPoint* a = b->prev();
        if (a == nullptr) continue;
        for (const FootprintCell& cell : footprintCells(a, b, grid)) visit(a, b, cell);
    }
}

// Cells are visited segment by segment, going downstream. A cell under two segments is visited for
// each, so visitors that must act once have to check for that themselves.
template <typename Visit>
void Channel::forEachChannelCell(const GridParams& grid, Visit visit) const {
    if (_first == nullptr) return;
    refreshFootprints(grid);
    forEachCell(grid, _first->next(), nullptr, visit);
}

void Channel::refreshFootprints(const GridParams& grid) const {
    if (_first == nullptr) return;
    // The sizes are those of the caches as last filled, so a channel whose footprints were not
    // computed yet counts 0 cells and is left to the serial path.
    size_t cells = 0;
    for (const ChannelPoint* b = _first->next(); b != nullptr; b = b->next())
        cells += b->footprintCache().size();
    if (cells < POOL_FOOTPRINT_CELLS) return;
    // The pool's steps address the segments by index.
    _segmentEnds.clear();
    for (const ChannelPoint* b = _first->next(); b != nullptr; b = b->next()) _segmentEnds.push_back(b);
    const size_t count = _segmentEnds.size();
    const auto current = [&](size_t k) {
        const ChannelPoint* b = _segmentEnds[k];
        return b->footprintCache().matches(grid, footprintSegment(b->prev(), b));
    };
    // Only the first, the middle and the last segment are tested, as a quick sign that nothing has
    // moved. A segment this misses is still computed when footprintCells is called for it.
    if (current(0) && current(count / 2) && current(count - 1)) return;
    // Each step writes only its own segment's cache; the places are pure functions of the points.
    ThreadPool::shared().forEach(count, [&](size_t k) {
        const ChannelPoint* b = _segmentEnds[k];
        footprintCells(b->prev(), b, grid);
    });
}

SegmentFootprintCache::Segment Channel::footprintSegment(const ChannelPoint* a, const ChannelPoint* b) const {
    // These values decide whether a cached footprint is still good: positions, half-width vectors
    // and normals. Elevations are not among them, so a vertical shift keeps the cache, and
    // visitors must read elevations from the points.
    const Point2D la = (a->flow().width() / 2.0) * a->normal();
    const Point2D lb = (b->flow().width() / 2.0) * b->normal();
    return {horizontal(a), horizontal(b), la, lb, a->normal(), b->normal()};
}

const std::vector<Channel::FootprintCell>& Channel::footprintCells(const ChannelPoint* a,
                                                                   const ChannelPoint* b,
                                                                   const GridParams& grid) const {
    // The cache belongs to the downstream point of the segment and disappears with it. The
    // returned reference should therefore not be kept across changes to the list.
    return b->footprintCache().cells(grid, footprintSegment(a, b),
                                     [&](const IPos& cell) { return cellFraction(grid, cell, a, b); });
}

double Channel::cellFraction(const GridParams& grid, const IPos& cell, const ChannelPoint* a,
                             const ChannelPoint* b) const {
    // Cells beyond either end of the segment take the values of that end.
    return std::clamp(segmentFraction(grid.index_to_local(cell.i, cell.j), a, b), 0.0, 1.0);
}

// `fill` must set the bed elevation, curvature, side and flow of each cell, because a reused cell
// still holds what the previous call put there.
template <typename CellFiller>
void Channel::buildCells(const GridParams& grid, std::vector<ChannelCell>& cells, CellFiller fill) const {
    // The cells of the previous list are reused in place, so that their flow states keep their storage.
    size_t count = 0;
    forEachChannelCell(grid, [&](ChannelPoint* a, ChannelPoint* b, const FootprintCell& index) {
        if (count == cells.size()) cells.emplace_back(_calc);
        ChannelCell& cell = cells[count++];
        const Point2D centre = grid.index_to_local(index.i, index.j);
        const double t = index.fraction;
        cell.i = index.i;
        cell.j = index.j;
        cell.elevation = interpolate(a->z(), b->z(), t);
        fill(cell, centre, t, a, b);
    });
    // Removes the cells left over from a longer earlier list.
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(count), cells.end());
}

void Channel::computeCells(const GridParams& grid, std::vector<ChannelCell>& cells) const {
    // Gives the cells their position and elevation and sets the rest to zero. One zeroed flow is
    // built outside the loop and copied into each cell.
    const Flow zeroed(_calc);
    buildCells(grid, cells,
               [&](ChannelCell& cell, const Point2D&, double, const ChannelPoint*, const ChannelPoint*) {
                   cell.bedElevation = 0.0;
                   cell.curvature = 0.0;
                   cell.side = 0;
                   cell.flow = zeroed;
               });
}

void Channel::computeCellsGraded(const GridParams& grid, std::vector<ChannelCell>& cells) const {
    buildCells(grid, cells,
               [&](ChannelCell& cell, const Point2D& centre, double t, const ChannelPoint* a,
                   const ChannelPoint* b) {
                   // This is the level of the deepest part of the section, the same right across
                   // the channel, and not the parabolic bed at the cell.
                   cell.bedElevation = cell.elevation - interpolate(a->maxDepth(), b->maxDepth(), t);
                   cell.curvature = curvatureAt(centre, a, b);
                   cell.side = sideAt(centre, a, b);
                   flowAt(cell.flow, centre, a, b);
               });
}

double Channel::curvatureAt(const Point2D& location, const ChannelPoint* a, const ChannelPoint* b) const {
    const double t = std::clamp(segmentFraction(location, a, b), 0.0, 1.0);
    return interpolate(a->curvature(), b->curvature(), t);
}

void Channel::flowAt(Flow& out, const Point2D& location, const ChannelPoint* a, const ChannelPoint* b) const {
    const double t = std::clamp(segmentFraction(location, a, b), 0.0, 1.0);
    out.assignInterpolated(a->flow(), b->flow(), t);
}

int32_t Channel::sideAt(const Point2D& location, const ChannelPoint* a, const ChannelPoint* b) const {
    // The cross product is positive to the right of the segment, and curvature is positive in a
    // right turn. The result is therefore -1 on the inner side of a bend and 1 on the outer side,
    // in left and right turns alike, and 0 on the centreline or where there is no curvature.
    const double x = curvatureAt(location, a, b) *
                     strictSign(Point2D::cross(location - horizontal(a), horizontal(b) - horizontal(a)));
    return x < 0.0 ? 1 : (x > 0.0 ? -1 : 0);
}

void Channel::fillPairGrid(Grid2D<PointPair>& grid) const {
    // Where segments overlap, the one further downstream is written last and stays. Cells off the
    // channel are not touched.
    forEachChannelCell(grid, [&](ChannelPoint* a, ChannelPoint* b, const IPos& cell) {
        *grid.at(cell.i, cell.j) = PointPair(a, b);
    });
}

// ---------------------------------------------------------------------------------------------
// Grain-size profiles

Channel::GradingChoice Channel::gradingChoice() const {
    // Gathers the grading parameters once, so that the work on the cells does not look them up
    // again.
    const Parameters& p = parameters();
    GradingChoice choice;
    choice.optimised = p.isGrPbOptim();
    choice.proxy = p.isGrPbProxy();
    choice.quickC0 = p.getBool(kw::GR_QUICK_C0);
    choice.optimMax = p.getInt(kw::GR_PB_OPTIM_MAX);
    choice.threshold = p.getDouble(kw::GR_THRESHOLD);
    return choice;
}

void Channel::grainProfile(const Flow& flow, double curvature, int32_t side, double hmin, double hmax,
                           double fraction, std::vector<double>& sizes, std::vector<double>& heights) const {
    flow.computeD50(hmin, hmax, sizes, heights, fraction, side, _tracer);
    writeGrainStats(flow, curvature, side, sizes, heights);
}

void Channel::grainProfileOptimised(const Flow& flow, double curvature, int32_t side, double hmin,
                                    double hmax, double flowHeight, std::vector<double>& sizes,
                                    std::vector<double>& heights) const {
    flow.optimiseGrainProfile(hmin, hmax, sizes, heights, flowHeight, _tracer);
    writeGrainStats(flow, curvature, side, sizes, heights);
}

void Channel::grainProfileProxy(const Flow& flow, double hmin, double hmax, std::vector<double>& sizes,
                                std::vector<double>& heights) const {
    const bool fluvial = parameters().isFluvial();
    const double u1 = std::fabs(flow.u1());
    const auto grain = [&](double h) {
        // The grain value falls linearly with height and with the size of the perturbation. In the
        // fluvial case, a perturbation of 1 at a height of 2 gives 0.6908 - 0.05147 - 0.07744 =
        // 0.5619.
        return fluvial ? 0.6908 - 0.05147 * u1 - 0.03872 * h
                       : 0.7063 - 0.01238 * u1 - 0.001084 * h + 0.0006667 * flow.superElevation();
    };
    constexpr int32_t LAYERS = 10;
    // Heights start one step above hmin and end on hmax: from 0 to 5 they are 0.5, 1.0 and so on
    // up to 5.0. Equal bounds give a single layer, and hmax well below hmin gives none.
    const double step = (hmax - hmin) * 0.1;
    double h = hmin + step;
    // The count bounds the walk when rounding keeps h from reaching hmax.
    for (int32_t k = 0; k <= LAYERS && h < hmax + MP_EPSILON; ++k) {
        heights.push_back(h);
        sizes.push_back(grain(h));
        if (std::fabs(h - hmax) < MP_EPSILON) break;
        h = std::min(h + step, hmax);
    }
}

void Channel::writeGrainStats(const Flow& flow, double curvature, int32_t side,
                              const std::vector<double>& sizes, const std::vector<double>& heights) const {
    if (_tracer == nullptr || !_tracer->isGrainsizeStatsOn() || sizes.empty()) return;
    std::string text;
    // Sizes and heights are paired, and the shorter list decides the number of rows. Each row
    // begins with the side.
    const size_t rows = std::min(sizes.size(), heights.size());
    for (size_t k = 0; k < rows; ++k) {
        if (k > 0) text += "\n";
        text += NumberText::integer(side);
        for (double value : {flow.maxThickness(), flow.meanDepth(), flow.superElevation(), flow.u0(),
                             flow.meanConcentration(), flow.u1(), heights[k], curvature, sizes[k]}) {
            text += ';';
            text += NumberText::general(value);
        }
    }
    _tracer->writeGrainsizeStatsLine(text);
}

void Channel::appendProfile(const GradingChoice& choice, Flow& flow, double curvature, int32_t side,
                            double hmin, double hmax, double flowHeight, GrainLayers& layers) const {
    // Layers are added behind those already in the lists, so a lag layer placed there first is
    // kept. The proxy takes precedence over the optimised profile.
    if (choice.proxy) {
        grainProfileProxy(flow, hmin, hmax, layers.sizes, layers.heights);
    } else if (choice.optimised) {
        grainProfileOptimised(flow, curvature, side, hmin, hmax, flowHeight, layers.sizes, layers.heights);
    } else {
        // The transport capacity changes the flow and must come before the profile, which is read
        // from that flow.
        flow.computeTransportCapacity(side, choice.quickC0);
        grainProfile(flow, curvature, side, hmin, hmax, choice.threshold, layers.sizes, layers.heights);
    }
}

const Channel::GrainLayers& Channel::cellProfile(const GradingChoice& choice, const ChannelCell& cell,
                                                 double hmin, double hmax, double flowHeight) const {
    _layers.sizes.clear();
    _layers.heights.clear();
    // The profile is computed on a scratch copy, so the cell's own flow does not change. The
    // returned layers share storage with depositSegmentGraded and hold only until the next
    // profile.
    _scratchFlow = cell.flow;
    appendProfile(choice, _scratchFlow, cell.curvature, cell.side, hmin, hmax, flowHeight, _layers);
    return _layers;
}

// ---------------------------------------------------------------------------------------------
// Channel deposits

void Channel::updateDeposits(Domain& domain, MassBalance& mb, int32_t iteration, bool erode) {
    depositAll(domain, mb, iteration, Facies(POINT_BAR, POINT_BAR_GRAIN_CLASS), erode);
}

void Channel::aggradeDeposits(Domain& domain, MassBalance& mb, int32_t iteration) {
    // Aggradation lays channel lag and erodes wherever the ground is above the bed; updateDeposits
    // lays point bars and leaves erosion to its caller's choice.
    depositAll(domain, mb, iteration, Facies(CHANNEL_LAG, CHANNEL_LAG_CLASS), true);
}

void Channel::depositAll(Domain& domain, MassBalance& mb, int32_t iteration, Facies facies, bool erode) {
    if (_first == nullptr) return;
    const bool graded = parameters().isGrPb();
    // The scans go on the pool first; the deposits stay in channel order on this thread.
    refreshFootprints(domain);
    for (const ChannelPoint* b = _first->next(); b != nullptr; b = b->next()) {
        if (graded) {
            depositSegmentGraded(domain, mb, b->prev(), b, iteration, facies, erode);
        } else {
            depositSegment(domain, mb, b->prev(), b, iteration, facies, erode);
        }
    }
}

void Channel::depositSegment(Domain& domain, MassBalance& mb, const ChannelPoint* a, const ChannelPoint* b,
                             int32_t iteration, Facies facies, bool erode) {
    const auto age = static_cast<uint32_t>(iteration);
    // The segment is visited only if `a` and `b` are neighbours; otherwise the null start makes
    // the walk empty.
    forEachCell(domain, b->prev() == a ? a->next() : nullptr, b->next(),
                [&](const ChannelPoint* A, const ChannelPoint* B, const FootprintCell& cell) {
                    double d = 0.0;
                    const double e = bedElevationAt(domain, cell, A, B, d);
                    DepositionSet& column = *domain.at(cell.i, cell.j);
                    // Brings the column to the channel bed from either side. With the bed at 5, a
                    // column at 7 is cut down to 5 and one at 4 is filled up to 5. The updated
                    // flag lets a cell shared by segments be filled once, while erosion does not
                    // depend on it.
                    if (column.getTop(false) > e) {
                        if (erode) {
                            column.setWaterDepth(d);
                            column.erodeDownTo(e, &mb);
                        }
                    } else if (!column.isUpdated()) {
                        column.setWaterDepth(d);
                        column.depositUpTo(e, facies, age, mb);
                    }
                    column.setUpdated(true);
                });
}

void Channel::depositSegmentGraded(Domain& domain, MassBalance& mb, const ChannelPoint* a,
                                   const ChannelPoint* b, int32_t iteration, Facies facies, bool erode) {
    const GradingChoice choice = gradingChoice();
    const bool pointBar = facies.code() == POINT_BAR;
    const auto age = static_cast<uint32_t>(iteration);
    forEachCell(domain, b->prev() == a ? a->next() : nullptr, b->next(),
                [&](const ChannelPoint* A, const ChannelPoint* B, const FootprintCell& cell) {
                    DepositionSet& column = *domain.at(cell.i, cell.j);
                    // Read before the column changes, since it limits how high a point bar may
                    // build.
                    const double bank = domain.getMaxNeighbourBankElevation(cell.i, cell.j);
                    double wd = 0.0;
                    double e = bedElevationAt(domain, cell, A, B, wd);
                    const Point2D location = domain.index_to_local(cell.i, cell.j);
                    const double t = cell.fraction;
                    const double thalweg =
                        interpolate(A->z(), B->z(), t) - interpolate(A->maxDepth(), B->maxDepth(), t);
                    // Bed plus water depth is the level of the channel, so this is the full depth
                    // of the section at this place. With that level at 20, the thalweg at 15 and a
                    // local depth of 3, the bed is at 17 and the height 5. It cannot be less than
                    // the local depth.
                    const double hflow = e + wd - thalweg;
                    RAVOL_CHECK(hflow >= wd - MP_EPSILON);
                    _layers.sizes.clear();
                    _layers.heights.clear();
                    double top = column.getTop(false);
                    if (wd > 0.99 * hflow) {
                        // Thalweg zone: a channel-lag layer first.
                        _layers.sizes.push_back(
                            choice.optimised ? Facies::grain_class_to_size(choice.optimMax) : LAG_GRAIN);
                        // The lag raises the assumed top by one hundredth of the flow depth, and
                        // the graded profile starts above it. Heights are stored relative to the
                        // thalweg, and the lag is capped at the bed.
                        top += 0.01 * hflow;
                        _layers.heights.push_back(std::min(e, top) - thalweg);
                    }
                    double waterDepth = wd;
                    // A point bar does not rise above the highest bank around it. With a bed at 12
                    // and a bank at 11 it stops at 11, under 1 of water.
                    if (pointBar && e > bank) {
                        waterDepth = e - bank;
                        e = bank;
                    }
                    // `top` may include the lag here, so a cell where the lag alone would reach
                    // the bed goes to the other branch. There it is eroded if erosion is allowed.
                    if (e > top) {
                        if (!column.isUpdated()) {
                            flowAt(_scratchFlow, location, A, B);
                            appendProfile(choice, _scratchFlow, curvatureAt(location, A, B),
                                          sideAt(location, A, B), top - thalweg, e - thalweg, hflow, _layers);
                            column.setWaterDepth(waterDepth);
                            // Layers are laid from the bottom up, each reaching its own height
                            // above the thalweg. A size without a height, or the reverse, is left
                            // out.
                            for (size_t k = 0; k < _layers.sizes.size() && k < _layers.heights.size(); ++k) {
                                column.depositUpToWithGrain(thalweg + _layers.heights[k], facies,
                                                            _layers.sizes[k], age, mb);
                            }
                        }
                    } else if (erode) {
                        column.setWaterDepth(waterDepth);
                        column.erodeDownTo(e, &mb);
                    }
                    column.setUpdated(true);
                });
}

void Channel::fillGhostChannel(Domain& domain, MassBalance& mb, int32_t iteration, double thickness) {
    const Facies plug(HEMIPELAGIC_PLUG, PLUG_CLASS);
    const auto age = static_cast<uint32_t>(iteration);
    forEachChannelCell(domain, [&](const ChannelPoint* a, const ChannelPoint* b, const FootprintCell& cell) {
        double d = 0.0;
        // Bed plus depth gives the level of the channel at this cell, and the fill may not pass
        // it. With the column at 10 and a thickness of 2, a level of 11 stops the fill at 11
        // without water, while a level of 15 lets it reach 12 with 3 of water left.
        const double surface = bedElevationAt(domain, cell, a, b, d) + d;
        DepositionSet& column = *domain.at(cell.i, cell.j);
        const double top = column.getTop(false);
        const double limit = top + thickness;
        if (surface < limit) {
            column.setWaterDepth(0.0);
            column.depositUpTo(surface, plug, age, mb);
        } else {
            column.setWaterDepth(surface - top - thickness);
            column.depositUpTo(limit, plug, age, mb);
        }
        column.setUpdated(true);
    });
}

bool Channel::erodeFootprint(Domain& domain) {
    forEachChannelCell(domain, [&](const ChannelPoint* a, const ChannelPoint* b, const FootprintCell& cell) {
        // The level passed on is the interpolated elevation of the centreline, not the parabolic
        // bed. The result is true in every case.
        domain.at(cell.i, cell.j)->erodeToWaterBed(interpolate(a->z(), b->z(), cell.fraction));
    });
    return true;
}

// ---------------------------------------------------------------------------------------------
// Abandoned-channel and cut-off fills

Facies Channel::sandPlugFacies() const {
    const Parameters& p = parameters();
    int32_t grain = DEFAULT_SAND_PLUG_CLASS;
    if (p.isGrPbOptim()) {
        // Halfway between the two classes, in signed arithmetic whatever their order.
        const double low = p.getInt(kw::GR_PB_OPTIM_MIN);
        const double high = p.getInt(kw::GR_PB_OPTIM_MAX);
        // The average is taken in doubles, so that extreme values cannot overflow: classes 4 and
        // 10 give 7.
        grain = NumericCast::saturateToInt32(low + 0.5 * (high - low));
    } else if (p.isGrPb()) {
        grain = p.getMedianGrainClass();
    }
    // The class is brought into the valid range before it is narrowed to 8 bits, where it would
    // otherwise wrap.
    return Facies(SAND_PLUG, static_cast<uint8_t>(std::clamp(grain, 0, MD_NB_CLASS_GR - 1)));
}

void Channel::fillSegment(Domain& domain, MassBalance& mb, const ChannelPoint* a, const ChannelPoint* b,
                          double f, int32_t iteration) {
    const Facies sand = sandPlugFacies();
    const Facies mud =
        parameters().isFluvial() ? Facies(MUD_PLUG, PLUG_CLASS) : Facies(HEMIPELAGIC_PLUG, PLUG_CLASS);
    const auto age = static_cast<uint32_t>(iteration);
    const double fraction = std::clamp(f, 0.0, 1.0);
    forEachCell(domain, b->prev() == a ? a->next() : nullptr, b->next(),
                [&](const ChannelPoint* A, const ChannelPoint* B, const FootprintCell& cell) {
                    double d = 0.0;
                    const double e = bedElevationAt(domain, cell, A, B, d);
                    DepositionSet& column = *domain.at(cell.i, cell.j);
                    column.setWaterDepth(0.0);
                    // A column already laid in this iteration is not cut, which protects the plug
                    // that a neighbouring segment has just placed in a shared cell.
                    if (column.getTop(false) > e && column.age() != age) column.erodeDownTo(e, &mb);
                    // Sand fills the lower share of the depth and mud the rest. With the bed at 5,
                    // a depth of 4 and a fraction of 0.25, sand reaches 6 and mud 9. A fraction of
                    // 0 leaves out the sand, a fraction of 1 the mud.
                    if (fraction > 0.0) column.depositUpTo(e + fraction * d, sand, age, mb);
                    if (fraction < 1.0) column.depositUpTo(e + d, mud, age, mb);
                });
}

// Applies a rule for the share of sand to a stretch, segment by segment. The rule receives the
// distance from the start, the total length and the previous share, which lets it hold a value
// where it has nothing new to say. Abscissas and segment lengths must be up to date, and the walk
// stops before the segment that ends at `last`.
template <typename Fraction>
void Channel::fillStretch(Domain& domain, MassBalance& mb, const ChannelPoint* first,
                          const ChannelPoint* last, int32_t iteration, Fraction fraction) {
    if (first == nullptr || last == nullptr) return;
    const double L = last->abscissa() - first->abscissa();
    double s = 0.0;
    double f = 0.0;
    for (const ChannelPoint* b = first->next(); b != nullptr && b != last; b = b->next()) {
        s += b->segmentLength();
        f = fraction(s, L, f);
        fillSegment(domain, mb, b->prev(), b, f, iteration);
    }
}

void Channel::fillStretchDecaying(Domain& domain, MassBalance& mb, const ChannelPoint* first,
                                  const ChannelPoint* last, int32_t iteration, double rate) {
    // The share falls from 1 at the start: at a rate of 0.01 per metre, 100 m downstream leaves
    // 0.37.
    fillStretch(domain, mb, first, last, iteration,
                [rate](double s, double, double) { return std::exp(-rate * s); });
}

void Channel::fillStretchBySide(Domain& domain, MassBalance& mb, const ChannelPoint* first,
                                const ChannelPoint* last, int32_t iteration, int32_t side) {
    const double W = width();
    fillStretch(domain, mb, first, last, iteration, [side, W](double s, double L, double f) {
        // Side 1 puts the sand at the downstream end, over six widths. With W = 50 and L = 1000 it
        // starts beyond 700 m, and at 850 m the share is exp(-1.5) = 0.22. Before that the share
        // stays at its initial 0.
        if (side == 1) {
            const double c = std::min(L, 6.0 * W);
            return s > L - c ? std::exp(-3.0 * (L - s) / (6.0 * W)) : f;
        }
        // Side -1 puts the sand at the upstream end, over twelve widths. With W = 50, 200 m
        // downstream gives exp(-1) = 0.37, and beyond 600 m the last share, about 0.05, is held.
        // Any other side gives no sand.
        if (side == -1) {
            const double a = std::min(L, 12.0 * W);
            return s < a ? std::exp(-3.0 * s / (12.0 * W)) : f;
        }
        return 0.0;
    });
}

void Channel::fillLoopByRule(Domain& domain, MassBalance& mb, const ChannelPoint* first,
                             const ChannelPoint* last, int32_t iteration, double k) {
    const double W = width();
    if (parameters().getOldFillingAlgorithm()) {
        fillStretch(domain, mb, first, last, iteration, [k, this](double s, double L, double) {
            // The older rule measures the distance to the nearer end of the loop in half-widths,
            // so sand is symmetric and least in the middle.
            const double x = s < L / 2.0 ? s : L - s;
            return std::exp(-k * x / _halfWidth);
        });
        return;
    }
    fillStretch(domain, mb, first, last, iteration, [W](double s, double L, double f) {
        // Sand decays from the upstream neck over a, and rises again toward the downstream neck over c.
        double a = L / 2.0;
        double c = L / 2.0;
        // Short loops are divided in two halves. At 15 widths the downstream part takes 6 and the
        // upstream part 9; from 18 widths on the upstream part stays at 12, and the middle holds
        // the last share. The upstream length is continuous at 18, where both expressions give 12.
        if (L > 12.0 * W) {
            c = 6.0 * W;
            a = L < 18.0 * W ? L - 6.0 * W : 12.0 * W;
        }
        if (s < a) return std::exp(-3.0 * s / a);
        if (s > L - c) return std::exp(-3.0 * (L - s) / (6.0 * W));
        return f;
    });
}

void Channel::clearWaterDepth(Domain& domain, const ChannelPoint* first, const ChannelPoint* last) {
    if (first == nullptr) return;
    // Marks the stretch as dry without laying sediment. As in fillStretch, the segment ending at
    // `last` is left out.
    forEachCell(domain, first->next(), last, [&](const ChannelPoint*, const ChannelPoint*, const IPos& cell) {
        domain.at(cell.i, cell.j)->setWaterDepth(0.0);
    });
}

void Channel::plugAbandoned(Domain& domain, MassBalance& mb, ChannelPoint* first, int32_t iteration,
                            int32_t side, double k) {
    if (first == nullptr) return;
    // A negative `k` means no fill at all. Otherwise its size matters to the older rule alone,
    // where it becomes a decay per metre through division by the half-width; the newer rule goes
    // by the side.
    if (k < 0.0) {
        clearWaterDepth(domain, first, _last);
    } else if (parameters().getOldFillingAlgorithm()) {
        fillStretchDecaying(domain, mb, first, _last, iteration, k / _halfWidth);
    } else {
        fillStretchBySide(domain, mb, first, _last, iteration, side);
    }
}

void Channel::fillAbandoned(Domain& domain, MassBalance& mb, int32_t iteration, int32_t side, double k) {
    // The fill reads the points, so they are deleted afterwards. The channel is left empty.
    plugAbandoned(domain, mb, _first, iteration, side, k);
    deleteAllPoints();
}

void Channel::fillAbandonedFrom(ChannelPoint* first, Domain& domain, MassBalance& mb, int32_t iteration,
                                double k) {
    if (first == nullptr) return;
    // Side -1 places the sand next to the point where the channel was left. The stretch down to
    // the last point is then removed, and the upstream part remains as the channel.
    plugAbandoned(domain, mb, first, iteration, -1, k);
    removeLoop(first, _last);
}

void Channel::fillCutoffLoop(ChannelPoint* first, ChannelPoint* last, Domain& domain, MassBalance& mb,
                             int32_t iteration, double k) {
    if (first == nullptr || last == nullptr) return;
    if (k < 0.0) {
        clearWaterDepth(domain, first, last);
    } else {
        fillLoopByRule(domain, mb, first, last, iteration, k);
    }
    // Both ends are deleted with the loop, so the caller's pointers to them are no longer valid
    // after this call.
    removeLoop(first, last);
}

}  // namespace ravol
