#pragma once
// Anti-aliasing as a pass over the finished picture (fast approximate AA): where the
// brightness steps sharply, the pixel is blended along the edge. Used where multisampling
// would cost too much (a software rasterizer shades every sample) or is missing.
#include "engine/render/gl/FrameBuffer.h"
#include "engine/render/gl/Shader.h"

namespace zn::gl {

class EdgeSmoothing {
public:
    ~EdgeSmoothing();
    bool init();
    // Draws `source` smoothed over the whole of `target` (same size), adding the glow
    // texture `glow` (0 for none) times `glowIntensity` on the way; leaves `target` bound.
    void apply(const FrameBuffer& source, const FrameBuffer& target, unsigned glow = 0, float glowIntensity = 0);

private:
    ShaderProgram program_;
    unsigned vao_ = 0;
    bool ready_ = false;
};

}  // namespace zn::gl
