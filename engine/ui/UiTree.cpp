/*
 * Flattens the canvases into two lists, placed nodes and the graphics to draw, and answers point
 * queries from them. Parents are placed before their children because each child needs its
 * parent's rectangle, map, opacity and clip; the same order puts children on top, so raycasts read
 * the items backwards. All callers share one static tree, and a raycast rebuilds it, so references
 * into its lists do not survive a raycast.
 */
#include "engine/ui/UiTree.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RepaintLayer.h"
#include "engine/ui/Screen.h"

namespace zn::ui {

namespace {

// The pixel bounds of a rectangle under a map.
Rect pixelBounds(const Rect& r, const Affine2& m) {
    // All four corners are mapped because a rotation can make any of them the extreme one: a 100
    // by 100 square turned by 45 degrees has bounds about 141 wide.
    const Vec2 c[4] = {m.apply(r.min), m.apply({r.max.x, r.min.y}), m.apply(r.max), m.apply({r.min.x, r.max.y})};
    Rect b{c[0], c[0]};
    for (const Vec2& p : c) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

// Adds one node for the object, then recurses into its children. An inactive or destroyed object
// ends the walk for its whole subtree.
void walk(UiTree& tree, Object& o, const Rect& parentLocal, const Affine2& parentToPixels, float parentAlpha,
          const Rect& parentClip) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    RectTransform* rt = nullptr;
    bool masks = false;
    for (const auto& c : o.components()) {
        if (auto* layer = dynamic_cast<RepaintLayer*>(c.get()); layer && layer->enabled()) {
            // The item count so far marks the place: everything listed earlier is drawn under the
            // hook. Only the first layer found sets it; later ones change nothing.
            if (!tree.repaintLayerSeen) tree.repaintAt = tree.items.size();
            tree.repaintLayerSeen = true;
            continue;
        }
        if (!rt) {
            if (auto* r = dynamic_cast<RectTransform*>(c.get())) { rt = r; continue; }
        }
        if (auto* m = dynamic_cast<RectMask*>(c.get()); m && m->enabled()) { masks = true; continue; }
        // The node is not in the list yet, but nodes.size() is the index it will get, since
        // nothing else is added before it is pushed below. Adding a node in between would tie the
        // graphics to the wrong element.
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled())
            tree.items.push_back(UiDrawItem{g, int(tree.nodes.size())});
    }
    const Transform& t = o.transform();
    UiNode node;
    node.object = &o;
    Vec2 pivotPos;
    if (rt) {
        const RectPlacement p = rt->layout(parentLocal);
        node.local = p.local;
        pivotPos = p.pivotInParent;
    } else {
        // A plain object inside a canvas groups its children: same rectangle as its parent.
        node.local = parentLocal;
        pivotPos = Vec2(t.localPosition);
    }
    // The element's own map applies first and the parent's after it, so the result leads straight
    // from local units to render pixels.
    node.toPixels = parentToPixels * localAffine(pivotPos, uiRotationZ(t.localRotation), Vec2(t.localScale));
    // Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25.
    node.alpha = parentAlpha * (rt ? clamp01(rt->groupAlpha) : 1.0f);
    if (rt) rt->setLayoutResult(node.local, node.toPixels);
    // A mask narrows the clip of its children only; the masking element itself keeps its parent's
    // clip.
    node.clip = parentClip;
    Rect childClip = parentClip;
    if (masks) {
        // The clip is an upright box, so a rotated mask cuts to its bounds and not to its exact
        // shape. Nested masks intersect: 0 to 100 inside 50 to 200 leaves 50 to 100.
        const Rect b = pixelBounds(node.local, node.toPixels);
        childClip.min = glm::max(childClip.min, b.min);
        childClip.max = glm::min(childClip.max, b.max);
    }
    tree.nodes.push_back(node);
    // The recursion grows tree.nodes and may move its storage, so the children get values from a
    // local copy and not from a reference into the list.
    const UiNode saved = node;
    for (Transform* ch : t.children()) walk(tree, ch->object(), saved.local, saved.toPixels, saved.alpha, childClip);
}

}  // namespace

