/*
 * Gathers the rectangles and lines of a vertical section into vertex and colour arrays and draws
 * them with OpenGL. Two functions feed it by walking a deposition column or a well from the bottom
 * up, cut at a ceiling. Rectangles that continue the one before them share its upper edge in a
 * quad strip, so the order of adding decides how compact the arrays get. Lines are drawn after all
 * the rectangles, whatever the order of the calls.
 */
#include "gui/scene/SectionBatch.h"

#include <algorithm>
#include <cstdint>

#include "kernel/deposition/DepositionSet.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/Well.h"

namespace ravol {
namespace {

void appendColor(std::vector<GLfloat>& colors, const RGBColor& color, int vertices) {
    const auto r = static_cast<GLfloat>(color._red);
    const auto g = static_cast<GLfloat>(color._green);
    const auto b = static_cast<GLfloat>(color._blue);
    for (int k = 0; k < vertices; ++k) colors.insert(colors.end(), {r, g, b});
}

void enableArrays(const std::vector<GLfloat>& vertices, const std::vector<GLfloat>& colors) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glColorPointer(3, GL_FLOAT, 0, colors.data());
}

void disableArrays() {
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace

void SectionBatch::clear() {
    _quad_vertices.clear();
    _quad_colors.clear();
    _strip_first.clear();
    _strip_count.clear();
    _line_vertices.clear();
    _line_colors.clear();
}

void SectionBatch::add_rectangle(double h0, double z0, double h1, double z1, const RGBColor& color) {
    const auto a0 = static_cast<GLfloat>(h0);
    const auto a1 = static_cast<GLfloat>(h1);
    const auto b1 = static_cast<GLfloat>(z1);
    // A rectangle joins the current strip only when it has the same sides and starts exactly where
    // the last one ended; three such in a row take 8 vertices instead of 12. The check for an
    // empty list keeps values left from before clear from matching.
    if (!_strip_count.empty() && h0 == _last_h0 && h1 == _last_h1 && z0 == _last_z1) {
        _quad_vertices.insert(_quad_vertices.end(), {a0, b1, a1, b1});
        appendColor(_quad_colors, color, 2);
        _strip_count.back() += 2;
    } else {
        const auto b0 = static_cast<GLfloat>(z0);
        _strip_first.push_back(static_cast<GLint>(_quad_vertices.size() / 2));
        _strip_count.push_back(4);
        _quad_vertices.insert(_quad_vertices.end(), {a0, b0, a1, b0, a0, b1, a1, b1});
        appendColor(_quad_colors, color, 4);
    }
    _last_h0 = h0;
    _last_h1 = h1;
    _last_z1 = z1;
}

void SectionBatch::add_line(double h0, double z0, double h1, double z1, const RGBColor& color) {
    _line_vertices.insert(_line_vertices.end(), {static_cast<GLfloat>(h0), static_cast<GLfloat>(z0),
                                                 static_cast<GLfloat>(h1), static_cast<GLfloat>(z1)});
    appendColor(_line_colors, color, 2);
}

void SectionBatch::draw() const {
    if (!_quad_vertices.empty()) {
        // Flat shading gives each quad of a strip the colour of its last vertex, so a shared edge
        // does not blend the colours of two units.
        glShadeModel(GL_FLAT);
        enableArrays(_quad_vertices, _quad_colors);
        for (size_t k = 0; k < _strip_first.size(); ++k)
            glDrawArrays(GL_QUAD_STRIP, _strip_first[k], _strip_count[k]);
        disableArrays();
    }
    if (!_line_vertices.empty()) {
        enableArrays(_line_vertices, _line_colors);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_line_vertices.size() / 2));
        disableArrays();
    }
}

void drawDepositionColumn(const DepositionSet& column, double left, double right,
                          const FaciesColorMap& colors, double ceiling, int coding, SectionBatch& batch) {
    const std::vector<DepositionUnit>& units = column.units();
    if (units.empty()) {
        batch.add_line(left, column.getBottom(), right, column.getBottom(), colors.codeColor(0));
        return;
    }
    // The ages count up from the bottom unit: the column's age less every gap it carries.
    int64_t age = column.age();
    for (const DepositionUnit& unit : units) age -= unit.age_delta();
    double z = column.getBottom();
    for (const DepositionUnit& unit : units) {
        if (z > ceiling) break;
        age += unit.age_delta();
        const double t = unit.thickness();
        // The unit's gap has already been added to the age, so a unit without thickness still
        // counts for those above it.
        if (t == 0) continue;
        // The unit crossing the ceiling is cut there: from 10 with thickness 5 under a ceiling of
        // 12, it ends at 12.
        const double top = z + std::min(t, ceiling - z);
        batch.add_rectangle(
            left, z, right, top,
            colors.sampleColor(unit._facies, static_cast<uint32_t>(std::max<int64_t>(age, 0)), coding));
        z = top;
    }
}

void drawWellColumn(const Well& well, double left, double right, const FaciesColorMap& colors,
                    bool well_facies, double ceiling, SectionBatch& batch) {
    const std::vector<WellUnit>& bricks = well.bricks();
    double z = well.bottom();
    for (size_t p = 0; p < bricks.size() && z <= ceiling; ++p) {
        const double t = bricks[p]._thickness;
        if (t == 0) continue;
        const Facies f = well_facies ? bricks[p]._facies : well.effectiveBrick(static_cast<int32_t>(p));
        const double top = z + std::min(t, ceiling - z);
        batch.add_rectangle(left, z, right, top, colors.sampleColor(f, 0, 0));
        z = top;
    }
}

}  // namespace ravol
