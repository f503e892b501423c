#pragma once
// Images for renderers: RGBA8 pixels kept on the CPU, uploaded by the renderer on first
// use. Textures come by name: a small library made in code (so the game has a look with
// no asset files) or a PNG from the texture folder.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zn {

class Texture {
public:
    Texture(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    std::vector<uint8_t>& pixels() { return pixels_; }  // width * height * 4, rows bottom-up
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    void markChanged() { ++revision_; }

    // The alpha channel masks the renderer's emission colour (lit windows of a facade)
    // instead of being ignored by opaque meshes.
    bool alphaIsEmissionMask = false;
    bool repeat = true;

    uint64_t id() const { return id_; }
    uint32_t revision() const { return revision_; }

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint32_t revision_ = 0;
};

// The texture for a renderer's "texture" name: "" and "white" give plain white; the
// library holds "checker", "windows" (a facade of 8 x 8 windows, some lit, alpha marks the
// lit ones), "asphalt", "brick", "concrete", "skin", "cloth", and the effect textures
// "softdot", "smoke", "flare", "spark", "streak". Other names load TEXTUREDIR/NAME.png;
// an unknown name logs once and gives the checker so the mistake shows.
std::shared_ptr<Texture> textureByName(const std::string& name);
// Where named PNG textures are looked for (the content folder's textures/).
void setTextureFolder(const std::string& folder);
// Adds or replaces a texture by name (textures made by game code).
void registerTexture(const std::string& name, std::shared_ptr<Texture> texture);
// Forgets the library's painted and loaded textures that nothing uses now; the next request
// paints or loads them again. Textures made by game code stay. Returns how many went.
int dropUnusedTextures();

}  // namespace zn
