#include "gui/scene/SectionBuilder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "gui/scene/SectionBatch.h"
#include "gui/scene/ViewState.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/grids/Topo.h"
#include "support/FixtureDomain.h"

namespace ravol {
namespace {

using test::FixtureDomain;

/// Sections of the fixture domain: the X section number 8 runs along y through the well's column
/// (7, 2), 25 m a column.
class SectionBuilderTest : public testing::Test {
protected:
    SectionBuilder builder(bool x_section) const {
        return SectionBuilder(_fixture.domain, _view, _colors, _zcut, x_section);
    }

    FixtureDomain _fixture;
    FaciesColorMap _colors;
    ViewState _view;
    Topo _zcut;
    SectionBatch _batch;
};

TEST_F(SectionBuilderTest, OnlyASectionNumberOnTheGridIsValid) {
    struct Case {
        bool x_section;
        int number;
        bool valid;
    };
    const Case cases[] = {{true, 0, false},  {true, 1, true},  {true, 10, true},
                          {true, 11, false}, {false, 6, true}, {false, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x_section << " " << c.number);
        (c.x_section ? _view._xsect_num : _view._ysect_num) = c.number;
        EXPECT_EQ(builder(c.x_section).valid(), c.valid);
    }
}

TEST_F(SectionBuilderTest, EachColumnHasItsReferencePointAtItsCentre) {
    _view._xsect_num = 3;
    _fixture.domain.at(2, 4)->_zflat = 1.5;
    std::vector<double> points;
    builder(true).reference_points(points);
    const std::vector<double> expected = {0, 0, 25, 0, 50, 0, 75, 0, 100, -1.5, 125, 0};
    EXPECT_EQ(points, expected);
}

TEST_F(SectionBuilderTest, TheWaterOfAWellsColumnKeepsToItsRightHalf) {
    _view._xsect_num = 8;
    _fixture.domain.at(7, 2)->setWaterDepth(1.0);
    _fixture.domain.at(7, 4)->setWaterDepth(2.0);
    builder(true).wet_cells(_batch);
    // Column (7, 2) tops at 9 m, column (7, 4) at 11 m; each rectangle as its four corners.
    const std::vector<float> expected = {50,   9,  62.5,  9,  50,   10, 62.5,  10,
                                         87.5, 11, 112.5, 11, 87.5, 13, 112.5, 13};
    EXPECT_EQ(std::vector<float>(_batch.quad_vertices().begin(), _batch.quad_vertices().end()), expected);
}

TEST_F(SectionBuilderTest, AZCutClipsTheColumnsAndIsDrawnNodeByNode) {
    // 2 m each of overbank, point bar and levee from elevation 0; the cut at 3 m.
    test::stackUnits(_fixture.domain);
    _zcut = Topo(FixtureDomain::CELL, FixtureDomain::CELL, FixtureDomain::NX, FixtureDomain::NY, 0, 0, 3.0);
    _view._zcut_view = true;
    _view._ysect_num = 1;
    builder(false).deposits(_batch, 0, false);
    const auto quads = _batch.quad_vertices();
    ASSERT_FALSE(quads.empty());
    for (size_t k = 1; k < quads.size(); k += 2) EXPECT_LE(quads[k], 3.0F) << k;
    // The cut itself: one violet segment per node of the surface along the section.
    const auto colors = _batch.line_colors();
    int violet = 0;
    for (size_t k = 0; k < colors.size(); k += 6)
        violet += colors[k] == 0.5F && colors[k + 2] == 1.0F ? 1 : 0;
    EXPECT_EQ(violet, FixtureDomain::NX);
}

TEST_F(SectionBuilderTest, AWellStandsInTheLeftHalfOfItsColumnBetweenRedEdges) {
    _view._xsect_num = 8;
    builder(true).deposits(_batch, 0, false);
    // Red verticals at 37.5, 50 and 62.5 m along the section, the well's bottom to its top.
    const auto lines = _batch.line_vertices();
    const auto colors = _batch.line_colors();
    std::vector<float> red;
    for (size_t s = 0; 4 * s < lines.size(); ++s) {
        const bool isRed = colors[6 * s] == 1.0F && colors[6 * s + 1] == 0.0F && colors[6 * s + 2] == 0.0F;
        if (isRed && lines[4 * s] == lines[4 * s + 2]) red.push_back(lines[4 * s]);
    }
    EXPECT_EQ(red, (std::vector<float>{37.5F, 50.0F, 62.5F}));
}

}  // namespace
}  // namespace ravol
