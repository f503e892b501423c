#pragma once
// The layer table: names to numbers 0..31. Cameras cull and queries filter by layer masks.
#include <cstdint>
#include <string>

namespace zn {

// -1 when the name is not a layer.
int layerFromName(const std::string& name);
std::string layerName(int layer);
// Adds a named layer in the first free slot (settings may add project layers); its number.
int addLayer(const std::string& name);
inline uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
uint32_t layerMask(std::initializer_list<const char*> names);
// "The default layers": everything but "Ignore Raycast".
uint32_t defaultRaycastLayers();

}  // namespace zn
