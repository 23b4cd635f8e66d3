#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ViewFixture.h"
#include "gui/panels/ZCutParams.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/RecordingBoxes.h"

namespace ravol {
namespace {

/// The fixture domain (reference elevation 50 m, tops at i + j m above it) and a surface file on its
/// grid, at geographic 53 m plus 0.5 m per column along X.
class ZCutTest : public testing::Test {
protected:
    void SetUp() override {
        GridReal surface(_fixture.domain.getGridParams());
        for (int j = 0; j < test::FixtureDomain::NY; ++j) {
            for (int i = 0; i < test::FixtureDomain::NX; ++i) surface.set_value_2d(i, j, 53.0 + 0.5 * i);
        }
        ASSERT_TRUE(surface.write_file(_surfacePath, nullptr, GRID_FORMAT_KVX, "+X +Y +Z"));
        GridReal small(25.0, 25.0, 3, 2, 0.0, 0.0, 53.0);
        ASSERT_TRUE(small.write_file(_smallPath, nullptr, GRID_FORMAT_KVX, "+X +Y +Z"));
    }
    void TearDown() override {
        std::filesystem::remove(_surfacePath);
        std::filesystem::remove(_smallPath);
    }

    /// Switches the cut of the surface file, raised by `offset`, on or off as the page would.
    void showCut(bool on, double offset = 0) {
        InterfaceCanvas& canvas = _frame.canvas();
        canvas._zcut_source = [this, offset](ZCutParams& params) {
            params = ZCutParams{offset, _surfacePath};
        };
        if (canvas.state()._zcut_view != on) canvas.toggle_z_cut();
        ASSERT_EQ(canvas.state()._zcut_view, on);
    }

    const std::filesystem::path _dir = std::filesystem::temp_directory_path();
    const std::string _surfacePath = (_dir / "zcut_fixture.kvx").string();
    const std::string _smallPath = (_dir / "zcut_small.kvx").string();
    test::FixtureDomain _fixture;
    FaciesColorMap _colors;
    test::CanvasFrame _frame{&_fixture.network, &_colors};
};

TEST_F(ZCutTest, TheOffsetRaisesEveryCellAboveTheMigratedSurface) {
    InterfaceCanvas& canvas = _frame.canvas();
    for (const double offset : {0.0, 5.0, -1.5}) {
        ASSERT_TRUE(canvas.load_zcut_surface(ZCutParams{offset, _surfacePath}));
        for (int j = 0; j < test::FixtureDomain::NY; ++j) {
            for (int i = 0; i < test::FixtureDomain::NX; ++i) {
                // Relative to the reference elevation of 50 m.
                EXPECT_NEAR(canvas.zcut_level(i, j), 3.0 + 0.5 * i + offset, 1e-9) << i << "," << j;
            }
        }
    }
    // Beyond the grid the border values stand.
    EXPECT_NEAR(canvas.zcut_level(-3, 99), canvas.zcut_level(0, test::FixtureDomain::NY - 1), 1e-12);
}

TEST_F(ZCutTest, ASurfaceThatCannotBeReadOrDoesNotCoverTheDomainIsRefused) {
    InterfaceCanvas& canvas = _frame.canvas();
    for (const std::string& path : {_smallPath, (_dir / "zcut_missing.kvx").string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(canvas.load_zcut_surface(ZCutParams{0.0, path}));
    }
}

TEST_F(ZCutTest, WithoutAFileTheCutStaysOffWithAWarning) {
    test::RecordingBoxes boxes;
    InterfaceCanvas& canvas = _frame.canvas();
    canvas.toggle_z_cut();
    EXPECT_FALSE(canvas.state()._zcut_view);
    EXPECT_TRUE(boxes.shown("Warning!", "No imported surface file defined for zCut option."));
}

TEST_F(ZCutTest, TheCutAndTheSliceShowTheUnitAtTheirElevation) {
    test::stackUnits(_fixture.domain);
    InterfaceCanvas& canvas = _frame.canvas();
    const DepositionSet& column = *_fixture.domain.at(2, 2);
    struct Case {
        double offset;
        FaciesCode shown;
    };
    // The surface lies at 54 m over column 2, 4 m above the reference elevation of 50 m.
    const Case cases[] = {
        {-3.0, FaciesCode::OVERBANK}, {-1.0, FaciesCode::POINT_BAR}, {1.0, FaciesCode::LEVEE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        showCut(true, c.offset);
        Facies facies;
        uint32_t age = 0;
        canvas.shown_deposit(column, 2, 2, facies, age);
        EXPECT_EQ(facies.code(), toCode(c.shown));
        // The slice, a geographic elevation, wins over the cut.
        canvas.set_zslice(true, 54.0 + c.offset);
        showCut(false);
        canvas.shown_deposit(column, 2, 2, facies, age);
        EXPECT_EQ(facies.code(), toCode(c.shown));
        canvas.set_zslice(false, canvas.state()._zslice);
    }
}

TEST_F(ZCutTest, TheCutIsShownInTheMapAndThe3DView) {
    test::stackUnits(_fixture.domain);
    InterfaceCanvas& canvas = _frame.canvas();
    showCut(true, -1.0);
    _frame.frame("zcut_map");
    canvas.set_view(3);
    canvas.place_camera(4, 300, 30);
    canvas.rebuild_lists();
    _frame.frame("zcut_3d");
}

/// The relative elevation shown at a pixel row of the section's drawing area.
double elevationAtRow(const InterfaceCanvas& canvas, int row) {
    double x = 0;
    double z = canvas.state()._height - 1 - row - canvas.state()._vp_y;
    canvas.pixel_to_view(x, z);
    return z;
}

/// The first violet pixel row of an image column, or -1.
int violetRow(const wxImage& image, int x) {
    for (int row = 0; row < image.GetHeight(); ++row) {
        if (test::sameColor(test::pixelAt(image, x, row), RGBColor{0.5, 0, 1})) return row;
    }
    return -1;
}

TEST_F(ZCutTest, TheSectionsDrawTheCutSurfaceAsAVioletLine) {
    InterfaceCanvas& canvas = _frame.canvas();
    canvas.set_section(true, 5);
    canvas.set_section(false, 3);
    struct Case {
        int view;
        const char* name;
    };
    for (const Case& c : {Case{1, "zcut_x_section"}, Case{2, "zcut_y_section"}}) {
        SCOPED_TRACE(c.name);
        canvas.set_view(c.view);
        showCut(false);
        wxImage image = _frame.frame();
        for (int x = 0; x < image.GetWidth(); x += 7) ASSERT_EQ(violetRow(image, x), -1) << x;
        showCut(true, 1.0);
        image = _frame.frame(c.name);
        double sx = 0;
        double sy = 0;
        canvas.pixel_scale(sx, sy);
        // At the centres of the columns along the section: 4 m above the reference elevation, plus
        // 0.5 m per column along X, plus the offset.
        const int count = c.view == 1 ? test::FixtureDomain::NY : test::FixtureDomain::NX;
        for (int k = 0; k < count; ++k) {
            const int x =
                canvas.state()._vp_x + static_cast<int>((k + 0.5) * canvas.state()._vp_width / count);
            const int row = violetRow(image, x);
            ASSERT_GE(row, 0) << k;
            const double expected = 4.0 + 0.5 * (c.view == 1 ? 4 : k);
            EXPECT_NEAR(elevationAtRow(canvas, row), expected, 2 * sy) << k;
        }
    }
}

}  // namespace
}  // namespace ravol
