/*
 * Runs the UI's part of a frame. Pointer events are turned into handler calls first, with the
 * pressed handler of each finger remembered by component id; later the layout tree is flattened
 * into one mesh, which goes to the renderer when there is something to draw on. Textures requested
 * through gui::drawTexture pass through a shared list that is cleared just before the OnGUI calls
 * and read right after them, so a request made before that point is lost.
 */
#include "engine/ui/UiSystem.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Pointer.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiTree.h"

namespace zn {

namespace {

// Repaint-hook draws of the current frame, in the order made.
std::vector<gui::DrawnTexture>& guiDraws() {
    static std::vector<gui::DrawnTexture> v;
    return v;
}

// The id is resolved anew for every event, so no handler pointer is kept from one event to the
// next, during which the component may have been destroyed.
PointerHandler* liveHandler(uint64_t id) { return dynamic_cast<PointerHandler*>(findLiveComponent(id)); }

void emitToast(ui::UiMesh& mesh, float detail) {
    const std::string text = currentToast();
    if (text.empty()) return;
    const Vec2 screen = ui::renderSize();
    // Sizes are designed for a screen 650 high and grow with it: at 1300 the font size is 48.
    const float k = screen.y / 650.0f;
    const float left = toastRemaining();
    // With 0.15 s left this gives 0.5; above 0.3 s it stays at 1.
    const float alpha = clamp01(left / 0.3f);  // fades out over its last 0.3 s
    ui::TextStyle style;
    style.fontSize = 24 * k;
    style.pixelScale = detail;
    style.alignment = ui::TextAnchor::MiddleCenter;
    style.wrap = true;
    const float maxWidth = screen.x * 0.7f;
    ui::TextLayout layout;
    // This first pass serves only to measure the wrapped text; the height of 1 is a placeholder
    // and the quads are replaced by the second pass.
    ui::layoutText(text, style, ui::Rect{{0, 0}, {maxWidth, 1}}, layout);
    const Vec2 pad{24 * k, 14 * k};
    const Vec2 box = layout.size + pad * 2.0f;
    // The box's lower edge stays at 14% of the screen height, 91 pixels on a 650 screen, so longer
    // texts grow upwards.
    const Vec2 ctr{screen.x * 0.5f, screen.y * 0.14f + box.y * 0.5f};
    const ui::Rect boxRect{ctr - box * 0.5f, ctr + box * 0.5f};
    UiImage::emitTextured(mesh, boxRect, ui::Affine2{}, ui::packColor({0.1f, 0.1f, 0.1f, 0.85f}, alpha), ui::sprite("rounded"),
                        boxRect);
    // Lay out again around the box centre now that its size is known.
    ui::layoutText(text, style, ui::Rect{ctr - Vec2(maxWidth, layout.size.y) * 0.5f, ctr + Vec2(maxWidth, layout.size.y) * 0.5f},
                   layout);
    const uint32_t white = ui::packColor({1, 1, 1, 1}, alpha);
    for (const auto& q : layout.quads) {
        // Corners run around the quad, and uv must follow the same order or the glyph comes out
        // twisted.
        const Vec2 pos[4] = {q.p0, {q.p1.x, q.p0.y}, q.p1, {q.p0.x, q.p1.y}};
        const Vec2 uv[4] = {q.uv0, {q.uv1.x, q.uv0.y}, q.uv1, {q.uv0.x, q.uv1.y}};
        mesh.quad(pos, uv, white, layout.texture);
    }
}

}  // namespace

namespace gui {

Vec2 screenSize() { return ui::renderSize(); }

// Only NaN and infinite rectangles are refused here. A zero texture or an empty rectangle is still
// recorded and appears in drawnThisFrame; emitGui passes over it when drawing.
void drawTexture(const Rect& r, unsigned glTexture) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) {
        logWarn("gui::drawTexture: rectangle is not a number; skipped");
        return;
    }
    guiDraws().push_back(DrawnTexture{r, glTexture});
}

const std::vector<DrawnTexture>& drawnThisFrame() { return guiDraws(); }

}  // namespace gui

// Climbs from the hit object to the root. A disabled handler does not stop the search, so an
// enabled one further up can still take the press. A null hit gives nullptr.
PointerHandler* UiSystem::handlerFor(Object* hit) {
    for (Object* o = hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) return h;
    return nullptr;
}

