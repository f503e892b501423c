/*
 * Lets a menu be driven by keys or a gamepad, and also holds a small component that spins its
 * object. Each frame Update finds the top showing layer, lets direction keys move focused_ among
 * that layer's usable buttons, drops a focus that no longer belongs there, handles confirm and
 * back, and finally places the highlight. The button list is rebuilt from the hierarchy whenever
 * it is needed, so buttons that appear, hide or become disabled are noticed without registration.
 */
#include "game/frontend/MenuFocus.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace zn {

void MenuFocus::describe(Type<MenuFocus>& t) {
    t.field("layers", &MenuFocus::layers).field("backButtons", &MenuFocus::backButtons)
        .field("firstFocus", &MenuFocus::firstFocus).field("highlight", &MenuFocus::highlight);
}
ZN_COMPONENT(MenuFocus)

namespace {

bool anyKeyDown(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (input().getKeyDown(n)) return true;
    return false;
}

// Walks depth first, parent before children, so the list follows hierarchy order and its front is
// the layer's default focus. An inactive object cuts off its whole branch, while a disabled button
// is left out but its children are still searched. A RectTransform is demanded because moveFocus
// measures between centres.
void collect(Object* o, std::vector<Button*>& out) {
    if (!o || !o->activeSelf()) return;
    if (auto* b = o->getComponent<Button>(); b && b->enabled() && b->interactable && o->getComponent<RectTransform>())
        out.push_back(b);
    for (Transform* c : o->transform().children()) collect(&c->object(), out);
}

Vec2 centreOf(Object* o) {
    auto* rt = o ? o->getComponent<RectTransform>() : nullptr;
    return rt ? rt->pixelCenter() : Vec2(0, 0);
}

void press(Object* button) {
    if (auto* b = button ? button->getComponent<Button>() : nullptr; b && button->activeInHierarchy()) b->Click();
}

}  // namespace

Object* MenuFocus::topLayer() const {
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (*it && (*it)->activeInHierarchy()) return *it;
    return nullptr;
}

std::vector<Button*> MenuFocus::buttonsOf(Object* layer) const {
    std::vector<Button*> out;
    collect(layer, out);
    return out;
}

void MenuFocus::moveFocus(Object* layer, float dx, float dy) {
    const auto buttons = buttonsOf(layer);
    if (buttons.empty()) {
        focused_ = nullptr;
        return;
    }
    bool focusedThere = false;
    for (Button* b : buttons) focusedThere = focusedThere || &b->object() == focused_;
    // With no valid focus in this layer, the key press only places one and moves nothing. The
    // layer's firstFocus entry wins over the front button, but only if it is among the buttons
    // usable now.
    if (!focusedThere) {
        focused_ = &buttons.front()->object();
        for (size_t i = 0; i < layers.size() && i < firstFocus.size(); ++i)
            for (Button* b : buttons)
                if (layers[i] == layer && &b->object() == firstFocus[i]) focused_ = firstFocus[i];
        return;
    }
    // The nearest button within 45 degrees of the pressed direction, sideways distance
    // counting double.
    const Vec2 from = centreOf(focused_);
    Object* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
        if (&b->object() == focused_) continue;
        const Vec2 d = centreOf(&b->object()) - from;
        const float along = d.x * dx + d.y * dy;
        const float across = std::fabs(d.x * dy - d.y * dx);
        // Example for Right from (100,100): a button at (200,160) has along 100 and across 60, so
        // it scores 220; one at (300,100) has along 200 and across 0, scores 200 and wins. The
        // limit of 1 on along drops buttons level with or behind the current one.
        if (along <= 1 || along < across) continue;
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = &b->object();
        }
    }
    if (best) focused_ = best;
}

void MenuFocus::frame(Object* button) {
    if (!highlight) return;
    if (!button || !keysUsed_) {
        highlight->SetActive(false);
        // Forgetting the framed button makes the next visible frame attach and stretch the
        // highlight again, even on the same button.
        framed_ = nullptr;
        return;
    }
    if (framed_ != button) {
        // The frame becomes the button's last child, so it draws over it and moves with it.
        highlight->transform().setParent(&button->transform(), false);
        if (auto* rt = highlight->getComponent<RectTransform>()) {
            // Anchors at the parent's corners plus these offsets keep the frame 6 units outside
            // the button on each side, whatever its size.
            rt->setAnchors({0, 0}, {1, 1});
            rt->setOffsetMin({-6, -6});
            rt->setOffsetMax({6, 6});
        }
        framed_ = button;
    }
    highlight->SetActive(true);
}

void MenuFocus::Update() {
    Object* layer = topLayer();
    if (!layer) {
        frame(nullptr);
        return;
    }
    // Pixel y grows upwards on the canvas: up is +y.
    struct Dir { std::initializer_list<const char*> keys; float dx, dy; };
    const Dir dirs[] = {{{"Up", "Gamepad DpUp"}, 0, 1},
                        {{"Down", "Gamepad DpDown"}, 0, -1},
                        {{"Left", "Gamepad DpLeft"}, -1, 0},
                        {{"Right", "Gamepad DpRight"}, 1, 0}};
    for (const Dir& d : dirs)
        if (anyKeyDown(d.keys)) {
            keysUsed_ = true;
            moveFocus(layer, d.dx, d.dy);
        }
    // A focus left on another layer (a popup opened or closed) is dropped.
    if (focused_) {
        bool there = false;
        for (Button* b : buttonsOf(layer)) there = there || &b->object() == focused_;
        if (!there) focused_ = nullptr;
    }
    if (anyKeyDown({"Return", "Space", "Gamepad A"}) && focused_) press(focused_);
    if (anyKeyDown({"Escape", "Gamepad B"})) {
        // Back needs no focus. It uses the layer found at the start of the frame, even if the
        // confirm press above has just changed what is showing.
        for (size_t i = 0; i < layers.size() && i < backButtons.size(); ++i)
            if (layers[i] == layer) press(backButtons[i]);
    }
    frame(focused_);
}

void Turntable::describe(Type<Turntable>& t) { t.field("degreesPerSecond", &Turntable::degreesPerSecond); }
ZN_COMPONENT(Turntable)

void Turntable::Update() {
    Transform& tr = transform();
    // Multiplying the step on the left turns the object about its parent's y axis, so a tilted
    // object keeps its tilt while it spins. At 20 degrees per second, a 0.05 s frame adds 1
    // degree.
    tr.localRotation = glm::angleAxis(glm::radians(degreesPerSecond * time().deltaTime), Vec3(0, 1, 0)) * tr.localRotation;
}

}  // namespace zn
