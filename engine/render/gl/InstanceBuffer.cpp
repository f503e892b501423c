/*
 * Streams per-instance records into one growing vertex buffer and points vec4 attributes at a
 * slice of it. create() must run before upload(), and upload() before bindFrom(), which relies on
 * the stride the last upload stored.
 */
#include "engine/render/gl/InstanceBuffer.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/render/gl/Gl.h"

namespace zn::gl {

InstanceBuffer::~InstanceBuffer() {
    if (vbo_ && contextAlive()) glDeleteBuffers(1, &vbo_);
}

void InstanceBuffer::create() {
    if (!vbo_) glGenBuffers(1, &vbo_);
}

void InstanceBuffer::upload(const void* records, size_t count, size_t stride) {
    stride_ = stride;
    const size_t bytes = count * stride;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (bytes > capacityBytes_) {
        // At least doubling keeps slowly rising counts from reallocating each time: 100 bytes held
        // and 120 needed gives 200.
        capacityBytes_ = std::max(bytes, capacityBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacityBytes_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), records);
}

void InstanceBuffer::bindFrom(size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // With a 64-byte stride, first = 3 starts at byte 192 and fills locations 4 to 7.
    const size_t base = first * stride_;
    const GLuint vec4s = GLuint(stride_ / sizeof(Vec4));
    for (GLuint i = 0; i < vec4s; ++i) {
        glEnableVertexAttribArray(kFirstLocation + i);
        glVertexAttribPointer(kFirstLocation + i, 4, GL_FLOAT, GL_FALSE, GLsizei(stride_),
                              reinterpret_cast<void*>(base + i * sizeof(Vec4)));
        glVertexAttribDivisor(kFirstLocation + i, 1);
    }
}

}  // namespace zn::gl
