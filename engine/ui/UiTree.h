#pragma once
// The layout pass: walks every enabled canvas, places each element and lists what it
// draws, bottom first. The UI raycast, the drawing and the tests read the result.
#include <vector>

#include "engine/ui/RectLayout.h"

namespace zn {

class Object;
class Graphic;
class RectTransform;

namespace ui {

struct UiNode {
    Object* object = nullptr;
    Rect local;         // the element's rectangle around its pivot, canvas units
    Affine2 toPixels;   // local to render pixels
    float alpha = 1;    // inherited opacity
    Rect clip{{-1e30f, -1e30f}, {1e30f, 1e30f}};  // render pixels; RectMask parents narrow it
};

struct UiDrawItem {
    Graphic* graphic = nullptr;
    int node = 0;
};

struct UiTree {
    std::vector<UiNode> nodes;
    std::vector<UiDrawItem> items;  // drawing order: later items are on top
    size_t overlayFrom = 0;         // the first item of an overlay canvas (items.size() if none)
    // The item the repaint hook draws under: the first active RepaintLayer's place, else
    // overlayFrom (over the game's canvases, under the overlays).
    size_t repaintAt = 0;
    bool repaintLayerSeen = false;
    // Lays out every canvas now. Pointers stay valid until objects are destroyed.
    void build();
};

// The tree of the last build (the UI system builds it each frame; the raycast rebuilds).
UiTree& uiTree();
// An element's bounds on screen, in render pixels (origin bottom left).
Rect pixelBounds(const UiNode& node);

}  // namespace ui

// The topmost element under a point (render pixels, origin bottom left) whose Image or
// Text is a raycast target, or nullptr. Inactive objects and disabled graphics are
// never hit.
Object* uiRaycast(Vec2 canvasPoint);
// Every element under the point that the raycast sees, topmost first.
std::vector<Object*> uiRaycastAll(Vec2 canvasPoint);

}  // namespace zn
