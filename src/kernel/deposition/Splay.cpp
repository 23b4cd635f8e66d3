/*
 * Lays a fan of sediment from a breach point over the columns of a Domain, then cuts small
 * channels through it. A lobe is treated as twenty nested outlines: each grid node is turned into
 * a distance along and across the axis, the smallest outline holding it gives a relative
 * thickness, and that number sets both the deposited height and the grain class. Channels march
 * from the breach in short steps, each step eroding and refilling columns, and finish by
 * depositing a smaller lobe of the same kind. The grain range must be set before a lobe is laid,
 * since the grain class is interpolated from it.
 */
#include "kernel/deposition/Splay.h"

#include <algorithm>
#include <cmath>

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/geometry/ConvexPolyedra2D.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

namespace {

/// Nested copies of the lobe: k = 1/20, 2/20, ..., 1.
constexpr int32_t LOBE_STEPS = 20;
/// Grain class of the splay channels' fill.
constexpr uint8_t CHANNEL_GRAIN_CLASS = 8;
constexpr uint8_t CREVASSE_SPLAY_I = toCode(FaciesCode::CREVASSE_SPLAY_I);
constexpr uint8_t SPLAY_CHANNEL = toCode(FaciesCode::SPLAY_CHANNEL);
constexpr uint8_t CREVASSE_SPLAY_II = toCode(FaciesCode::CREVASSE_SPLAY_II);

Vector2D unitOf(const Vector2D& v) {
    Vector2D u = v;
    u.normalize();
    return u;
}

/// The unit vector of a heading turned by +90 degrees.
Vector2D normalOf(double heading) {
    return Vector2D(-std::sin(heading), std::cos(heading));
}

// Rounds down and then clamps to 0..n-1, so with n = 10 a value of -0.3 gives 0 and 12.7 gives 9.
int32_t clampIndex(double v, int32_t n) {
    return std::clamp(NumericCast::saturateToInt32(std::floor(v)), 0, n - 1);
}

// Any code other than the two crevasse splay ones falls back to SPLAY_CHANNEL.
uint8_t lobeCode(int32_t code) {
    if (code == CREVASSE_SPLAY_I) return CREVASSE_SPLAY_I;
    if (code == CREVASSE_SPLAY_II) return CREVASSE_SPLAY_II;
    return SPLAY_CHANNEL;
}

void addTouched(std::vector<IPos>* touched, int32_t i, int32_t j) {
    if (touched != nullptr) touched->push_back(IPos{i, j});
}

}  // namespace

Splay::Splay(MeanderCalculator& calc, SeedGenerator& seed, const Point2D& breach, const Vector2D& axis,
             double L, double A, double top, double h0, double f, double B, double C, double D)
    : point(breach),
      direction(unitOf(axis)),
      ztop(top),
      length(L),
      shape(A),
      thickness(h0),
      widest(f),
      band(B),
      bandCentre(C),
      bandSteepness(D),
      _calc(calc),
      _seed(seed),
      _noise(seed, 0.0, 0.001),
      _toss(seed, 0.0, 1.0),
      _discharge(seed, 0.08, 0.09) {}

// The half point must lie strictly between 0 and 1 because grainClassAt divides by both z_halfgr
// and 1 - z_halfgr.
void Splay::setGrainRange(int32_t grmax, int32_t grmin, double z_halfgr) {
    RAVOL_CHECK(grmax <= FACIES_MAX_GRAIN && grmin <= FACIES_MAX_GRAIN && z_halfgr > 0. && z_halfgr < 1.);
    RAVOL_CHECK(grmax >= grmin);
    _maxgr = Facies::grain_class_to_size(grmax);
    _mingr = Facies::grain_class_to_size(grmin);
    this->z_halfgr = z_halfgr;
}

// Interpolates in grain size, not in class number, and converts back at the end. The mean size
// falls at z_halfgr: with sizes 100 to 300 and a half point of 0.5, a ratio of 0.25 gives 150 and
// 0.75 gives 250.
int32_t Splay::grainClassAt(double z_ratio) const {
    RAVOL_CHECK(z_ratio >= 0. && z_ratio <= 1.);
    const double mid = (_mingr + _maxgr) / 2.0;
    // Each half is written from its own end, so that 0 and 1 give the range's ends exactly.
    const double gr = z_ratio < z_halfgr ? _mingr + (mid - _mingr) * z_ratio / z_halfgr
                                         : _maxgr - (_maxgr - mid) * (1.0 - z_ratio) / (1.0 - z_halfgr);
    RAVOL_CHECK(gr >= _mingr && gr <= _maxgr);
    return Facies::size_to_grain_class(gr);
}

