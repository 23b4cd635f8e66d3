/*
 * Keeps a mesh or a set of flat quads in OpenGL buffer objects and draws it from there. An upload
 * notes the batch and its counts, then copies its arrays one after another into a single buffer,
 * with a mesh's indices in a second one. Where buffer objects are not available the names stay 0,
 * and drawing falls back to the batch itself. The batch is held by pointer, so it must outlive its
 * use here, and the calls need a current OpenGL context.
 */
#include "gui/views/VertexBuffer.h"

#include <GL/glext.h>

#include <charconv>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>

#include "gui/scene/MeshBatch.h"
#include "gui/scene/QuadBatch.h"

namespace ravol {
namespace {

/// The byte offset into the bound buffer, as the array pointers take it.
const void* offset(GLsizeiptr bytes) {
    return reinterpret_cast<const void*>(bytes);
}

/// Writes the parts one after another into the buffer bound to `target`, growing its store only
/// when they do not fit: a fresh store of a large block costs more in page faults than the copy.
void fill(GLenum target, GLsizeiptr& capacity, std::initializer_list<std::span<const std::byte>> parts) {
    GLsizeiptr bytes = 0;
    for (const std::span<const std::byte> part : parts) bytes += static_cast<GLsizeiptr>(part.size());
    if (bytes > capacity) {
        // Passing no data only reserves the store. The capacity never shrinks: after 600 bytes, an
        // upload of 400 overwrites the front and leaves the rest, which the new counts do not
        // reach.
        glBufferData(target, bytes, nullptr, GL_STATIC_DRAW);
        capacity = bytes;
    }
    GLsizeiptr at = 0;
    for (const std::span<const std::byte> part : parts) {
        glBufferSubData(target, at, static_cast<GLsizeiptr>(part.size()), part.data());
        at += static_cast<GLsizeiptr>(part.size());
    }
}

}  // namespace

// Buffer objects are core from OpenGL 1.5 on, so "1.4" is refused while "1.5" and "2.1.0" pass. A
// missing or unreadable version counts as not available.
bool VertexBuffer::available() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (text == nullptr) return false;
    // "major.minor[.release] vendor text"
    const char* end = text + std::strlen(text);
    int major = 0;
    int minor = 0;
    const auto [dot, failed] = std::from_chars(text, end, major);
    if (failed != std::errc() || dot == end || *dot != '.') return false;
    if (std::from_chars(dot + 1, end, minor).ec != std::errc()) return false;
    return major > 1 || (major == 1 && minor >= 5);
}

bool VertexBuffer::generate() {
    if (!available()) return false;
    // Names are made once and reused by later uploads, which is why the capacities stay valid.
    if (_arrays == 0) glGenBuffers(1, &_arrays);
    if (_indices == 0) glGenBuffers(1, &_indices);
    return true;
}

void VertexBuffer::upload(const MeshBatch& batch) {
    // The batch type is remembered even when buffers are used, since draw_buffers tells a mesh
    // from quads by _mesh.
    _mesh = &batch;
    _quads = nullptr;
    _count = static_cast<GLsizei>(batch.indices().size());
    _corners = static_cast<GLuint>(batch.vertices().size() / 3);
    if (!generate()) return;
    // Byte offsets of the parts in the shared buffer: ten corners take 120 bytes of positions and
    // 120 of normals, so the colours start at 240.
    _normals = static_cast<GLsizeiptr>(batch.vertices().size_bytes());
    _colors = _normals + static_cast<GLsizeiptr>(batch.normals().size_bytes());
    glBindBuffer(GL_ARRAY_BUFFER, _arrays);
    fill(GL_ARRAY_BUFFER, _arrays_capacity,
         {std::as_bytes(batch.vertices()), std::as_bytes(batch.normals()), std::as_bytes(batch.colors())});
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    fill(GL_ELEMENT_ARRAY_BUFFER, _indices_capacity, {std::as_bytes(batch.indices())});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void VertexBuffer::upload(const QuadBatch& batch) {
    _mesh = nullptr;
    _quads = &batch;
    _count = static_cast<GLsizei>(batch.vertices().size() / 2);
    // Quads have no indices: the corners are drawn in order, two numbers each, so both counts are
    // the same.
    _corners = static_cast<GLuint>(_count);
    if (!generate()) return;
    _normals = 0;
    _colors = static_cast<GLsizeiptr>(batch.vertices().size_bytes());
    glBindBuffer(GL_ARRAY_BUFFER, _arrays);
    fill(GL_ARRAY_BUFFER, _arrays_capacity, {std::as_bytes(batch.vertices()), std::as_bytes(batch.colors())});
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexBuffer::draw() const {
    // An empty batch stops here, which also keeps _corners - 1 from wrapping round for a mesh
    // without corners.
    if (_count == 0) return;
    if (_arrays != 0) {
        draw_buffers();
    } else if (_mesh != nullptr) {
        _mesh->draw();
    } else if (_quads != nullptr) {
        _quads->draw();
    }
}

void VertexBuffer::draw_buffers() const {
    // The pointer calls below refer to the buffer bound at that moment, so it has to be bound
    // before them; their last argument is then a byte offset.
    glBindBuffer(GL_ARRAY_BUFFER, _arrays);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, 0, offset(_colors));
    if (_mesh != nullptr) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, offset(0));
        glNormalPointer(GL_FLOAT, 0, offset(_normals));
        // With its range given the renderer need not scan the indices on every frame.
        glDrawRangeElements(GL_TRIANGLES, 0, _corners - 1, _count, GL_UNSIGNED_INT, offset(0));
        glDisableClientState(GL_NORMAL_ARRAY);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    } else {
        glVertexPointer(2, GL_FLOAT, 0, offset(0));
        glDrawArrays(GL_QUADS, 0, _count);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Client arrays drawn later point into memory, not into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace ravol
