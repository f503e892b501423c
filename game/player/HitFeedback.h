#pragma once
// What makes a landed hit felt: a hit-stop (the game runs at a twentieth of its speed for
// a few frames), a white-hot flash with a burst of sparks where the blow lands, a flash of
// light on the fighters, and the follow camera turning to the one hit (pushed in for a
// knock-out). One per scene, made when the first hit lands.
//
// The stop runs only where frames are drawn (a window or --offscreen): tests and the
// headless bot keep the game's timing. It only ever lowers the time scale it finds at 1 and puts it back only if nothing
// else (a pause, a slow-motion moment) changed it meanwhile. The effects draw their random
// numbers from their own sequences, so the game's runs stay what they were for a seed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Light;
class ParticleSystem;

class HitFeedback : public Component {
public:
    static void describe(Type<HitFeedback>& t);

    float stopScale = 0.05f;     // the time scale while the hit holds
    float stopSeconds = 0.07f;   // real seconds a blow holds
    float knockOutStopSeconds = 0.16f;
    float pushIn = 0.35f;        // fraction the camera moves in on a knock-out
    float pushInSeconds = 0.8f;
    float focusSeconds = 3;      // the camera lets the opponent go this long after the last blow

    // A blow on `victim` landed (by the player, or on the player); where it struck.
    static void landed(Object& victim, const Vec3& where, bool knockOut);

    void Awake() override;
    void Update() override;
    void Hit(Object& victim, const Vec3& where, bool knockOut);

private:
    Sequence holdTime(float seconds);
    ParticleSystem* sparks_ = nullptr;
    ParticleSystem* flash_ = nullptr;
    Light* light_ = nullptr;
    float lightLeft_ = 0;
    float focusLeft_ = 0;
    Object* focused_ = nullptr;
    bool holding_ = false;
};

}  // namespace zn
