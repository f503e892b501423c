/*
 * Plays one main clip and overlapping one-shots for a source in the scene, with volume and side
 * worked out from the active listener. A positional loop just joins a shared list when played, and
 * shareLoopVoices, run once a frame, hands voices to the loudest; other sounds ask the device for
 * a voice at once. Update keeps the volume and pan of held voices current. Whether something is
 * playing is decided by the engine's clock, not by the mixer, so the answer does not depend on
 * having a voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace zn {

void AudioSource::describe(Type<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("pitchVariation", &AudioSource::pitchVariation)
        .field("sounding", &AudioSource::sounding)
        .field("recentOneShots", &AudioSource::recentOneShots)
        .op("Play", &AudioSource::Play)
        .op("PlayOneShot", &AudioSource::PlayOneShot)
        .op("Stop", &AudioSource::Stop)
        .op("Pause", &AudioSource::Pause)
        .op("UnPause", &AudioSource::UnPause);
}
ZN_COMPONENT(AudioSource)

double AudioSource::now() const { return time().unscaledTime; }

namespace {
// The positional loops playing now, in the order they started.
std::vector<AudioSource*>& playingLoops() {
    static std::vector<AudioSource*> v;
    return v;
}
void forgetLoop(AudioSource* s) {
    auto& v = playingLoops();
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}
}  // namespace

AudioSource::~AudioSource() {
    // The list holds bare pointers, so a source must leave it before it is gone.
    forgetLoop(this);
    AudioDevice::get().stop(main_);
}

void AudioSource::releaseLoopVoice() {
    constexpr int kFadeMs = 60;
    AudioDevice::get().fadeOut(main_, kFadeMs);
    main_ = {};
    sounding = false;
}

int AudioSource::playingLoopCount() { return int(playingLoops().size()); }

int AudioSource::soundingLoopCount() {
    return int(std::count_if(playingLoops().begin(), playingLoops().end(), [](const AudioSource* s) { return s->sounding; }));
}

void AudioSource::shareLoopVoices() {
    struct Want {
        float volume;
        AudioSource* source;
    };
    // Paused loops stay out of the ranking and neither gain nor lose a voice here.
    std::vector<Want> wants;
    for (AudioSource* s : playingLoops())
        if (!s->paused_) wants.push_back({s->effectiveVolume(1), s});
    // Loudest first; equal ones keep the order they started in, so a run is the same each time.
    std::stable_sort(wants.begin(), wants.end(), [](const Want& a, const Want& b) { return a.volume > b.volume; });
    // Winners come first in the order, so their voices start before the losers' are released, and
    // those still fade; for a moment more than four channels can be in use.
    for (size_t i = 0; i < wants.size(); ++i) {
        AudioSource* s = wants[i].source;
        // Of loops at 0.9, 0.8, 0.5, 0.4 and 0.3 the first four are kept; one at 0.0005 gets no
        // voice even when one is spare.
        const bool keep = int(i) < kMaxPositionalLoops && wants[i].volume > 1e-3f;
        if (keep && !s->sounding) {
            s->main_ = AudioDevice::get().play(*s->clip.data(), true, wants[i].volume, s->pan());
            s->sounding = true;
        } else if (!keep && s->sounding) {
            s->releaseLoopVoice();
        }
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

float AudioSource::pan() const {
    AudioListener* l = AudioListener::active();
    if (!l || spatialBlend <= 0) return 0;
    Vec3 local = l->transform().inverseTransformPoint(transform().position());
    // In the listener's own frame, x over the distance is the side: 0 straight ahead, 1 fully to
    // the right. A source at the listener's position has no direction and stays centred.
    float len = glm::length(local);
    return len > 1e-4f ? std::clamp(local.x / len, -1.0f, 1.0f) * spatialBlend : 0.0f;
}

float AudioSource::effectiveVolume(float scale) const {
    if (mute) return 0;
    float v = std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, scale) * AudioListener::volume;
    AudioListener* l = AudioListener::active();
    if (l && spatialBlend > 0) {
        // Linear fall-off between the near and far distances.
        float d = distance(l->transform().position(), transform().position());
        // hi is kept above lo so the fall-off cannot divide by zero. With distances 1 and 50, a
        // source 25.5 away gets 1 - 24.5 / 49 = 0.5, and a spatialBlend of 0.5 softens that to
        // 0.75.
        float lo = std::max(0.0f, minDistance), hi = std::max(lo + 1e-3f, maxDistance);
        float att = d <= lo ? 1.0f : d >= hi ? 0.0f : 1.0f - (d - lo) / (hi - lo);
        v *= lerp(1.0f, att, clamp01(spatialBlend));
    }
    return v;
}

int AudioSource::nextPitchStep() {
    // Five steps from -pitchVariation to +pitchVariation cents, never the same twice running.
    constexpr int kSteps = 5;
    const int last = int(pitchSequence_ >> 29) % kSteps;
    pitchSequence_ = pitchSequence_ * 1664525u + 1013904223u;
    int step = int(pitchSequence_ >> 29) % kSteps;
    if (step == last) step = (step + 1) % kSteps;
    // Steps 0 to 4 become -1, -0.5, 0, 0.5 and 1 times the variation, capped at 600: with 100
    // cents, step 3 gives 50.
    const float cents = std::min(pitchVariation, 600.0f) * (float(step) / float(kSteps - 1) * 2.0f - 1.0f);
    return int(std::lround(cents));
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        logWarn("AudioSource on ", object().name, ": cannot play while disabled or inactive");
        return;
    }
    if (!clip) return;
    AudioDevice::get().stop(main_);
    main_ = {};
    sounding = false;
    if (positionalLoop()) {
        // Plays in silence until the frame's sharing of the voices gives it one.
        forgetLoop(this);
        // Removed first, so a restarted loop is listed once, now as the latest.
        playingLoops().push_back(this);
    } else {
        main_ = AudioDevice::get().play(*clip.data(), loop, effectiveVolume(1), pan());
    }
    playing_ = true;
    paused_ = false;
    startedAt_ = now();
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        logWarn("AudioSource on ", object().name, ": cannot play while disabled or inactive");
        return;
    }
    if (!oneShot) return;
    const AudioClip sound = pitchVariation > 0 ? oneShot.pitched(nextPitchStep()) : oneShot;
    Voice v = AudioDevice::get().play(*sound.data(), false, effectiveVolume(volumeScale), pan());
    // The pitched clip's own length sets the end, and the scale is kept so Update can work out the
    // volume afresh. The entry is made even when the device gave no channel.
    oneShots_.push_back({v, now() + sound.length(), volumeScale});
    constexpr size_t kRemembered = 12;
    if (recentOneShots.size() >= kRemembered) recentOneShots.erase(recentOneShots.begin());
    recentOneShots.push_back(oneShot.name());
}

// The main sound gets a short fade, while one-shots are cut at once.
void AudioSource::Stop() {
    forgetLoop(this);
    releaseLoopVoice();
    playing_ = paused_ = false;
    for (OneShot& s : oneShots_) AudioDevice::get().stop(s.voice);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = now();
    AudioDevice::get().set(main_, 0, pan());  // keeps the channel; silent until resumed
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Moves the start by the length of the pause: started at 10, paused at 13 and resumed at 20
    // gives 17, so playTime goes on from 3.
    startedAt_ += now() - pausedAt_;
    AudioDevice::get().set(main_, effectiveVolume(1), pan());
}

float AudioSource::playTime() const {
    if (!playing_ || !clip) return 0;
    double t = (paused_ ? pausedAt_ : now()) - startedAt_;
    // A looping clip of 2 s reads 1 after 5 s; the small floor keeps an empty clip from giving
    // fmod a zero divisor.
    if (loop) return float(std::fmod(t, double(std::max(clip.length(), 1e-3f))));
    return float(std::min(t, double(clip.length())));
}

bool AudioSource::isPlaying() const {
    const double t = now();
    if (playing_ && !paused_ && clip && (loop || t - startedAt_ < clip.length())) return true;
    for (const OneShot& s : oneShots_)
        if (t < s.endsAt) return true;
    return false;
}

void AudioSource::Update() {
    const double t = now();
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [t](const OneShot& s) { return t >= s.endsAt; }),
                    oneShots_.end());
    // The clock runs on during a pause, so a paused clip must not be ended here.
    if (playing_ && !loop && clip && t - startedAt_ >= clip.length() && !paused_) playing_ = false;
    // Follow the listener, volume and mute: distance and side change as things move.
    if (playing_ && !paused_) AudioDevice::get().set(main_, effectiveVolume(1), pan());
    for (const OneShot& s : oneShots_) AudioDevice::get().set(s.voice, effectiveVolume(s.scale), pan());
}

// --- listener ---------------------------------------------------------------------------

float AudioListener::volume = 1;

namespace {
// Enabled listeners, the latest enabled last. The last one is active, so disabling it hands the
// hearing back to the one before.
std::vector<AudioListener*>& listeners() {
    static std::vector<AudioListener*> v;
    return v;
}
}  // namespace

void AudioListener::describe(Type<AudioListener>&) {}
ZN_COMPONENT(AudioListener)

AudioListener* AudioListener::active() { return listeners().empty() ? nullptr : listeners().back(); }

void AudioListener::OnEnable() {
    listeners().erase(std::remove(listeners().begin(), listeners().end(), this), listeners().end());
    listeners().push_back(this);
}

// Covers a listener destroyed while still enabled; removing one that already left changes nothing.
AudioListener::~AudioListener() { OnDisable(); }

void AudioListener::OnDisable() {
    listeners().erase(std::remove(listeners().begin(), listeners().end(), this), listeners().end());
}

}  // namespace zn
