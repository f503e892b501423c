/*
 * Collects a frame's quads and fans as vertices, indices and draw commands, and manages the
 * textures they sample. A shape passes the clip test, then useTexture asks the texture for its
 * place, which packs a small image into a shared atlas page on first use. Shapes drawn in a row
 * from the same page extend one command. GL is touched only in glName and the destructor, so a
 * page may gain pixels before or after its upload; markDirtyRows records the rows still to send.
 */
#include "engine/ui/UiMesh.h"

#include <epoxy/gl.h>
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <memory>

namespace zn::ui {

// A 2048 x 2048 page that small textures are copied into as they are first drawn.
class UiAtlasPage {
public:
    static constexpr int kSide = 2048;
    static constexpr int kMaxPacked = 1024;  // larger textures keep their own
    UiAtlasPage() : texture(kSide, kSide, std::vector<uint8_t>(size_t(kSide) * kSide * 4, 0)), nodes(kSide) {
        stbrp_init_target(&ctx, kSide, kSide, nodes.data(), int(nodes.size()));
    }
    // Copies the pixels in; false when the page is full.
    bool add(int w, int h, const uint8_t* rgba, UiTexturePlace& out) {
        stbrp_rect r{};
        r.w = w + 2;  // a pixel of space around each, so filtering does not bleed
        r.h = h + 2;
        if (!stbrp_pack_rects(&ctx, &r, 1) || !r.was_packed) return false;
        // Steps past the one-pixel margin, which stays transparent because only the inner w x h
        // pixels are written.
        const int x0 = r.x + 1, y0 = r.y + 1;
        for (int y = 0; y < h; ++y)
            std::copy_n(rgba + size_t(y) * w * 4, size_t(w) * 4, texture.rgba_.begin() + (size_t(y0 + y) * kSide + x0) * 4);
        // The page may already be in GL; its next glName call sends these rows.
        texture.markDirtyRows(y0, y0 + h);
        out.source = &texture;
        // Texel centres at both ends: sampling never reaches the neighbours.
        out.uvOffset = {(x0 + 0.5f) / kSide, (y0 + 0.5f) / kSide};
        // One less than the side is the distance from first to last texel centre. For w = 64 and
        // x0 = 1, u runs from 1.5 to 64.5 page pixels, and 64.5 is the centre of the last texel.
        out.uvScale = {(w - 1.0f) / kSide, (h - 1.0f) / kSide};
        return true;
    }
    UiTexture texture;

private:
    stbrp_context ctx{};
    std::vector<stbrp_node> nodes;
};

namespace {
// Pages are held by pointer because places keep the address of a page's texture, which must
// survive this vector growing.
std::vector<std::unique_ptr<UiAtlasPage>>& pages() {
    static std::vector<std::unique_ptr<UiAtlasPage>> p;
    return p;
}
}  // namespace

const UiTexturePlace& UiTexture::white() {
    static UiTexturePlace place = [] {
        UiTexture w(4, 4, std::vector<uint8_t>(64, 255));
        // Copies the patch into a page, so the place stays good after w is destroyed.
        UiTexturePlace p = w.place();
        // The middle of the patch: pure white whatever the filtering.
        p.uvOffset = p.map({0.5f, 0.5f});
        // Must follow the offset, which needed the old scale. With zero here any uv lands on that
        // one white point.
        p.uvScale = {0, 0};
        return p;
    }();
    return place;
}

const UiTexturePlace& UiTexture::place() {
    if (placed_) return place_;
    // Set before the early returns too, so the choice is made once and the image is never packed
    // twice.
    placed_ = true;
    place_.source = this;
    // These keep their own texture: an external one has no pixels here to copy, and a side of one
    // pixel would get a uv scale of zero.
    if (externalGl_ || width_ > UiAtlasPage::kMaxPacked || height_ > UiAtlasPage::kMaxPacked || width_ < 2 ||
        height_ < 2)
        return place_;
    // Older pages come first, since a small image may still fit where a larger one did not.
    for (auto& page : pages())
        if (page->add(width_, height_, rgba_.data(), place_)) return place_;
    pages().push_back(std::make_unique<UiAtlasPage>());
    if (!pages().back()->add(width_, height_, rgba_.data(), place_)) place_ = UiTexturePlace{this};
    return place_;
}

UiTexture::UiTexture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

void UiTexture::markDirtyRows(int from, int to) {
    if (!gl_) return;  // not uploaded yet: the first upload takes everything
    // Joins the new rows with those still waiting: 10 to 20 and then 50 to 60 become 10 to 60, one
    // upload that also resends the rows between.
    dirtyFrom_ = dirty_ ? std::min(dirtyFrom_, from) : from;
    dirtyTo_ = dirty_ ? std::max(dirtyTo_, to) : to;
    dirty_ = true;
}

UiTexture::~UiTexture() {
    // Textures outliving their context (process exit) are left to the driver.
    if (gl_ && currentGlContext() == glContext_) glDeleteTextures(1, &gl_);
}

unsigned UiTexture::glName() {
    if (externalGl_) return externalGl_;
    const GlContextId ctx = currentGlContext();
    if (gl_ && ctx != glContext_) {
        // Another context (a new window): the old name means nothing here.
        gl_ = 0;
        dirty_ = false;
    }
    glContext_ = ctx;
    if (!gl_ && width_ > 0 && height_ > 0) {
        glGenTextures(1, &gl_);
        glBindTexture(GL_TEXTURE_2D, gl_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        dirty_ = false;
    } else if (gl_ && dirty_) {
        // Only the rows that changed: a new font size lands in a band of the page.
        glBindTexture(GL_TEXTURE_2D, gl_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Whole rows are sent, so the data starts at row dirtyFrom_ and needs no row length
        // setting.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyFrom_, width_, dirtyTo_ - dirtyFrom_, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba_.data() + size_t(dirtyFrom_) * width_ * 4);
        dirty_ = false;
    }
    // Still 0 for a texture without a size, as there is nothing to upload.
    return gl_;
}

uint32_t packColor(const Color& c, float alphaScale) {
    // Adding a half rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps a
    // value above 1 from spilling into the next channel's bits.
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a * alphaScale) << 24;
}

void UiMesh::clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

// Counts the indices in advance: the caller must append exactly newIndices of them right after
// this call, or the command's range goes wrong.
const UiTexturePlace& UiMesh::useTexture(UiTexture* texture, uint32_t newIndices) {
    const UiTexturePlace& place = texture ? texture->place() : UiTexture::white();
    // Looks only at the last command. Joining an earlier one with the same texture would draw this
    // shape beneath those added in between.
    if (commands.empty() || commands.back().texture != place.source)
        commands.push_back(UiDrawCmd{place.source, uint32_t(indices.size()), 0});
    commands.back().indexCount += newIndices;
    return place;
}

bool UiMesh::touchesClip(const Vec2* p, int n) const {
    Vec2 lo = p[0], hi = p[0];
    for (int i = 1; i < n; ++i) {
        lo = glm::min(lo, p[i]);
        hi = glm::max(hi, p[i]);
    }
    // Tests the bounding box with strict comparisons, so a shape that merely shares an edge with
    // the clip is dropped.
    return hi.x > clipMin_.x && hi.y > clipMin_.y && lo.x < clipMax_.x && lo.y < clipMax_.y;
}

void UiMesh::quad(const Vec2 pIn[4], const Vec2 uvIn[4], uint32_t rgba, UiTexture* texture) {
    if (!touchesClip(pIn, 4)) return;
    Vec2 p[4] = {pIn[0], pIn[1], pIn[2], pIn[3]}, uv[4] = {uvIn[0], uvIn[1], uvIn[2], uvIn[3]};
    // Axis-aligned (corners lower-left, lower-right, upper-right, upper-left): cut to the clip.
    const bool aligned = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x &&
                         p[0].x < p[1].x && p[0].y < p[3].y;
    if (aligned && (p[0].x < clipMin_.x || p[0].y < clipMin_.y || p[2].x > clipMax_.x || p[2].y > clipMax_.y)) {
        const Vec2 lo = glm::max(p[0], clipMin_), hi = glm::min(p[2], clipMax_);
        const Vec2 size = p[2] - p[0];
        auto uvAt = [&](Vec2 q) {
            const float fx = (q.x - p[0].x) / size.x, fy = (q.y - p[0].y) / size.y;
            const Vec2 bottom = glm::mix(uvIn[0], uvIn[1], fx), top = glm::mix(uvIn[3], uvIn[2], fx);
            return glm::mix(bottom, top, fy);
        };
        const Vec2 c[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        for (int i = 0; i < 4; ++i) {
            p[i] = c[i];
            uv[i] = uvAt(c[i]);
        }
    }
    // Comes before the indices are appended, because a new command starts at the current index
    // count.
    const UiTexturePlace& place = useTexture(texture, 6);
    const uint32_t base = uint32_t(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back(UiVertex{p[i], place.map(uv[i]), rgba});
    // Two triangles share the diagonal from corner 0 to corner 2, so four vertices serve six
    // indices.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void UiMesh::fan(const Vec2* p, const Vec2* uv, int n, uint32_t rgba, UiTexture* texture) {
    // Checked before the count below, since fewer than three points make no triangle and n - 2
    // would be zero or less.
    if (n < 3 || !touchesClip(p, n)) return;
    const UiTexturePlace& place = useTexture(texture, uint32_t(3 * (n - 2)));
    const uint32_t base = uint32_t(vertices.size());
    for (int i = 0; i < n; ++i) vertices.push_back(UiVertex{p[i], place.map(uv[i]), rgba});
    // Each triangle joins p[0] to one outer edge. Five points give (0,1,2), (0,2,3) and (0,3,4):
    // nine indices, matching the 3 * (n - 2) announced above.
    for (int i = 1; i + 1 < n; ++i) {
        indices.push_back(base);
        indices.push_back(base + uint32_t(i));
        indices.push_back(base + uint32_t(i + 1));
    }
}

}  // namespace zn::ui
