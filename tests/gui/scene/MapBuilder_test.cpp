/*
 * Checks what MapBuilder makes of the fixture domain: coloured rectangles for the deposits, the
 * topography and the wet columns, crosses for the wells, and the sorted list of well columns. A
 * test first changes the domain or the view, then has builder() make a new MapBuilder from them,
 * and reads the result back from _quads or a returned vector. The batch is flat, so the checks
 * depend on the drawing order and on fixed strides: eight vertex numbers and twelve colour numbers
 * a rectangle.
 */
#include "gui/scene/MapBuilder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "gui/scene/QuadBatch.h"
#include "gui/scene/ViewColors.h"
#include "gui/scene/ViewState.h"
#include "kernel/foundation/base/ThreadPool.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/grids/Topo.h"
#include "support/FixtureDomain.h"

namespace ravol {
namespace {

using test::FixtureDomain;

/// Maps of the fixture domain: one rectangle a column, row by row from the lower-left column.
class MapBuilderTest : public testing::Test {
protected:
    MapBuilder builder(bool whiten = false) const {
        return MapBuilder(_fixture.domain, _view, _colors, _zcut, whiten);
    }

    /// The colour of the rectangle of column (i, j) in a map of every column.
    RGBColor colorOf(int i, int j) const {
        // Four corners of three components make twelve numbers a rectangle. The index holds only
        // when no column is left out, so the wet cells are read by plain offsets instead.
        const size_t first = 12 * static_cast<size_t>(j * FixtureDomain::NX + i);
        return RGBColor{_quads.colors()[first], _quads.colors()[first + 1], _quads.colors()[first + 2]};
    }

    // Both sides are narrowed to float, so a double component that lost digits on its way through
    // the batch still matches.
    static void expectColor(const RGBColor& actual, const RGBColor& expected) {
        EXPECT_FLOAT_EQ(static_cast<float>(actual._red), static_cast<float>(expected._red));
        EXPECT_FLOAT_EQ(static_cast<float>(actual._green), static_cast<float>(expected._green));
        EXPECT_FLOAT_EQ(static_cast<float>(actual._blue), static_cast<float>(expected._blue));
    }

