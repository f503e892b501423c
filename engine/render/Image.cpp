/*
 * Reads pixels from an RGBA8 picture and moves it to and from PNG files, logging failures and
 * reporting them as false or as an empty image.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/AtomicFile.h"

namespace zn {

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Four bytes per pixel, rows packed without padding: in an image 4 wide, pixel (1, 2) starts
    // at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &rgba[size_t((y * width + x) * 4)];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Image::writePng(const std::string& path) const {
    if (empty() || rgba.size() < size_t(width) * size_t(height) * 4) {
        logError("screenshot: nothing to write to ", path);
        return false;
    }
    // Encoded in memory and written in one atomic step: a kill mid-write leaves no half PNG.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
    };
    std::string error;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) || png.empty()) {
        logError("screenshot: cannot encode ", path);
        return false;
    }
    if (!writeFileAtomic(path, png, &error)) {
        logError("screenshot: cannot write ", path, ": ", error);
        return false;
    }
    return true;
}

Image Image::readPng(const std::string& path) {
    Image img;
    int n = 0;
    // The flip setting is global to stb_image, so it is cleared before loading to keep rows
    // top-down whatever other code chose.
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
    if (!data) {
        logWarn("image: cannot read ", path);
        // empty() looks only at the sizes, so zeroing them is what marks a failed read.
        img.width = img.height = 0;
        return img;
    }
    img.rgba.assign(data, data + size_t(img.width) * size_t(img.height) * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace zn
