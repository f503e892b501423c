#include "engine/ui/Sprites.h"

#include <stb/stb_image.h>

#include <climits>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace zn::ui {

namespace {

using Shape = float (*)(float x, float y);  // coverage 0..1 at a point of the unit square

std::unique_ptr<UiTexture> drawShape(int size, Shape shape) {
    std::vector<uint8_t> px(size_t(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // 4x4 supersampling for smooth edges
            float cover = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    cover += shape((x + (sx + 0.5f) / 4) / size, (y + (sy + 0.5f) / 4) / size);
            px[(size_t(y) * size + x) * 4 + 3] = uint8_t(std::lround(cover / 16 * 255));
        }
    return std::make_unique<UiTexture>(size, size, std::move(px));
}

// Round shapes keep a pixel of margin: the outermost texels are only half sampled.
float circle(float x, float y) { return std::hypot(x - 0.5f, y - 0.5f) <= 0.485f ? 1.f : 0.f; }
float ring(float x, float y) {
    const float r = std::hypot(x - 0.5f, y - 0.5f);
    return r <= 0.49f && r >= 0.39f ? 1.f : 0.f;
}
// Rounded square, corner radius a quarter of the side (drawn nine-sliced).
float rounded(float x, float y) {
    const float r = 0.25f;
    const float dx = std::max({r - x, x - (1 - r), 0.f}), dy = std::max({r - y, y - (1 - r), 0.f});
    return dx * dx + dy * dy <= r * r ? 1.f : 0.f;
}
// A triangle pointing right.
float arrow(float x, float y) { return x >= 0.15f && x <= 0.85f && std::fabs(y - 0.5f) <= 0.5f * (0.85f - x) / 0.7f ? 1.f : 0.f; }

std::string spritePath(const std::string& name) {
    return Engine::current().config().contentDir + "/sprites/" + name + ".png";
}

// The PNG of a file sprite, or null with why it could not be read in `problem`.
std::unique_ptr<UiTexture> loadFile(const std::string& name, std::string& problem) {
    if (!Engine::exists() || Engine::current().config().contentDir.empty()) {
        problem = "no content folder to find the sprite file in";
        return nullptr;
    }
    const std::string path = spritePath(name);
    std::string bytes;
    if (!readWholeFile(path, bytes) || bytes.size() > size_t(INT_MAX)) {
        problem = "sprite file " + path + " is missing or cannot be read";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                                &w, &h, &n, 4);
    if (!data) {
        problem = "sprite file " + path + " is not a readable PNG";
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return std::make_unique<UiTexture>(w, h, std::move(px));
}

struct Loaded {
    std::unique_ptr<UiTexture> texture;
    std::string problem;  // why a file sprite has no texture
    bool warned = false;  // the failure has been logged
};

// A sprite drawn here or read from its file.
Loaded make(const std::string& name) {
    Loaded l;
    if (name == "circle") l.texture = drawShape(64, circle);
    else if (name == "ring") l.texture = drawShape(128, ring);
    else if (name == "arrow") l.texture = drawShape(64, arrow);
    else if (name == "rounded") {
        l.texture = drawShape(64, rounded);
        l.texture->border = {16, 16, 16, 16};
    } else {
        l.texture = loadFile(name, l.problem);
    }
    return l;
}

// Every sprite made, once. A file that fails is kept when `keepFailure` (a sprite drawn
// every frame must not read its file every frame) but not for a scene check, whose failure
// fails the load: checks of ever new broken names (a fuzzed file) leave nothing behind.
Loaded& lookUp(const std::string& name, bool keepFailure, Loaded& scratch) {
    static std::map<std::string, Loaded> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Loaded l = make(name);
    if (!l.texture && !keepFailure) {
        scratch = std::move(l);
        return scratch;
    }
    return cache[name] = std::move(l);
}

}  // namespace

UiTexture* sprite(const std::string& name) {
    if (name.empty()) return nullptr;
    Loaded scratch;
    Loaded& l = lookUp(name, true, scratch);
    if (!l.texture && !l.warned) {
        logWarn("UI sprite \"", name, "\": ", l.problem, "; drawn as plain colour");
        l.warned = true;
    }
    return l.texture.get();
}

std::string spriteProblem(const std::string& name) {
    if (name.empty()) return "";
    // Without a content folder (a bare engine in a test) only drawn sprites can be told
    // apart from files; a file sprite is then not checked.
    if (!Engine::exists() || Engine::current().config().contentDir.empty()) return "";
    Loaded scratch;
    return lookUp(name, false, scratch).problem;
}

UiTexture* externalTexture(unsigned glTexture) {
    static std::map<unsigned, std::unique_ptr<UiTexture>> cache;
    if (!glTexture) return nullptr;
    auto& slot = cache[glTexture];
    if (!slot) slot = std::make_unique<UiTexture>(glTexture);
    return slot.get();
}

}  // namespace zn::ui
