#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <span>
#include <vector>

#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {

/// The rectangles of grid columns, each with its colour, drawn as one array of quads: a software
/// renderer compiles and replays one batch many times faster than a primitive per column. Kept
/// between builds, so that a map of the same grid allocates nothing.
class QuadBatch {
public:
    /// Forgets the rectangles, keeping the memory.
    void clear();
    /// The rectangle of column (i, j), dx by dy around its centre [m].
    void add(int i, int j, double dx, double dy, const RGBColor& color);
    /// Holds `count` rectangles, those beyond the former ones to be set.
    void resize(size_t count);
    /// Makes rectangle k that of column (i, j); rectangles apart may be set from different threads.
    void set(size_t k, int i, int j, double dx, double dy, const RGBColor& color);
    /// Draws the quads, or records them in the list being compiled; the current colour is unknown
    /// afterwards.
    void draw() const;
    /// x, y of the rectangles' corners, four a rectangle anticlockwise from the lower left.
    std::span<const GLfloat> vertices() const { return _vertices; }
    /// r, g, b of each corner.
    std::span<const GLfloat> colors() const { return _colors; }

private:
    std::vector<GLfloat> _vertices;
    std::vector<GLfloat> _colors;
};

}  // namespace ravol
