#pragma once

#include <GL/gl.h>

namespace ravol {

class MeshBatch;
class QuadBatch;

/// A batch of lit faces or of map rectangles copied once into buffer objects of the canvas's
/// context, so that a frame draws them without compiling a display list: a software renderer
/// compiles a list of a million faces far more slowly than it copies their arrays. A context without
/// buffer objects (before OpenGL 1.5) draws the batch from client memory instead, so the batch must
/// outlive the buffer. The names die with the context, so the buffer frees nothing itself.
class VertexBuffer {
public:
    /// Copies the batch's faces into the buffers, in the current context.
    void upload(const MeshBatch& batch);
    /// Copies the batch's rectangles into the buffers, in the current context.
    void upload(const QuadBatch& batch);
    /// Draws the faces or rectangles of the last upload; nothing before the first. The current
    /// colour is unknown afterwards.
    void draw() const;

    /// True when the current context offers buffer objects.
    static bool available();

private:
    /// Takes buffer names on the first upload; false without buffer objects.
    bool generate();
    /// Draws the indexed triangles or the quads of the bound buffers.
    void draw_buffers() const;

    const MeshBatch* _mesh = nullptr;
    const QuadBatch* _quads = nullptr;
    GLuint _arrays = 0;
    GLuint _indices = 0;
    /// Bytes the two buffers' stores hold, kept when a smaller batch follows.
    GLsizeiptr _arrays_capacity = 0;
    GLsizeiptr _indices_capacity = 0;
    /// Indices of the faces, or corners of the rectangles.
    GLsizei _count = 0;
    /// Corners of the faces, one more than the largest index.
    GLuint _corners = 0;
    /// Byte offsets of the normals (faces only) and colours in the array buffer, after the positions.
    GLsizeiptr _normals = 0;
    GLsizeiptr _colors = 0;
};

}  // namespace ravol
