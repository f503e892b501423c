#pragma once
// A live fuse box (or any wired set piece) that snaps a spark now and then: while `power`
// is active, one of `clips` plays on the object's AudioSource every `minGap` to `maxGap`
// seconds of game time, with a burst of `burst` (a particle system) where there is one. Breaking the box switches its power lamp off, and the snaps stop
// with it. The gaps come from a sequence of its own, so the game's random draws stay as
// they are.
#include <string>
#include <vector>

#include "engine/audio/Dsp.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ParticleSystem;

class LiveWireSparks : public Component {
public:
    static void describe(Type<LiveWireSparks>& t);

    Object* power = nullptr;  // the box is live while this is active
    ParticleSystem* burst = nullptr;  // optional: the sparks seen with each snap
    std::vector<std::string> clips{"spark_snap", "spark_snap2"};
    float minGap = 2.5f;
    float maxGap = 7.0f;
    float volume = 0.6f;      // of the AudioSource's own volume
    int snaps = 0;            // snaps so far (read by tests through the dump)

    void OnEnable() override;
    void Update() override;

private:
    float nextGap();

    float untilNext_ = 0;
    synth::Noise pick_{0x6C8E9CF5u};
};

}  // namespace zn
