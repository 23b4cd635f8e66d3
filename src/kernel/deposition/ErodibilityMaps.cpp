/*
 * Gives every domain column its erodibility profile. loadEMap does the writing: it samples a map
 * at each column, fills undefined values, clamps the result to the range from 0 to the meander
 * calculator's maximum and then updates the domain's statistics. The other two functions build
 * maps whose values run from a low to a high limit obtained from bounds.
 * setErodibilityFromUpperLimit hands its map straight to loadEMap, whereas
 * fillErodibilityFromCenterline only fills the caller's map and writes no column.
 */
#include "kernel/deposition/ErodibilityMaps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/EMap.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {
namespace {

std::string cellText(int32_t i, int32_t k, int32_t l) {
    return "[" + NumberText::integer(i) + "," + NumberText::integer(k) + "," + NumberText::integer(l) + "]";
}

/// Repairs of map values, reported ten times at most, then once "...".
class ValueMessages {
public:
    explicit ValueMessages(Tracer* tracer) : _tracer(tracer) {}
    void report(const std::string& text) {
        // A null tracer suppresses the output, but the report is still counted.
        if (_tracer != nullptr && _count < 10) _tracer->debug(text);
        if (_tracer != nullptr && _count == 10) _tracer->debug("...");
        ++_count;
    }

private:
    Tracer* _tracer = nullptr;
    int32_t _count = 0;
};

/// Value of level l at the first defined node of the 3 x 3 map nodes around (p, q).
double neighbourValue(const GridReal& map, int32_t p, int32_t q, int32_t l) {
    // The scan goes by ascending a, then b, so the lowest indices win: node (p-1, q-1) is
    // preferred to (p-1, q), although the latter is closer. Nodes where get_value fails are passed
    // over like undefined ones.
    for (int32_t a = p - 1; a <= p + 1; ++a) {
        for (int32_t b = q - 1; b <= q + 1; ++b) {
            double v = UNDEFINED_REAL;
            if (map.get_value(a, b, l, v) && v != UNDEFINED_REAL) return v;
        }
    }
    return UNDEFINED_REAL;
}

/// Nearest defined level below l, then above it.
double nearestLevelValue(const std::vector<double>& profile, size_t l) {
    // The decrement sits in the condition so that the unsigned index runs from l - 1 down to 0
    // without wrapping; for l = 0 the loop is skipped.
    for (size_t m = l; m-- > 0;) {
        if (profile[m] != UNDEFINED_REAL) return profile[m];
    }
    for (size_t m = l + 1; m < profile.size(); ++m) {
        if (profile[m] != UNDEFINED_REAL) return profile[m];
    }
    return UNDEFINED_REAL;
}

}  // namespace

// Spreads the coefficient by half on either side: 4e-8 gives 2e-8 and 6e-8 when the maximum is not
// below them. A negative coefficient gives 0 for both.
void ErodibilityMaps::bounds(const Domain& domain, double coefficient, double& lo, double& hi) {
    const double upper = domain.getMeanderCalculator()->maxErodCoef();
    lo = std::max(0.0, 0.5 * coefficient);
    hi = std::max(0.0, 1.5 * coefficient);
    // Each limit is tested on its own, so hi can be replaced while lo keeps its computed value.
    if (lo > upper) lo = 2e-7;
    if (hi > upper) hi = 2e-7;
}

