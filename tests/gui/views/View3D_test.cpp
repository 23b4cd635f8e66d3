// The 3-D view's geometry, read back through OpenGL feedback in the normalised frame, and its
// pictures of real runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "ViewFixture.h"
#include "interface/RunStatus.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelPoint.h"
#include "kernel/engine/Simulator.h"
#include "kernel/engine/SimulatorProbe.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

using test::CanvasFrame;
using Vertex3 = MeshBatch::Vertex;
using test::FixtureDomain;

/// A vertex of a primitive as drawn, in the normalised frame, with its colour.
struct Corner {
    double x = 0;
    double y = 0;
    double z = 0;
    RGBColor color;
};

struct Primitive {
    GLint token = 0;
    std::vector<Corner> corners;
};

/// Half the side of the square of the normalised frame that feedback sees, and half its depth.
constexpr double REACH = 2.0;
constexpr double DEPTH = 100.0;
constexpr int SIDE = 400;

/// The primitives that `draw` draws, unlit and seen straight from above through an orthographic
/// projection, back in their own coordinates.
template <typename Draw>
std::vector<Primitive> captureDrawn(InterfaceCanvas& canvas, Draw draw) {
    canvas.make_current();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-REACH, REACH, -REACH, REACH, -DEPTH, DEPTH);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, SIDE, SIDE);
    glDisable(GL_LIGHTING);
    std::vector<GLfloat> buffer(1 << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    glPopAttrib();
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    const auto corner = [&](GLint& k) {
        const double scale = SIDE / (2 * REACH);
        Corner c{buffer[k] / scale - REACH, buffer[k + 1] / scale - REACH, DEPTH * (1 - 2 * buffer[k + 2]),
                 RGBColor{buffer[k + 3], buffer[k + 4], buffer[k + 5]}};
        k += 7;
        return c;
    };
    std::vector<Primitive> primitives;
    for (GLint k = 0; k < used;) {
        Primitive p{static_cast<GLint>(buffer[k++]), {}};
        int n = 0;
        if (p.token == GL_POLYGON_TOKEN) {
            n = static_cast<int>(buffer[k++]);
        } else if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) {
            n = 2;
        } else if (p.token == GL_PASS_THROUGH_TOKEN) {
            ++k;
            continue;
        } else {
            n = 1;
        }
        for (int v = 0; v < n; ++v) p.corners.push_back(corner(k));
        primitives.push_back(p);
    }
    return primitives;
}

/// The primitives of one compiled list.
std::vector<Primitive> captureList(InterfaceCanvas& canvas, InterfaceCanvas::List which) {
    return captureDrawn(canvas, [&] { canvas.list(which).replay(); });
}

bool isPolygon(const Primitive& p) {
    return p.token == GL_POLYGON_TOKEN;
}

bool isLine(const Primitive& p) {
    return p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN;
}

bool hasColor(const Primitive& p, const RGBColor& c) {
    return test::sameColor(p.corners.front().color, c);
}

/// Extent of the corners of the chosen primitives along each axis.
struct Extent {
    double lo[3] = {1e30, 1e30, 1e30};
    double hi[3] = {-1e30, -1e30, -1e30};
    int count = 0;

    double size(int axis) const { return hi[axis] - lo[axis]; }
};

template <typename Pick>
Extent extentOf(const std::vector<Primitive>& primitives, Pick pick) {
    Extent e;
    for (const Primitive& p : primitives) {
        if (!pick(p)) continue;
        ++e.count;
        for (const Corner& c : p.corners) {
            const double xyz[3] = {c.x, c.y, c.z};
            for (int a = 0; a < 3; ++a) {
                e.lo[a] = std::min(e.lo[a], xyz[a]);
                e.hi[a] = std::max(e.hi[a], xyz[a]);
            }
        }
    }
    return e;
}

/// The fixture's 250 m x 150 m grid in the normalised frame: x from -1, y from -0.8, and the size of
/// a column.
constexpr double X0 = -1;
constexpr double Y0 = -0.8;
constexpr double CX = 0.2;
constexpr double CY = 1.6 / 6;

const RGBColor CONE{0.1, 0.1, 0.1};
const RGBColor ARROW{0, 1, 0.7};
const RGBColor BLACK{0, 0, 0};

