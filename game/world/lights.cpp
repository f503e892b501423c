/*
 * Runs the spark, the sound and the lamp from one endless sequence, started at each enabling. The
 * spark and the lamp are tested where they are used, so a missing one does not shift the timing.
 */
#include "game/world/lights.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace zn {

void lights::describe(Type<lights>& t) {
    t.field("spark", &lights::spark)
        .required("the spark and crackle 1 s into each cycle")
        .field("lightObj", &lights::lightObj)
        .required("the lamp's light that blinks dark twice a cycle")
        .op("waitforDelay", &lights::waitforDelay);
}
ZN_COMPONENT(lights)

void lights::OnEnable() { startSequence(waitforDelay(), "waitforDelay"); }

Sequence lights::waitforDelay() {
    for (;;) {  // one cycle per pass: the same as each cycle starting the next
        co_await wait(kBeforeSpark);
        // Looked up afresh in each pass and kept outside the block, because it is needed again
        // after the wait.
        AudioSource* crackle = nullptr;
        if (spark) {
            spark->object().SetActive(true);
            crackle = spark->object().getComponent<AudioSource>();
            // The previous pass left the source disabled, so it has to be enabled before it can
            // play.
            if (crackle) crackle->setEnabled(true);
            spark->Play();
            if (crackle) crackle->Play();
        }
        co_await wait(kSparkToDark);
        if (lightObj) lightObj->SetActive(false);
        if (crackle) crackle->setEnabled(false);
        co_await wait(kGap);
        if (lightObj) lightObj->SetActive(true);
        co_await wait(kGap);
        if (lightObj) lightObj->SetActive(false);
        co_await wait(kGap);
        if (lightObj) lightObj->SetActive(true);
        // Closes the cycle: 1 + 2 + 3 × 0.2 + 2.5 = 6.1 s.
        co_await wait(kLitAfter);
    }
}

}  // namespace zn
