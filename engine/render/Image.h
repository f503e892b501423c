#pragma once
// An RGBA8 picture read back from a render target, rows top-down as in a PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zn {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel at (x, y) counted from the top-left, in 0..1; black outside the image.
    Color pixel(int x, int y) const;
    // Writes a PNG; false (logged) when the file cannot be written.
    bool writePng(const std::string& path) const;
    static Image readPng(const std::string& path);
};

}  // namespace zn
