#pragma once
// Shared set-up of the fuzz targets: a headless engine whose content folder is a scratch
// copy of content/ (templates and settings linked in), so a target can put its input where
// the game would read it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zn::fuzz {

// Creates the engine once; returns the scratch content folder.
const std::string& setUp();
std::string text(const uint8_t* data, size_t size);
// Writes `text` to `path`, replacing it.
void put(const std::string& path, const std::string& text);

}  // namespace zn::fuzz
