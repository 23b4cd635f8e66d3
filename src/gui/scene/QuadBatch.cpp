/*
 * Collects coloured axis-aligned cells as vertex and colour arrays and draws them with one OpenGL
 * call; cells are either appended with add or sized once with resize and filled by set.
 */
#include "gui/scene/QuadBatch.h"

#include <algorithm>
#include <iterator>

namespace ravol {

void QuadBatch::clear() {
    _vertices.clear();
    _colors.clear();
}

void QuadBatch::add(int i, int j, double dx, double dy, const RGBColor& color) {
    const size_t k = _vertices.size() / 8;
    resize(k + 1);
    set(k, i, j, dx, dy, color);
}

void QuadBatch::resize(size_t count) {
    _vertices.resize(8 * count);
    _colors.resize(12 * count);
}

// The rectangle is centred on (i * dx, j * dy), so i = 2 with dx = 10 spans 15 to 25. Cell k must
// already exist, as set writes in place and never grows the arrays.
void QuadBatch::set(size_t k, int i, int j, double dx, double dy, const RGBColor& color) {
    const auto x0 = static_cast<GLfloat>(i * dx - dx / 2);
    const auto x1 = static_cast<GLfloat>(i * dx + dx / 2);
    const auto y0 = static_cast<GLfloat>(j * dy - dy / 2);
    const auto y1 = static_cast<GLfloat>(j * dy + dy / 2);
    const GLfloat corners[] = {x0, y0, x1, y0, x1, y1, x0, y1};
    std::copy(std::begin(corners), std::end(corners), _vertices.begin() + static_cast<std::ptrdiff_t>(8 * k));
    const auto r = static_cast<GLfloat>(color._red);
    const auto g = static_cast<GLfloat>(color._green);
    const auto b = static_cast<GLfloat>(color._blue);
    // Each of the four corners carries the colour, since the arrays hold one colour per vertex.
    const GLfloat colors[] = {r, g, b, r, g, b, r, g, b, r, g, b};
    std::copy(std::begin(colors), std::end(colors), _colors.begin() + static_cast<std::ptrdiff_t>(12 * k));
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