/// The fixture in the 3-D view on a 500 x 300 canvas.
class View3DTest : public testing::Test {
protected:
    void SetUp() override { frame.canvas().set_view(3); }

    InterfaceCanvas& canvas() { return frame.canvas(); }

    std::vector<Primitive> capture(InterfaceCanvas::List which) {
        canvas().rebuild_lists();
        return captureList(canvas(), which);
    }

    FixtureDomain fixture;
    FaciesColorMap colors;
    CanvasFrame frame{&fixture.network, &colors};
};

TEST_F(View3DTest, TheNorthPointerTurnsAgainstTheGridAndTheArrowFollowsTheFlow) {
    struct Case {
        double rotation;
        double north;
        double flow;
    };
    const Case cases[] = {{0, 90, 0}, {30, 60, 30}, {90, 0, 135}, {-45, 135, -60}};
    canvas().show(&ViewState::_show_cube, true);
    fixture.domain.setMargins(2, 2);
    for (const Case& c : cases) {
        fixture.domain.set_rotation(c.rotation);
        fixture.domain.setSlopeAndFlowDirection(0.001, c.flow);
        const std::vector<Primitive> box = capture(InterfaceCanvas::DOMAIN_BOX);
        // The cone's tip is its corner farthest from the corner of the box it stands on.
        Corner tip{-1, -1, 0, {}};
        for (const Primitive& p : box) {
            if (!isPolygon(p) || !hasColor(p, CONE)) continue;
            for (const Corner& k : p.corners) {
                if (std::hypot(k.x + 1, k.y + 1) > std::hypot(tip.x + 1, tip.y + 1)) tip = k;
            }
        }
        EXPECT_NEAR(std::hypot(tip.x + 1, tip.y + 1), 0.2, 1e-3) << c.rotation;
        EXPECT_NEAR(std::atan2(tip.y + 1, tip.x + 1) * 180 / std::numbers::pi, c.north, 0.5) << c.rotation;
        // The arrow's shaft is its line from the corner.
        const double cosine = fixture.domain.getFlowCos();
        const double sine = fixture.domain.getFlowSin();
        int shafts = 0;
        for (const Primitive& p : box) {
            if (!isLine(p) || !hasColor(p, ARROW)) continue;
            const Corner& a = p.corners[0];
            const Corner& b = p.corners[1];
            if (std::hypot(a.x + 1, a.y + 1) > 1e-4) continue;
            ++shafts;
            EXPECT_NEAR(b.x, -1 + 0.25 * cosine, 1e-4) << c.flow;
            EXPECT_NEAR(b.y, -1 + 0.25 * sine, 1e-4) << c.flow;
        }
        EXPECT_EQ(shafts, 1) << c.flow;
    }
}

