/*
 * Maps layer names to bit positions through one shared table of 32 slots, in which an empty string
 * marks a free slot.
 */
#include "engine/core/Layers.h"

#include <array>

namespace zn {
namespace {
std::array<std::string, 32>& table() {
    static std::array<std::string, 32> t = [] {
        std::array<std::string, 32> a{};
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        a[8] = "Radar";
        a[9] = "Invisible";
        return a;
    }();
    return t;
}
}  // namespace

int layerFromName(const std::string& name) {
    // Without this an empty name would match the unnamed slot 3.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (table()[i] == name) return i;
    return -1;
}

std::string layerName(int layer) { return layer >= 0 && layer < 32 ? table()[layer] : std::string(); }

int addLayer(const std::string& name) {
    if (int existing = layerFromName(name); existing >= 0) return existing;
    // Slots below 10 are not handed out, even unnamed ones; -1 means 10 to 31 are full.
    for (int i = 10; i < 32; ++i)
        if (table()[i].empty()) {
            table()[i] = name;
            return i;
        }
    return -1;
}

uint32_t layerMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    // An unknown name gives -1, whose layerBit is 0, so it adds nothing.
    for (const char* n : names) m |= layerBit(layerFromName(n));
    return m;
}

uint32_t defaultRaycastLayers() { return ~layerBit(layerFromName("Ignore Raycast")); }

}  // namespace zn
