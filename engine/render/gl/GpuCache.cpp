/*
 * Keeps GPU copies of meshes and textures, keyed by their ids, and uploads them on first use or
 * when their revision has changed. Each request stamps the entry with the current frame number,
 * and endFrame() drops the entries whose stamp has grown too old, then advances that number. It is
 * meant to run once per frame, after the drawing. A name handed out earlier may be gone after it,
 * so callers ask again each frame instead of storing names.
 */
#include "engine/render/gl/GpuCache.h"

#include "engine/render/gl/Gl.h"

namespace zn::gl {
namespace {

void freeMesh(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    if (g.extraVbo) glDeleteBuffers(1, &g.extraVbo);
}

// Colours (location 3) and skin (joints 13, weights 14) live in a second buffer, one
// block after the other; a mesh without them leaves the attributes off and the shaders
// see the constant values the renderer sets.
void uploadExtras(GpuMesh& g, const Mesh& m) {
    // Expects the mesh's vertex array to be bound, since the attribute switches below are recorded
    // in it. Colours or skin count only when there is exactly one entry per vertex; a list of
    // another length is ignored.
    const size_t n = m.vertices.size();
    const bool colors = m.colors.size() == n && n > 0, skin = m.skin.size() == n && n > 0;
    if (!colors && !skin) {
        // Switched off explicitly because an earlier revision of the same mesh may have had them
        // on.
        glDisableVertexAttribArray(3);
        glDisableVertexAttribArray(13);
        glDisableVertexAttribArray(14);
        return;
    }
    if (!g.extraVbo) glGenBuffers(1, &g.extraVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.extraVbo);
    // The skin block starts where the colours end: 100 coloured vertices take 400 bytes, so the
    // skin begins at byte 400, or at 0 without colours. The offsets can change between revisions,
    // so the pointers are set again on every upload.
    const size_t colorBytes = colors ? n * sizeof(uint32_t) : 0;
    const size_t skinBytes = skin ? n * sizeof(SkinInfluence) : 0;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(colorBytes + skinBytes), nullptr, GL_STATIC_DRAW);
    if (colors) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(colorBytes), m.colors.data());
        glEnableVertexAttribArray(3);
        // Normalized, so a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(uint32_t), nullptr);
    } else {
        glDisableVertexAttribArray(3);
    }
    if (skin) {
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(colorBytes), GLsizeiptr(skinBytes), m.skin.data());
        glEnableVertexAttribArray(13);
        // Not normalized: joint 7 must arrive as 7.0 to serve as an index.
        glVertexAttribPointer(13, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(SkinInfluence),
                              reinterpret_cast<void*>(colorBytes + offsetof(SkinInfluence, joints)));
        glEnableVertexAttribArray(14);
        glVertexAttribPointer(14, 4, GL_FLOAT, GL_FALSE, sizeof(SkinInfluence),
                              reinterpret_cast<void*>(colorBytes + offsetof(SkinInfluence, weights)));
    } else {
        glDisableVertexAttribArray(13);
        glDisableVertexAttribArray(14);
    }
}

}  // namespace

GpuCache::~GpuCache() {
    if (!contextAlive()) return;
    for (auto& [id, g] : meshes_) freeMesh(g);
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.texture);
}

const GpuMesh& GpuCache::mesh(const Mesh& m) {
    auto [it, fresh] = meshes_.try_emplace(m.id());
    GpuMesh& g = it->second;
    g.lastUsed = frame_;
    // A hit makes no GL call and leaves the bindings alone. A new entry is uploaded whatever its
    // revision number is.
    if (!fresh && g.revision == m.revision()) return g;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The vertex array remembers this index buffer, and each attribute pointer remembers the
        // array buffer bound when it was set. Later uploads therefore only refill the same
        // buffers, and uploadExtras can bind its own without disturbing attributes 0 to 2.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    uploadExtras(g, m);
    // Unbound so that later index buffer bindings don't end up in this mesh's vertex array.
    glBindVertexArray(0);
    g.indexCount = int(m.indices.size());
    g.revision = m.revision();
    return g;
}

// An upload binds the texture to whichever unit is active, while a hit binds nothing, so the
// caller must bind the result itself.
unsigned GpuCache::texture(const Texture& t) {
    auto [it, fresh] = textures_.try_emplace(t.id());
    GpuTexture& g = it->second;
    g.lastUsed = frame_;
    if (!fresh && g.revision == t.revision()) return g.texture;
    if (fresh) glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    // The smaller levels have to be rebuilt after each upload, because the minifying filter reads
    // them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.revision = t.revision();
    return g.texture;
}

void GpuCache::endFrame(int keepFrames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // With keepFrames 3, an entry last used in frame 7 stays through frame 10 (10 - 7 = 3) and
        // goes at the end of frame 11.
        if (frame_ - it->second.lastUsed > uint64_t(keepFrames)) {
            freeMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > uint64_t(keepFrames)) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace zn::gl
