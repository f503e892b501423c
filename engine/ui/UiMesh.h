#pragma once
// The UI of one frame as triangles: what Image, Text and the repaint hook emit, and what
// UiRenderer sends to GL. Building it needs no GL, so layout and benchmarks run headless.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/GlContext.h"

namespace zn::ui {

class UiTexture;

// Where a texture's pixels are drawn from: small textures share atlas pages so that a
// whole HUD goes to GL in one or two draw calls.
struct UiTexturePlace {
    UiTexture* source = nullptr;  // the texture bound for drawing
    Vec2 uvOffset{0, 0}, uvScale{1, 1};
    Vec2 map(Vec2 uv) const { return uvOffset + uv * uvScale; }
};

// An RGBA8 image the UI samples: a sprite, a font atlas, or a GL texture made elsewhere
// (a render texture). Pixels go to GL on first use in a GL context.
class UiTexture {
public:
    // Where to draw this texture from (packed into a shared page when small enough).
    const UiTexturePlace& place();
    // Where plain colour is drawn from: a white patch of the first page.
    static const UiTexturePlace& white();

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
    friend class UiAtlasPage;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
    unsigned gl_ = 0;
    GlContextId glContext_;  // the context gl_ belongs to
    unsigned externalGl_ = 0;
    void markDirtyRows(int from, int to);
    bool dirty_ = false;  // rows [dirtyFrom_, dirtyTo_) changed after the GL upload
    int dirtyFrom_ = 0, dirtyTo_ = 0;
    bool placed_ = false;
    UiTexturePlace place_;
};

struct UiVertex {
    Vec2 pos;       // canvas pixels, origin bottom left
    Vec2 uv;        // texture coordinates, v = 0 at the top row
    uint32_t rgba;  // straight alpha, r in the low byte
};

struct UiDrawCmd {
    UiTexture* texture = nullptr;  // what to bind
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

uint32_t packColor(const Color& c, float alphaScale = 1.0f);

class UiMesh {
public:
    void clear();
    // Corners counter-clockwise from the lower left; uv in the texture's own 0..1 space;
    // a null texture is plain colour.
    void quad(const Vec2 p[4], const Vec2 uv[4], uint32_t rgba, UiTexture* texture);
    // A fan around p[0] (for radial fills): n points, n - 2 triangles.
    void fan(const Vec2* p, const Vec2* uv, int n, uint32_t rgba, UiTexture* texture);

    // Clipping in render pixels (masks): axis-aligned quads are cut to it, other shapes are
    // dropped when wholly outside and drawn whole otherwise.
    void setClip(Vec2 min, Vec2 max) { clipMin_ = min; clipMax_ = max; }
    void clearClip() { clipMin_ = Vec2(-1e30f); clipMax_ = Vec2(1e30f); }

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCmd> commands;

private:
    const UiTexturePlace& useTexture(UiTexture* texture, uint32_t newIndices);
    // False when the points lie wholly outside the clip.
    bool touchesClip(const Vec2* p, int n) const;
    Vec2 clipMin_{-1e30f, -1e30f}, clipMax_{1e30f, 1e30f};
};

}  // namespace zn::ui
