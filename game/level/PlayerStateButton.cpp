/*
 * Polls one bool on the player each late update and copies it to the button's image colour and the
 * optional lit object. Awake has to save the image's colour before the first LateUpdate overwrites
 * it, since that is the colour the off state goes back to.
 */
#include "game/level/PlayerStateButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/level/GameManager.h"

namespace zn {

void PlayerStateButton::describe(Type<PlayerStateButton>& t) {
    t.field("component", &PlayerStateButton::component)
        .field("field", &PlayerStateButton::field)
        .field("onColor", &PlayerStateButton::onColor)
        .field("lit", &PlayerStateButton::lit)
        .field("on", &PlayerStateButton::on);
}
ZN_COMPONENT(PlayerStateButton)

void PlayerStateButton::Awake() {
    if (auto* img = object().getComponent<UiImage>()) offColor_ = img->color;
}

void PlayerStateButton::LateUpdate() {
    Object* player = GameManager::instance ? GameManager::instance->player : nullptr;
    Component* c = player ? player->getComponent(component) : nullptr;
    if (c && !c->hasField(field)) {
        // The flag is not reset, so a wrong field name is logged once per button rather than every
        // frame.
        if (!warned_) logWarn("PlayerStateButton on ", object().name, ": ", component, " has no field ", field);
        warned_ = true;
        c = nullptr;
    }
    // A missing player, component or field gives an empty Value, which is not a bool, so the
    // button shows as off.
    const Value v = c ? c->get(field) : Value();
    on = v.isBool() && v.asBool();
    if (auto* img = object().getComponent<UiImage>()) img->color = on ? onColor : offColor_;
    if (lit && !lit->destroyed() && lit->activeSelf() != on) lit->SetActive(on);
}

}  // namespace zn
