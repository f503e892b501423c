/*
 * Answers the Footstep operation: it leaves early without clips or when the animator's speed is
 * too low, otherwise picks a clip, remembers its index for the next pick and plays it if the audio
 * source is active.
 */
#include "game/actors/Footsteps.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace zn {

void Footsteps::describe(Type<Footsteps>& t) {
    t.field("clips", &Footsteps::clips)
        .field("speedParam", &Footsteps::speedParam)
        .field("minSpeed", &Footsteps::minSpeed)
        .field("volume", &Footsteps::volume)
        .field("steps", &Footsteps::steps)
        .op("Footstep", &Footsteps::Footstep);
}
ZN_COMPONENT(Footsteps)

void Footsteps::Footstep() {
    if (clips.empty()) return;
    if (auto* a = object().getComponent<Animator>(); a && a->GetFloat(speedParam) < minSpeed) return;
    // Any clip but the last one.
    const size_t others = clips.size() - 1;
    const size_t skip = std::min(others, size_t(pick_.uniform() * float(others)));
    // With three clips and last_ at 2, a skip of 1 gives (2 + 1 + 1) % 3 = 1; a single clip stays
    // at 0.
    size_t i = others > 0 ? (last_ + 1 + skip) % clips.size() : 0;
    last_ = i;
    ++steps;
    if (auto* source = object().getComponent<AudioSource>(); source && source->isActiveAndEnabled())
        source->playOneShot(AudioClip::named(clips[i]), volume);
}

}  // namespace zn
