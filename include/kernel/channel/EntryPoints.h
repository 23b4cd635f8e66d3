#pragma once

#include <cstdint>
#include <vector>

namespace ravol {

class Domain;
class SeedGenerator;

/// Candidate inlet cells of new channels: the upstream border of the margin-widened domain for the
/// current flow direction. Each cell is weighted toward low altered ground [m] and picked at random
/// at most once between two weightings.
/// Invariant: a built or weighted list is never empty; the total is the sum of the weights.
class EntryPoints {
public:
    /// One border cell, its indices counted in the domain's index space, margins included.
    struct Entry {
        double weight = 0.0;
        uint8_t tried = 0;
        int32_t i = 0;
        int32_t j = 0;
    };

    EntryPoints() = default;

    void clear();
    /// Rebuilds the list from the domain's flow direction and margins.
    void build(const Domain& domain);
    /// Weights every entry by its height below the highest entry, plus 0.01 `depth` [m], and clears
    /// the tried flags.
    void weight(const Domain& domain, double depth);
    /// Weighted draw of an entry not tried since the last weighting; false when there is none or
    /// when every one of as many draws as entries hits a tried entry.
    bool pick(SeedGenerator& seedGenerator, Entry& entry);

    const std::vector<Entry>& entries() const { return _entries; }
    bool empty() const { return _entries.empty(); }
    double total() const { return _total; }

private:
    /// Appends `count` cells of a row (or column) at index `fixed`, from `first` on: every cell
    /// with a step of 0, else the cells counted step + 1, 2 step + 1, ... that are not yet listed.
    void addBorder(bool row, int32_t fixed, int32_t first, int32_t count, int64_t step);
    bool contains(int32_t i, int32_t j) const;

    std::vector<Entry> _entries;
    double _total = 0.0;
};

}  // namespace ravol
