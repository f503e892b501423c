#pragma once
// The follow camera: orbits a pivot above the target's shoulders, driven by the
// camera-drag area ("Mouse X"/"Mouse Y") or a right-mouse drag, and pulls in at once
// when a wall or a pillar comes between it and the pivot, so it never looks through
// geometry; it eases back out when the way is clear again. People (the player, enemies,
// bystanders) never count as in the way: one at the shoulder would pull it into the head.
// Instead the camera keeps clear of the bodies themselves (the target's and the opponent's
// head and hips, wherever an animation has carried them). In a fight it turns to keep the
// opponent (`focus`) in view beside the player, and PushIn moves it in briefly for a
// knock-out.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ThirdPersonCamera : public Component {
public:
    static void describe(Type<ThirdPersonCamera>& t);

    Object* target = nullptr;     // the character followed
    float distance = 3.4f;        // behind the pivot
    float zoomDistance = 1.5f;    // while the target's controller aims (ZoomInput)
    float pivotHeight = 1.55f;    // above the target's feet, standing
    float crouchPivotHeight = 1.0f;
    float shoulderOffset = 0.55f; // to the right, so the character does not hide the aim point
    float orbitSpeed = 3.0f;      // degrees per unit of look input
    float minPitch = -30, maxPitch = 60;
    float pitch = 6;              // degrees, positive looks down; low, so the view ray reaches far
    float yaw = 0;                // degrees; taken from the target at start
    float collisionRadius = 0.2f;
    float followSharpness = 18;   // how quickly the pivot catches up (per second)
    float returnSpeed = 4;        // units per second the camera backs out after a wall
    Object* focus = nullptr;      // the current opponent, kept in frame while it is near
    float focusRange = 7;         // metres from the target beyond which the opponent is let go
    float focusTurnSpeed = 150;   // degrees per second while turning to the opponent
    float focusSideAngle = 30;    // degrees the view looks off the line to the opponent, so it
                                  // stands beside the player in the picture, not behind it
    float bodyClearance = 0.5f;   // the camera stays this far from a body's head and hips

    // Puts the camera straight behind the target (level start, after a cutscene).
    void SnapBehindTarget();
    // Moves in by `fraction` of the distance at once and eases back out over `seconds`.
    void PushIn(float fraction, float seconds);

    void Start() override;
    void LateUpdate() override;

private:
    Vec3 desiredPivot() const;
    void turnToFocus(float dt);
    Vec3 keepClearOfBodies(Vec3 position) const;
    float pushIn_ = 0, pushInTime_ = 0, pushInLeft_ = 0;
    bool focusTurning_ = false;
    Vec3 pivot_{0, 0, 0};
    float currentDistance_ = -1;
    bool placed_ = false;
};

}  // namespace zn
