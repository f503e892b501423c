/*
 * Turns pointer events into action lists and tints the graphics to match. A press sets pressed_
 * and runs onDown; the release or a disable, whichever comes first, clears it and runs onUp, so
 * one press is not let go twice. Handlers update their state first and then run a local copy of
 * the list, since an action may change the button.
 */
#include "engine/ui/Button.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace zn {

void Button::describe(Type<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("onDown", &Button::onDown)
        .field("onUp", &Button::onUp)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("tintChildren", &Button::tintChildren)
        .op("Click", &Button::Click);
}
ZN_COMPONENT(Button)

Color Button::currentTint() const {
    // Disabled wins over pressed: a button turned off while held shows disabledColor though
    // pressed_ is still true.
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

namespace {
void tintTree(Object& o, const Color& t) {
    for (Graphic* g : o.getComponents<Graphic>()) g->tint = t;
    for (Transform* c : o.transform().children()) tintTree(c->object(), t);
}
}  // namespace

// LateUpdate calls this too, so a direct write to interactable or a colour shows without
// setInteractable.
void Button::refreshLook() {
    const Color t = currentTint();
    if (tintChildren) {
        tintTree(object(), t);
        return;
    }
    for (Graphic* g : object().getComponents<Graphic>()) g->tint = t;
}

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // Copies: an action may change this button (or destroy the scene it is in).
    const ActionList actions = onClick;
    // A listener added by an action or by another listener first runs on the next click.
    const auto listeners = clickListeners;
    runActions(actions);
    for (const auto& fn : listeners)
        if (fn) fn();
}

void Button::onPointerDown(const PointerEvent&) {
    if (!interactable || !isActiveAndEnabled()) return;
    pressed_ = true;
    refreshLook();
    const ActionList actions = onDown;
    runActions(actions);
}

void Button::onPointerUp(const PointerEvent&) {
    // A press that was taken gets its release even when the button turned
    // non-interactable meanwhile: a held action must be let go.
    if (!pressed_) return;
    pressed_ = false;
    refreshLook();
    const ActionList actions = onUp;
    runActions(actions);
}

void Button::onPointerClick(const PointerEvent&) { Click(); }

void Button::OnDisable() {
    if (pressed_) {
        pressed_ = false;
        const ActionList actions = onUp;
        runActions(actions);
    }
}

}  // namespace zn
