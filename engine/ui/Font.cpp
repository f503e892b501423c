/*
 * Turns a string into textured quads: layoutText picks a face, takes its atlas for the wanted
 * pixel size, decodes the UTF-8, breaks it into lines and places a quad per visible glyph. Faces
 * load once and own their atlases, which are baked on first use and kept, so the texture pointer
 * in a TextLayout stays good for the run. Face metrics are fractions of the em and glyph boxes are
 * in atlas pixels; layoutText converts both to canvas units.
 */
#include "engine/ui/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cmath>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace zn::ui {

namespace {
// Latin-1 from the space, general punctuation (dashes, quotes, ellipsis) and the euro sign.
struct CharRange { int first, count; };
constexpr CharRange kRanges[] = {{32, 224}, {0x2010, 0x20}, {0x20AC, 1}};
// Must equal the sum of the counts in kRanges: it sizes the glyph tables that glyphIndex points
// into.
constexpr int kCharCount = 224 + 0x20 + 1;
// Index of a codepoint in the atlas, or -1.
int glyphIndex(int cp) {
    int base = 0;
    for (const CharRange& r : kRanges) {
        if (cp >= r.first && cp < r.first + r.count) return base + cp - r.first;
        base += r.count;
    }
    return -1;
}
// Prepared atlas sizes: text is drawn from the next one up, so scaling stays below 1.34x.
constexpr int kSizes[] = {10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128};
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
}  // namespace

struct FontFace::Info {
    stbtt_fontinfo font;
};

