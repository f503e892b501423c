/*
 * Turns an object's yaw back and forth as a pure function of elapsed time. Awake stores the rest
 * angles and the starting phase, FixedUpdate advances the clock, and both pose the object through
 * turnTo, which asks offsetAt for the angle.
 */
#include "game/world/CameraSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace zn {

void CameraSweep::describe(Type<CameraSweep>& t) {
    t.field("sweepAngle", &CameraSweep::sweepAngle)
        .field("degreesPerSecond", &CameraSweep::degreesPerSecond)
        .field("pauseAtEnds", &CameraSweep::pauseAtEnds)
        .field("phase", &CameraSweep::phase)
        .check("degreesPerSecond", [](const CameraSweep& s) {
            return s.sweepAngle > 0 && s.degreesPerSecond <= 0 ? "a sweeping camera needs a turning speed above 0" : "";
        });
}
ZN_COMPONENT(CameraSweep)

float CameraSweep::offsetAt(float seconds) const {
    if (sweepAngle <= 0 || degreesPerSecond <= 0) return 0;
    // One cycle: rest at -A, turn to +A, rest at +A, turn back to -A.
    const float turn = 2 * sweepAngle / degreesPerSecond;
    // With the defaults a turn takes 2 x 35 / 20 = 3.5 s and a cycle 9 s: at 2.75 s the offset is
    // -35 + 20 x 1.75 = 0, and from 4.5 to 5.5 s it rests at +35.
    const float rest = std::max(pauseAtEnds, 0.0f);
    const float cycle = 2 * (turn + rest);
    float t = std::fmod(seconds, cycle);
    // fmod keeps the sign, so a negative phase wraps: -1 s becomes 8 s.
    if (t < 0) t += cycle;
    if (t < rest) return -sweepAngle;
    t -= rest;
    if (t < turn) return -sweepAngle + degreesPerSecond * t;
    t -= turn;
    if (t < rest) return sweepAngle;
    t -= rest;
    return sweepAngle - degreesPerSecond * t;
}

void CameraSweep::Awake() {
    rest_ = transform().localEulerAngles();
    elapsed_ = phase;
    turnTo(elapsed_);
}

void CameraSweep::FixedUpdate() {
    elapsed_ += time().fixedDeltaTime;
    turnTo(elapsed_);
}

void CameraSweep::turnTo(float seconds) {
    // From the rest angles each step, so the heading never drifts.
    transform().setLocalEulerAngles(rest_ + Vec3(0, offsetAt(seconds), 0));
}

}  // namespace zn