TEST_F(View3DTest, DoublingTheExaggerationDoublesHeightsButNotTheLettersConeOrArrow) {
    canvas().show(&ViewState::_show_cube, true);
    canvas().show(&ViewState::_show_disc_channel, true);
    fixture.domain.setMargins(2, 2);
    fixture.domain.setSlopeAndFlowDirection(0.001, 30);
    std::vector<Point3D> positions{{0, 75, 5}, {100, 75, 5}, {200, 75, 5}};
    auto channel = std::make_unique<Channel>(fixture.domain.getMeanderCalculator(), positions);
    channel->setHydraulicParameters(3.0, 20.0, 240.0, 0.001, 1.0);
    channel->computeInitialFlow();
    fixture.network.setChannel(std::move(channel));
    fixture.domain.at(4, 3)->setWaterDepth(2);
    const auto heights = [this](InterfaceCanvas::List which) {
        std::vector<double> z;
        for (const Primitive& p : capture(which)) {
            for (const Corner& c : p.corners) z.push_back(c.z);
        }
        return z;
    };
    const auto shapes = [this] {
        const std::vector<Primitive> box = capture(InterfaceCanvas::DOMAIN_BOX);
        return std::vector<Extent>{
            extentOf(box, [](const Primitive& p) { return isLine(p) && hasColor(p, BLACK); }),
            extentOf(box, [](const Primitive& p) { return isPolygon(p) && hasColor(p, BLACK); }),
            extentOf(box, [](const Primitive& p) { return isPolygon(p) && hasColor(p, CONE); }),
            extentOf(box, [](const Primitive& p) { return isLine(p) && hasColor(p, ARROW); })};
    };
    const InterfaceCanvas::List lists[] = {InterfaceCanvas::TOPOGRAPHY_SURFACE,
                                           InterfaceCanvas::CHANNEL_SURFACE, InterfaceCanvas::CHANNEL_CUBES};
    std::vector<std::vector<double>> before;
    for (InterfaceCanvas::List which : lists) before.push_back(heights(which));
    const std::vector<Extent> shapesBefore = shapes();
    canvas().set_exaggeration(canvas().state()._exag_3d._value * 2);
    for (size_t k = 0; k < std::size(lists); ++k) {
        const std::vector<double> after = heights(lists[k]);
        ASSERT_EQ(after.size(), before[k].size()) << k;
        ASSERT_FALSE(after.empty()) << k;
        for (size_t v = 0; v < after.size(); ++v) EXPECT_NEAR(after[v], 2 * before[k][v], 1e-4) << k;
    }
    const std::vector<Extent> shapesAfter = shapes();
    // The wire box grows with the heights; the letters, the cone and the arrow keep their size.
    EXPECT_NEAR(shapesAfter[0].size(2), 2 * shapesBefore[0].size(2), 1e-4);
    EXPECT_GT(shapesBefore[0].size(2), 0.01);
    for (size_t k = 1; k < shapesAfter.size(); ++k) {
        ASSERT_GT(shapesBefore[k].count, 0) << k;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(shapesAfter[k].size(axis), shapesBefore[k].size(axis), 1e-4) << k << " " << axis;
        }
    }
}

TEST_F(View3DTest, TheSectionPlanesKeepTheirGridPositionsAfterAZoom) {
    canvas().show(&ViewState::_show_cursors, true);
    // On the 250 m x 150 m grid the frame spans x in [-1, 1] and y in [-0.8, 0.8]: section 5 of 10
    // columns and section 3 of 6 rows.
    const double x = X0 + 4.5 * CX;
    const double y = Y0 + 2.5 * CY;
    struct Zoom {
        double xmin, xmax, ymin, ymax;
    };
    const Zoom zooms[] = {{-12.5, 237.5, -12.5, 137.5}, {50, 150, 25, 75}, {-12.5, 62.5, 87.5, 137.5}};
    for (const Zoom& z : zooms) {
        canvas().zoom(z.xmin, z.xmax, z.ymin, z.ymax);
        const std::vector<Primitive> planes = capture(InterfaceCanvas::SECTION_PLANES);
        // Each quad arrives as two triangles.
        ASSERT_EQ(planes.size(), 4u) << z.xmin;
        for (size_t k = 0; k < 4; ++k) {
            for (const Corner& c : planes[k].corners)
                EXPECT_NEAR(k < 2 ? c.x : c.y, k < 2 ? x : y, 1e-4) << z.xmin;
        }
        EXPECT_TRUE(test::sameColor(planes[0].corners[0].color, RGBColor{1, 0, 0}));
    }
}

TEST_F(View3DTest, TheChannelSurfaceDrawsEightBedQuadsAndTheWaterBetweenTwoCrossSections) {
    canvas().set_show_real_channel(true);
    for (int points = 1; points <= 4; ++points) {
        // A channel is built of three points at least: shorter ones are what is left of three.
        std::vector<Point3D> positions;
        for (int k = 0; k < std::max(points, 3); ++k) positions.emplace_back(10.0 + 50.0 * k, 75.0, 5.0);
        auto channel = std::make_unique<Channel>(fixture.domain.getMeanderCalculator(), positions);
        channel->setHydraulicParameters(3.0, 20.0, 240.0, 0.001, 1.0);
        channel->computeInitialFlow();
        ChannelPoint* cut = channel->first();
        for (int k = 0; k < points && cut != nullptr; ++k) cut = cut->next();
        const std::unique_ptr<Channel> rest(cut != nullptr ? channel->split(cut) : nullptr);
        ASSERT_EQ(channel->last()->prev() == nullptr, points == 1);
        fixture.network.setChannel(std::move(channel));
        const std::vector<Primitive> surface = capture(InterfaceCanvas::CHANNEL_SURFACE);
        // Each quad is two triangles.
        EXPECT_EQ(surface.size(), static_cast<size_t>(18 * (points - 1))) << points;
        for (const Primitive& p : surface) EXPECT_TRUE(hasColor(p, RGBColor{0, 0, 1}));
    }
}