// Half-width, at distance s from the breach, of the copy scaled by k. It blends an oval, widest at
// the fraction f of the copy's length, with a band of half-width band * L / 2 near the breach. For
// L = 100, shape 0.5, f = 0.4 and k = 1, s = 40 gives g = 50 and an oval half-width of 0.5 *
// sqrt(50 * 50) = 25.
double Splay::widthAt(double s, double k) const {
    const double L = length;
    const double Lk = L * k == 0.0 ? L : L * k;
    const double f = widest;
    // Maps s to 0..Lk/2 before the widest point and to Lk/2..Lk after it, so the product g * (L *
    // k - g) peaks there and returns to zero at the tip. The fraction f must stay below 1 for the
    // division.
    const double g = s < f * Lk ? s / (2.0 * f) : ((s - f * Lk) / (1.0 - f) + Lk) / 2.0;
    // Smooth switch between the two shapes: with a positive steepness it is close to 1 well before
    // k * bandCentre * L, exactly 0.5 there, and fades to 0 beyond.
    const double e = (std::tanh(-bandSteepness * (s - k * bandCentre * L)) + 1.0) / 2.0;
    const double bandHalf = band * L;
    const double squared = (1.0 - e) * shape * shape * g * (L * k - g) + e * bandHalf * bandHalf / 4.0;
    // Past the tip of the copy the oval term turns negative, hence the floor at zero before the
    // root.
    return std::sqrt(std::max(0.0, squared));
}

// Interpolates the surface between the four surrounding columns. The vector points downhill: s00 =
// 10 and s10 = 8 with dx = 50 and b = 0 give +0.04 along x. Where there is no full cell around the
// point, the nearest column's surface is returned with a zero slope, so a channel there is turned
// by noise alone.
std::pair<double, Vector2D> Splay::getSurfaceAndSlope(const Domain& domain, const Point2D& local) const {
    Point2D index = local;
    domain.local_to_index(index, false);
    const double xi = index.get_abscissa();
    const double yi = index.get_ordinate();
    const int32_t nx = domain.get_nx();
    const int32_t ny = domain.get_ny();
    const auto surface = [&domain](int32_t i, int32_t j) { return domain.at(i, j)->getTop(true); };
    if (xi >= 0.0 && xi < nx - 1 && yi >= 0.0 && yi < ny - 1) {
        const auto i = static_cast<int32_t>(std::floor(xi));
        const auto j = static_cast<int32_t>(std::floor(yi));
        const double a = xi - i;
        const double b = yi - j;
        const double s00 = surface(i, j);
        const double s10 = surface(i + 1, j);
        const double s01 = surface(i, j + 1);
        const double s11 = surface(i + 1, j + 1);
        const double z = s00 * (1 - a) * (1 - b) + s10 * a * (1 - b) + s01 * (1 - a) * b + s11 * a * b;
        const Vector2D down(((s01 - s11) * b + (s00 - s10) * (1 - b)) / domain.get_dx(),
                            ((s10 - s11) * a + (s00 - s01) * (1 - a)) / domain.get_dy());
        return {z, down};
    }
    return {surface(clampIndex(xi, nx), clampIndex(yi, ny)), Vector2D(0.0, 0.0)};
}

double Splay::relativeThickness(double K, double X) const {
    int32_t step = 1;
    while (step < LOBE_STEPS && K > step * length / LOBE_STEPS) ++step;
    double k = static_cast<double>(step) / LOBE_STEPS;
    // Taking the minimum with the full-size outline keeps an inner copy from reaching outside the
    // lobe.
    double bound = std::min(widthAt(K, 1.0), widthAt(K, k));
    while (X > bound) {
        if (++step > LOBE_STEPS) return 0.0;
        k = static_cast<double>(step) / LOBE_STEPS;
        if (k * length > K) bound = std::min(widthAt(K, 1.0), widthAt(K, k));
    }
    return 1.05 - k;
}

