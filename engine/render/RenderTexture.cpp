/*
 * Lets pictures be looked up by name. Each component lists itself in a shared registry while it
 * exists, and find() walks that list; target() makes or resizes the frame buffer, and glTexture()
 * only reports what target() has already made.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/gl/FrameBuffer.h"

namespace zn {
namespace {

// A function-local static is built on first use, so a component constructed during static
// initialisation still finds a ready list.
std::vector<RenderTexture*>& registry() {
    static std::vector<RenderTexture*> all;
    return all;
}

}  // namespace

RenderTexture::RenderTexture() { registry().push_back(this); }
RenderTexture::~RenderTexture() { std::erase(registry(), this); }

const std::string& RenderTexture::name() const { return textureName.empty() ? object().name : textureName; }

unsigned RenderTexture::glTexture() const { return target_ && target_->valid() ? target_->colorTexture() : 0; }

RenderTexture* RenderTexture::find(const std::string& name) {
    // A live one first: a template holding a texture of the same name must not shadow it.
    RenderTexture* fallback = nullptr;
    for (RenderTexture* rt : registry()) {
        if (rt->name() != name || rt->object().destroyed()) continue;
        // An enabled match wins at once; otherwise the first disabled one in construction order is
        // returned.
        if (rt->isActiveAndEnabled()) return rt;
        if (!fallback) fallback = rt;
    }
    return fallback;
}

gl::FrameBuffer* RenderTexture::target() {
    int w = std::clamp(width, 1, 4096), h = std::clamp(height, 1, 4096);
    // The clamped size is written back to the fields, so the warning isn't repeated each frame:
    // 5000x0 becomes 4096x1.
    if (w != width || h != height) {
        logWarn("RenderTexture \"", name(), "\": size ", width, "x", height, " out of 1..4096, using ", w, "x", h);
        width = w;
        height = h;
    }
    if (!target_) target_ = std::make_unique<gl::FrameBuffer>();
    if (!target_->ensureColor(w, h)) return nullptr;
    return target_.get();
}

void RenderTexture::describe(Type<RenderTexture>& t) {
    t.field("name", &RenderTexture::textureName).field("width", &RenderTexture::width).field("height", &RenderTexture::height);
}
ZN_COMPONENT(RenderTexture)

}  // namespace zn
