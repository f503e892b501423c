#pragma once
// The current GL context as an identity no later context shares. The UI keeps GL names
// (textures, its shader) across frames and must notice when they belong to a context that
// is gone. The context's address is not enough: a new context may get the address of a
// deleted one (Mesa's EGL does), and the dead context's names would pass for live ones.
// SDL never reuses a window id, and every context is made for a window of its own, so
// the pair tells contexts apart.
#include <cstdint>

namespace zn::ui {

struct GlContextId {
    void* context = nullptr;
    uint32_t window = 0;
    bool operator==(const GlContextId&) const = default;
    bool current() const { return context != nullptr; }
};

// The context current now; a null context when there is none.
GlContextId currentGlContext();

}  // namespace zn::ui
