#pragma once
// The player's input: the movement stick or W A S D, taken relative to where the camera
// looks, the run toggle, crouch, jump, the held gun and the aiming-zoom toggle. Scripted
// moments lock it (`lockmovement`, `canGetXY`).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ThirdPersonController;

class ThirdPersonInput : public Component {
public:
    static void describe(Type<ThirdPersonInput>& t);

    bool lockmovement = false;  // true: the stick and the keys move nothing
    bool canGetXY = false;      // set with lockmovement by scripted moments; true: the camera ignores look input
    bool isRunning = false;     // the run toggle
    Object* cameraObject = nullptr;  // moves are relative to its facing; the "MainCamera" when not set
    // Left Shift toggles run and C crouch here; off where the HUD's own keys press its
    // run and crouch buttons (a level), so a key never toggles twice. Space always jumps.
    bool keyboard = false;

    // Holds inventory slot n (see WeaponInventory).
    void changeWeapon(int n);
    void ToggleRun() { isRunning = !isRunning; }
    void ToggleCrouch();
    void ToggleZoom();
    void Jump();

    void Start() override;
    void Update() override;

private:
    ThirdPersonController* controller_ = nullptr;
};

}  // namespace zn
