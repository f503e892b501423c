/*
 * Lays a string out as glyph quads and emits them into the frame's mesh. emit gets the quads from
 * layoutFor in the element's local units and maps their corners to pixels itself, so moving or
 * fading a label reuses the cached layout.
 */
#include "engine/ui/Text.h"

namespace zn {

void Text::describe(Type<Text>& t) {
    t.inherit<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing);
}
ZN_COMPONENT(Text)

const ui::TextLayout& Text::layoutFor(const ui::Rect& box, float pixelScale) {
    ui::TextStyle style;
    style.fontSize = float(fontSize);
    style.pixelScale = pixelScale;
    style.alignment = alignment;
    style.wrap = wrap;
    style.bold = bold;
    style.lineSpacing = lineSpacing;
    // Compares each input of layoutText. A new style field must join this test, or a label would
    // keep its old layout when only that field changes.
    const bool same = cached_ && text == cachedText_ && box.min == cachedBox_.min && box.max == cachedBox_.max &&
                      style.fontSize == cachedStyle_.fontSize && style.pixelScale == cachedStyle_.pixelScale &&
                      style.alignment == cachedStyle_.alignment && style.wrap == cachedStyle_.wrap &&
                      style.bold == cachedStyle_.bold && style.lineSpacing == cachedStyle_.lineSpacing;
    if (!same) {
        ui::layoutText(text, style, box, layout_);
        cachedText_ = text;
        cachedStyle_ = style;
        cachedBox_ = box;
        cached_ = true;
    }
    return layout_;
}

void Text::emit(ui::UiMesh& mesh, const ui::Rect& local, const ui::Affine2& m, float alpha, float pixelScale) {
    const Color c = drawColor();
    // Invisible text returns before layoutFor, so it costs no layout.
    if (text.empty() || c.a * alpha <= 0.0f) return;
    const ui::TextLayout& l = layoutFor(local, pixelScale);
    const uint32_t rgba = ui::packColor(c, alpha);
    for (const ui::GlyphQuad& q : l.quads) {
        // p0 and p1 are opposite corners; the other two mix their coordinates. The uv array
        // follows the same order, which keeps each corner with its own texel.
        const Vec2 pos[4] = {m.apply(q.p0), m.apply({q.p1.x, q.p0.y}), m.apply(q.p1), m.apply({q.p0.x, q.p1.y})};
        const Vec2 uv[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
        mesh.quad(pos, uv, rgba, l.texture);
    }
}

}  // namespace zn
