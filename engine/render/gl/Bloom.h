#pragma once
// The glow around bright things (lit windows, neon, lamp heads, headlights): the bright
// parts of the finished scene are taken at a quarter of the size, blurred, and added back
// over the frame. Cheap enough for software GL; the low graphics quality leaves it out.
#include "engine/render/gl/FrameBuffer.h"
#include "engine/render/gl/Shader.h"

namespace zn::gl {

class Bloom {
public:
    ~Bloom();
    bool init();
    // Reads `frame`'s colour texture and adds the glow onto `frame`; leaves `frame` bound.
    void apply(const FrameBuffer& frame);
    // Only makes the glow of `source` (a quarter-size texture, 0 when there is none), for a
    // later pass that adds it while it draws the frame anyway (the edge smoothing).
    unsigned prepare(const FrameBuffer& source);
    float threshold = 0.8f;  // display brightness where glow starts
    float intensity = 0.9f;

private:
    bool ensureTargets(int width, int height);
    ShaderProgram bright_, blur_, add_;
    unsigned vao_ = 0;
    unsigned fbo_[2] = {0, 0}, tex_[2] = {0, 0};
    int width_ = 0, height_ = 0;
    bool ready_ = false;
};

}  // namespace zn::gl