// Lists in touched, when given, the columns it cuts or finds below ztop, discarding what the list
// held before.
void Splay::depositLobe(Domain& domain, MassBalance& mb, int32_t iteration, int32_t code,
                        std::vector<IPos>* touched) {
    if (touched != nullptr) touched->clear();
    const double dx = domain.get_dx();
    const double dy = domain.get_dy();
    Vector2D n = direction;
    n.rotate_90();
    n *= shape * length;
    const Point2D far = point + length * direction;
    // Rectangle around the axis with half-width shape * length. Only its axis-aligned bounds are
    // used to limit the loops, so each node is tested again against the length and width.
    const ConvexPolyedra2D footprint{point + n, far + n, far - n, point - n};
    const double xmin = std::max(0.0, footprint.get_xmin());
    const double xmax = std::min((domain.get_nx() - 1) * dx, footprint.get_xmax());
    const double ymin = std::max(0.0, footprint.get_ymin());
    const double ymax = std::min((domain.get_ny() - 1) * dy, footprint.get_ymax());
    if (!(xmin <= xmax && ymin <= ymax)) return;
    const uint8_t faciesCode = lobeCode(code);
    for (int32_t j = NumericCast::saturateToInt32(std::ceil(ymin / dy)); j <= std::floor(ymax / dy); ++j) {
        for (int32_t i = NumericCast::saturateToInt32(std::ceil(xmin / dx)); i <= std::floor(xmax / dx);
             ++i) {
            const Point2D v = Point2D(i * dx, j * dy) - point;
            const double K = direction.dot(v);
            const double X = std::fabs(Point2D::cross(direction, v));
            if (K < 0.0 || K > length || X > shape * length) continue;
            const double P = relativeThickness(K, X);
            if (P <= 0.0) continue;
            const double T = P * thickness;
            DepositionSet& column = *domain.at(i, j);
            bool listed = false;
            // Near the breach, high ground is first cut by the full lobe thickness to make room.
            // With ztop = 10 and thickness 2, a column at 9.5 is cut to 8, and a relative
            // thickness of 0.7 then brings it to 9.4.
            if (K < bandCentre * length && column.getTop(false) > ztop - thickness) {
                column.erodeDownTo(ztop - thickness, &mb);
                addTouched(touched, i, j);
                listed = true;
            }
            const bool below = ztop > column.getTop(false);
            // Only dry columns receive sediment, and the fill never rises above ztop: a layer that
            // would reach or pass it is cut off at that level.
            if (below && column.getWaterDepth() == 0.0) {
                const auto grain = static_cast<uint8_t>(std::min(grainClassAt(P), MD_NB_CLASS_GR - 1));
                const Facies facies(faciesCode, grain);
                if (ztop > column.getTop(false) + T) {
                    column.deposit(T, facies, static_cast<uint32_t>(iteration), mb);
                } else {
                    column.depositUpTo(ztop, facies, static_cast<uint32_t>(iteration), mb);
                }
                column.setUpdated(true);
            }
            // Columns below ztop are listed even if water kept them from being filled; the flag
            // stops an eroded column from being listed twice.
            if (below && !listed) addTouched(touched, i, j);
        }
    }
}

bool Splay::isInsideLobe(const Point2D& p) const {
    const Point2D v = p - point;
    const double a = direction.dot(v);
    return a >= 0.0 && a < length && std::fabs(Point2D::cross(direction, v)) < widthAt(a, 1.0);
}

// Keeps adding channels until a toss fails or MAX_CHANNELS is reached. The list is cleared once
// here and then grows over all channels, so a column crossed twice appears twice. The returned
// count includes a channel that growChannel gave up for unusable dimensions.
int32_t Splay::buildChannels(Domain& domain, MassBalance& mb, int32_t iteration, double Q, double S,
                             double Cf, double p, std::vector<IPos>* touched) {
    if (touched != nullptr) touched->clear();
    int32_t count = 0;
    for (; count < MAX_CHANNELS && _toss.draw() > 1.0 - p; ++count) {
        growChannel(domain, mb, iteration, _discharge.draw() * Q, S, Cf, touched);
    }
    return count;
}

