/*
 * Keeps a static list of the enabled canvases and derives the draw order and the scale between
 * canvas units and render pixels. OnEnable and OnDisable maintain the list; drawOrder filters and
 * sorts a copy of it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"

namespace zn {

namespace {
std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> v;
    return v;
}
uint64_t gSerial = 0;
}  // namespace

void Canvas::describe(Type<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder).field("referenceHeight", &Canvas::referenceHeight);
}
ZN_COMPONENT(Canvas)

void Canvas::OnEnable() {
    auto& v = enabledCanvases();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    // Renewed at each enable: a canvas switched off and on again moves above others with the same
    // sortingOrder.
    enableSerial_ = ++gSerial;
}

void Canvas::OnDisable() {
    auto& v = enabledCanvases();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Canvas::OnDestroy() { OnDisable(); }

float Canvas::scaleFactor() const {
    // Written as a negation so that NaN is caught as well as zero and below.
    if (!(referenceHeight > 0)) {
        static bool told = false;
        if (!told) logWarn("Canvas on \"", object().name, "\": referenceHeight must be positive; using 650");
        told = true;
        return ui::renderSize().y / 650.0f;
    }
    return ui::renderSize().y / referenceHeight;
}

// A 2600x1300 render at referenceHeight 650 has scale 2 and size 1300x650.
Vec2 Canvas::size() const { return ui::renderSize() / scaleFactor(); }

std::vector<Canvas*> Canvas::drawOrder() {
    std::vector<Canvas*> v;
    for (Canvas* c : enabledCanvases()) {
        if (!c->isActiveAndEnabled()) continue;
        // A canvas inside another one is drawn as part of it.
        Object* p = c->object().parent();
        // Starting at the parent keeps the canvas from finding itself.
        if (p && p->getComponentInParent<Canvas>()) continue;
        v.push_back(c);
    }
    std::stable_sort(v.begin(), v.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->enableSerial_ < b->enableSerial_;
    });
    return v;
}

}  // namespace zn