FontFace* FontFace::get(bool bold) {
    static std::unique_ptr<FontFace> faces[2];
    static bool tried[2] = {false, false};
    const int i = bold ? 1 : 0;
    // Marked before loading, so a missing or unreadable file is logged once and later calls just
    // return nullptr.
    if (!tried[i]) {
        tried[i] = true;
        const std::string path = std::string(kFontDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        std::string bytes;
        readWholeFile(path, bytes);
        std::vector<unsigned char> data(bytes.begin(), bytes.end());
        if (data.empty()) logError("UI font missing: ", path, " (texts will not show)");
        else {
            auto face = std::make_unique<FontFace>(std::move(data));
            if (face->info_) faces[i] = std::move(face);
            else logError("UI font unreadable: ", path);
        }
    }
    return faces[i].get();
}

FontFace::FontFace(std::vector<unsigned char> data) : data_(std::move(data)) {
    auto info = std::make_unique<Info>();
    // stb keeps a pointer into data_ instead of copying it, so data_ must stay unchanged as long
    // as info_ lives. On failure info_ stays null, which get() takes as unreadable.
    if (!stbtt_InitFont(&info->font, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) return;
    info_ = std::move(info);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    const float em = stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
    ascentEm_ = ascent * em;
    // Descent is negative below the baseline, so subtracting it adds: 1900, -480 and gap 0 at 2048
    // units per em give 2380 / 2048, about 1.16.
    lineHeightEm_ = (ascent - descent + gap) * em;
}

FontFace::~FontFace() = default;

float FontFace::kernEm(int a, int b) const {
    if (!info_) return 0;
    return stbtt_GetCodepointKernAdvance(&info_->font, a, b) * stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
}

// A request for 21 pixels gets the 24 atlas; above 128 the 128 one is used and drawn enlarged.
FontAtlas* FontFace::atlasFor(float pixels) {
    int size = kSizes[std::size(kSizes) - 1];
    for (int s : kSizes)
        if (s >= pixels) { size = s; break; }
    auto& slot = atlases_[size];
    if (!slot) slot = std::make_unique<FontAtlas>(*this, size);
    return slot.get();
}

FontAtlas::FontAtlas(FontFace& face, int pixelSize) : pixelSize_(pixelSize), glyphs_(kCharCount) {
    std::vector<stbtt_packedchar> chars(kCharCount);
    std::vector<unsigned char> alpha;
    const int oversample = pixelSize <= 24 ? 2 : 1;  // sharper small text
    // Grows 128x128, 256x128, 256x256, 512x256 ... until the glyphs fit.
    int w = 128, h = 128;
    // Each try starts over with a cleared image, and the glyph boxes are packed anew for the new
    // size.
    for (;;) {
        alpha.assign(size_t(w) * h, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), w, h, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pc, oversample, 1);
        stbtt_pack_range ranges[std::size(kRanges)];
        int base = 0;
        for (size_t r = 0; r < std::size(kRanges); ++r) {
            ranges[r] = {};
            // Makes stb read the size as the em, not as ascent to descent, to agree with kernEm
            // and the em metrics.
            ranges[r].font_size = STBTT_POINT_SIZE(float(pixelSize));
            ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
            ranges[r].num_chars = kRanges[r].count;
            ranges[r].chardata_for_range = chars.data() + base;
            base += kRanges[r].count;
        }
        const int ok = stbtt_PackFontRanges(&pc, face.data_.data(), 0, ranges, int(std::size(kRanges)));
        stbtt_PackEnd(&pc);
        // The width doubles first, so 4096x2048 is the last size tried and the loop ends.
        if (ok || w >= 4096) break;
        if (w == h) w *= 2;
        else h *= 2;
    }
    // White everywhere with the coverage in alpha, so the colour of the text comes from the
    // drawing side alone.
    std::vector<uint8_t> rgba(size_t(w) * h * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
    texture_ = std::make_unique<UiTexture>(w, h, std::move(rgba));

    for (int i = 0; i < kCharCount; ++i) {
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        // With x starting at 0, stb leaves the glyph's advance in it; the final 0 turns off
        // rounding to whole pixels.
        stbtt_GetPackedQuad(chars.data(), w, h, i, &x, &y, &q, 0);
        Glyph& g = glyphs_[size_t(i)];
        // stb gives y down from the baseline; the UI is y up.
        g.p0 = {q.x0, -q.y1};
        g.p1 = {q.x1, -q.y0};
        // stb's t1 is the bottom edge, so it goes with the lower corner p0.
        g.uv0 = {q.s0, q.t1};
        g.uv1 = {q.s1, q.t0};
        g.advance = x;
    }
}

FontAtlas::~FontAtlas() = default;

const FontAtlas::Glyph& FontAtlas::glyph(int cp) const {
    int i = glyphIndex(cp);
    if (i < 0) i = glyphIndex('?');
    return glyphs_[size_t(i)];
}

std::vector<int> decodeUtf8(const std::string& s) {
    std::vector<int> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) { out.push_back(c); ++i; continue; }
        // n is the number of continuation bytes, 0 for a byte that cannot start a sequence. For C3
        // A9, n is 1, the lead leaves 3, and (3 << 6) | 0x29 gives U+00E9.
        const size_t n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
        // The second test catches a sequence cut off by the end of the string, before the loop
        // would read past it.
        bool bad = n == 0 || i + n >= s.size();
        int cp = bad ? 0 : c & (0x3F >> n);
        for (size_t k = 1; !bad && k <= n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Skips just one byte, so decoding picks up again at the next valid start; a sequence cut
        // after two bytes gives two U+FFFD.
        if (bad) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

void layoutText(const std::string& text, const TextStyle& style, const Rect& box, TextLayout& out) {
    out.quads.clear();
    out.texture = nullptr;
    out.size = {0, 0};
    out.lines = 0;
    FontFace* face = FontFace::get(style.bold);
    // The result was reset above, so these cases return an empty layout with a null texture.
    if (!face || text.empty() || !(style.fontSize > 0)) return;
    FontAtlas* atlas = face->atlasFor(style.fontSize * std::max(style.pixelScale, 0.01f));
    out.texture = atlas->texture();
    // Font size 14 at pixelScale 1.5 needs 21 pixels, takes the 24 atlas and gets unit 14 / 24,
    // about 0.58.
    const float unit = style.fontSize / float(atlas->pixelSize());  // atlas pixels to canvas units
    const float maxWidth = box.size().x;

    // Break into lines: at newlines, and at spaces when a word would cross the box edge.
    struct Line { size_t begin, end; float width; };
    std::vector<Line> lines;
    const std::vector<int> cps = decodeUtf8(text);
    // Includes the kerning towards the next character. Measuring and placing both use it, so line
    // widths match where the pen ends up.
    auto advance = [&](size_t i) {
        float a = atlas->glyph(cps[i]).advance * unit;
        if (i + 1 < cps.size()) a += face->kernEm(cps[i], cps[i + 1]) * style.fontSize;
        return a;
    };
    size_t lineStart = 0, lastSpace = SIZE_MAX;
    float width = 0, widthAtSpace = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float a = advance(i);
        // Spaces may hang over the edge and never start a new line. The i > lineStart test keeps
        // at least one character on each line, even in a box narrower than a glyph.
        if (style.wrap && cps[i] != ' ' && width + a > maxWidth && i > lineStart) {
            if (lastSpace != SIZE_MAX) {
                // With 10-unit characters and a box of 45, "aa bbb" breaks at the second b: the
                // line "aa" gets width 20, the space is dropped, and the new line starts with the
                // first b, already 10 wide.
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
                width = 0;
                for (size_t k = lineStart; k < i; ++k) width += advance(k);
            } else {  // one long word: break it where it stops fitting
                lines.push_back({lineStart, i, width});
                lineStart = i;
                width = 0;
            }
            lastSpace = SIZE_MAX;
        }
        // The width is noted before the space is added, so a line broken here does not count it.
        if (cps[i] == ' ') { lastSpace = i; widthAtSpace = width; }
        width += a;
    }
    // Runs for the last line even when it is empty: text ending in a newline counts one more,
    // blank line.
    lines.push_back({lineStart, cps.size(), width});

    const float lineHeight = face->lineHeightEm() * style.fontSize * style.lineSpacing;
    const float blockHeight = lineHeight * float(lines.size());
    const int a = int(style.alignment);
    // Relies on the order of TextAnchor, three per row: MiddleRight is 5, so col is 2 and row 1.
    const int col = a % 3, row = a / 3;  // 0 left / upper, 1 centre / middle, 2 right / lower
    // y points up, so lines are placed downwards from the top of the block.
    float top = row == 0 ? box.max.y : row == 1 ? box.center().y + blockHeight * 0.5f : box.min.y + blockHeight;
    float widest = 0;
    out.quads.reserve(cps.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        // Trailing spaces do not count for alignment.
        float w = l.width;
        for (size_t k = l.end; k > l.begin && cps[k - 1] == ' '; --k) w -= advance(k - 1);
        widest = std::max(widest, w);
        float x = col == 0 ? box.min.x : col == 1 ? box.center().x - w * 0.5f : box.max.x - w;
        // The first baseline lies one ascent below the top, the others a line height further down
        // each.
        const float baseline = top - face->ascentEm() * style.fontSize - lineHeight * float(li);
        for (size_t i = l.begin; i < l.end; ++i) {
            const FontAtlas::Glyph& g = atlas->glyph(cps[i]);
            // A space has an empty box: it adds no quad but still moves the pen.
            if (g.p1.x > g.p0.x && g.p1.y > g.p0.y) {
                GlyphQuad q;
                q.p0 = {x + g.p0.x * unit, baseline + g.p0.y * unit};
                q.p1 = {x + g.p1.x * unit, baseline + g.p1.y * unit};
                q.uv0 = g.uv0;
                q.uv1 = g.uv1;
                out.quads.push_back(q);
            }
            x += advance(i);
        }
    }
    out.size = {widest, blockHeight};
    out.lines = int(lines.size());
}

}  // namespace zn::ui
