#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ravol {

/// A stable ordering of non-negative distances [m] in linear time: a least-significant-digit radix
/// sort on the bits of each exact value, which for non-negative doubles order as unsigned integers.
/// Equal distances keep their index order, so the result is the one of any stable sort. Keeps its
/// scratch storage between calls.
class DistanceOrder {
public:
    /// `order` becomes the indices of `distances` by increasing distance, ties by increasing index.
    /// Every distance is finite and non-negative.
    void sort(const std::vector<double>& distances, std::vector<uint32_t>& order);

private:
    /// Six passes of 11 bits: fewer passes than bytes, and a histogram still small enough for
    /// the first-level cache.
    static constexpr int DIGIT_BITS = 11;
    static constexpr int DIGITS = (64 + DIGIT_BITS - 1) / DIGIT_BITS;
    static constexpr size_t BUCKETS = size_t{1} << DIGIT_BITS;
    using Histogram = std::array<uint32_t, BUCKETS>;

    void countDigits(const std::vector<double>& distances);
    /// Moves the entries into `_nextKeys` and `_nextOrder` by their digit d, stably.
    void scatter(int d, std::vector<uint32_t>& order);

    std::array<Histogram, DIGITS> _counts{};
    std::vector<uint64_t> _keys;
    std::vector<uint64_t> _nextKeys;
    std::vector<uint32_t> _nextOrder;
};

}  // namespace ravol
