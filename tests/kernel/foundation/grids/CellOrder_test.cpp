/*
 * Checks the text form of a cell order, such as "+X -Y +Z", and the walk over grid nodes that it
 * describes. The first token is the fastest axis, and a minus sign runs its axis from the last
 * index down to 0.
 */
#include "kernel/foundation/grids/CellOrder.h"

#include <gtest/gtest.h>

#include <vector>

namespace ravol {
namespace {

TEST(CellOrderTest, Validity) {
    struct Case {
        std::string text;
        bool valid;
    };
    // Case and outer blanks do not matter, but each axis must occur once and carry a sign. A
    // doubled blank passes before the third token and fails before the second.
    const Case cases[] = {
        {"+X +Y +Z", true},   {" \t+X +Y +Z\r\n", true}, {"+X  +Y +Z", false}, {"+X +Y  +Z", true},
        {"+y -x +z", true},   {"+X +Y", false},          {"+X +X +Z", false},  {"X +Y +Z", false},
        {"+X +Y +W", false},  {"*X +Y +Z", false},       {"", false},          {"+X\t+Y +Z", false},
        {"+XY +Y +Z", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_valid_cell_order(c.text), c.valid) << "'" << c.text << "'";
}

std::vector<std::array<int32_t, 3>> nodes(const std::string& text, std::array<int32_t, 3> counts) {
    CellOrder order;
    EXPECT_TRUE(order.parse(text));
    std::vector<std::array<int32_t, 3>> visited;
    order.walk(counts, [&](int32_t i, int32_t j, int32_t k) {
        visited.push_back({i, j, k});
        return true;
    });
    return visited;
}

TEST(CellOrderTest, WalkFollowsTokensFastestFirst) {
    using Nodes = std::vector<std::array<int32_t, 3>>;
    EXPECT_EQ(nodes("+X +Y +Z", {3, 2, 1}),
              (Nodes{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}));
    EXPECT_EQ(nodes("+X -Y +Z", {3, 2, 1}),
              (Nodes{{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(nodes("+Y +X +Z", {2, 2, 1}), (Nodes{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));
    // The counts stay in i, j, k order whatever the tokens say: k runs 1, 0 for each i.
    EXPECT_EQ(nodes("-z +x +y", {2, 1, 2}), (Nodes{{0, 0, 1}, {0, 0, 0}, {1, 0, 1}, {1, 0, 0}}));
}

TEST(CellOrderTest, WalkStopsWhenAskedAndReportsEachSlowStep) {
    CellOrder order;
    ASSERT_TRUE(order.parse("+X +Y +Z"));
    int visits = 0;
    int steps = 0;
    // A false from the visitor ends the walk at once, so the fifth of twelve nodes is the last one
    // seen.
    EXPECT_FALSE(order.walk({2, 2, 3}, [&](int32_t, int32_t, int32_t) { return ++visits < 5; }));
    EXPECT_EQ(visits, 5);
    // The second callback runs once per step of the slowest axis, here k, and its false stops the
    // walk at the second of three layers.
    EXPECT_FALSE(order.walk(
        {2, 2, 3}, [](int32_t, int32_t, int32_t) { return true; }, [&] { return ++steps < 2; }));
    EXPECT_EQ(steps, 2);
}

}  // namespace
}  // namespace ravol