/// Stacks units of the given facies letters (O overbank, P point bar) and thicknesses [m] on the
/// column, from its bottom at 0; returns its top.
double stack(DepositionSet& column, const std::vector<std::pair<char, double>>& units) {
    column._units.clear();
    double z = 0;
    for (const auto& [letter, thickness] : units) {
        const uint8_t code = letter == 'P' ? toCode(FaciesCode::POINT_BAR) : toCode(FaciesCode::OVERBANK);
        column._units.emplace_back(Facies(code, 3), static_cast<uint8_t>(std::lround(thickness / DU_STEP)),
                                   1);
        z += thickness;
    }
    column._zt = z;
    return z;
}

TEST_F(View3DTest, PointBarUnitsStandAtTheirElevationsAndOtherColumnsStayEmpty) {
    canvas().show(&ViewState::_show_block, true);
    canvas().set_exaggeration(InterfaceCanvas::_z_divisor);  // heights in metres
    for (int j = 0; j < FixtureDomain::NY; ++j) {
        for (int i = 0; i < FixtureDomain::NX; ++i) stack(*fixture.domain.at(i, j), {{'O', 1}});
    }
    struct Case {
        int i, j;
        std::vector<std::pair<char, double>> units;
        std::vector<double> levels;  // bottoms and tops of the cells drawn
    };
    const Case cases[] = {
        {1, 1, {{'O', 1}, {'P', 0.5}, {'O', 1}, {'P', 1}}, {1, 1.5, 2.5, 3.5}},
        {2, 4, {{'P', 0.25}, {'P', 0.5}, {'O', 0.25}}, {0, 0.75}},
        {6, 2, {{'O', 2}, {'P', 0}, {'O', 1}}, {}},
    };
    for (const Case& c : cases) stack(*fixture.domain.at(c.i, c.j), c.units);
    canvas().rebuild_lists();
    const std::vector<Primitive> cubes = captureDrawn(canvas(), [this] {
        for (int d = 0; d < PointBarBlock::DIRECTIONS; ++d) canvas().point_bar_faces(d).draw();
    });
    size_t corners = 0;
    for (const Case& c : cases) {
        std::vector<double> levels;
        for (const Primitive& p : cubes) {
            for (const Corner& k : p.corners) {
                if (k.x < X0 + c.i * CX - 1e-6 || k.x > X0 + (c.i + 1) * CX + 1e-6) continue;
                if (k.y < Y0 + c.j * CY - 1e-6 || k.y > Y0 + (c.j + 1) * CY + 1e-6) continue;
                ++corners;
                if (std::none_of(levels.begin(), levels.end(),
                                 [&](double z) { return std::abs(z - k.z) < 1e-4; }))
                    levels.push_back(k.z);
            }
        }
        std::sort(levels.begin(), levels.end());
        ASSERT_EQ(levels.size(), c.levels.size()) << c.i << "," << c.j;
        for (size_t k = 0; k < levels.size(); ++k) EXPECT_NEAR(levels[k], c.levels[k], 1e-4);
    }
    // Every corner belongs to one of the point-bar columns: 36 per cell.
    EXPECT_EQ(corners, 36u * 3);
}

