/*
 * Lists the border cells where a flow can enter the widened grid and draws among them at random,
 * favouring low ground. The calls go in order: build fills the list from the flow direction,
 * weight gives each entry its share from the terrain, and pick draws entries until it finds one
 * not yet tried. The tried marks last until the next weight or build.
 */
#include "kernel/channel/EntryPoints.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"

namespace ravol {

namespace {

/// A flow component this small counts as none.
constexpr double FLOW_COMPONENT_EPSILON = 1e-6;

}  // namespace

void EntryPoints::clear() {
    _entries.clear();
    _total = 0.0;
}

void EntryPoints::build(const Domain& domain) {
    clear();
    int32_t widthX = 0;
    int32_t widthY = 0;
    if (domain.getWidenedSize(widthX, widthY)) {
        double fx = domain.getFlowCos();
        double fy = domain.getFlowSin();
        if (std::fabs(fx) < FLOW_COMPONENT_EPSILON) fx = 0.0;
        if (std::fabs(fy) < FLOW_COMPONENT_EPSILON) fy = 0.0;
        const int32_t firstI = -domain.getMarginX();
        const int32_t firstJ = -domain.getMarginY();
        // A flow towards increasing i enters at the first column, otherwise at the last; rows
        // follow the same rule with j.
        const int32_t column = fx >= 0.0 ? firstI : firstI + widthX - 1;
        const int32_t row = fy >= 0.0 ? firstJ : firstJ + widthY - 1;
        if (fx == 0.0) {
            addBorder(true, row, firstI, widthX, 0);
        } else if (fy == 0.0) {
            addBorder(false, column, firstJ, widthY, 0);
        } else {
            const bool columnFirst = std::fabs(fx) > std::fabs(fy);
            const double ratio = columnFirst ? fx / fy : fy / fx;
            // The border facing the larger component is listed in full, the other one thinned by
            // the rounded ratio: components 0.8 and 0.3 give 2.67, so a step of 3.
            const auto step = static_cast<int64_t>(std::floor(std::fabs(ratio) + 0.5));
            addBorder(!columnFirst, columnFirst ? column : row, columnFirst ? firstJ : firstI,
                      columnFirst ? widthY : widthX, 0);
            addBorder(columnFirst, columnFirst ? row : column, columnFirst ? firstI : firstJ,
                      columnFirst ? widthX : widthY, step);
        }
    }
    RAVOL_CHECK(!empty());
}

// A step of 0 lists the whole border. With a step of 3 the offsets kept are 4, 7, 10 and so on, as
// `next` starts at 3 and the offset must exceed it.
void EntryPoints::addBorder(bool row, int32_t fixed, int32_t first, int32_t count, int64_t step) {
    int64_t next = step;
    for (int32_t c = 0; c < count; ++c) {
        if (step > 0) {
            if (c <= next) continue;
            next += step;
        }
        const int32_t i = row ? first + c : fixed;
        const int32_t j = row ? fixed : first + c;
        // The corner shared with the main border is listed once.
        if (step == 0 || !contains(i, j)) _entries.push_back(Entry{0.0, 0, i, j});
    }
}

bool EntryPoints::contains(int32_t i, int32_t j) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [i, j](const Entry& e) { return e.i == i && e.j == j; });
}

// Must run after build and before pick, as build leaves the weights at zero. Lower cells weigh
// more: with depth 10 and elevations 5 and 3, the weights are 0.1 and 2.1. The depth term keeps
// the highest cell eligible when the depth is positive.
void EntryPoints::weight(const Domain& domain, double depth) {
    RAVOL_CHECK(!empty());
    double highest = MP_MIN_REAL_VALUE;
    std::vector<double> elevations;
    elevations.reserve(_entries.size());
    for (Entry& entry : _entries) {
        elevations.push_back(
            domain.getExtrapolatedElevation(false, false, entry.i, entry.j, INT_MAX, INT_MAX, false));
        highest = std::max(highest, elevations.back());
        entry.tried = 0;
    }
    _total = 0.0;
    for (size_t k = 0; k < _entries.size(); ++k) {
        _entries[k].weight = 0.01 * depth + highest - elevations[k];
        _total += _entries[k].weight;
    }
}

// A draw that lands on a tried entry is used up, so false means the draws ran out, not that each
// entry was tried. The caller receives a copy.
bool EntryPoints::pick(SeedGenerator& seedGenerator, Entry& entry) {
    if (empty()) return false;
    UniformDistributionGenerator generator(seedGenerator, 0.0, _total);
    for (size_t draw = 0; draw < _entries.size(); ++draw) {
        const double alea = generator.draw();
        double tot = 0.0;
        size_t k = 0;
        for (; k < _entries.size(); ++k) {
            // Repeats the additions that made `_total` in the same order, so the sum ends on
            // exactly that value. With weights 0.1 and 2.1, a draw of 1.5 selects the second
            // entry.
            tot += _entries[k].weight;
            if (tot >= alea) break;
        }
        k = std::min(k, _entries.size() - 1);
        RAVOL_CHECK(tot >= alea);
        if (_entries[k].tried == 0) {
            _entries[k].tried = 1;
            entry = _entries[k];
            return true;
        }
    }
    return false;
}

}  // namespace ravol
