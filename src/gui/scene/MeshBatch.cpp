/*
 * Collects coloured triangles with normals in flat arrays and draws them in one OpenGL call. Quads
 * become two triangles and boxes six quads, all through one routine that appends corners. The
 * vertex, normal and colour arrays must stay equally long, three floats a corner, because one
 * index addresses all three.
 */
#include "gui/scene/MeshBatch.h"

#include <cmath>
#include <initializer_list>

namespace ravol {

void MeshBatch::clear() {
    _vertices.clear();
    _normals.clear();
    _colors.clear();
    _indices.clear();
}

// The normal is the scaled cross product of edges ab and ac, so the corner order sets its side:
// (0,0,0), (1,0,0), (0,1,0) gives (0,0,1).
MeshBatch::Vertex MeshBatch::normal(const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex u{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vertex v{c.x - a.x, c.y - a.y, c.z - a.z};
    const Vertex n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Corners on one line have no normal; this form of the test also catches a NaN length before
    // the division.
    if (!(length > 0)) return Vertex{};
    return Vertex{n.x / length, n.y / length, n.z / length};
}

void MeshBatch::corners(std::initializer_list<const Vertex*> vs, const Vertex& n, const RGBColor& color) {
    // A million faces a block: each array grows once a face, then is written in place.
    const size_t at = _vertices.size();
    const size_t added = 3 * vs.size();
    _vertices.resize(at + added);
    _normals.resize(at + added);
    _colors.resize(at + added);
    GLfloat* v = _vertices.data() + at;
    GLfloat* m = _normals.data() + at;
    GLfloat* c = _colors.data() + at;
    for (const Vertex* p : vs) {
        *v++ = static_cast<GLfloat>(p->x);
        *v++ = static_cast<GLfloat>(p->y);
        *v++ = static_cast<GLfloat>(p->z);
        *m++ = static_cast<GLfloat>(n.x);
        *m++ = static_cast<GLfloat>(n.y);
        *m++ = static_cast<GLfloat>(n.z);
        *c++ = static_cast<GLfloat>(color._red);
        *c++ = static_cast<GLfloat>(color._green);
        *c++ = static_cast<GLfloat>(color._blue);
    }
}

void MeshBatch::triangle(const Vertex& a, const Vertex& b, const Vertex& c, const RGBColor& color) {
    // The first index must be taken before corners makes the arrays longer.
    const GLuint k = next();
    _indices.insert(_indices.end(), {k, k + 1, k + 2});
    corners({&a, &b, &c}, normal(a, b, c), color);
}

void MeshBatch::quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, const Vertex& n,
                     const RGBColor& color) {
    // Flat shading lights each triangle at its last corner: c for abc, a for cda.
    const GLuint k = next();
    // Both triangles share the diagonal from a to c: with k at 4 the indices are 4, 5, 6 and 6, 7,
    // 4.
    _indices.insert(_indices.end(), {k, k + 1, k + 2, k + 2, k + 3, k});
    corners({&a, &b, &c, &d}, n, color);
}

// Each face lists its corners counter-clockwise seen from outside, in line with its normal,
// provided lo is below hi on each axis. Faces share no corners, since their normals differ: a box
// adds 24 corners and 36 indices.
void MeshBatch::box(const Vertex& lo, const Vertex& hi, const RGBColor& color) {
    const Vertex p000{lo.x, lo.y, lo.z};
    const Vertex p100{hi.x, lo.y, lo.z};
    const Vertex p110{hi.x, hi.y, lo.z};
    const Vertex p010{lo.x, hi.y, lo.z};
    const Vertex p001{lo.x, lo.y, hi.z};
    const Vertex p101{hi.x, lo.y, hi.z};
    const Vertex p111{hi.x, hi.y, hi.z};
    const Vertex p011{lo.x, hi.y, hi.z};
    quad(p000, p010, p110, p100, Vertex{0, 0, -1}, color);
    quad(p001, p101, p111, p011, Vertex{0, 0, 1}, color);
    quad(p000, p100, p101, p001, Vertex{0, -1, 0}, color);
    quad(p010, p011, p111, p110, Vertex{0, 1, 0}, color);
    quad(p000, p001, p011, p010, Vertex{-1, 0, 0}, color);
    quad(p100, p110, p111, p101, Vertex{1, 0, 0}, color);
}

void MeshBatch::draw() const {
    if (_vertices.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // OpenGL gets pointers into the vectors, so they must not change before the draw call.
    glVertexPointer(3, GL_FLOAT, 0, _vertices.data());
    glNormalPointer(GL_FLOAT, 0, _normals.data());
    glColorPointer(3, GL_FLOAT, 0, _colors.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, _indices.data());
    // The arrays are switched off again so that later drawing does not read them.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace ravol
