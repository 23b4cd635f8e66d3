#include "gui/views/GlText.h"

#include <GL/freeglut.h>
#include <GL/gl.h>

#include <algorithm>

#include "gui/scene/ViewColors.h"

namespace ravol {
namespace {

/// Moves the raster position to window pixel (x, y): a viewport of no size there maps the origin
/// of clip space onto that pixel, even outside the drawing area.
void rasterAt(int x, int y) {
    glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(x, y, 0, 0);
    glRasterPos4f(0.0F, 0.0F, 0.0F, 1.0F);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace

std::vector<int> textColumns(int x, bool centred, size_t length) {
    const int n = static_cast<int>(std::min(length, TEXT_MAX_LENGTH));
    const int first = centred ? x - TEXT_ADVANCE * (n / 2) : x;
    std::vector<int> columns;
    for (int k = 0; k < n; ++k) columns.push_back(first + TEXT_ADVANCE * k - 1);
    return columns;
}

void drawText(int x, int y, bool centred, const std::string& text) {
    const std::vector<int> columns = textColumns(x, centred, text.size());
    if (columns.empty()) return;
    // Each glyph of the font moves the raster position on by TEXT_ADVANCE pixels, to the next column:
    // placed once, the glyphs of a text go to the renderer together.
    rasterAt(columns.front(), y - 1);
    for (size_t k = 0; k < columns.size(); ++k)
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, static_cast<unsigned char>(text[k]));
}

void setColor(const RGBColor& color) {
    glColor3f(static_cast<float>(color._red), static_cast<float>(color._green),
              static_cast<float>(color._blue));
}

void setWellColor(const Well& well, bool highlight) {
    setColor(ViewColors::well(well, highlight));
}

}  // namespace ravol
