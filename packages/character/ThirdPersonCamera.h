#pragma once
// The follow camera: orbits a pivot above the target's shoulders, driven by the
// camera-drag area ("Mouse X"/"Mouse Y") or a right-mouse drag, and pulls in at once
// when a wall or a pillar comes between it and the pivot, so it never looks through
// geometry; it eases back out when the way is clear again. People (the player, enemies,
// bystanders) never count as in the way: one at the shoulder would pull it into the head.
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

    // Puts the camera straight behind the target (level start, after a cutscene).
    void SnapBehindTarget();

    void Start() override;
    void LateUpdate() override;

private:
    Vec3 desiredPivot() const;
    Vec3 pivot_{0, 0, 0};
    float currentDistance_ = -1;
    bool placed_ = false;
};

}  // namespace zn