Rect pixelBounds(const UiNode& node) { return pixelBounds(node.local, node.toPixels); }

UiTree& uiTree() {
    static UiTree t;
    return t;
}

void UiTree::build() {
    nodes.clear();
    items.clear();
    overlayFrom = 0;
    repaintAt = 0;
    repaintLayerSeen = false;
    bool overlaySeen = false;
    const Vec2 screen = renderSize();
    for (Canvas* c : Canvas::drawOrder()) {
        // Draw order sorts overlays last: everything from the first one on is over the hook.
        if (c->isOverlay() && !overlaySeen) {
            overlaySeen = true;
            overlayFrom = items.size();
        }
        Object& o = c->object();
        const float k = c->scaleFactor();
        // The canvas size in its own units: a 1920 by 1080 screen at scale 1.5 gives 1280 by 720.
        // The root rectangle is centred on zero, so its corner (640, 360) maps to 960 + 960 = 1920
        // and 540 + 540 = 1080.
        const Vec2 size = screen / k;
        // The canvas object sits at the screen centre with the canvas scale, so world
        // positions of UI objects are render pixels.
        o.transform().localPosition = Vec3(screen * 0.5f, 0);
        o.transform().localScale = Vec3(k, k, 1);
        o.transform().localRotation = Quat(1, 0, 0, 0);
        UiNode root;
        root.object = &o;
        root.local = Rect{-size * 0.5f, size * 0.5f};
        root.toPixels = Affine2::translate(screen * 0.5f) * Affine2::scale({k, k});
        if (auto* rt = o.getComponent<RectTransform>()) rt->setLayoutResult(root.local, root.toPixels);
        // The canvas object's own graphics come first and so lie under its children. Only graphics
        // are read here; masks and repaint layers count from the children down.
        for (const auto& comp : o.components())
            if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled())
                items.push_back(UiDrawItem{g, int(nodes.size())});
        nodes.push_back(root);
        for (Transform* ch : o.transform().children())
            walk(*this, ch->object(), root.local, root.toPixels, 1.0f, root.clip);
    }
    // With no overlay the boundary is the end of the list. It must be settled before repaintAt,
    // which falls back to it.
    if (!overlaySeen) overlayFrom = items.size();
    if (!repaintLayerSeen) repaintAt = overlayFrom;
}

}  // namespace zn::ui

namespace zn {

namespace {
// The clip is tested in render pixels, the rectangle in local units through the inverse map, so a
// rotated element is hit by its true shape. The inverse has to succeed before inv is used. Opacity
// plays no part: an element faded to 0 can still be hit.
bool hits(const ui::UiTree& tree, const ui::UiDrawItem& it, Vec2 p) {
    if (!it.graphic->raycastTarget || !it.graphic->enabled()) return false;
    const ui::UiNode& n = tree.nodes[size_t(it.node)];
    ui::Affine2 inv;
    return n.clip.contains(p) && n.toPixels.inverse(inv) && n.local.contains(inv.apply(p));
}
}  // namespace

Object* uiRaycast(Vec2 p) {
    ui::UiTree& tree = ui::uiTree();
    // Rebuilt on each query, so changes made by a handler earlier in the same frame are already
    // seen.
    tree.build();
    for (auto it = tree.items.rbegin(); it != tree.items.rend(); ++it)
        if (hits(tree, *it, p)) return tree.nodes[size_t(it->node)].object;
    return nullptr;
}

std::vector<Object*> uiRaycastAll(Vec2 p) {
    ui::UiTree& tree = ui::uiTree();
    tree.build();
    std::vector<Object*> out;
    for (auto it = tree.items.rbegin(); it != tree.items.rend(); ++it)
        if (hits(tree, *it, p)) {
            Object* o = tree.nodes[size_t(it->node)].object;
            // An object's graphics are listed together, ahead of its children's, so comparing with
            // the last entry is enough to report it once.
            if (out.empty() || out.back() != o) out.push_back(o);
        }
    return out;
}

}  // namespace zn
