#pragma once
// Draws a UiMesh into the bound framebuffer: one shader, one vertex buffer, one draw call
// per texture change. One GLSL source serves GL 3.3 core and GL ES 3.0.
#include "engine/core/Math.h"
#include "engine/ui/GlContext.h"
#include "engine/ui/UiMesh.h"

namespace zn::ui {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // True when a GL context is current (SDL's); the UI then draws.
    static bool glAvailable();
    // Draws the mesh with canvas pixels mapped onto the current viewport, (0, 0) at its
    // lower left and `canvasSize` at its upper right. Leaves depth, culling and blending
    // as it found them.
    void draw(const UiMesh& mesh, Vec2 canvasSize);
    int lastDrawCalls() const { return drawCalls_; }
    // Viewport height over the canvas height: above 1 in a super-size screenshot frame.
    static float viewportScale(Vec2 canvasSize);

private:
    bool init();
    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ebo_ = 0;
    int uScale_ = -1, uTex_ = -1, uTextured_ = -1;
    GlContextId context_;  // the context the objects above belong to
    bool failed_ = false;
    int drawCalls_ = 0;
};

}  // namespace zn::ui
