/*
 * Translates each frame's player input into calls and flag changes on the ThirdPersonController of
 * the same object. Start looks that controller up once, and Update does nothing without it. Update
 * handles the toggles and the jump first and ends with a single move call, its direction built
 * from the camera's facing. The toggles and the jump are also registered as operations, so they
 * can be triggered by name as well as by key.
 */
#include "packages/character/ThirdPersonInput.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/WeaponInventory.h"

namespace zn {

void ThirdPersonInput::describe(Type<ThirdPersonInput>& t) {
    t.field("lockmovement", &ThirdPersonInput::lockmovement)
        .field("canGetXY", &ThirdPersonInput::canGetXY)
        .field("isRunning", &ThirdPersonInput::isRunning)
        .field("cameraObject", &ThirdPersonInput::cameraObject)
        .field("keyboard", &ThirdPersonInput::keyboard)
        .op("changeWeapon", &ThirdPersonInput::changeWeapon)
        .op("ToggleRun", &ThirdPersonInput::ToggleRun)
        .op("ToggleCrouch", &ThirdPersonInput::ToggleCrouch)
        .op("ToggleZoom", &ThirdPersonInput::ToggleZoom)
        .op("Jump", &ThirdPersonInput::Jump);
}
ZN_COMPONENT(ThirdPersonInput)

void ThirdPersonInput::Start() {
    controller_ = object().getComponent<ThirdPersonController>();
    // A camera assigned beforehand wins over the tag lookup.
    if (!cameraObject && scene()) cameraObject = scene()->findWithTag("MainCamera");
}

void ThirdPersonInput::changeWeapon(int n) {
    if (auto* inv = object().getComponent<WeaponInventory>()) inv->changeWeapon(n);
}

void ThirdPersonInput::ToggleCrouch() {
    if (controller_) controller_->wantsToCrouch = !controller_->wantsToCrouch;
}

void ThirdPersonInput::ToggleZoom() {
    if (controller_) controller_->ZoomInput = !controller_->ZoomInput;
}

void ThirdPersonInput::Jump() {
    if (controller_ && !lockmovement) controller_->jump();
}

void ThirdPersonInput::Update() {
    if (!controller_) return;
    Input& in = input();
    if (keyboard && !lockmovement) {
        if (in.getKeyDown("Left Shift")) ToggleRun();
        if (in.getKeyDown("C")) ToggleCrouch();
    }
    // No lock test is needed here because Jump() makes its own, which also covers calls by name.
    if (in.getButtonDown("Jump")) Jump();
    Vec3 dir{0, 0, 0};
    if (!lockmovement) {
        float h = in.getAxis("Horizontal"), v = in.getAxis("Vertical");
        // The camera's facing, flattened: up on the stick walks away from the camera.
        Vec3 fwd = cameraObject ? cameraObject->transform().forward() : transform().forward();
        fwd.y = 0;
        // A camera looking straight down flattens to almost nothing, and normalizing that would
        // divide by zero, so the character's own facing steps in.
        if (glm::length(fwd) < 1e-4f) fwd = transform().forward();
        fwd = glm::normalize(Vec3(fwd.x, 0, fwd.z));
        // A quarter turn of fwd on the ground: fwd (0, 0, 1) gives right (1, 0, 0).
        Vec3 right{fwd.z, 0, -fwd.x};
        dir = fwd * v + right * h;
    }
    // Runs under lock too, with a zero direction.
    controller_->move(dir, isRunning);
}

}  // namespace zn
