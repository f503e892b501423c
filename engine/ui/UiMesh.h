#pragma once
// The UI of one frame as triangles: what Image, Text and the repaint hook emit, and what
// UiRenderer sends to GL. Building it needs no GL, so layout and benchmarks run headless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zn::ui {

// An RGBA8 image the UI samples: a sprite, a font atlas, or a GL texture made elsewhere
// (a render texture). Pixels go to GL on first use in a GL context.
class UiTexture {
public:
    UiTexture(int width, int height, std::vector<uint8_t> rgba);
    explicit UiTexture(unsigned externalGl) : externalGl_(externalGl) {}
    ~UiTexture();
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }
    // The GL name, uploading the pixels first when needed. Call only with a GL context.
    unsigned glName();
    // Nine-slice border in pixels (left, bottom, right, top); zero for a plain sprite.
    Vec4 border{0, 0, 0, 0};
    // Row 0 of the pixels is the top of the image; a GL render texture has it at the bottom.
    bool flippedRows() const { return externalGl_ != 0; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
    unsigned gl_ = 0;
    unsigned externalGl_ = 0;
};

struct UiVertex {
    Vec2 pos;       // canvas pixels, origin bottom left
    Vec2 uv;        // texture coordinates, v = 0 at the top row
    uint32_t rgba;  // straight alpha, r in the low byte
};

struct UiDrawCmd {
    UiTexture* texture = nullptr;  // nullptr: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

uint32_t packColor(const Color& c, float alphaScale = 1.0f);

class UiMesh {
public:
    void clear();
    // Corners counter-clockwise from the lower left.
    void quad(const Vec2 p[4], const Vec2 uv[4], uint32_t rgba, UiTexture* texture);
    // A fan around p[0] (for radial fills): n points, n - 2 triangles.
    void fan(const Vec2* p, const Vec2* uv, int n, uint32_t rgba, UiTexture* texture);

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCmd> commands;

private:
    void useTexture(UiTexture* texture, uint32_t newIndices);
};

}  // namespace zn::ui
