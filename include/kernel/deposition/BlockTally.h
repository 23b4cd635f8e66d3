#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/deposition/BlockComposition.h"
#include "kernel/foundation/facies/DepositionUnit.h"

namespace ravol {

class DepositionSet;

/// The totals of a block's composition, kept current as its columns change, so that a composition
/// asked at every iteration costs what changed since the last one, not a pass over the block: per
/// facies code the whole steps of the units; each column's deposit thickness (top minus bottom) and
/// their sum, in whole units of the composition, so that the order of the changes never shows; the
/// lowest geographic bottom and highest geographic top [m], in trees of minima and maxima over the
/// columns (node k over nodes 2k and 2k + 1, column c at node count + c).
/// The columns tell it of their changes (`DepositionSet::joinBlock`): steps as they come and go at
/// once, moved elevations by a mark that waits in a list for the next composition. It keeps its totals
/// from the first composition on: until then, and after `forgetAll`, the changes cost nothing and the
/// next composition counts every column afresh.
/// Invariant: `composition` gives the very doubles of a tally made afresh of the same columns.
class BlockTally {
public:
    /// Memory the tally takes per column once it keeps its totals [bytes]: its deposit term, two tree
    /// nodes for each extreme, its mark and its place in the list of moved columns.
    static constexpr uint64_t BYTES_PER_COLUMN = sizeof(int64_t) + 4 * sizeof(double) + 1 + sizeof(size_t);

    /// A tally of the `count` columns from `first` (a domain's array, i fastest), which keeps nothing
    /// yet; the columns join it one by one.
    BlockTally(const DepositionSet* first, size_t count);
    BlockTally(const BlockTally&) = delete;
    BlockTally& operator=(const BlockTally&) = delete;

    /// The composition of the columns as they stand, tallied afresh in one pass.
    static BlockComposition recount(const DepositionSet* first, size_t count);

    void addSteps(Facies f, int64_t steps) {
        if (_kept) _steps[f.code()] += steps;
    }
    /// Adds the steps of every unit, or takes them away with `sign` -1.
    void addUnits(const std::vector<DepositionUnit>& units, int64_t sign);
    /// The column's bottom, top, reference elevation or flattening shift changed.
    void markMoved(const DepositionSet& column);
    /// Every column was replaced at once (a block read in): the next composition counts them afresh.
    void forgetAll() { _kept = false; }

    /// Brings the moved columns in, then gives the block's composition.
    BlockComposition composition();

private:
    __extension__ using ExactSum = __int128;

    /// Counts every column afresh and keeps the totals from then on.
    void keep();
    void refresh(size_t column);

    const DepositionSet* _first = nullptr;
    size_t _count = 0;
    bool _kept = false;
    std::array<int64_t, BlockComposition::CODE_COUNT> _steps{};
    /// Deposit thicknesses in units of the composition: each column's, and their sum.
    std::vector<int64_t> _terms;
    ExactSum _deposit = 0;
    std::vector<double> _lowestBottom;
    std::vector<double> _highestTop;
    std::vector<uint8_t> _isMoved;
    std::vector<size_t> _moved;
};

}  // namespace ravol