    FixtureDomain _fixture;
    FaciesColorMap _colors;
    ViewState _view;
    Topo _zcut;
    // Refilled by tests that build more than once; colorOf reads from the front, so those tests
    // rely on each build replacing the last.
    QuadBatch _quads;
};

TEST_F(MapBuilderTest, EveryColumnIsOneRectangleAroundItsCentre) {
    builder().deposits(_quads);
    ASSERT_EQ(_quads.vertices().size(), 8U * FixtureDomain::NX * FixtureDomain::NY);
    // The well's column (7, 2): x from 162.5 to 187.5 m, y from 37.5 to 62.5 m, counter-clockwise.
    const size_t first = 8 * (2 * FixtureDomain::NX + 7);
    // Columns are 25 m wide and column 7 is centred on 7 * 25 = 175, so its sides lie 12.5 m
    // either way.
    const float corners[] = {162.5F, 37.5F, 187.5F, 37.5F, 187.5F, 62.5F, 162.5F, 62.5F};
    for (size_t k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(_quads.vertices()[first + k], corners[k]) << k;
}

TEST_F(MapBuilderTest, TheDepositsTakeTheColourOfTheirTopFacies) {
    builder().deposits(_quads);
    // Sand plug at (4, 2) and (5, 3), overbank under the well at (7, 2).
    expectColor(colorOf(4, 2), _colors.codeColor(toCode(FaciesCode::SAND_PLUG)));
    expectColor(colorOf(5, 3), _colors.codeColor(toCode(FaciesCode::SAND_PLUG)));
    expectColor(colorOf(7, 2), _colors.codeColor(toCode(FaciesCode::OVERBANK)));
}

TEST_F(MapBuilderTest, TheZSliceShowsTheUnitAtItsElevation) {
    // 2 m of overbank, point bar and levee from the reference elevation of 50 m up.
    test::stackUnits(_fixture.domain);
    struct Case {
        double z;
        FaciesCode shown;
    };
    // Each elevation is the middle of its unit, such as 51 in 50 to 52, so no case hangs on which
    // unit owns a shared boundary.
    const Case cases[] = {
        {51.0, FaciesCode::OVERBANK}, {53.0, FaciesCode::POINT_BAR}, {55.0, FaciesCode::LEVEE}};
    _view._zslice_view = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        _view._zslice = c.z;
        builder().deposits(_quads);
        for (int j = 0; j < FixtureDomain::NY; ++j) {
            for (int i = 0; i < FixtureDomain::NX; ++i)
                expectColor(colorOf(i, j), _colors.codeColor(toCode(c.shown)));
        }
    }
}

TEST_F(MapBuilderTest, OnlyColumnsAboveTheirUpperLimitAreWashedOutAndOnlyWhenAsked) {
    // Column (3, 1) tops at 4 m; a limit of 3 m lies below it.
    _fixture.domain.at(3, 1)->setUpperLimit(3.0);
    const RGBColor levee = _colors.codeColor(toCode(FaciesCode::LEVEE));
    const RGBColor pointBar = _colors.codeColor(toCode(FaciesCode::POINT_BAR));
    // Column (2, 1) gets no limit here and must keep its plain colour although whitening is on.
    builder(true).deposits(_quads);
    expectColor(colorOf(3, 1), ViewColors::whitened(pointBar));
    expectColor(colorOf(2, 1), levee);
    // The limit is still set, so the flag alone brings the plain colour back.
    builder(false).deposits(_quads);
    expectColor(colorOf(3, 1), pointBar);
}

TEST_F(MapBuilderTest, TheTopographyRunsFromTheLowestToTheHighestTop) {
    builder().topography(_quads);
    // The ends of the scale are read from the domain; only the two tops, 0 and 14, are written
    // out.
    const double low = _fixture.domain.getSurfaceMin();
    const double high = _fixture.domain.getTopMax();
    expectColor(colorOf(0, 0), ViewColors::topography(0, low, high));
    expectColor(colorOf(9, 5), ViewColors::topography(14, low, high));
}

TEST_F(MapBuilderTest, OnlyWetColumnsAreDrawnBlue) {
    _fixture.domain.at(2, 3)->setWaterDepth(1.0);
    _fixture.domain.at(8, 4)->setWaterDepth(0.5);
    builder().wet_cells(_quads);
    // Two wet columns of eight numbers each; the dry ones add nothing.
    ASSERT_EQ(_quads.vertices().size(), 16U);
    EXPECT_FLOAT_EQ(_quads.vertices()[0], 37.5F);
    EXPECT_FLOAT_EQ(_quads.vertices()[1], 62.5F);
    // The second rectangle starts at index 8. Column (8, 4) comes after (2, 3) because its row is
    // higher, and its lower-left corner is 8 * 25 - 12.5 = 187.5 and 4 * 25 - 12.5 = 87.5.
    EXPECT_FLOAT_EQ(_quads.vertices()[8], 187.5F);
    EXPECT_FLOAT_EQ(_quads.vertices()[9], 87.5F);
    for (size_t k = 0; k < _quads.colors().size(); k += 3) {
        expectColor(RGBColor{_quads.colors()[k], _quads.colors()[k + 1], _quads.colors()[k + 2]},
                    RGBColor{0, 0, 1});
    }
}

TEST_F(MapBuilderTest, AWellIsCrossedCornerToCorner) {
    std::vector<double> lines;
    builder().well_crosses(lines);
    // Two segments of four numbers: lower left to upper right, then lower right to upper left.
    // Halves are exact in binary, so the vectors can be compared with plain equality.
    const std::vector<double> expected = {162.5, 37.5, 187.5, 62.5, 187.5, 37.5, 162.5, 62.5};
    EXPECT_EQ(lines, expected);
}

TEST_F(MapBuilderTest, WellColumnsComeRowAfterRowWhateverThePool) {
    // Wells attached out of order, on the first and last rows and columns among them.
    const std::vector<std::pair<int, int>> attached = {
        {FixtureDomain::NX - 1, 4}, {0, 0}, {3, 4}, {FixtureDomain::NX - 1, 0}, {1, 2}};
    for (const auto& [i, j] : attached) _fixture.domain.at(i, j)->attachWell(&_fixture.well);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {FixtureDomain::NX - 1, 0},
                                                       {1, 2}, {FixtureDomain::WELL_I, FixtureDomain::WELL_J},
                                                       {3, 4}, {FixtureDomain::NX - 1, 4}};
    // The expected list puts the fixture's own well after (1, 2) in the same row, which is right
    // only while these two hold.
    ASSERT_EQ(FixtureDomain::WELL_J, 2);
    ASSERT_GT(FixtureDomain::WELL_I, 1);
    // One thread gives the plain order; with eight, the order must not depend on how the work is
    // shared out.
    for (const unsigned threads : {1U, 8U}) {
        SCOPED_TRACE(threads);
        ThreadPool::shared().resize(threads);
        EXPECT_EQ(builder().well_columns(), expected);
    }
    // The pool is shared with other tests, so it is not left at eight threads. A failed EXPECT_EQ
    // above does not return, so this line is still reached.
    ThreadPool::shared().resize(ThreadPool::allowedCores());
}

}  // namespace
}  // namespace ravol
