#include "game/level/HudKeys.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Pointer.h"
#include "engine/input/Input.h"

namespace zn {

void HudKeys::describe(Type<HudKeys>& t) { t.field("keys", &HudKeys::keys).field("buttons", &HudKeys::buttons); }
ZN_COMPONENT(HudKeys)

void HudKeys::Start() {
    if (keys.size() != buttons.size())
        logWarn("HudKeys ", object().name, ": ", keys.size(), " keys for ", buttons.size(),
                " buttons; the extra ones are ignored");
}

namespace {

// False when the control is hidden: a hidden control takes no key.
template <class F> bool forHandlers(Object* button, F&& f) {
    if (!button || button->destroyed() || !button->activeInHierarchy()) return false;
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
