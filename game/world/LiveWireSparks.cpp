/*
 * Counts a random gap down in game time and fires a sound, an optional particle burst and a
 * counter when it runs out. OnEnable and Update both take their gaps from nextGap, which shares
 * the `pick_` sequence with the clip choice.
 */
#include "game/world/LiveWireSparks.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace zn {

void LiveWireSparks::describe(Type<LiveWireSparks>& t) {
    t.field("power", &LiveWireSparks::power)
        .required("the box sparks while its power lamp is on")
        .field("burst", &LiveWireSparks::burst)
        .field("clips", &LiveWireSparks::clips)
        .field("minGap", &LiveWireSparks::minGap)
        .field("maxGap", &LiveWireSparks::maxGap)
        .field("volume", &LiveWireSparks::volume)
        .field("snaps", &LiveWireSparks::snaps)
        .check("clips", [](const LiveWireSparks& s) {
            for (const std::string& c : s.clips)
                if (!AudioClip::exists(c)) return "no audio clip named \"" + c + "\"";
            return s.clips.empty() ? std::string("a live wire needs a spark clip") : std::string();
        })
        .check("maxGap", [](const LiveWireSparks& s) {
            return s.minGap > 0 && s.maxGap >= s.minGap ? "" : "the gaps need 0 < minGap <= maxGap";
        });
}
ZN_COMPONENT(LiveWireSparks)

float LiveWireSparks::nextGap() { return minGap + (maxGap - minGap) * pick_.uniform(); }

// Each enabling waits a full new gap, so switching on never snaps at once.
void LiveWireSparks::OnEnable() { untilNext_ = nextGap(); }

void LiveWireSparks::Update() {
    // With the power off the countdown freezes, and it resumes from the time left.
    if (!power || !power->activeInHierarchy()) return;
    untilNext_ -= time().deltaTime;
    if (untilNext_ > 0) return;
    // Drawn before the source is checked, so a disabled source skips this snap instead of retrying
    // every frame.
    untilNext_ = nextGap();
    auto* source = object().getComponent<AudioSource>();
    if (!source || !source->isActiveAndEnabled()) return;
    // With two clips, a draw of 0.7 gives 1.4 and so index 1; the min keeps a draw of 1 in range.
    const std::string& clip = clips[std::min(clips.size() - 1, size_t(pick_.uniform() * float(clips.size())))];
    source->playOneShot(AudioClip::named(clip), volume);
    if (burst && burst->isActiveAndEnabled()) burst->Play();
    ++snaps;
}

}  // namespace zn
