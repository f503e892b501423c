/*
 * Hands out shared textures by name, painting the built-in ones with small pixel functions and
 * decoding others from PNG files. A lookup tries the map of textures already made, then the recipe
 * table, then the folder, and stores what it finds so later requests get the same object. A name
 * found nowhere is stored too, pointing at the checker. Names registered by code go into a second
 * set, which the cleanup pass consults before it erases an entry. Only the id counter is atomic;
 * the map and the set expect calls from one thread at a time.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace zn {
namespace {

// Counting starts at 1, so no texture gets id 0 from here.
std::atomic<uint64_t> g_nextTextureId{1};
std::string g_folder;

// A function-local static is built on first use, so a call made during another file's static
// initialisation still finds a constructed map.
std::map<std::string, std::shared_ptr<Texture>>& library() {
    static std::map<std::string, std::shared_ptr<Texture>> lib;
    return lib;
}

// A stable hash noise so procedural textures look the same every run.
float hashNoise(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so large products and negative coordinates give the
    // same bits on each run.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits over 65535 give a value from 0 to 1, both ends included.
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Clamping comes first so the cast can't overflow; adding 0.5 rounds to nearest, so 0.5 becomes
// 128 and 1.0 becomes 255.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

using Painter = void (*)(Texture&);

void paintWhite(Texture& t) { std::fill(t.pixels().begin(), t.pixels().end(), uint8_t(255)); }

void paintChecker(Texture& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // Integer division makes 8-pixel squares: (0, 0) sums to 0 and is grey 90, (8, 0) sums
            // to 1 and is white.
            uint8_t v = ((x / 8 + y / 8) % 2) ? 255 : 90;
            t.setPixel(x, y, v, v, v);
        }
}

void paintWindows(Texture& t) {
    // The width must be at least 8, or cell is 0 and the divisions below fail. At 512 a cell is 64
    // pixels, and its window covers lx 13 to 51 and ly 17 to 53.
    const int cell = t.width() / 8;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            int cx = x / cell, cy = y / cell, lx = x % cell, ly = y % cell;
            float grain = 0.85f + 0.15f * hashNoise(x, y, 3);
            bool window = lx > cell / 5 && lx < cell - cell / 5 && ly > cell / 4 && ly < cell - cell / 6;
            if (!window) {
                float wall = 0.42f * grain;
                // Alpha 0 keeps the wall out of the emission mask; the frame and dark glass below
                // do the same.
                t.setPixel(x, y, toByte(wall), toByte(wall * 0.97f), toByte(wall * 0.93f), 0);
                continue;
            }
            // Hashing the cell instead of the pixel gives a whole window one value, so all its
            // panes agree on being lit.
            float pick = hashNoise(cx, cy, 11);
            bool lit = pick > 0.45f;
            bool frame = lx == cell / 2;  // the mullion between two panes
            if (frame) {
                t.setPixel(x, y, 40, 40, 42, 0);
            } else if (lit) {
                // Warm or cool interiors with a little light falloff towards the sill.
                float warm = hashNoise(cx, cy, 17);
                // Rows run bottom-up, so ly grows away from the sill and the light with it: about
                // 0.82 at ly 17 and 0.96 at ly 53.
                float fall = 0.75f + 0.25f * float(ly) / float(cell);
                float r = (warm > 0.3f ? 1.0f : 0.75f) * fall, g = (warm > 0.3f ? 0.82f : 0.85f) * fall,
                      b = (warm > 0.3f ? 0.5f : 1.0f) * fall;
                // Only picks above 0.45 get here, so the mask runs from about 0.78 up to 1 and lit
                // windows differ in strength.
                t.setPixel(x, y, toByte(r), toByte(g), toByte(b), toByte(0.6f + 0.4f * pick));
            } else {
                t.setPixel(x, y, 22, 26, 34, 0);  // dark glass
            }
        }
    t.alphaIsEmissionMask = true;
}

void paintAsphalt(Texture& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // Three grain sizes of 1, 4 and 16 pixels; the weights add up to 1, which keeps n
            // within 0 to 1 and v within 0.16 to 0.28.
            float n = 0.5f * hashNoise(x, y, 5) + 0.3f * hashNoise(x / 4, y / 4, 6) + 0.2f * hashNoise(x / 16, y / 16, 7);
            float v = 0.16f + 0.12f * n;
            t.setPixel(x, y, toByte(v), toByte(v), toByte(v * 1.05f));
        }
}

void paintBrick(Texture& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            int row = y / 8;
            // Odd rows shift by 8, half a brick: in row 1 the joint (bx 0) falls at x = 8, while
            // in row 0 it falls at x = 0 and 16.
            int bx = (x + (row % 2) * 8) % 16;
            bool mortar = (y % 8) == 0 || bx == 0;
            // The noise takes the brick's index, not the pixel, so each brick has one even shade.
            float n = hashNoise((x + (row % 2) * 8) / 16, row, 9);
            if (mortar) t.setPixel(x, y, 150, 145, 138);
            else t.setPixel(x, y, toByte(0.55f + 0.15f * n), toByte(0.25f + 0.08f * n), toByte(0.18f + 0.05f * n));
        }
}

void paintConcrete(Texture& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            float v = 0.55f + 0.15f * hashNoise(x, y, 21) + 0.1f * hashNoise(x / 8, y / 8, 22);
            t.setPixel(x, y, toByte(v), toByte(v), toByte(v * 0.97f));
        }
}

void paintCloth(Texture& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // The comparison counts as 1 or 0, giving diagonal bands two pixels wide: (0, 0) is
            // 1.0 and (2, 0) is 0.85.
            float v = 0.85f + 0.15f * float(((x + y) % 4) < 2);
            t.setPixel(x, y, toByte(v), toByte(v), toByte(v));
        }
}

void paintSkin(Texture& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            float v = 0.93f + 0.07f * hashNoise(x, y, 31);
            t.setPixel(x, y, toByte(v), toByte(v), toByte(v));
        }
}

// Effect textures: white with a shape in alpha, tinted by the particle colour.
void paintRadial(Texture& t, float power, float noise) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            // Pixel centres are mapped to -1..1, so the shape is symmetric. Distance 1 is the
            // middle of an edge; the corners lie beyond it and clamp to alpha 0.
            float dx = (float(x) + 0.5f) / float(t.width()) * 2 - 1, dy = (float(y) + 0.5f) / float(t.height()) * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::pow(std::clamp(1 - d, 0.0f, 1.0f), power);
            // Noise only lowers alpha: at 0.6 the factor runs from 0.4 to 1.
            if (noise > 0) a *= 1 - noise + noise * (0.6f * hashNoise(x / 4, y / 4, 41) + 0.4f * hashNoise(x / 2, y / 2, 42));
            t.setPixel(x, y, 255, 255, 255, toByte(a));
        }
    t.repeat = false;
}
void paintSoftDot(Texture& t) { paintRadial(t, 1.5f, 0); }
void paintSmoke(Texture& t) { paintRadial(t, 1.2f, 0.6f); }
void paintFlare(Texture& t) {
    // Has to run first: it writes the white colour and the base alpha that the streaks below only
    // raise.
    paintRadial(t, 3.0f, 0);
    // Thin horizontal and vertical streaks, the look of a lens catching a street lamp.
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            float dx = std::abs((float(x) + 0.5f) / float(t.width()) * 2 - 1);
            float dy = std::abs((float(y) + 0.5f) / float(t.height()) * 2 - 1);
            // Each streak fades slowly along its length and quickly across it: 0.05 off the axis,
            // exp(-3) leaves about 5 percent.
            float streak = std::max(std::pow(1 - dx, 6.0f) * std::exp(-dy * 60), std::pow(1 - dy, 6.0f) * std::exp(-dx * 60));
            uint8_t& a = t.pixels()[size_t((y * t.width() + x) * 4 + 3)];
            // Taking the larger value instead of the sum keeps the bright centre from being
            // flattened by the streaks.
            a = toByte(std::max(float(a) / 255.0f, streak * 0.8f));
        }
}
void paintSpark(Texture& t) { paintRadial(t, 4.0f, 0); }
void paintStreak(Texture& t) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            float dx = std::abs((float(x) + 0.5f) / float(t.width()) * 2 - 1);
            float dy = (float(y) + 0.5f) / float(t.height());
            // The sine fades both ends to nearly nothing and peaks halfway up; the squared term
            // narrows the streak sideways.
            float a = std::pow(std::clamp(1 - dx, 0.0f, 1.0f), 2.0f) * std::sin(dy * kPi);
            t.setPixel(x, y, 255, 255, 255, toByte(a));
        }
    t.repeat = false;
}

// Textures made from a recipe are square, with size as both width and height.
struct Recipe {
    const char* name;
    int size;
    Painter paint;
};

const Recipe kRecipes[] = {
    {"white", 4, paintWhite},       {"checker", 64, paintChecker}, {"windows", 512, paintWindows},
    {"asphalt", 128, paintAsphalt}, {"brick", 128, paintBrick},    {"concrete", 128, paintConcrete},
    {"skin", 32, paintSkin},        {"cloth", 32, paintCloth},     {"softdot", 64, paintSoftDot},
    {"smoke", 64, paintSmoke},      {"flare", 128, paintFlare},    {"spark", 32, paintSpark},
    {"streak", 16, paintStreak},
};

std::shared_ptr<Texture> loadPng(const std::string& path) {
    std::string bytes;
    // The decoder takes the length as an int, so larger files are turned away before the cast.
    if (!readWholeFile(path, bytes) || bytes.size() > size_t(INT_MAX)) {
        logWarn("texture: cannot read ", path);
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The decoder's first row is the top one, while pixels() runs bottom-up. The setting is global
    // to stb_image and stays on for later loads.
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for RGBA whatever the file holds, which the copy below relies on; n only
    // reports the file's own channel count.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()),
                                                &w, &h, &n, 4);
    if (!data) {
        logWarn("texture: cannot decode ", path, ": ", stbi_failure_reason());
        return nullptr;
    }
    auto t = std::make_shared<Texture>(w, h);
    std::copy(data, data + size_t(w) * size_t(h) * 4, t->pixels().begin());
    stbi_image_free(data);
    return t;
}

}  // namespace


// Sizes below 1 become 1 and the pixels start opaque white. The buffer is sized from the clamped
// members, so width_ and height_ must stay declared before pixels_.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(size_t(width_) * size_t(height_) * 4, 255),
      id_(g_nextTextureId++) {}

// Writes outside the image are ignored, so painters may overshoot. The revision is not raised
// here; that is left to markChanged().
void Texture::setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[size_t((y * width_ + x) * 4)];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

// Affects later lookups only: names already in the map keep the texture they have.
void setTextureFolder(const std::string& folder) { g_folder = folder; }

static std::set<std::string>& madeByCode() {
    static std::set<std::string> names;
    return names;
}

// The map is searched first, so registering a built-in name such as "brick" overrides its recipe.
// Holders of the replaced texture keep it alive; a null texture changes nothing.
void registerTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (!texture) return;
    library()[name] = std::move(texture);
    madeByCode().insert(name);
}

int dropUnusedTextures() {
    int dropped = 0;
    auto& lib = library();
    for (auto it = lib.begin(); it != lib.end();) {
        // A count of 1 means the map holds the last reference.
        if (it->second.use_count() == 1 && !madeByCode().count(it->first)) {
            it = lib.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

std::shared_ptr<Texture> textureByName(const std::string& nameIn) {
    const std::string name = nameIn.empty() ? "white" : nameIn;
    auto& lib = library();
    auto it = lib.find(name);
    if (it != lib.end()) return it->second;
    for (const Recipe& r : kRecipes)
        if (name == r.name) {
            auto t = std::make_shared<Texture>(r.size, r.size);
            // Painted before it is stored, so the map never holds a half-made recipe texture.
            r.paint(*t);
            return lib[name] = t;
        }
    if (!g_folder.empty()) {
        const std::string p = g_folder + "/" + name + ".png";
        if (fileReadable(p))
            if (auto t = loadPng(p)) return lib[name] = t;
    }
    logWarn("texture: no texture named \"", name, "\", showing the checker");
    // The inner call ends at once, since "checker" is in the recipe table. Storing the result is
    // what limits the warning to one per name; a PNG that fails to decode also ends here.
    return lib[name] = textureByName("checker");
}

}  // namespace zn
