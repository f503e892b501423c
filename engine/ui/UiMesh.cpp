#include "engine/ui/UiMesh.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace zn::ui {

UiTexture::UiTexture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

UiTexture::~UiTexture() {
    // Textures outliving their context (process exit) are left to the driver.
    if (gl_ && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &gl_);
}

unsigned UiTexture::glName() {
    if (externalGl_) return externalGl_;
    if (!gl_ && width_ > 0 && height_ > 0) {
        glGenTextures(1, &gl_);
        glBindTexture(GL_TEXTURE_2D, gl_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return gl_;
}

uint32_t packColor(const Color& c, float alphaScale) {
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a * alphaScale) << 24;
}

void UiMesh::clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

void UiMesh::useTexture(UiTexture* texture, uint32_t newIndices) {
    if (commands.empty() || commands.back().texture != texture)
        commands.push_back(UiDrawCmd{texture, uint32_t(indices.size()), 0});
    commands.back().indexCount += newIndices;
}

void UiMesh::quad(const Vec2 p[4], const Vec2 uv[4], uint32_t rgba, UiTexture* texture) {
    useTexture(texture, 6);
    const uint32_t base = uint32_t(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back(UiVertex{p[i], uv[i], rgba});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void UiMesh::fan(const Vec2* p, const Vec2* uv, int n, uint32_t rgba, UiTexture* texture) {
    if (n < 3) return;
    useTexture(texture, uint32_t(3 * (n - 2)));
    const uint32_t base = uint32_t(vertices.size());
    for (int i = 0; i < n; ++i) vertices.push_back(UiVertex{p[i], uv[i], rgba});
    for (int i = 1; i + 1 < n; ++i) {
        indices.push_back(base);
        indices.push_back(base + uint32_t(i));
        indices.push_back(base + uint32_t(i + 1));
    }
}

}  // namespace zn::ui
