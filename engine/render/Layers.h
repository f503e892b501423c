#pragma once
// Layer names to culling bits for cameras.
#include <cstdint>
#include <string>
#include <vector>

namespace zn::render {

// Bit mask of the named layers; unknown names are logged and left out.
uint64_t layerMask(const std::vector<std::string>& names);

}  // namespace zn::render
