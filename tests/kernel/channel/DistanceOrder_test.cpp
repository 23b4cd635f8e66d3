/*
 * Checks a sort that returns the indices of distances, nearest first, with equal distances in
 * index order. It is held to literal cases, to std::stable_sort on a large set with many ties, and
 * to the refusal of negative and NaN values.
 */
#include "kernel/channel/DistanceOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "kernel/foundation/base/KernelException.h"

namespace ravol {
namespace {

struct OrderCase {
    const char* name;
    std::vector<double> distances;
    std::vector<uint32_t> expected;
};

const double NEXT_AFTER_ONE = std::nextafter(1.0, 2.0);

// Distances one bit apart must not count as ties, and 0.00390625 is 2 to the power -8, so it
// differs from 1.0 in exponent bits alone.
const OrderCase CASES[] = {
    {"empty", {}, {}},
    {"one", {3.5}, {0}},
    {"already ordered", {0.0, 1.0, 2.0}, {0, 1, 2}},
    {"reversed", {2.0, 1.0, 0.0}, {2, 1, 0}},
    {"ties keep index order", {5.0, 0.0, 5.0, 0.0, 5.0}, {1, 3, 0, 2, 4}},
    {"last bit apart", {NEXT_AFTER_ONE, 1.0, NEXT_AFTER_ONE, 1.0}, {1, 3, 0, 2}},
    {"across exponents", {1e-300, 1e300, 0.5, 0.0, 3.0}, {3, 0, 2, 4, 1}},
    {"apart in the highest bits only", {1.0, 0.00390625, 1.0}, {1, 0, 2}},
};

TEST(DistanceOrderTest, OrdersByDistanceThenIndex) {
    DistanceOrder sorter;
    for (const OrderCase& c : CASES) {
        // Two stale entries show that the sort replaces the content of order, also when there are
        // no distances.
        std::vector<uint32_t> order = {7, 7};
        sorter.sort(c.distances, order);
        EXPECT_EQ(order, c.expected) << c.name;
    }
}

TEST(DistanceOrderTest, GivesTheStableSortOfFloodDistances) {
    // Distances of cell offsets on a grid of unequal cell sizes, as the flood map measures them:
    // many exact ties and near ties.
    std::mt19937 engine(29);
    std::uniform_int_distribution<int32_t> offset(-60, 60);
    std::vector<double> distances(40000);
    for (double& d : distances) {
        const double x = offset(engine) * 12.5;
        const double y = offset(engine) * 10.0;
        d = std::sqrt(x * x + y * y);
    }
    std::vector<uint32_t> expected(distances.size());
    std::iota(expected.begin(), expected.end(), uint32_t{0});
    // A stable sort of ascending indices keeps ties in index order, which is the order required.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](uint32_t a, uint32_t b) { return distances[a] < distances[b]; });
    std::vector<uint32_t> order;
    DistanceOrder sorter;
    sorter.sort(distances, order);
    EXPECT_EQ(order, expected);
    // The scratch kept from the first call must not leak into the second.
    sorter.sort(distances, order);
    EXPECT_EQ(order, expected);
}

TEST(DistanceOrderTest, RefusesANegativeOrMissingDistance) {
    DistanceOrder sorter;
    std::vector<uint32_t> order;
    EXPECT_THROW(sorter.sort({1.0, -0.5}, order), KernelException);
    EXPECT_THROW(sorter.sort({NAN}, order), KernelException);
    std::vector<double> many(1000, 2.0);
    // One bad value deep in a long list shows that the check covers more than the first few.
    many[777] = -1.0;
    EXPECT_THROW(sorter.sort(many, order), KernelException);
}

}  // namespace
}  // namespace ravol
