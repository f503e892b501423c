#pragma once
// Offscreen targets: the frame target (colour texture + depth), render textures, and
// the depth-only shadow map.
#include "engine/render/Image.h"

namespace zn::gl {

class FrameBuffer {
public:
    FrameBuffer() = default;
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    // Colour (RGBA8 texture) and depth-stencil; remade when the size changes. False
    // (logged) when the driver refuses it.
    bool ensureColor(int width, int height);
    // Depth texture only, set up for shadow comparisons.
    bool ensureDepth(int width, int height);
    // Multisampled colour and depth-stencil renderbuffers (drawn into, then resolved into
    // a colour target with resolveInto). False (logged once) when the driver refuses it.
    bool ensureMultisample(int width, int height, int samples);
    void resolveInto(const FrameBuffer& target) const;
    // Copies the colour stretched over all of `target`, filtered (a smaller view made full size).
    void stretchInto(const FrameBuffer& target) const;
    int samples() const { return samples_; }

    void bind() const;  // binds and sets the viewport to the whole target
    unsigned framebuffer() const { return fbo_; }
    unsigned colorTexture() const { return color_; }
    unsigned depthTexture() const { return depthTex_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool valid() const { return fbo_ != 0; }

private:
    void release();
    unsigned fbo_ = 0, color_ = 0, depthRb_ = 0, depthTex_ = 0, colorRb_ = 0;
    int width_ = 0, height_ = 0;
    bool depthOnly_ = false;
    int samples_ = 0;
};

// Reads the colour of a framebuffer (0 is the window) into an image, top row first.
Image readPixels(unsigned framebuffer, int width, int height);

}  // namespace zn::gl
