#pragma once
// A structural check of one Detour tile before Detour is given it: Detour trusts its input
// and walks counts and indices as stored, so a damaged tile would make it read out of
// bounds. Every count must add up to the data size, every index must point inside its
// array and every vertex must lie inside the tile's bounds.
#include <cstddef>
#include <string>

namespace zn {

bool checkNavTile(const unsigned char* data, size_t size, std::string* why);

}  // namespace zn
