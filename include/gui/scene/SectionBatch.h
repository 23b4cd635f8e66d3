#pragma once

#include <GL/gl.h>

#include <span>
#include <vector>

#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {

class DepositionSet;
class FaciesColorMap;
class Well;

/// The coloured rectangles and lines of one section picture, drawn as arrays: a software renderer
/// replays one array many times faster than a primitive per unit. A rectangle stacked right on the
/// one before, as the units of a column are, continues its quad strip by two vertices. Coordinates
/// are the section's: along the section [m], relative elevation [m]. Kept between builds, so that a
/// section of the same size allocates nothing.
class SectionBatch {
public:
    /// Forgets the rectangles and lines, keeping the memory.
    void clear();
    /// The rectangle [h0, h1] x [z0, z1].
    void add_rectangle(double h0, double z0, double h1, double z1, const RGBColor& color);
    /// The segment (h0, z0)-(h1, z1).
    void add_line(double h0, double z0, double h1, double z1, const RGBColor& color);
    /// Draws the rectangles, then the lines, or records them in the list being compiled; the
    /// current colour is unknown afterwards.
    void draw() const;
    /// h, z of the quad strips' vertices, in order.
    std::span<const GLfloat> quad_vertices() const { return _quad_vertices; }
    /// h0, z0, h1, z1 of each line, and r, g, b of each of its two ends.
    std::span<const GLfloat> line_vertices() const { return _line_vertices; }
    std::span<const GLfloat> line_colors() const { return _line_colors; }

private:
    /// Quad strips; each quad takes its colour from its last vertex (flat shading).
    std::vector<GLfloat> _quad_vertices;
    std::vector<GLfloat> _quad_colors;
    std::vector<GLint> _strip_first;
    std::vector<GLsizei> _strip_count;
    /// Edges and top of the last rectangle.
    double _last_h0 = 0;
    double _last_h1 = 0;
    double _last_z1 = 0;
    std::vector<GLfloat> _line_vertices;
    std::vector<GLfloat> _line_colors;
};

/// One column's units from its relative bottom, each across [left, right] in the colour `coding`
/// gives its facies byte and age, up to the relative `ceiling` (1e30 for none). A column without
/// units is one line at its bottom in the undefined facies' colour; a unit of zero thickness is not
/// drawn, but its age gap counts for the units above.
void drawDepositionColumn(const DepositionSet& column, double left, double right,
                          const FaciesColorMap& colors, double ceiling, int coding, SectionBatch& batch);

/// One well's bricks from its relative bottom across [left, right] up to `ceiling`, in the colour
/// of their own facies (`well_facies`) or of the facies the conditioning sees for them.
void drawWellColumn(const Well& well, double left, double right, const FaciesColorMap& colors,
                    bool well_facies, double ceiling, SectionBatch& batch);

}  // namespace ravol
