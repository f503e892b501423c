/*
 * Owns one GL framebuffer with its attachments and makes it again on demand as a colour target, a
 * depth map or a multisampled target. Each ensure call returns at once when the buffer already
 * fits; otherwise it releases everything, builds anew and records the size only after the driver
 * reports the result complete. A fresh build leaves the new framebuffer bound but a reuse binds
 * nothing, so callers use bind() before drawing. The blits move colour between two such buffers,
 * and readPixels copies one back to the CPU.
 */
#include "engine/render/gl/FrameBuffer.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"

namespace zn::gl {

FrameBuffer::~FrameBuffer() { release(); }

// Returns the object to its empty state, in which valid() is false. Without a context the names
// are only forgotten, since no GL call may be made then.
void FrameBuffer::release() {
    if (!contextAlive()) {
        fbo_ = color_ = depthRb_ = depthTex_ = colorRb_ = 0;
        width_ = height_ = samples_ = 0;
        return;
    }
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (depthTex_) glDeleteTextures(1, &depthTex_);
    fbo_ = color_ = depthRb_ = depthTex_ = 0;
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    colorRb_ = 0;
    samples_ = 0;
    width_ = height_ = 0;
}

bool FrameBuffer::ensureMultisample(int width, int height, int samples) {
    // samples_ is above 0 only after a multisampled build, so a colour or depth target of the same
    // size isn't mistaken for one.
    if (fbo_ && samples_ == samples && width == width_ && height == height_) return true;
    // Releasing comes before the size check, so a refused request leaves the buffer empty rather
    // than at its old size.
    release();
    if (width <= 0 || height <= 0 || samples < 2) return false;
    depthOnly_ = false;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The flag is shared by all FrameBuffer objects, so a driver that refuses on every frame
        // doesn't flood the log.
        static bool warned = false;
        if (!warned) logWarn("multisampled target ", width, "x", height, " x", samples, " is incomplete (0x", std::hex, status,
                             "); drawing without anti-aliasing");
        warned = true;
        release();
        return false;
    }
    samples_ = samples;
    width_ = width;
    height_ = height;
    return true;
}

// Both buffers must have the same size: GL rejects a blit from a multisampled source that would
// scale. The samples of each pixel are merged on the way.
void FrameBuffer::resolveInto(const FrameBuffer& target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer());
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, target.width(), target.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit split the read and draw bindings; this joins them again on the target. The viewport
    // isn't touched, so bind() is still needed if the sizes differ.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
}

// The source must be single-sampled, because scaling is allowed only then. Linear filtering is
// possible because only colour is copied, not depth.
void FrameBuffer::stretchInto(const FrameBuffer& target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer());
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, target.width(), target.height(), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
}

bool FrameBuffer::ensureColor(int width, int height) {
    // The kind is checked as well as the size: a depth or multisampled buffer has no colour
    // texture to hand out, so it has to be rebuilt even at equal size.
    if (fbo_ && !depthOnly_ && samples_ == 0 && width == width_ && height == height_) return true;
    release();
    if (width <= 0 || height <= 0) {
        logError("render target: size ", width, "x", height, " is not positive");
        return false;
    }
    depthOnly_ = false;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps filtered lookups at the border from mixing in the opposite edge of the
    // picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("render target ", width, "x", height, " is incomplete (0x", std::hex, status, ")");
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool FrameBuffer::ensureDepth(int width, int height) {
    if (fbo_ && depthOnly_ && samples_ == 0 && width == width_ && height == height_) return true;
    release();
    if (width <= 0 || height <= 0) return false;
    depthOnly_ = true;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenTextures(1, &depthTex_);
    glBindTexture(GL_TEXTURE_2D, depthTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // Linear filtering with comparison gives a 2 x 2 filtered lookup per sample.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup through a shadow sampler returns the comparison instead of the depth: 1 where the
    // reference is at or below the stored depth, 0 where it is behind it, and values between after
    // filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; otherwise
    // desktop GL 3.3 may call the framebuffer incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("shadow map ", width, "x", height, " is incomplete (0x", std::hex, status, ")");
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

// A size that isn't positive gives an empty image without any GL call. The read binding is
// restored afterwards, and the draw binding is never changed.
Image readPixels(unsigned framebuffer, int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    // glReadPixels should wait for the drawing before it, but the software rasterizer
    // (Mesa llvmpipe) on a busy machine can hand back the previous frame's pixels: finish
    // the queued work first. Readbacks are for screenshots and tests, never per frame.
    glFinish();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    // GL rows run bottom-up; pictures run top-down. Alpha is forced opaque: the frame's
    // alpha holds blending leftovers, not transparency.
    img.rgba.resize(raw.size());
    const size_t row = size_t(width) * 4;
    // With a height of 3, picture row 0 comes from GL row 2, row 1 from row 1 and row 2 from row
    // 0.
    for (int y = 0; y < height; ++y)
        std::copy(raw.begin() + long(size_t(height - 1 - y) * row), raw.begin() + long(size_t(height - y) * row),
                  img.rgba.begin() + long(size_t(y) * row));
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

// With nothing allocated this binds framebuffer 0 with a 0 x 0 viewport.
void FrameBuffer::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

}  // namespace zn::gl
