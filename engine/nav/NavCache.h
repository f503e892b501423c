#pragma once
// The navmesh bake cache in the data folder. A cache file is a fixed header (magic, format
// version, the digest of the geometry and bake settings it was baked from, the payload size
// and a checksum of the payload) followed by the Detour tile. A file that fails any check
// is not used: the caller bakes again and overwrites it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace zn {

// The digest a cache is keyed and checked by: the geometry, the bake settings and the
// cache format together, so a change to any of them retires old files.
uint64_t navCacheSource(const NavGeometry& geometry, const NavBakeSettings& settings);

// The bytes of a cache file for `payload` (the baked Detour tile) and back.
std::vector<unsigned char> encodeNavCache(uint64_t source, const std::vector<unsigned char>& payload);
// The payload of a cache file that passes every check; false with the reason otherwise.
bool decodeNavCache(const std::vector<unsigned char>& file, uint64_t source, std::vector<unsigned char>* payload,
                    std::string* why);

enum class NavCacheRead { Loaded, Missing, Rejected };
// Reads `path` into `mesh` when it exists and passes every check (including the tile check).
NavCacheRead readNavCache(const std::string& path, uint64_t source, NavMesh& mesh, std::string* why);
// Writes atomically (temporary file, sync, rename), so a kill never leaves half a file.
bool writeNavCache(const std::string& path, uint64_t source, const std::vector<unsigned char>& payload, std::string* why);

}  // namespace zn