TEST_F(View3DTest, PointBarCellsWithoutTheirHiddenFacesShowTheSamePictureAsWholeBoxes) {
    canvas().show(&ViewState::_show_block, true);
    canvas().set_exaggeration(InterfaceCanvas::_z_divisor / 10);  // 0.1 a metre
    // Columns of two point-bar bodies whose bases and tops step from column to column, so that
    // neighbours cover each other's sides in part; column 5 holds none, column (7, 3) three.
    MeshBatch boxes;
    const RGBColor pb =
        colors.sampleColor(Facies(toCode(FaciesCode::POINT_BAR), 3), 0, canvas().state()._coding);
    for (int j = 0; j < FixtureDomain::NY; ++j) {
        for (int i = 0; i < FixtureDomain::NX; ++i) {
            std::vector<std::pair<char, double>> units = {
                {'O', 0.5 * (i % 3)}, {'P', 1 + 0.5 * ((i + j) % 3)}, {'O', 0.5}, {'P', 1 + 0.25 * (j % 2)}};
            if (i == 5) units = {{'O', 2}};
            if (i == 7 && j == 3) units.insert(units.end(), {{'O', 0.25}, {'P', 0.75}});
            stack(*fixture.domain.at(i, j), units);
            double z = 0;
            for (const auto& [letter, thickness] : units) {
                if (letter == 'P') {
                    boxes.box(Vertex3{X0 + i * CX, Y0 + j * CY, z / 10},
                              Vertex3{X0 + (i + 1) * CX, Y0 + (j + 1) * CY, (z + thickness) / 10}, pb);
                }
                z += thickness;
            }
        }
    }
    canvas().rebuild_lists();
    struct Pose {
        double tilt, azimuth, distance;
    };
    const Pose poses[] = {{300, 30, 4}, {290, 200, 3}, {60, 120, 4}};
    for (const Pose& pose : poses) {
        canvas().place_camera(pose.distance, pose.tilt, pose.azimuth);
        const std::string name = "cells_" + std::to_string(static_cast<int>(pose.azimuth));
        const wxImage culled = test::litFrame(
            canvas(), [&] { canvas().replay_point_bar_cells(); }, name);
        const wxImage whole = test::litFrame(
            canvas(), [&] { boxes.draw(); }, name + "_boxes");
        const unsigned char* a = culled.GetData();
        const unsigned char* b = whole.GetData();
        const int pixels = culled.GetWidth() * culled.GetHeight();
        int drawn = 0;
        int differ = 0;
        for (int k = 0; k < 3 * pixels; k += 3) {
            drawn += a[k] != a[0] || a[k + 1] != a[1] || a[k + 2] != a[2];
            // Parts of a cut side are lit at their own corners, a few levels off the whole side.
            differ += std::abs(a[k] - b[k]) > 8 || std::abs(a[k + 1] - b[k + 1]) > 8 ||
                      std::abs(a[k + 2] - b[k + 2]) > 8;
        }
        EXPECT_GT(drawn, pixels / 20) << name;
        // Edges where coplanar faces met may round the other way on a few pixels.
        EXPECT_LE(differ, drawn / 1000) << name;
    }
}

TEST_F(View3DTest, TheSurfaceHasTwoTrianglesPerColumnInItsTopFaciesColourOnTheMeanOfFourTops) {
    canvas().set_exaggeration(InterfaceCanvas::_z_divisor);  // heights in metres
    // Beyond the grid, where the fixture knows no border values, the border columns repeat.
    const auto top = [this](int i, int j) {
        return fixture.domain
            .at(std::clamp(i, 0, FixtureDomain::NX - 1), std::clamp(j, 0, FixtureDomain::NY - 1))
            ->getTop(false);
    };
    const std::vector<Primitive> surface = capture(InterfaceCanvas::TOPOGRAPHY_SURFACE);
    ASSERT_EQ(surface.size(), 2u * FixtureDomain::NX * FixtureDomain::NY);
    for (const Primitive& p : surface) {
        double x = 0;
        double y = 0;
        for (const Corner& c : p.corners) {
            x += c.x / 3;
            y += c.y / 3;
        }
        const int i = static_cast<int>(std::floor((x - X0) / CX));
        const int j = static_cast<int>(std::floor((y - Y0) / CY));
        ASSERT_TRUE(fixture.domain.isInside(i, j)) << x << "," << y;
        const DepositionSet& column = *fixture.domain.at(i, j);
        EXPECT_TRUE(
            test::sameColor(p.corners[0].color, colors.sampleColor(column.getTopFacies(), column.age(), 0)))
            << i << "," << j;
        for (const Corner& c : p.corners) {
            const int a = static_cast<int>(std::lround((c.x - X0) / CX));
            const int b = static_cast<int>(std::lround((c.y - Y0) / CY));
            EXPECT_NEAR(c.z, (top(a - 1, b - 1) + top(a - 1, b) + top(a, b - 1) + top(a, b)) / 4, 1e-4)
                << a << "," << b;
        }
    }
}

}  // namespace
}  // namespace ravol
