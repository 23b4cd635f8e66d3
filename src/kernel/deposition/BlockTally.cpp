#include "kernel/deposition/BlockTally.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "kernel/deposition/DepositionSet.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

namespace {

/// Thickest term held [m]: far above any block, it keeps a term within 2^56 units.
constexpr double LARGEST_TERM = 4194304.0;

/// A column's deposit thickness in whole units of the composition: the rounding drops the drift that
/// the sums of steps leave in the elevations, so that a column of whole steps holds a whole number
/// of steps.
int64_t depositTerm(const DepositionSet& column) {
    const double thickness = column.getTop(false) - column.getBottom();
    // A column below its bottom, or without a defined thickness, holds no deposit.
    if (!(thickness > 0.0)) return 0;
    return static_cast<int64_t>(
        std::nearbyint(std::min(thickness, LARGEST_TERM) * BlockComposition::UNITS_PER_METRE));
}

/// Sets a leaf and brings its ancestors up to date; an ancestor left as it was leaves the ones above
/// it too. Equal means the same bits: +0 and -0 differ.
template <typename Pick>
void settle(std::vector<double>& tree, size_t node, double value, Pick pick) {
    tree[node] = value;
    for (node /= 2; node >= 1; node /= 2) {
        const double picked = pick(tree[2 * node], tree[2 * node + 1]);
        if (std::bit_cast<uint64_t>(picked) == std::bit_cast<uint64_t>(tree[node])) return;
        tree[node] = picked;
    }
}

double lower(double a, double b) {
    return std::min(a, b);
}

double higher(double a, double b) {
    return std::max(a, b);
}

}  // namespace

BlockTally::BlockTally(const DepositionSet* first, size_t count) : _first(first), _count(count) {}

BlockComposition BlockTally::recount(const DepositionSet* first, size_t count) {
    BlockTally tally(first, count);
    return tally.composition();
}

void BlockTally::addUnits(const std::vector<DepositionUnit>& units, int64_t sign) {
    if (!_kept) return;
    // A run of one facies is summed apart: each add to the same count would wait for the one before.
    const auto end = units.end();
    for (auto u = units.begin(); u != end;) {
        const uint8_t code = u->_facies.code();
        int64_t run = 0;
        for (; u != end && u->_facies.code() == code; ++u) run += u->_steps;
        _steps[code] += sign * run;
    }
}

void BlockTally::markMoved(const DepositionSet& column) {
    const auto c = static_cast<size_t>(&column - _first);
    RAVOL_CHECK(c < _count);
    if (!_kept || _isMoved[c] != 0) return;
    _isMoved[c] = 1;
    _moved.push_back(c);
}

BlockComposition BlockTally::composition() {
    if (!_kept) keep();
    for (const size_t c : _moved) refresh(c);
    _moved.clear();
    if (_count == 0) return BlockComposition();
    return BlockComposition(_steps, static_cast<double>(_deposit), _lowestBottom[1], _highestTop[1], _count);
}

void BlockTally::keep() {
    _kept = true;
    _steps = {};
    _deposit = 0;
    _terms.assign(_count, 0);
    _lowestBottom.assign(2 * _count, UNDEFINED_REAL);
    _highestTop.assign(2 * _count, -UNDEFINED_REAL);
    _isMoved.assign(_count, 0);
    _moved.clear();
    for (size_t c = 0; c < _count; ++c) {
        addUnits(_first[c].units(), 1);
        refresh(c);
    }
}

void BlockTally::refresh(size_t c) {
    _isMoved[c] = 0;
    const DepositionSet& column = _first[c];
    const double shift = column._zref + column._zflat;
    settle(_lowestBottom, _count + c, column.getBottom() + shift, lower);
    settle(_highestTop, _count + c, column.getTop(false) + shift, higher);
    const int64_t term = depositTerm(column);
    _deposit += term - _terms[c];
    _terms[c] = term;
}

}  // namespace ravol