void UiSystem::beginFrame() {
    for (const PointerInput& p : input().takePointerEvents()) {
        const int finger = p.event.finger;
        switch (p.kind) {
            case PointerInput::Down: {
                PointerHandler* h = handlerFor(uiRaycast(p.event.position));
                auto* c = dynamic_cast<Component*>(h);
                if (!h || !c) break;
                // Stored before the callback, so fingerOnUi is already true inside onPointerDown,
                // and the component is not touched after a call that may destroy it. A press that
                // finds no handler stores nothing, and the later moves and release of that finger
                // are then ignored.
                pressed_[finger] = c->id();
                h->onPointerDown(p.event);
                break;
            }
            case PointerInput::Move: {
                auto it = pressed_.find(finger);
                if (it == pressed_.end()) break;
                // The drag goes to the handler that took the press, wherever the finger is now.
                if (PointerHandler* h = liveHandler(it->second)) h->onDrag(p.event, p.delta);
                break;
            }
            case PointerInput::Up: {
                auto it = pressed_.find(finger);
                if (it == pressed_.end()) break;
                const uint64_t id = it->second;
                // The id is copied first because erasing invalidates the iterator. Erasing before
                // the callbacks means the finger no longer counts as on the UI while they run.
                pressed_.erase(it);
                PointerHandler* h = liveHandler(id);
                if (!h) break;
                h->onPointerUp(p.event);
                // The release may have destroyed or moved things: look again.
                if (liveHandler(id) == h && handlerFor(uiRaycast(p.event.position)) == h) h->onPointerClick(p.event);
                break;
            }
        }
    }
}

void UiSystem::buildFrame(float detail) {
    mesh_.clear();
    ui::UiTree& tree = ui::uiTree();
    tree.build();
    auto emitItems = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const ui::UiDrawItem& it = tree.items[i];
            const ui::UiNode& n = tree.nodes[size_t(it.node)];
            mesh_.setClip(n.clip.min, n.clip.max);
            // The square root of the determinant's size is the mean scale of the map: 2 by 8 gives
            // 4. Rotation does not change it, and fabs covers mirrored elements, whose determinant
            // is negative.
            const float pixelScale =
                detail * std::sqrt(std::fabs(n.toPixels.a * n.toPixels.d - n.toPixels.b * n.toPixels.c));
            it.graphic->emit(mesh_, n.local, n.toPixels, n.alpha, pixelScale);
        }
        // Without this the last element's mask would also cut the repaint hook's textures and the
        // toast.
        mesh_.clearClip();
    };
    // The game's canvases, then the repaint hook, then the overlays (ads) over both; a
    // RepaintLayer moves the hook down among the game's canvases.
    emitItems(0, tree.repaintAt);
    emitGui(mesh_);
    emitItems(tree.repaintAt, tree.items.size());
    emitToast(mesh_, detail);
}

void UiSystem::emitGui(ui::UiMesh& mesh) {
    // The repaint hook: OnGUI of every component, in the scenes' order.
    guiDraws().clear();
    if (Engine::exists()) Engine::current().scenes().forEachScene([](Scene& s) { s.runGUI(); });
    const float h = ui::renderSize().y;
    // The flip about the screen height also swaps the edges: on a 650 screen, y = 10 with height
    // 100 becomes the span from 540 to 640.
    for (const gui::DrawnTexture& d : guiDraws()) {
        // Screen rectangles are y down; the UI is y up.
        const ui::Rect r{{d.rect.x, h - d.rect.y - d.rect.height}, {d.rect.x + d.rect.width, h - d.rect.y}};
        if (d.glTexture && r.size().x > 0 && r.size().y > 0)
            UiImage::emitTextured(mesh, r, ui::Affine2{}, ui::packColor({1, 1, 1, 1}), ui::externalTexture(d.glTexture), r);
    }
}

void UiSystem::render() {
    // drawWhen_ is asked only when GL is there. The frame is built either way, since buildFrame
    // also runs OnGUI and refreshes the layout.
    const bool gl = ui::UiRenderer::glAvailable() && (!drawWhen_ || drawWhen_());
    buildFrame(gl ? ui::UiRenderer::viewportScale(ui::renderSize()) : 1.0f);
    if (gl) renderer_.draw(mesh_, ui::renderSize());
}

}  // namespace zn