void Splay::growChannel(Domain& domain, MassBalance& mb, int32_t iteration, double q, double S, double Cf,
                        std::vector<IPos>* touched) {
    // The half-width w comes from a power law of the discharge. Velocity u solves Cf * u^2 =
    // GRAVITY * h * S together with q = 2 * w * u * h, which gives the cube root, and h then
    // follows from q.
    const double w = 3.5 * std::pow(q, 0.46);
    const double u = std::cbrt(GRAVITY * q * S / (2.0 * w * Cf));
    const double h = q / (2.0 * w * u);
    // A zero discharge gives no width, and a zero slope gives no velocity and no finite depth;
    // nothing is carved then.
    if (!(w > 0.0 && u > 0.0 && std::isfinite(w) && std::isfinite(u) && std::isfinite(h))) return;
    double heading = direction.angle();
    Point2D from = point;
    double zFrom = ztop;
    Vector2D normalFrom = normalOf(heading);
    Point2D to = from;
    double zTo = ztop;
    for (int32_t steps = 1;; ++steps) {
        to = from + w * Vector2D(std::cos(heading), std::sin(heading));
        const auto [surface, down] = getSurfaceAndSlope(domain, to);
        zTo = std::min(ztop, surface);
        const Vector2D normalTo = normalOf(heading);
        carveStep(domain, mb, iteration, from, zFrom, normalFrom, to, zTo, normalTo, w, h, touched);
        // The turn applies from the next step on. A surface falling towards the left normal
        // increases the heading, and the turn is stronger for wide, slow channels.
        heading += (normalTo.dot(down) + _noise.draw()) * GRAVITY * w / (u * u);
        // Tested after carving, so at least one step is cut. Leaving before from is moved keeps to
        // - from non-zero, which the end lobe needs as its axis.
        if (!isInsideLobe(to) || steps >= MAX_STEPS) break;
        from = to;
        zFrom = zTo;
        normalFrom = normalTo;
    }
    // The band centre of 0 means this lobe never erodes, as no K is below 0.
    Splay lobe(_calc, _seed, to, to - from, 15.0 * w, 1.0, zTo, 0.1, 0.12, 0.1, 0.0, 1.0);
    lobe.setGrainRange(10, 7, 0.5);
    // Collected separately because depositLobe clears the list it is given.
    std::vector<IPos> lobeCells;
    lobe.depositLobe(domain, mb, iteration, SPLAY_CHANNEL, touched != nullptr ? &lobeCells : nullptr);
    if (touched != nullptr) touched->insert(touched->end(), lobeCells.begin(), lobeCells.end());
}

// Cuts and refills the strip between two cross-sections, w to each side of the centreline. Using
// each end's own normal lets consecutive strips share an edge through a bend.
void Splay::carveStep(Domain& domain, MassBalance& mb, int32_t iteration, const Point2D& from, double zFrom,
                      const Vector2D& normalFrom, const Point2D& to, double zTo, const Vector2D& normalTo,
                      double w, double h, std::vector<IPos>* touched) {
    const Point2D scale(1.0 / domain.get_dx(), 1.0 / domain.get_dy());
    const auto toIndex = [&scale](const Point2D& p) {
        return Point2D(p.get_abscissa() * scale.get_abscissa(), p.get_ordinate() * scale.get_ordinate());
    };
    const ConvexPolyedra2D quad{toIndex(from + w * normalFrom), toIndex(to + w * normalTo),
                                toIndex(to - w * normalTo), toIndex(from - w * normalFrom)};
    quad.inner_nodes(_nodes);
    const Point2D segment = to - from;
    const double length2 = segment.norm2();
    const double segmentLength = std::sqrt(length2);
    for (const Point2D& node : _nodes) {
        const int32_t i = NumericCast::saturateToInt32(node.get_abscissa());
        const int32_t j = NumericCast::saturateToInt32(node.get_ordinate());
        if (!domain.isInside(i, j)) continue;
        const Point2D v = domain.index_to_local(i, j) - from;
        // Clamped because the corners of a bent strip can lie before from or beyond to.
        const double t = length2 > 0.0 ? std::clamp(v.dot(segment) / length2, 0.0, 1.0) : 0.0;
        const double N =
            segmentLength > 0.0 ? std::fabs(Point2D::cross(segment, v)) / segmentLength : v.norm();
        // Parabolic section: full depth h on the centreline, 0.75 * h at N = w / 2 and zero at the
        // edge.
        const double depth = std::max(0.0, h * (1.0 - N * N / (w * w)));
        const double bed = zFrom * (1.0 - t) + zTo * t - depth;
        DepositionSet& column = *domain.at(i, j);
        bool changed = false;
        // The column ends at the interpolated level, bed + depth, whatever its height was. With
        // that level at 10 and a depth of 1.5, a column at 11 is cut to 8.5 and filled to 10,
        // while one at 8 is filled from 8 to 10.
        if (column.getTop(false) > bed) {
            column.erodeDownTo(bed, &mb);
            changed = true;
        }
        if (column.getTop(false) < bed + depth) {
            column.depositUpTo(bed + depth, Facies(SPLAY_CHANNEL, CHANNEL_GRAIN_CLASS),
                               static_cast<uint32_t>(iteration), mb);
            column.setUpdated(true);
            changed = true;
        }
        if (changed) addTouched(touched, i, j);
    }
}

}  // namespace ravol
