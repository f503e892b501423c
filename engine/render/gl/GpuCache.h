#pragma once
// GL copies of meshes and textures, made on first use and refreshed when their revision
// changes. Entries not drawn for a while are freed, so dropped meshes do not leak.
#include <cstdint>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace zn::gl {

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0, extraVbo = 0;  // extra: colours and skin weights
    int indexCount = 0;
    uint32_t revision = 0;
    uint64_t lastUsed = 0;
};

struct GpuTexture {
    unsigned texture = 0;
    uint32_t revision = 0;
    uint64_t lastUsed = 0;
};

class GpuCache {
public:
    ~GpuCache();
    const GpuMesh& mesh(const Mesh& m);
    unsigned texture(const Texture& t);
    // Frees what was not used in the last `keepFrames` frames; call once a frame.
    void endFrame(int keepFrames = 300);
    size_t meshCount() const { return meshes_.size(); }

private:
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    uint64_t frame_ = 1;
};

}  // namespace zn::gl
