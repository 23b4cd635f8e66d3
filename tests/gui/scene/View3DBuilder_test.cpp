/*
 * Checks the meshes built from the fixture grid through their index counts and the extents of
 * their corners, not vertex by vertex. The fixture fixes a view window, and the builder turns
 * metres into the normalized frame, so the expected numbers follow from the column indices. Each
 * test sets its block or water depth first, then makes a builder that appends to the shared mesh.
 */
#include "gui/scene/View3DBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "gui/scene/MeshBatch.h"
#include "gui/scene/ViewState.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/grids/Topo.h"
#include "support/FixtureDomain.h"

namespace ravol {
namespace {

using test::FixtureDomain;

/// The 3-D view of the whole fixture domain: the view window is 250 m by 150 m, so that x runs
/// from -1 to 1, 0.2 a column, and y from -0.8 to 0.8, 4/15 a row; heights are elevations x 10 / 100.
class View3DBuilderTest : public testing::Test {
protected:
    // The window reaches half a 25 m column beyond the outer column centres, so column i covers x
    // from -1 + 0.2 i to -1 + 0.2 (i + 1). The block limits are inclusive indices, hence NX - 1
    // and NY - 1.
    View3DBuilderTest() {
        _view._xmin._value = -12.5;
        _view._xmax._value = 237.5;
        _view._ymin._value = -12.5;
        _view._ymax._value = 137.5;
        _view._cube_imax._value = FixtureDomain::NX - 1;
        _view._cube_jmax._value = FixtureDomain::NY - 1;
    }

    View3DBuilder builder() const {
        return View3DBuilder(_fixture.domain, _view, _colors, _zcut, false, 100.0);
    }

    /// Lowest and highest value of one coordinate (0 x, 1 y, 2 z) of the mesh's corners.
    std::pair<float, float> extent(int axis) const {
        float low = 1e30F;
        float high = -1e30F;
        const auto v = _mesh.vertices();
        // Corners are stored as x, y, z in turn, so starting at the axis and stepping by 3 visits
        // one coordinate. An empty mesh returns the two start values, which fail the extent
        // checks.
        for (size_t k = static_cast<size_t>(axis); k < v.size(); k += 3) {
            low = std::min(low, v[k]);
            high = std::max(high, v[k]);
        }
        return {low, high};
    }

    FixtureDomain _fixture;
    FaciesColorMap _colors;
    ViewState _view;
    Topo _zcut;
    MeshBatch _mesh;
};

TEST_F(View3DBuilderTest, TheLongerSideOfTheViewWindowSpansMinusOneToOneAndTheShorterLess) {
    Point2D offset;
    Point2D scale;
    View3DBuilder::normalized_frame(_view, offset, scale);
    EXPECT_DOUBLE_EQ(offset.get_abscissa(), -1);
    EXPECT_DOUBLE_EQ(offset.get_ordinate(), -0.8);
    EXPECT_DOUBLE_EQ(scale.get_abscissa(), 2.0 / 250);
    EXPECT_DOUBLE_EQ(scale.get_ordinate(), 1.6 / 150);
}

TEST_F(View3DBuilderTest, TheSurfaceCoversTheBlockWithTwoTrianglesAColumn) {
    // Columns 2 to 4 by rows 1 to 2.
    _view._cube_imin._value = 2;
    _view._cube_imax._value = 4;
    _view._cube_jmin._value = 1;
    _view._cube_jmax._value = 2;
    builder().surface(_mesh);
    // Three corners for each of 2 triangles on 3 x 2 columns make 36 indices. In x, columns 2 to 4
    // run from -1 + 2 x 0.2 = -0.6 to -1 + 5 x 0.2 = 0.
    EXPECT_EQ(_mesh.indices().size(), 3U * 2 * 3 * 2);
    EXPECT_NEAR(extent(0).first, -0.6, 1e-6);
    EXPECT_NEAR(extent(0).second, 0.0, 1e-6);
    EXPECT_NEAR(extent(1).first, -0.8 + 4.0 / 15, 1e-6);
    EXPECT_NEAR(extent(1).second, 0.0, 1e-6);
}

TEST_F(View3DBuilderTest, ABlockBeyondTheGridIsHeldWithinIt) {
    _view._cube_imin._value = -5;
    _view._cube_imax._value = 40;
    _view._cube_jmax._value = 40;
    int imin = 0;
    int imax = 0;
    int jmin = 0;
    int jmax = 0;
    builder().block_range(imin, imax, jmin, jmax);
    EXPECT_EQ(imin, 0);
    EXPECT_EQ(imax, FixtureDomain::NX - 1);
    EXPECT_EQ(jmin, 0);
    EXPECT_EQ(jmax, FixtureDomain::NY - 1);
}

TEST_F(View3DBuilderTest, TheWaterOfAWetColumnIsABoxFromItsTopToTheWaterSurface) {
    // Column (3, 1) tops at 4 m under 1 m of water.
    _fixture.domain.at(3, 1)->setWaterDepth(1.0);
    builder().water(_mesh);
    // Six faces of two triangles: the count also shows that no other column adds water. In height,
    // 4 m gives 4 x 10 / 100 = 0.4 and the surface at 5 m gives 0.5.
    EXPECT_EQ(_mesh.indices().size(), 3U * 2 * 6);
    EXPECT_NEAR(extent(0).first, -0.4, 1e-6);
    EXPECT_NEAR(extent(0).second, -0.2, 1e-6);
    EXPECT_NEAR(extent(1).first, -0.8 + 4.0 / 15, 1e-6);
    EXPECT_NEAR(extent(1).second, -0.8 + 8.0 / 15, 1e-6);
    EXPECT_NEAR(extent(2).first, 0.4, 1e-6);
    EXPECT_NEAR(extent(2).second, 0.5, 1e-6);
}

}  // namespace
}  // namespace ravol
