#include "game/level/HudKeys.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Pointer.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace zn {

void HudKeys::describe(Type<HudKeys>& t) { t.field("keys", &HudKeys::keys).field("buttons", &HudKeys::buttons); }
ZN_COMPONENT(HudKeys)

void HudKeys::Start() {
    if (keys.size() != buttons.size())
        logWarn("HudKeys ", object().name, ": ", keys.size(), " keys for ", buttons.size(),
                " buttons; the extra ones are ignored");
}

namespace {

// Whether a finger could press the control now: it is shown, and nothing drawn over it
// (a panel's dim, a full-screen ad) takes a tap at its centre. The pause button under the
// pause panel's dim, for one, takes no key while the game is paused.
bool reachable(Object* button) {
    if (!button || button->destroyed() || !button->activeInHierarchy()) return false;
    auto* rect = button->getComponent<RectTransform>();
    if (!rect) return true;  // a control outside any canvas has nothing drawn over it
    Object* top = uiRaycast(rect->pixelCenter());
    for (Object* o = top; o; o = o->parent())
        if (o == button) return true;
    // Nothing under the centre at all (a control without a raycast target) is not covered.
    return top == nullptr;
}

// False when the control cannot be reached: a hidden or covered control takes no key.
template <class F> bool forHandlers(Object* button, F&& f) {
    if (!reachable(button)) return false;
    for (auto& c : button->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled()) f(*h);
    return true;
}

}  // namespace

void HudKeys::Update() {
    const size_t n = std::min(keys.size(), buttons.size());
    const PointerEvent ev;
    held_.resize(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (input().getKeyDown(keys[i]))
            held_[i] = forHandlers(buttons[i], [&](PointerHandler& h) { h.onPointerDown(ev); });
        // Only the control that took the key's press gets its release: a key that opened
        // a panel must not also click a button that appeared under it.
        if (input().getKeyUp(keys[i]) && held_[i]) {
            held_[i] = false;
            forHandlers(buttons[i], [&](PointerHandler& h) {
                h.onPointerUp(ev);
                h.onPointerClick(ev);
            });
        }
    }
}

}  // namespace zn