// Returns false for a level count out of range or a flattening surface undefined at a column. In
// the second case the columns visited earlier already hold their new profile, and the statistics
// are not updated.
bool ErodibilityMaps::loadEMap(Domain& domain, const GridReal& map) {
    Tracer* tracer = domain.getTracer();
    const Topo* flat = domain.getFlatteningSurface();
    // Flattening needs a 3-D map and a surface that has values and matches the domain's grid,
    // since the surface is read below with the domain's own indices. Otherwise it is left out
    // without a message.
    const bool flatten = map.is_3d() && flat != nullptr && flat->has_values() &&
                         flat->isCompatibleWith(domain.getGridParams(), false);
    const double fMin = flatten ? flat->get_min() : 0.0;
    const double mapMean = map.mean();
    const double zref = domain.getReferenceElevation();
    const double upper = domain.getMeanderCalculator()->maxErodCoef();
    const int32_t f_nz = map.get_nz();
    if (f_nz < 1 || f_nz > DepositionSet::MAX_LEVELS) {
        if (tracer != nullptr)
            tracer->error("Erodibility map has an invalid number of levels: " + NumberText::general(f_nz));
        return false;
    }
    // A 2-D map has no level thickness, which the columns are told by an undefined value.
    const double edz = map.is_3d() ? map.get_dz() : UNDEFINED_REAL;
    int32_t uncovered = 0;
    ValueMessages messages(tracer);
    double sum = 0.0;
    double vMax = -UNDEFINED_REAL;
    std::vector<double> f_erod;
    for (int32_t i = 0; i < domain.get_nx(); ++i) {
        for (int32_t k = 0; k < domain.get_ny(); ++k) {
            // The vector is reused from column to column and would otherwise still hold the
            // previous column's values.
            f_erod.assign(static_cast<size_t>(f_nz), UNDEFINED_REAL);
            Point2D node = domain.index_to_world(i, k);
            // Converts node in place: from here on it holds map indices, not world coordinates.
            map.world_to_index(node, true);
            const int32_t p = NumericCast::saturateToInt32(node.get_abscissa());
            const int32_t q = NumericCast::saturateToInt32(node.get_ordinate());
            // An uncovered column does not stop the load. It is reset to undefined and goes
            // through the same repairs as a column with gaps.
            if (!map.get_column(p, q, f_erod)) {
                if (tracer != nullptr && uncovered < 10) {
                    tracer->warning("Domain not fully covered by Imported Emap at : " + node.to_string());
                }
                if (tracer != nullptr && uncovered == 10) tracer->warning("...");
                ++uncovered;
                f_erod.assign(static_cast<size_t>(f_nz), UNDEFINED_REAL);
            }
            RAVOL_CHECK((MP_int)f_erod.size() == f_nz);
            for (int32_t l = 0; l < f_nz; ++l) {
                double& v = f_erod[static_cast<size_t>(l)];
                // Repairs go from local to global: the same level at a neighbouring node, then
                // another level of this column, then the map mean. Levels are repaired upward, so
                // above level 0 the second step finds the level just below already filled. With no
                // defined neighbours, {undefined, 3e-8, undefined} becomes 3e-8 throughout: level
                // 0 takes it from above, level 2 from level 1.
                if (v == UNDEFINED_REAL) v = neighbourValue(map, p, q, l);
                if (v == UNDEFINED_REAL) v = nearestLevelValue(f_erod, static_cast<size_t>(l));
                if (v == UNDEFINED_REAL) {
                    v = mapMean;
                    messages.report("Erodibility map value at " + cellText(i, k, l) +
                                    " is undefined and has been set to emap mean value");
                }
                // Clamping follows the repairs because neighbour values come unclamped from the
                // map.
                if (v < 0.0) {
                    v = 0.0;
                    messages.report("Erodibility map value  at " + cellText(i, k, l) +
                                    " is < to minimal value and has been set to 0");
                } else if (v > upper) {
                    v = upper;
                    messages.report("Erodibility map value  at " + cellText(i, k, l) +
                                    " is > to maximal value and has been set to " +
                                    NumberText::general(upper));
                }
                // The statistics use the repaired and clamped values, not the raw map.
                sum += v;
                vMax = std::max(vMax, v);
            }
            // A 2-D map has no vertical origin: its single level keeps the origin of a new column.
            double eoz = map.is_3d() ? map.get_location().get_z() - map.get_dz() * 0.5 - zref : 0.0;
            if (flatten) {
                double shift = UNDEFINED_REAL;
                if (!flat->get_value_2d(i, k, shift)) {
                    if (tracer != nullptr) {
                        tracer->error("Flattening surface not defined at [" + NumberText::integer(i) + "," +
                                      NumberText::integer(k) + "]");
                    }
                    return false;
                }
                // Shifts the profile by the height of the surface above its own minimum: with a
                // minimum of 2 and a surface value of 5 the origin drops by 3, and at the minimum
                // it stays put.
                eoz -= shift - fMin;
            }
            domain.at(i, k)->setErodibility(f_erod, edz, eoz);
        }
    }
    // The conversion to double comes before the products, so a large grid cannot overflow int32.
    const double count = static_cast<double>(domain.get_nx()) * static_cast<double>(domain.get_ny()) * f_nz;
    domain.setErodibilityStatistics(vMax, sum / count);
    return true;
}

