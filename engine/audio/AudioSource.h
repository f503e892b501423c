#pragma once
// Plays clips from a point in the scene. `isPlaying` follows the engine's real time, so
// headless runs with fixed frame times see the same answer on every run.
//
// Scene fields: "clip" (a library clip name), "loop", "volume", "playOnAwake", "mute",
// "spatialBlend" (0 plain stereo, 1 fully placed in the world), "minDistance",
// "maxDistance", "pitchVariation" (one-shots play up to this many cents higher or lower, in a
// few steps, so repeats do not sound alike). Operations: "Play", "PlayOneShot" (clip name), "Stop", "Pause", "UnPause".
//
// A looping clip placed in the world (a lamp's hum, an idling engine) is a positional loop:
// a street has many of them, so only the `kMaxPositionalLoops` loudest where the listener
// stands hold a voice (`sounding`); the rest keep playing in silence and take a voice again
// as the listener comes near. So the far lamps never add up into a drone, and the loops
// leave the mixer's channels to the voices and hits.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class AudioSource : public Component {
public:
    static void describe(Type<AudioSource>& t);

    AudioClip clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;
    float minDistance = 1;
    float maxDistance = 50;
    float pitchVariation = 0;
    bool sounding = false;  // a positional loop that holds one of the voices now (read by tests)
    std::vector<std::string> recentOneShots;  // the last few one-shots' clip names, latest last (read by tests)

    static constexpr int kMaxPositionalLoops = 4;
    // Gives the voices to the loudest positional loops; the audio system runs it once a
    // frame, after every source has moved.
    static void shareLoopVoices();
    // Positional loops playing now, and how many of them hold a voice.
    static int playingLoopCount();
    static int soundingLoopCount();

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play();
    void PlayOneShot(AudioClip oneShot) { playOneShot(oneShot, 1); }
    void playOneShot(const AudioClip& oneShot, float volumeScale);
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot is still sounding.
    bool isPlaying() const;
    // Seconds into the main clip.
    float playTime() const;

private:
    double now() const;
    float effectiveVolume(float scale) const;
    float pan() const;

    int nextPitchStep();
    bool positionalLoop() const { return loop && spatialBlend > 0; }
    void releaseLoopVoice();

    Voice main_;
    uint32_t pitchSequence_ = 0x9E3779B9u;  // own sequence: the game's random draws stay as they are
    bool playing_ = false;
    bool paused_ = false;
    double startedAt_ = 0;
    double pausedAt_ = 0;
    struct OneShot { Voice voice; double endsAt; float scale; };
    std::vector<OneShot> oneShots_;
};

// Hears the scene: the enabled listener on an active object places spatial sounds.
// `volume` is the master volume of all sound.
class AudioListener : public Component {
public:
    static void describe(Type<AudioListener>& t);
    static float volume;
    static AudioListener* active();
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zn
