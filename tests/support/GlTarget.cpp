/*
 * Creates a hidden SDL window for its GL context, but draws into a texture-backed framebuffer, so
 * the size and the RGBA8 format do not depend on the window. The constructor returns at the first
 * step that fails, leaving ok() false, so callers check that before drawing. After drawing, read()
 * fetches the pixels, and at() picks single ones out of the buffer read() returned.
 */
#include "tests/support/GlTarget.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>

namespace zn::test {

GlTarget::GlTarget(int width, int height, bool gles) : w_(width), h_(height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_Window* win = SDL_CreateWindow("ui test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!win) return;
    window_ = win;
    context_ = SDL_GL_CreateContext(win);
    if (!context_) return;
    SDL_GL_MakeCurrent(win, context_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    // The only place `ok_` becomes true, so an early return above leaves it false.
    ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glViewport(0, 0, width, height);
}

GlTarget::~GlTarget() {
    if (context_) {
        // GL objects are deleted before their context, and the context before its window.
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &color_);
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlTarget::clear(float r, float g, float b) {
    // Drawing since the last call may have changed the binding or the viewport, so both are set
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, w_, h_);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<uint8_t> GlTarget::read() const {
    std::vector<uint8_t> px(size_t(w_) * h_ * 4), rows(px.size());
    // A busy machine's software rasterizer can return pixels from before the queued
    // drawing: wait for it (as the renderer's readback does).
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL returns the bottom row first; row y goes to h_ - 1 - y, so with a height of 4 row 0
    // becomes row 3.
    for (int y = 0; y < h_; ++y)
        std::copy_n(px.begin() + ptrdiff_t(y) * w_ * 4, w_ * 4, rows.begin() + ptrdiff_t(h_ - 1 - y) * w_ * 4);
    return rows;
}

uint32_t GlTarget::at(const std::vector<uint8_t>& px, int x, int y) const {
    // Turns the upward y back into a row from the top: in a 10 x 4 target, (2, 1) is row 2 and
    // byte (2 * 10 + 2) * 4 = 88. Neither coordinate is range checked.
    const size_t i = (size_t(h_ - 1 - y) * w_ + x) * 4;
    // Red ends up in the lowest byte, so opaque red reads 0xFF0000FF.
    return uint32_t(px[i]) | uint32_t(px[i + 1]) << 8 | uint32_t(px[i + 2]) << 16 | uint32_t(px[i + 3]) << 24;
}

bool GlTarget::writePng(const std::string& path) const {
    const auto px = read();
    return stbi_write_png(path.c_str(), w_, h_, 4, px.data(), w_ * 4) != 0;
}

}  // namespace zn::test
