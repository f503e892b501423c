/*
 * Turns requests about the player into lookups by field or operation name through the scene access
 * helpers. A null player or a missing member makes a write do nothing and a read give false, so
 * callers need no checks of their own.
 */
#include "game/level/PlayerLink.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/level/SceneAccess.h"

namespace zn::player {
namespace {

Component* crosshair(Object* cam) {
    if (!cam) return nullptr;
    // The first letter is left out so that "Crosshair" and "crosshair" both match. Only the camera
    // object's own components are searched, not its children.
    for (auto& c : cam->components())
        if (c->typeName().find("rosshair") != std::string::npos) return c.get();
    return nullptr;
}

}  // namespace

void setFlag(Object* player, const std::string& field, bool value) { access::setField(player, field, value); }

bool flag(Object* player, const std::string& field) {
    Value v = access::getField(player, field);
    return v.isBool() && v.asBool();
}

void toggleFlag(Object* player, const std::string& field) {
    if (access::withField(player, field)) setFlag(player, field, !flag(player, field));
}

void holdWeaponSlot(Object* player, int slot) { access::call(player, "changeWeapon", {slot}); }

void endZoom(Object* player) { setFlag(player, "ZoomInput", false); }

void setCrosshair(Object* playerCam, bool on) {
    if (Component* c = crosshair(playerCam)) c->setEnabled(on);
}

bool crosshairOn(Object* playerCam) {
    Component* c = crosshair(playerCam);
    return c && c->enabled();
}

}  // namespace zn::player
