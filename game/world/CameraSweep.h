#pragma once
// Pans a security camera's head (and the vision zone under it) from side to side: the yaw
// swings `sweepAngle` degrees either side of where the scene set it, at `degreesPerSecond`,
// resting `pauseAtEnds` seconds at each end. It turns in fixed steps so the zone's volume
// and the line of sight move with the physics, the same for every run.
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class CameraSweep : public Component {
public:
    static void describe(Type<CameraSweep>& t);

    float sweepAngle = 35;
    float degreesPerSecond = 20;
    float pauseAtEnds = 1;
    float phase = 0;  // where the swing starts, in seconds along one full back-and-forth

    // Yaw offset from the rest heading at `seconds` into the swing (read by the bots, which
    // plan round every heading the camera can take).
    float offsetAt(float seconds) const;
    float restYaw() const { return rest_.y; }
    float elapsed() const { return elapsed_; }

    void Awake() override;
    void FixedUpdate() override;

private:
    void turnTo(float seconds);

    Vec3 rest_{0};
    float elapsed_ = 0;
};

}  // namespace zn
