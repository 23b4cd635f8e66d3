#pragma once

#include <GL/gl.h>

#include <initializer_list>
#include <span>
#include <vector>

#include "kernel/foundation/facies/RGBColor.h"

namespace ravol {

/// Lit solid faces of the 3-D view, each with its flat normal and colour, drawn as one array of
/// indexed triangles: a software renderer compiles and replays one batch many times faster than a
/// primitive per cell, and lights the four corners of a quad once for its two triangles. Kept
/// between builds, so that a view of the same block allocates nothing.
class MeshBatch {
public:
    /// A corner of a face, in the normalised frame of the 3-D view.
    struct Vertex {
        double x = 0;
        double y = 0;
        double z = 0;
    };

    /// Forgets the faces, keeping the memory.
    void clear();
    /// Triangle abc with the normal of its winding (none for a degenerate triangle).
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c, const RGBColor& color);
    /// Quad abcd as the triangles abc and cda, sharing the normal given (unit length, or zero).
    void quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, const Vertex& normal,
              const RGBColor& color);
    /// The box between two opposite corners, its six faces turned outward.
    void box(const Vertex& low, const Vertex& high, const RGBColor& color);
    /// Draws the triangles, or records them in the list being compiled; the current colour is
    /// unknown afterwards.
    void draw() const;
    /// x, y, z of the faces' corners.
    std::span<const GLfloat> vertices() const { return _vertices; }
    /// The corners' normals and colours, three components each.
    std::span<const GLfloat> normals() const { return _normals; }
    std::span<const GLfloat> colors() const { return _colors; }
    /// The triangles as corner numbers, three a triangle.
    std::span<const GLuint> indices() const { return _indices; }

    /// normalise((b - a) x (c - a)); zero for a degenerate triangle.
    static Vertex normal(const Vertex& a, const Vertex& b, const Vertex& c);

private:
    /// Appends the corners, each with the normal and colour.
    void corners(std::initializer_list<const Vertex*> vs, const Vertex& normal, const RGBColor& color);
    /// Number of the next corner.
    GLuint next() const { return static_cast<GLuint>(_vertices.size() / 3); }

    std::vector<GLfloat> _vertices;
    std::vector<GLfloat> _normals;
    std::vector<GLfloat> _colors;
    std::vector<GLuint> _indices;
};

}  // namespace ravol
