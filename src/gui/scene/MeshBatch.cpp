#include "gui/scene/MeshBatch.h"

#include <cmath>

namespace ravol {

void MeshBatch::clear() {
    _vertices.clear();
    _normals.clear();
    _colors.clear();
    _indices.clear();
}

MeshBatch::Vertex MeshBatch::normal(const Vertex& a, const Vertex& b, const Vertex& c) {
    const Vertex u{b.x - a.x, b.y - a.y, b.z - a.z};
    const Vertex v{c.x - a.x, c.y - a.y, c.z - a.z};
    const Vertex n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(length > 0)) return Vertex{};
    return Vertex{n.x / length, n.y / length, n.z / length};
}

void MeshBatch::corner(const Vertex& v, const Vertex& n, const RGBColor& color) {
    // A million faces a block: three push_backs beat a three-value insert here.
    const auto append = [](std::vector<GLfloat>& to, double a, double b, double c) {
        to.push_back(static_cast<GLfloat>(a));
        to.push_back(static_cast<GLfloat>(b));
        to.push_back(static_cast<GLfloat>(c));
    };
    append(_vertices, v.x, v.y, v.z);
    append(_normals, n.x, n.y, n.z);
    append(_colors, color._red, color._green, color._blue);
}

void MeshBatch::triangle(const Vertex& a, const Vertex& b, const Vertex& c, const RGBColor& color) {
    const Vertex n = normal(a, b, c);
    const GLuint k = next();
    _indices.insert(_indices.end(), {k, k + 1, k + 2});
    corner(a, n, color);
    corner(b, n, color);
    corner(c, n, color);
}

void MeshBatch::quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, const Vertex& n,
                     const RGBColor& color) {
    // Flat shading lights each triangle at its last corner: c for abc, a for cda.
    const GLuint k = next();
    _indices.insert(_indices.end(), {k, k + 1, k + 2, k + 2, k + 3, k});
    for (const Vertex* v : {&a, &b, &c, &d}) corner(*v, n, color);
}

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
    glVertexPointer(3, GL_FLOAT, 0, _vertices.data());
    glNormalPointer(GL_FLOAT, 0, _normals.data());
    glColorPointer(3, GL_FLOAT, 0, _colors.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, _indices.data());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace ravol
