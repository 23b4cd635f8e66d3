/*
 * Builds and edits a table of facies amounts by level: one column of values per class name, plus
 * bands for sand, removed and unavailable amounts. The three ways of computing settle the level
 * count and vertical range, then run setNames, prepare and compute in that order, because prepare
 * sizes the table from the names and the count. Columns and names are parallel lists, so
 * reordering, merging and removing change both together. The column order is spelled out in
 * titles, nbColumns and writeValues, which have to agree.
 */
#include "kernel/wells/Proportion.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/CoreVector.h"

namespace ravol {
namespace {

// Width of a printed value and also the length at which writeHeader cuts a title, so headings stay
// above their values.
constexpr int FIELD_WIDTH = 12;
constexpr int BOUND_DECIMALS = 3;
constexpr int VALUE_DECIMALS = 8;

bool shapeIsSound(const std::vector<std::vector<double>>& columns, const std::vector<std::string>& names,
                  const std::vector<double>& sand, const std::vector<double>& removed,
                  const std::vector<double>& unavailable, MP_int nl) {
    // Clamped before the cast, since a negative count would become a huge unsigned size; nl = -1
    // is thus checked as 0 levels.
    const size_t n = static_cast<size_t>(std::max(nl, 0));
    const auto holdsLevels = [n](const std::vector<double>& v) { return v.size() == n; };
    return columns.size() == names.size() && std::all_of(columns.begin(), columns.end(), holdsLevels) &&
           holdsLevels(sand) && holdsLevels(removed) && holdsLevels(unavailable);
}

}  // namespace

void Proportion::setNames(const std::vector<std::string>& names) {
    if (&names != &_att_names) _att_names = names;
}

void Proportion::computeByNbLevels(const std::vector<std::string>& names, const CoreSource& cl, MP_int nl,
                                   double min, double max) {
    _nl = nl;
    _min = min;
    _max = max;
    setNames(names);
    prepare(cl);
    compute(cl);
}

// The top is derived from the bottom, count and thickness, and the max argument is ignored: min 10
// with 5 levels of 2 gives a top of 20. _nl and _min are set first because setLevelThickness reads
// them.
void Proportion::computeByLevelsAndThickness(const std::vector<std::string>& names, const CoreSource& cl,
                                             MP_int nl, double th, double min, double /*max*/) {
    _nl = nl;
    _min = min;
    RAVOL_CHECK(!cl.empty());
    setLevelThickness(th);
    setNames(names);
    prepare(cl);
    compute(cl);
}

// The count is rounded up so that the levels cover the whole range, and the top then moves to the
// end of the last level: 0 to 10 by 3 gives ceil(3.33) = 4 levels and a top of 12. Equal bounds
// give 0 levels, which setLevelThickness refuses.
void Proportion::computeByThickness(const std::vector<std::string>& names, const CoreSource& cl, double th,
                                    double min, double max) {
    _min = min;
    _max = max;
    RAVOL_CHECK(!cl.empty());
    RAVOL_CHECK(th > 0);
    RAVOL_CHECK(_max >= _min);
    // This check also stores the count in _nl, so it is a step of the computation and not a mere
    // test.
    RAVOL_CHECK(NumericCast::toInt32(std::ceil((max - min) / th), _nl));
    setLevelThickness(th);
    setNames(names);
    prepare(cl);
    compute(cl);
}

void Proportion::computeByNbLevels(const std::vector<std::string>& names, const std::vector<Core>& cl,
                                   MP_int nl, double min, double max) {
    computeByNbLevels(names, CoreVector(cl), nl, min, max);
}

void Proportion::computeByLevelsAndThickness(const std::vector<std::string>& names,
                                             const std::vector<Core>& cl, MP_int nl, double th, double min,
                                             double max) {
    computeByLevelsAndThickness(names, CoreVector(cl), nl, th, min, max);
}

void Proportion::computeByThickness(const std::vector<std::string>& names, const std::vector<Core>& cl,
                                    double th, double min, double max) {
    computeByThickness(names, CoreVector(cl), th, min, max);
}

void Proportion::setLevelThickness(double th) {
    RAVOL_CHECK(th > 0);
    RAVOL_CHECK(_nl != 0);
    _max = _min + _nl * th;
}

// Starts a computation from zero in all columns and bands, so nothing is added to a former result.
// The count is checked against MAX_LEVELS before it sizes the vectors.
void Proportion::prepare(const CoreSource& cl) {
    RAVOL_CHECK(!cl.empty());
    RAVOL_CHECK(!_att_names.empty());
    RAVOL_CHECK(_nl != 0);
    RAVOL_CHECK(_min <= _max);
    RAVOL_CHECK(_nl > 0 && _nl <= MAX_LEVELS);
    const std::vector<double> zeros(static_cast<size_t>(_nl), 0.0);
    _patt.assign(_att_names.size(), zeros);
    _psand = zeros;
    _premoved = zeros;
    _punavailable = zeros;
}

MP_int Proportion::classIndex(const std::string& name) const {
    const auto found = std::find(_att_names.begin(), _att_names.end(), name);
    return found == _att_names.end() ? -1 : static_cast<MP_int>(found - _att_names.begin());
}

void Proportion::add(const std::string& name, bool sand, MP_int level, double value) {
    RAVOL_CHECK(level >= 0 && level < nb_levels());
    const MP_int iatt = classIndex(name);
    // An unknown name is let through: addAt receives -1 as its class.
    if (iatt >= 0) RAVOL_CHECK(iatt >= 0 && iatt < nb_attribute());
    checkShape();
    addAt(iatt, sand, level, value);
}

template <typename F>
void Proportion::forEachValue(F f) {
    for (std::vector<double>& column : _patt) std::for_each(column.begin(), column.end(), f);
    for (std::vector<double>* band : {&_psand, &_premoved, &_punavailable}) {
        std::for_each(band->begin(), band->end(), f);
    }
}

// Turns lengths summed in a level into shares of it: 0.5 in a level 2 thick becomes 0.25.
void Proportion::divideByLevelThickness() {
    const double th = levelThickness();
    forEachValue([th](double& v) { v /= th; });
}

void Proportion::divideBy(MP_int n) {
    // Without cores the values stay as they are, which also avoids a division by zero.
    if (n <= 0) return;
    forEachValue([n](double& v) { v /= n; });
}

void Proportion::checkShape() const {
    RAVOL_CHECK(shapeIsSound(_patt, _att_names, _psand, _premoved, _punavailable, _nl));
}

// The list must be a permutation of the present names. A different count or a repeated name
// returns false with the table untouched, while an unknown name fails the check on the positions.
// For names A, B, C, the request C, A, B gives positions 2, 0, 1.
bool Proportion::reorderAttributes(const std::vector<std::string>& vs) {
    if (static_cast<MP_int>(vs.size()) != nb_attribute()) return false;
    checkShape();
    std::vector<size_t> pos;
    for (const std::string& name : vs) {
        const MP_int iatt = classIndex(name);
        if (iatt >= 0) pos.push_back(static_cast<size_t>(iatt));
    }
    RAVOL_CHECK(pos.size() == vs.size());
    // A name listed twice would drop another column.
    std::vector<size_t> sorted = pos;
    // A copy is sorted because pos must keep the requested order.
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
    std::vector<std::vector<double>> columns;
    for (size_t p : pos) columns.push_back(std::move(_patt[p]));
    _patt = std::move(columns);
    _att_names = vs;
    return true;
}

// Replaces the named columns by their sum, placed where the leftmost of them stood: merging D and
// B of A, B, C, D into M gives A, M, C. Unknown names are skipped, and if none is found the table
// stays unchanged and the answer is still true.
bool Proportion::mergeAttributes(const std::vector<std::string>& vs, const std::string& newName) {
    checkShape();
    std::vector<size_t> pos;
    for (const std::string& name : vs) {
        const MP_int iatt = classIndex(name);
        if (iatt >= 0) pos.push_back(static_cast<size_t>(iatt));
    }
    std::sort(pos.begin(), pos.end());
    // A name given twice would otherwise have its column added twice.
    pos.erase(std::unique(pos.begin(), pos.end()), pos.end());
    if (pos.empty()) return true;
    std::vector<double> merged(static_cast<size_t>(_nl), 0.0);
    for (size_t p : pos) {
        for (size_t k = 0; k < merged.size(); ++k) merged[k] += _patt[p][k];
    }
    // Removed from the right, so that the positions still to remove stay valid.
    for (auto p = pos.rbegin(); p != pos.rend(); ++p) {
        _patt.erase(_patt.begin() + static_cast<std::ptrdiff_t>(*p));
        _att_names.erase(_att_names.begin() + static_cast<std::ptrdiff_t>(*p));
    }
    // pos.front() is the smallest position removed, so it still marks the right place after the
    // erasures.
    _patt.insert(_patt.begin() + static_cast<std::ptrdiff_t>(pos.front()), std::move(merged));
    _att_names.insert(_att_names.begin() + static_cast<std::ptrdiff_t>(pos.front()), newName);
    return true;
}

// The values go to the removed band, so a total that includes this band is unchanged. The sand
// band is not touched.
bool Proportion::removeAttributes(const std::vector<std::string>& vs) {
    checkShape();
    for (const std::string& name : vs) {
        // Looked up anew for each name, as an erasure shifts the columns to its right.
        const MP_int iatt = classIndex(name);
        if (iatt < 0) continue;
        for (size_t k = 0; k < _premoved.size(); ++k) _premoved[k] += _patt[iatt][k];
        _patt.erase(_patt.begin() + iatt);
        _att_names.erase(_att_names.begin() + iatt);
    }
    return true;
}

std::vector<std::string> Proportion::titles(bool longForm, bool removed, bool unavailable, bool total,
                                            bool withXY) const {
    std::vector<std::string> result;
    if (withXY) result.insert(result.end(), {"X", "Y"});
    result.push_back(longForm ? "Minimum of level" : "MIN");
    result.push_back(longForm ? "Maximum of level" : "MAX");
    result.insert(result.end(), _att_names.begin(), _att_names.end());
    if (removed) result.push_back(longForm ? "Removed facies" : "Remov.");
    if (unavailable) result.push_back(longForm ? "Unavailable data" : "Unavail.");
    result.push_back(longForm ? "Sand proportion (CL+SP+PB+CS1)" : "Sand");
    if (total) result.push_back("Total");
    return result;
}

MP_int Proportion::nbColumns(bool removed, bool unavailable, bool total, bool withXY) const {
    // The three fixed columns are the two level bounds and sand; unavailable data makes it 4. With
    // 5 classes and all options the count is 2 + 5 + 1 + 4 + 1 = 13.
    return (withXY ? 2 : 0) + nb_attribute() + (removed ? 1 : 0) + (unavailable ? 4 : 3) + (total ? 1 : 0);
}

std::string Proportion::columnTitle(MP_int column, bool removed, bool unavailable, bool total,
                                    bool withXY) const {
    const std::vector<std::string> all = titles(false, removed, unavailable, total, withXY);
    if (column < 0 || column >= static_cast<MP_int>(all.size())) return "???";
    return all[static_cast<size_t>(column)];
}

void Proportion::rowTitle(OutDataFile& file, bool removed, bool unavailable, bool total, bool withXY) const {
    for (const std::string& title : titles(true, removed, unavailable, total, withXY))
        file.writeComment(title);
}

void Proportion::writeHeader(OutDataFile& file, bool removed, bool unavailable, bool total,
                             bool withXY) const {
    const std::vector<std::string> all = titles(false, removed, unavailable, total, withXY);
    for (size_t i = 0; i < all.size(); ++i) {
        if (i > 0) file << ", ";
        file.writeText(all[i].substr(0, FIELD_WIDTH), FIELD_WIDTH);
    }
    file << '\n';
}

// Writes one line per level, bottom level first. X and Y appear when both are defined, so the
// caller must pass the matching withXY to the header.
void Proportion::writeValues(OutDataFile& file, bool removed, bool unavailable, bool total, double x,
                             double y) const {
    if (_nl <= 0) return;
    checkShape();
    const double th = levelThickness();
    double bottom = _min;
    for (size_t k = 0; k < static_cast<size_t>(_nl); ++k) {
        bool first = true;
        const auto value = [&](double v, int decimals) {
            if (!first) file << ", ";
            first = false;
            file.writeValue(v, FIELD_WIDTH, decimals);
        };
        if (x != UNDEFINED_REAL && y != UNDEFINED_REAL) {
            value(x, BOUND_DECIMALS);
            value(y, BOUND_DECIMALS);
        }
        const double top = bottom + th;
        value(bottom, BOUND_DECIMALS);
        value(top, BOUND_DECIMALS);
        bottom = top;
        double sum = 0.0;
        for (const std::vector<double>& column : _patt) {
            value(column[k], VALUE_DECIMALS);
            sum += column[k];
        }
        if (removed) {
            value(_premoved[k], VALUE_DECIMALS);
            sum += _premoved[k];
        }
        if (unavailable) {
            value(_punavailable[k], VALUE_DECIMALS);
            sum += _punavailable[k];
        }
        value(_psand[k], VALUE_DECIMALS);
        // The total adds the class columns and whichever of the removed and unavailable bands are
        // shown; sand is not part of it.
        if (total) value(sum, VALUE_DECIMALS);
        file << '\n';
    }
    file.flush();
}

const std::string& Proportion::sampleClass(const CoreSample& sample, MP_int mode) {
    if (mode != 1) return sample._label;
    // A grain class beyond the table takes its last label: with 4 labels, 9 reads entry 3.
    return grain_class_labels[std::min<size_t>(sample._grain, grain_class_labels.size() - 1)];
}

}  // namespace ravol
