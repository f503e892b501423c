/*
 * Turns layer names into a 64-bit mask by looking each one up in a fixed table and setting the bit
 * of its index.
 */
#include "engine/render/Layers.h"

#include "engine/core/Log.h"

namespace zn::render {
namespace {

// The built-in layer table of the engine; scene settings may add more.
int layerIndex(const std::string& name) {
    static const std::pair<const char*, int> table[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2},
                                                        {"Water", 4},   {"UI", 5},            {"Radar", 8},
                                                        {"Invisible", 9}};
    for (auto [n, i] : table)
        if (name == n) return i;
    return -1;
}

}  // namespace

uint64_t layerMask(const std::vector<std::string>& names) {
    uint64_t mask = 0;
    for (const std::string& n : names) {
        int i = layerIndex(n);
        // An unknown name comes back as -1, and shifting by a negative amount or by 64 and more is
        // undefined, so such indices must not reach the shift.
        if (i < 0 || i > 63) {
            logWarn("camera culling mask: no layer named \"", n, "\"");
            continue;
        }
        mask |= 1ull << i;
    }
    return mask;
}

}  // namespace zn::render
