/*
 * Measures the deposits of a domain in three forms: mean thicknesses over a box of columns and an
 * elevation window, flat lists with one value per deposition unit, and 2D maps with one value per
 * column. The thickness measures share one box loop and differ only in the function applied to a
 * single column; a facies proportion is the ratio of two such means. The unit lists share one
 * traversal, so entry n of each describes the same unit as long as the domain is unchanged between
 * calls.
 */
#include "kernel/deposition/DomainMeasures.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <utility>

#include "kernel/deposition/DepositionSet.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

namespace {

/// Geographic elevation of a column's relative elevation z [m].
double geographic(const DepositionSet& column, double z) {
    return z + column._zref + column._zflat;
}

/// The facies byte of a code without a registry check: the measures compare codes only.
bool faciesOfCode(int32_t code, Facies& f) {
    // On a code outside 0 to 15, f is left as it was and the proportion methods answer 0.
    if (code < 0 || code > 15) return false;
    f.set_raw(code);
    return true;
}

}  // namespace

// Both index ends are included, and a column the window misses still counts as zero thickness: 4 m
// in one column and nothing in the other gives a mean of 2 m. Indices are not checked here, so
// callers pass the full grid or come through meanOverCheckedBox.
template <typename Measure>
double DomainMeasures::meanOverBox(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin, double zmax,
                                   Measure measure) const {
    // An undefined bound opens the window to the domain's own limit. This has to come before the
    // swap, which would otherwise order the marker as if it were an elevation.
    if (zmin == UNDEFINED_REAL) zmin = _domain.getBottomMinGeo();
    if (zmax == UNDEFINED_REAL) zmax = _domain.getTopMaxGeo();
    if (zmin > zmax) std::swap(zmin, zmax);
    if (zmax - zmin < MP_EPSILON) return 0.0;
    double sum = 0.0;
    int64_t count = 0;
    for (int32_t i = i0; i <= i1; ++i) {
        for (int32_t j = j0; j <= j1; ++j) {
            ++count;
            const DepositionSet& column = *_domain.at(i, j);
            // getBottom needs the shift to geographic elevation, whereas getTopGeo is compared
            // with the window as it is.
            const double b = geographic(column, column.getBottom());
            const double t = column.getTopGeo(false);
            // The measure gets only the overlap: window 10 to 20 on a column from 15 to 30 passes
            // 15 to 20. A column that merely touches the window adds nothing.
            if (zmax > b && zmin < t) sum += measure(column, std::max(zmin, b), std::min(zmax, t));
        }
    }
    // A box with reversed indices visits no column, hence the guard against dividing by zero.
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

// Testing two opposite corners is enough because each index the loop visits lies between them. A 0
// can mean no deposit or a failure; only the tracer message tells them apart.
template <typename Measure>
double DomainMeasures::meanOverCheckedBox(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin,
                                          double zmax, Measure measure) const {
    Tracer* tracer = _domain.getTracer();
    try {
        if (!_domain.isInside(i0, j0) || !_domain.isInside(i1, j1)) {
            if (tracer != nullptr) tracer->error("Wrong indices!");
            return 0.0;
        }
        return meanOverBox(i0, i1, j0, j1, zmin, zmax, measure);
    } catch (const std::exception&) {
        if (tracer != nullptr) tracer->error("Error in volume1D!");
        return 0.0;
    }
}

namespace {

double depositBetween(const DepositionSet&, double lo, double hi) {
    // After the overlap test in meanOverBox, a negative length can only come from a column whose
    // top is below its bottom; it counts as zero.
    return std::max(0.0, hi - lo);
}

/// Thickness of f's code in a column between geographic lo and hi.
auto faciesBetween(Facies f) {
    return [f](const DepositionSet& column, double lo, double hi) {
        // The window arrives in geographic elevations but the column measures in relative ones, so
        // the shift is taken off: with a shift of 100, 110 to 120 becomes 10 to 20.
        const double shift = column._zref + column._zflat;
        return column.faciesThickness(f, lo - shift, hi - shift);
    };
}

}  // namespace

// The indices come from the grid size, so the unchecked loop is used; unlike the box variant, an
// exception reaches the caller.
double DomainMeasures::depositThickness(double zmin, double zmax) const {
    return meanOverBox(0, _domain.get_nx() - 1, 0, _domain.get_ny() - 1, zmin, zmax, depositBetween);
}

double DomainMeasures::faciesThickness(Facies f, double zmin, double zmax) const {
    return meanOverBox(0, _domain.get_nx() - 1, 0, _domain.get_ny() - 1, zmin, zmax, faciesBetween(f));
}

double DomainMeasures::depositThicknessInBox(int32_t i0, int32_t i1, int32_t j0, int32_t j1, double zmin,
                                             double zmax) const {
    return meanOverCheckedBox(i0, i1, j0, j1, zmin, zmax, depositBetween);
}

double DomainMeasures::faciesThicknessInBox(Facies f, int32_t i0, int32_t i1, int32_t j0, int32_t j1,
                                            double zmin, double zmax) const {
    return meanOverCheckedBox(i0, i1, j0, j1, zmin, zmax, faciesBetween(f));
}

// Both means divide by the same number of columns, so thick columns weigh more: 1 of 2 m and 6 of
// 8 m give 3.5 / 5 = 0.7, not the average of 0.5 and 0.75.
double DomainMeasures::faciesProportion(int32_t code, double zmin, double zmax) const {
    Facies f;
    if (!faciesOfCode(code, f)) return 0.0;
    const double d = depositThickness(zmin, zmax);
    return d > MP_EPSILON ? faciesThickness(f, zmin, zmax) / d : 0.0;
}

double DomainMeasures::faciesProportionInBox(int32_t code, int32_t i0, int32_t i1, int32_t j0, int32_t j1,
                                             double zmin, double zmax) const {
    Facies f;
    if (!faciesOfCode(code, f)) return 0.0;
    // Wrong indices make d zero, so the second measure is skipped and the error is logged once.
    const double d = depositThicknessInBox(i0, i1, j0, j1, zmin, zmax);
    return d > MP_EPSILON ? faciesThicknessInBox(f, i0, i1, j0, j1, zmin, zmax) / d : 0.0;
}

// Visits columns with j running fastest, and units in stored order. A column without units gets no
// visit at all, so the flag marks the first unit of the next column that has some.
template <typename Visit>
void DomainMeasures::forEachUnit(Visit visit) const {
    for (int32_t i = 0; i < _domain.get_nx(); ++i) {
        for (int32_t j = 0; j < _domain.get_ny(); ++j) {
            const std::vector<DepositionUnit>& units = _domain.at(i, j)->units();
            for (size_t k = 0; k < units.size(); ++k) visit(units[k], k == 0);
        }
    }
}

std::vector<double> DomainMeasures::thicknesses() const {
    std::vector<double> result;
    forEachUnit([&](const DepositionUnit& unit, bool) { result.push_back(unit.thickness()); });
    return result;
}

std::vector<uint8_t> DomainMeasures::faciesCodes() const {
    std::vector<uint8_t> result;
    forEachUnit([&](const DepositionUnit& unit, bool) { result.push_back(unit._facies.code()); });
    return result;
}

std::vector<double> DomainMeasures::grainValues() const {
    std::vector<double> result;
    forEachUnit([&](const DepositionUnit& unit, bool) { result.push_back(unit._facies.grain_size()); });
    return result;
}

std::vector<int32_t> DomainMeasures::grainClasses() const {
    std::vector<int32_t> result;
    forEachUnit([&](const DepositionUnit& unit, bool) { result.push_back(unit._facies.grain_class()); });
    return result;
}

std::vector<int32_t> DomainMeasures::cumulatedAges() const {
    std::vector<int32_t> result;
    // Kept outside the lambda so that it survives from one visit to the next, and in 64 bits so
    // that it can pass INT32_MAX before being capped.
    int64_t sum = 0;
    forEachUnit([&](const DepositionUnit& unit, bool firstOfColumn) {
        // Each column starts afresh: deltas 5 and 3, then 4 in the next column, give 5, 8, 4.
        if (firstOfColumn) sum = 0;
        sum += unit.age_delta();
        result.push_back(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)));
    });
    return result;
}

