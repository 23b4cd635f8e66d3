#include "gui/scene/QuadBatch.h"

namespace ravol {

void QuadBatch::clear() {
    _vertices.clear();
    _colors.clear();
}

void QuadBatch::add(int i, int j, double dx, double dy, const RGBColor& color) {
    const auto x0 = static_cast<GLfloat>(i * dx - dx / 2);
    const auto x1 = static_cast<GLfloat>(i * dx + dx / 2);
    const auto y0 = static_cast<GLfloat>(j * dy - dy / 2);
    const auto y1 = static_cast<GLfloat>(j * dy + dy / 2);
    _vertices.insert(_vertices.end(), {x0, y0, x1, y0, x1, y1, x0, y1});
    const auto r = static_cast<GLfloat>(color._red);
    const auto g = static_cast<GLfloat>(color._green);
    const auto b = static_cast<GLfloat>(color._blue);
    _colors.insert(_colors.end(), {r, g, b, r, g, b, r, g, b, r, g, b});
}

void QuadBatch::draw() const {
    if (_vertices.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, _vertices.data());
    glColorPointer(3, GL_FLOAT, 0, _colors.data());
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(_vertices.size() / 2));
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace ravol
