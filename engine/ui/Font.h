#pragma once
// TrueType text through stb_truetype: glyph atlases baked per pixel size on first use, and
// line layout (wrapping, alignment) in canvas units. Metrics need no GL; the atlas image
// goes to GL only when text is drawn.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RectLayout.h"
#include "engine/ui/UiMesh.h"

namespace zn::ui {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct GlyphQuad {
    Vec2 p0, p1;    // lower-left and upper-right corner, canvas units, y up
    Vec2 uv0, uv1;  // matching texture coordinates (uv0.y is the bottom edge)
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    UiTexture* texture = nullptr;
    Vec2 size{0, 0};  // the laid-out block: widest line by the lines' height
    int lines = 0;
};

struct TextStyle {
    float fontSize = 14;     // em size in canvas units
    float pixelScale = 1;    // render pixels per canvas unit: picks the atlas size
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool bold = false;
    float lineSpacing = 1;
};

class FontAtlas;

// One font file. Faces live for the whole run.
class FontFace {
public:
    // DejaVu Sans, or DejaVu Sans Bold; nullptr (and one log line) when the file is missing.
    static FontFace* get(bool bold);
    explicit FontFace(std::vector<unsigned char> data);
    ~FontFace();

    // The atlas baked at the smallest prepared size at least `pixels` high.
    FontAtlas* atlasFor(float pixels);
    // Advance of one line, in units of the em size.
    float lineHeightEm() const { return lineHeightEm_; }
    float ascentEm() const { return ascentEm_; }
    float kernEm(int a, int b) const;

private:
    friend class FontAtlas;
    std::vector<unsigned char> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    float ascentEm_ = 0.8f, lineHeightEm_ = 1.2f;
    std::map<int, std::unique_ptr<FontAtlas>> atlases_;
};

class FontAtlas {
public:
    FontAtlas(FontFace& face, int pixelSize);
    ~FontAtlas();
    int pixelSize() const { return pixelSize_; }
    UiTexture* texture() { return texture_.get(); }
    // Glyph box relative to the pen at the baseline (y up) and advance, in atlas pixels.
    struct Glyph { Vec2 p0, p1, uv0, uv1; float advance = 0; };
    const Glyph& glyph(int codepoint) const;

private:
    int pixelSize_;
    std::vector<Glyph> glyphs_;  // Latin-1, punctuation, euro
    std::unique_ptr<UiTexture> texture_;
};

// Decodes UTF-8; bad bytes become U+FFFD.
std::vector<int> decodeUtf8(const std::string& s);

// Lays `text` out inside `box` (canvas units, y up). Characters outside Latin-1, the
// general punctuation block and the euro sign show as '?'.
void layoutText(const std::string& text, const TextStyle& style, const Rect& box, TextLayout& out);

}  // namespace zn::ui
