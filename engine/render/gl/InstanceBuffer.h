#pragma once
// Per-instance records for instanced draws, shared by the shadow and the lit pass: a pass
// uploads all of its records once, then each draw binds its slice of them to the vertex
// attributes from location 4 on (one vec4 per location, advancing once per instance).
#include <cstddef>

namespace zn::gl {

class InstanceBuffer {
public:
    static constexpr unsigned kFirstLocation = 4;

    InstanceBuffer() = default;
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;
    ~InstanceBuffer();

    void create();
    // Replaces the records with `count` of `stride` bytes each (a whole number of vec4s);
    // the buffer grows to fit and never shrinks.
    void upload(const void* records, size_t count, size_t stride);
    // Points the attributes of the bound vertex array at the records from `first` on.
    void bindFrom(size_t first) const;

private:
    unsigned vbo_ = 0;
    size_t capacityBytes_ = 0, stride_ = 0;
};

}  // namespace zn::gl
