// The layout of a proportion viewer's matrix of diagrams.
#include "gui/analysis/ProportionCanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace ravol {
namespace {

// Three columns in 400 pixels leave 400 - 4 * 4 = 384, so 128 each, at 4, 136 and 268. Two columns
// in 403 share 391 and round down to 195. In the 2 x 2 case the lower cell of each column comes
// first, at y 202.
TEST(ProportionCanvasLayout, CellsAreCentredWithGapsOfFourColumnByColumnFromTheBottom) {
    const struct {
        int width;
        int height;
        int nox;
        int noy;
        std::vector<wxRect> cells;
    } cases[] = {
        {400, 400, 1, 1, {{4, 4, 392, 392}}},
        {400, 300, 3, 1, {{4, 4, 128, 292}, {136, 4, 128, 292}, {268, 4, 128, 292}}},
        {400, 400, 2, 2, {{4, 202, 194, 194}, {4, 4, 194, 194}, {202, 202, 194, 194}, {202, 4, 194, 194}}},
        {403, 400, 2, 1, {{4, 4, 195, 392}, {203, 4, 195, 392}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProportionCanvas::cellLayout(c.width, c.height, c.nox, c.noy), c.cells)
            << c.width << " " << c.nox << " x " << c.noy;
}

}  // namespace
}  // namespace ravol
