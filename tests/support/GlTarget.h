#pragma once
// An offscreen GL context (SDL's offscreen driver) with a framebuffer of a given size
// bound, as the renderer leaves it for the UI; pixels read back for checks.
#include <cstdint>
#include <string>
#include <vector>

namespace zn::test {

class GlTarget {
public:
    // A GL 3.3 core context, or GL ES 3.0 with `gles`.
    GlTarget(int width, int height, bool gles = false);
    ~GlTarget();
    bool ok() const { return ok_; }
    void clear(float r, float g, float b);
    // RGBA8 rows from the top.
    std::vector<uint8_t> read() const;
    // Pixel at (x, y) with y up from the bottom, as the UI counts.
    uint32_t at(const std::vector<uint8_t>& px, int x, int y) const;
    bool writePng(const std::string& path) const;
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    void* window_ = nullptr;
    void* context_ = nullptr;
    unsigned fbo_ = 0, color_ = 0;
    bool ok_ = false;
};

}  // namespace zn::test
