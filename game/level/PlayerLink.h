#pragma once
// What the level asks of the player body, whoever built it: the input's movement and look
// locks, run toggle and weapon slot, the controller's crouch, reload and aiming zoom, the
// crosshair on the player camera, and animation flags. These live in the character
// packages; they are reached by their field and operation names so the level works with
// any body that carries them, and skips what a body does not carry.
#include <string>

namespace zn {

class Object;

namespace player {

// Weapon slots of the player input: 0 no gun (the hammer is a separate mesh), 9 bare hands.
inline constexpr int kNoGunSlot = 0;
inline constexpr int kBareHandsSlot = 9;

void setFlag(Object* player, const std::string& field, bool value);
bool flag(Object* player, const std::string& field);
void toggleFlag(Object* player, const std::string& field);
void holdWeaponSlot(Object* player, int slot);
void endZoom(Object* player);
// The crosshair component on the player camera (a type whose name holds "rosshair").
void setCrosshair(Object* playerCam, bool on);
bool crosshairOn(Object* playerCam);

}  // namespace player
}  // namespace zn
