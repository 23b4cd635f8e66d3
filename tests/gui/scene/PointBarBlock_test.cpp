// The visible faces of the point-bar cells: faces inside the deposit are left out or cut, and what
// remains is the outer surface of the cells, turned outward.
#include "gui/scene/PointBarBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ravol {
namespace {

using Vertex = MeshBatch::Vertex;

/// A column of the block and its cells, as (low, high) pairs from the bottom.
struct Column {
    int a;
    int b;
    std::vector<std::pair<double, double>> cells;
};

struct Case {
    std::string name;
    int ni;
    int nj;
    std::vector<Column> columns;
    size_t quads;  // faces drawn, each two triangles
    double area;   // their total area, unit columns
};

/// The block laid out with unit columns from the origin, each cell a colour of its own.
PointBarBlock blockOf(const Case& c) {
    PointBarBlock block;
    block.clear(c.nj);
    for (int a = 0; a < c.ni; ++a) {
        for (int b = 0; b < c.nj; ++b) {
            block.next_column();
            for (const Column& column : c.columns) {
                if (column.a != a || column.b != b) continue;
                for (const auto& [low, high] : column.cells)
                    block.add(low, high, RGBColor{low / 10, high / 10, 0});
            }
        }
    }
    return block;
}

/// The corners of every face of the block's last layout, three a triangle.
std::vector<Vertex> cornersOf(const PointBarBlock& block) {
    std::vector<Vertex> corners;
    for (int d = 0; d < PointBarBlock::DIRECTIONS; ++d) {
        const std::span<const GLfloat> v = block.faces(d).vertices();
        for (const GLuint k : block.faces(d).indices())
            corners.push_back(Vertex{v[3 * k], v[3 * k + 1], v[3 * k + 2]});
    }
    return corners;
}

double areaOf(const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex u{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vertex v{c.x - a.x, c.y - a.y, c.z - a.z};
    const Vertex n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) / 2;
}

/// True when the point lies inside one of the case's cells.
bool insideCell(const Case& c, const Vertex& p) {
    for (const Column& column : c.columns) {
        if (p.x < column.a || p.x > column.a + 1 || p.y < column.b || p.y > column.b + 1) continue;
        for (const auto& [low, high] : column.cells) {
            if (p.z > low && p.z < high) return true;
        }
    }
    return false;
}

TEST(PointBarBlockTest, DrawsTheOuterSurfaceOfTheCellsTurnedOutward) {
    const Case cases[] = {
        {"one cell", 1, 1, {{0, 0, {{0, 1}}}}, 6, 6},
        {"touching cells of one column", 1, 1, {{0, 0, {{0, 1}, {1, 2}}}}, 10, 10},
        {"cells with a gap", 1, 1, {{0, 0, {{0, 1}, {2, 3}}}}, 12, 12},
        {"equal neighbours along x", 2, 1, {{0, 0, {{0, 1}}}, {1, 0, {{0, 1}}}}, 10, 10},
        {"equal neighbours along y", 1, 2, {{0, 0, {{0, 1}}}, {0, 1, {{0, 1}}}}, 10, 10},
        {"offset neighbours", 2, 1, {{0, 0, {{0, 2}}}, {1, 0, {{1, 3}}}}, 12, 18},
        {"a neighbour with a gap", 2, 1, {{0, 0, {{0, 3}}}, {1, 0, {{0, 1}, {2, 3}}}}, 16, 22},
        {"a neighbour of touching cells", 2, 1, {{0, 0, {{0, 3}}}, {1, 0, {{0, 1}, {1, 3}}}}, 13, 22},
        {"diagonal columns", 2, 2, {{0, 1, {{0, 1}}}, {1, 0, {{0, 1}}}}, 12, 12},
        {"a column inside a ring",
         3,
         3,
         {{0, 0, {{0, 1}}},
          {0, 1, {{0, 1}}},
          {0, 2, {{0, 1}}},
          {1, 0, {{0, 1}}},
          {1, 1, {{0, 1}}},
          {1, 2, {{0, 1}}},
          {2, 0, {{0, 1}}},
          {2, 1, {{0, 1}}},
          {2, 2, {{0, 1}}}},
         30,
         30},
    };
    for (const Case& c : cases) {
        PointBarBlock block = blockOf(c);
        block.build_faces(0, 0, 1, 1);
        const std::vector<Vertex> corners = cornersOf(block);
        const size_t triangles = corners.size() / 3;
        EXPECT_EQ(triangles, 2 * c.quads) << c.name;
        double area = 0;
        for (size_t t = 0; t < triangles; ++t) {
            const Vertex& a = corners[3 * t];
            const Vertex& b = corners[3 * t + 1];
            const Vertex& d = corners[3 * t + 2];
            area += areaOf(a, b, d);
            // Just behind the face lies a cell, just in front of it none.
            const Vertex n = MeshBatch::normal(a, b, d);
            const Vertex centre{(a.x + b.x + d.x) / 3, (a.y + b.y + d.y) / 3, (a.z + b.z + d.z) / 3};
            const auto step = [&](double s) {
                return Vertex{centre.x + s * n.x, centre.y + s * n.y, centre.z + s * n.z};
            };
            EXPECT_TRUE(insideCell(c, step(-1e-3))) << c.name << " triangle " << t;
            EXPECT_FALSE(insideCell(c, step(1e-3))) << c.name << " triangle " << t;
        }
        EXPECT_NEAR(area, c.area, 1e-9) << c.name;
    }
}

TEST(PointBarBlockTest, AnEmptyBlockLeavesNoFaces) {
    PointBarBlock block;
    for (const int nj : {0, 3}) {
        block.clear(nj);
        for (int n = 0; n < 6; ++n) block.next_column();
        block.build_faces(0, 0, 1, 1);
        EXPECT_TRUE(cornersOf(block).empty()) << nj;
    }
}

TEST(PointBarBlockTest, FacesTurnedAwayFromTheEyeAreSkippedByDirection) {
    // Two unit columns along x: the cell [0, 1] and the cell [2, 3].
    const Case two{"", 2, 1, {{0, 0, {{0, 1}}}, {1, 0, {{2, 3}}}}, 0, 0};
    PointBarBlock block = blockOf(two);
    block.build_faces(0, 0, 1, 1);
    struct Eye {
        Vertex at;
        std::string seen;  // of -x, +x, -y, +y, -z, +z: the directions drawn
    };
    const Eye eyes[] = {
        {{0.5, 0.5, 5}, "WEST ABOVE"},         {{1, 0.5, 5}, "ABOVE"},
        {{-2, 0.5, 5}, "WEST ABOVE"},          {{1.5, 0.5, 2}, "EAST ABOVE"},
        {{1.5, -3, 0.5}, "EAST SOUTH BELOW"},  {{3, 3, -1}, "EAST NORTH BELOW"},
        {{0.5, 0.5, 1.5}, "WEST BELOW ABOVE"},
    };
    const char* names[] = {"WEST", "EAST", "SOUTH", "NORTH", "BELOW", "ABOVE"};
    for (const Eye& eye : eyes) {
        std::string seen;
        for (int d = 0; d < PointBarBlock::DIRECTIONS; ++d) {
            if (block.faces_away(d, eye.at)) continue;
            seen += (seen.empty() ? "" : " ") + std::string(names[d]);
        }
        EXPECT_EQ(seen, eye.seen) << eye.at.x << "," << eye.at.y << "," << eye.at.z;
    }
}

}  // namespace
}  // namespace ravol