// Scales erodibility linearly with the room between a column's surface and its upper limit. The
// least room in the domain gives lo and the greatest gives hi, so a first pass must find both
// extremes before any value can be set.
void ErodibilityMaps::setErodibilityFromUpperLimit(Domain& domain, double coefficient) {
    double lo = 0.0;
    double hi = 0.0;
    bounds(domain, coefficient, lo, hi);
    const int32_t nx = domain.get_nx();
    const int32_t ny = domain.get_ny();
    std::vector<double> room(static_cast<size_t>(nx) * static_cast<size_t>(ny), 0.0);
    double rMin = UNDEFINED_REAL;
    double rMax = -UNDEFINED_REAL;
    for (int32_t i = 0; i < nx; ++i) {
        for (int32_t j = 0; j < ny; ++j) {
            const double limit = domain.at(i, j)->_zlimit;
            double r = 0.0;
            // A column without a limit, or with its surface above the limit, counts as having no
            // room.
            if (limit != UNDEFINED_REAL)
                r = std::max(0.0, limit - domain.getExtrapolatedElevation(true, true, i, j));
            room[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(nx)] = r;
            rMin = std::min(rMin, r);
            rMax = std::max(rMax, r);
        }
    }
    // The map shares the domain's grid, so both are indexed by the same i and j.
    EMap map(domain.getGridParams());
    for (int32_t i = 0; i < nx; ++i) {
        for (int32_t j = 0; j < ny; ++j) {
            const double r = room[static_cast<size_t>(i) + static_cast<size_t>(j) * static_cast<size_t>(nx)];
            // Interpolates between (rMin, lo) and (rMax, hi): with room from 0 to 10, a room of 5
            // gives the mean of lo and hi. Equal room everywhere would divide by zero and gives lo
            // instead.
            const double v =
                rMax - rMin <= 0.0 ? lo : (rMax * lo - rMin * hi + (hi - lo) * r) / (rMax - rMin);
            map.set_value_2d(i, j, v);
        }
    }
    loadEMap(domain, map);
}

// Draws a ridge of high erodibility along the centerline over a background of lo. The channel
// needs at least one point. A width or factor that is not positive returns false, with the map's
// geometry already set but its values not filled.
bool ErodibilityMaps::fillErodibilityFromCenterline(const Domain& domain, GridReal& map,
                                                    const Channel& channel, double coefficient,
                                                    double factorX, double factorY) {
    map.set_geometry(domain.getGridParams());
    const double sx = channel.width() * factorX;
    const double sy = channel.width() * factorY;
    if (sx <= 0.0 || sy <= 0.0) return false;
    double lo = 0.0;
    double hi = 0.0;
    bounds(domain, coefficient, lo, hi);
    const double amplitude = hi - lo;
    map.fill(lo);
    const double dx = domain.get_dx();
    const double dy = domain.get_dy();
    // Limits the work to nodes within three s of the segment's extent, where the bell has fallen
    // to exp(-9), about 0.0001 of the amplitude. For ends at 100 and 140, s = 20, d = 10 and n =
    // 50 this gives nodes 4 to 20. A segment far off the grid gives from > to, and the loops do
    // not run.
    const auto range = [](double a, double b, double s, double d, int32_t n, int32_t& from, int32_t& to) {
        from = NumericCast::saturateToInt32(std::max(0.0, std::floor((std::min(a, b) - 3.0 * s) / d)));
        to = NumericCast::saturateToInt32(std::min(n - 1.0, std::ceil((std::max(a, b) + 3.0 * s) / d)));
    };
    const ChannelPoint* last = channel.last();
    for (const ChannelPoint* p = channel.first()->next(); p != nullptr && p != last; p = p->next()) {
        const ChannelPoint* q = p->prev();
        const Vector2D d(p->get_abscissa() - q->get_abscissa(), p->get_ordinate() - q->get_ordinate());
        const double length2 = d.get_abscissa() * d.get_abscissa() + d.get_ordinate() * d.get_ordinate();
        // Two coincident points have no direction, and the projection below would divide by zero.
        if (length2 == 0.0) continue;
        int32_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;
        range(q->get_abscissa(), p->get_abscissa(), sx, dx, domain.get_nx(), i0, i1);
        range(q->get_ordinate(), p->get_ordinate(), sy, dy, domain.get_ny(), j0, j1);
        for (int32_t i = i0; i <= i1; ++i) {
            for (int32_t j = j0; j <= j1; ++j) {
                // Node positions are taken as i * dx and j * dy, so the channel's coordinates must
                // be relative to the grid origin.
                const double nx = i * dx - q->get_abscissa();
                const double ny = j * dy - q->get_ordinate();
                // Position of the closest point along the segment, held between its ends. For d =
                // (10, 0) and an offset of (15, 3) the raw value 1.5 becomes 1, which leaves a
                // distance of (5, 3) from the end point.
                const double t =
                    std::clamp((nx * d.get_abscissa() + ny * d.get_ordinate()) / length2, 0.0, 1.0);
                const double a = (nx - t * d.get_abscissa()) / sx;
                const double b = (ny - t * d.get_ordinate()) / sy;
                const double v = lo + amplitude * std::exp(-a * a - b * b);
                double old = UNDEFINED_REAL;
                // Keeping the larger value stops overlapping segments from adding up and makes the
                // result independent of their order.
                if (map.get_value_2d(i, j, old) && v > old) map.set_value_2d(i, j, v);
            }
        }
    }
    return true;
}

}  // namespace ravol
