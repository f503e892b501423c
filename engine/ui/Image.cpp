/*
 * Turns an image element into quads or a fan in a UI mesh. emit works out the colour, looks the
 * sprite up through a cache keyed by name, then turns the fill amount into a clip rectangle or a
 * radial fan. Rectangular shapes go on to emitTextured, which splits a bordered sprite into nine
 * pieces and cuts each one to the clip. Positions stay in the element's local units, y up, until
 * the affine map is applied to the corners.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Sprites.h"

namespace zn {

void UiImage::describe(Type<UiImage>& t) {
    t.inherit<Graphic>()
        .field("sprite", &UiImage::sprite)
        .field("fillAmount", &UiImage::fillAmount)
        .field("fillMethod", &UiImage::fillMethod)
        .field("fillOrigin", &UiImage::fillOrigin)
        .check("sprite", [](const UiImage& i) { return ui::spriteProblem(i.sprite); });
}
ZN_COMPONENT_NAMED(UiImage, "Image")

ui::UiTexture* UiImage::texture() {
    // The lookup result is kept until the name changes, even when it is null, so a sprite that
    // isn't found isn't looked up again on each draw.
    if (sprite != resolvedName_) {
        resolvedName_ = sprite;
        texture_ = ui::sprite(sprite);
    }
    return texture_;
}

namespace {

// Texture coordinates at a point of the rectangle: u left to right, v = 0 at the top row
// (or at the bottom for GL render textures).
struct UvMap {
    ui::Rect r;
    bool flipped;
    Vec2 at(Vec2 p) const {
        const Vec2 s = r.size();
        // An empty side gives 0 here instead of a division by zero.
        const float fx = s.x > 0 ? (p.x - r.min.x) / s.x : 0, fy = s.y > 0 ? (p.y - r.min.y) / s.y : 0;
        return {fx, flipped ? fy : 1 - fy};
    }
};

// One axis-aligned piece (local coordinates), clipped, with its own texture corners.
void piece(ui::UiMesh& mesh, const ui::Affine2& m, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const ui::Rect& clip,
           uint32_t rgba, ui::UiTexture* tex) {
    const Vec2 c0 = glm::max(p0, clip.min), c1 = glm::min(p1, clip.max);
    // Getting past this test also means p1 is beyond p0 on both axes, so the divisions in uvAt
    // can't be by zero.
    if (c0.x >= c1.x || c0.y >= c1.y) return;
    auto uvAt = [&](Vec2 p) {
        const Vec2 s = p1 - p0;
        // Interpolates over the uncut piece, so a clip hides part of the picture and doesn't
        // squeeze it. A piece 200 wide cut to its first 50 shows u from 0 to 0.25.
        return Vec2{lerp(uv0.x, uv1.x, (p.x - p0.x) / s.x), lerp(uv0.y, uv1.y, (p.y - p0.y) / s.y)};
    };
    const Vec2 corners[4] = {c0, {c1.x, c0.y}, c1, {c0.x, c1.y}};
    Vec2 pos[4], uv[4];
    for (int i = 0; i < 4; ++i) {
        pos[i] = m.apply(corners[i]);
        uv[i] = uvAt(corners[i]);
    }
    mesh.quad(pos, uv, rgba, tex);
}

}  // namespace

void UiImage::emitTextured(ui::UiMesh& mesh, const ui::Rect& local, const ui::Affine2& m, uint32_t rgba,
                         ui::UiTexture* tex, const ui::Rect& clip) {
    const UvMap uvs{local, tex && tex->flippedRows()};
    if (!tex || tex->border == Vec4(0, 0, 0, 0)) {
        piece(mesh, m, local.min, local.max, uvs.at(local.min), uvs.at(local.max), clip, rgba, tex);
        return;
    }
    // Nine slices: corners keep their size (one canvas unit per sprite pixel, shrunk when
    // the rectangle is smaller than two borders), edges and middle stretch.
    const Vec2 size = local.size();
    const float w = float(tex->width()), h = float(tex->height());
    float l = tex->border.x, b = tex->border.y, r = tex->border.z, t = tex->border.w;
    // Borders of 20 + 20 in a width of 30 give kx = 0.75, so each shrinks to 15 and the middle
    // column vanishes. The 1e-3 floor covers a sprite with borders on the other axis only.
    const float kx = std::min(1.0f, size.x / std::max(l + r, 1e-3f)), ky = std::min(1.0f, size.y / std::max(b + t, 1e-3f));
    const float xs[4] = {local.min.x, local.min.x + l * kx, local.max.x - r * kx, local.max.x};
    const float ys[4] = {local.min.y, local.min.y + b * ky, local.max.y - t * ky, local.max.y};
    const float us[4] = {0, l / w, 1 - r / w, 1};
    // Rows run bottom to top while v runs top to bottom: a bottom border of 16 in a 64 pixel
    // sprite puts vs[1] at 0.75.
    const float vs[4] = {1, 1 - b / h, t / h, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                piece(mesh, m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, clip,
                      rgba, tex);
}

void UiImage::emit(ui::UiMesh& mesh, const ui::Rect& local, const ui::Affine2& m, float alpha, float) {
    const Color c = drawColor();
    if (c.a * alpha <= 0.0f) return;
    const uint32_t rgba = ui::packColor(c, alpha);
    ui::UiTexture* tex = texture();
    // A NaN or infinite amount counts as completely filled.
    const float f = std::isfinite(fillAmount) ? clamp01(fillAmount) : 1.0f;
    if (f <= 0) return;
    ui::Rect clip = local;
    const Vec2 size = local.size();
    if (f < 1 && fillMethod == FillMethod::Horizontal) {
        if (fillOrigin == 1) clip.min.x = local.max.x - size.x * f;
        else clip.max.x = local.min.x + size.x * f;
    } else if (f < 1 && fillMethod == FillMethod::Vertical) {
        if (fillOrigin == 1) clip.min.y = local.max.y - size.y * f;
        else clip.max.y = local.min.y + size.y * f;
    } else if (f < 1 && fillMethod == FillMethod::Radial360) {
        // A fan from the centre, clockwise from twelve o'clock, through the corners it
        // sweeps past, to the perimeter point at the fill angle.
        const Vec2 ctr = local.center(), half = size * 0.5f;
        if (half.x <= 0 || half.y <= 0) return;
        const UvMap uvs{local, tex && tex->flippedRows()};
        auto edge = [&](float ang) {
            const Vec2 d{std::sin(ang), std::cos(ang)};
            const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
            const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
            return ctr + d * std::min(tx, ty);
        };
        const float end = f * 2 * kPi, cornerAng = std::atan2(half.x, half.y);
        // Clockwise angles of the top right, bottom right, bottom left and top left corners; 45,
        // 135, 225 and 315 degrees for a square.
        const float corners[4] = {cornerAng, kPi - cornerAng, kPi + cornerAng, 2 * kPi - cornerAng};
        // At most seven points are used: the centre, the start, four corners and the end. A
        // half-filled square has five.
        Vec2 pts[8], uv[8];
        int n = 0;
        pts[n++] = ctr;
        pts[n++] = edge(0);
        for (float ca : corners)
            if (ca < end) pts[n++] = edge(ca);
        pts[n++] = edge(end);
        for (int i = 0; i < n; ++i) {
            // Texture coordinates must be taken before the next line overwrites the local point
            // with its mapped position.
            uv[i] = uvs.at(pts[i]);
            pts[i] = m.apply(pts[i]);
        }
        mesh.fan(pts, uv, n, rgba, tex);
        return;
    }
    emitTextured(mesh, local, m, rgba, tex, clip);
}

}  // namespace zn