template <typename Value>
void DomainMeasures::fillMap(GridReal& grid, Value value) const {
    // Geometry comes first because the values are then written at the domain's own column indices.
    grid.set_geometry(_domain.getGridParams());
    for (int32_t i = 0; i < _domain.get_nx(); ++i) {
        for (int32_t j = 0; j < _domain.get_ny(); ++j) grid.set_value_2d(i, j, value(*_domain.at(i, j)));
    }
}

namespace {

/// A negative iteration asks for a time before any deposit.
uint32_t iterationOf(int32_t iteration) {
    // Without the clamp, -1 would wrap to 4294967295, the latest time instead of the earliest.
    return static_cast<uint32_t>(std::max(iteration, 0));
}

}  // namespace

void DomainMeasures::fillTopography(GridReal& grid, bool withWater, int32_t iteration) const {
    // INT_MAX selects the present top, the only case in which withWater has an effect; other
    // iterations give the surface at that age.
    if (iteration == INT_MAX) {
        fillMap(grid, [withWater](const DepositionSet& column) { return column.getTopGeo(withWater); });
    } else {
        fillAgeHorizon(grid, iteration);
    }
}

void DomainMeasures::fillAgeHorizon(GridReal& grid, int32_t iteration) const {
    const uint32_t t = iterationOf(iteration);
    fillMap(grid, [t](const DepositionSet& column) { return column.surfaceAtAge(t); });
}

void DomainMeasures::fillErodibilityMap(GridReal& grid) const {
    fillMap(grid, [](const DepositionSet& column) { return column.erodibility(); });
}

void DomainMeasures::fillTectonicMap(GridReal& grid) const {
    fillMap(grid, [](const DepositionSet& column) { return column.getTectonicRate(); });
}

void DomainMeasures::fillStoredUpperLimit(GridReal& grid) const {
    fillMap(grid, [](const DepositionSet& column) { return column.getUpperLimit(); });
}

void DomainMeasures::fillUpperLimit(GridReal& grid) const {
    fillMap(grid, [](const DepositionSet& column) {
        // The undefined marker must go through unshifted, or the map's reader could no longer
        // recognise it.
        return column._zlimit == UNDEFINED_REAL ? UNDEFINED_REAL : geographic(column, column._zlimit);
    });
}

}  // namespace ravol
