#pragma once
// The sound output behind the audio components: SDL2_mixer when a device opens (the
// dummy driver in headless runs), otherwise a silent backend that keeps the same
// bookkeeping. Playing a sound returns a voice; a voice can be stopped, turned and panned
// until its channel is reused by a later sound.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/SoundGroup.h"

namespace zn {

struct ClipData;

struct Voice {
    int channel = -1;
    uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
};

class AudioDevice {
public:
    static AudioDevice& get();
    ~AudioDevice();

    // Opens the device on first use; false when the silent backend serves instead.
    bool real();
    Voice play(const ClipData& clip, bool loop, float volume, float pan);
    void stop(Voice v);
    // Stops after a short fade, so a loop cut off mid-wave does not click.
    void fadeOut(Voice v, int milliseconds);
    // volume 0..1, pan -1 (left) .. 1 (right).
    void set(Voice v, float volume, float pan);
    bool owns(Voice v) const;
    // Holds every playing sound (the app is in the background) and lets them go on again.
    void pauseAll(bool paused);
    bool paused() const { return paused_; }
    const std::string& driver() const { return driver_; }
    // Seconds of sound the mixer has put out since the device opened: where in a
    // recording a sound starts.
    double mixedSeconds() const;
    // The device writes to a file (SDL's disk driver): every sound played is logged with
    // its place in the recording, so the recording can be read against the game.
    bool recording() const { return open_ && driver_ == "disk"; }
    void shutdown();

    // The phone is in silent mode: every sound plays on at no volume and comes back at
    // the volume it would have had once silent mode ends.
    void setSilenced(bool silenced);
    bool silenced() const { return silenced_; }
    // The volume a voice plays at now (0..1, after silent mode); 0 for a voice that ended.
    float outputVolume(Voice v) const;
    // The loudest volume any voice plays at now: 0 when nothing can be heard.
    float loudestOutput() const;

    // Measures what the mixer puts out, group by group (the clips' SoundGroup), from now
    // on: a run with --audio-levels logs levelReport() at its end.
    void measureLevels(bool on) { measuring_ = on; }
    bool measuringLevels() const { return measuring_; }
    struct GroupLevel {
        double rms = 0;      // over every sample measured, -1..1 full scale
        double loudest = 0;  // RMS of the loudest tenth of a second
    };
    struct LevelReport {
        double seconds = 0;
        std::array<GroupLevel, kSoundGroupCount> groups{};
        GroupLevel total;    // the whole mix
    };
    LevelReport levels() const;
    // One line per group after "audio levels over 61.2 s of sound (60.0 s of play):", such as
    // "  music      rms 0.0595 ( -24.5 dBFS), loudest 0.1 s 0.1917 ( -14.3 dBFS)". A run slower
    // than real time (a loaded machine, software GL) mixes more sound than it plays.
    std::string levelReport(double playSeconds) const;

private:
    AudioDevice() = default;
    void open();
    void* chunkFor(const ClipData& clip);
    void apply(int channel);
    void startMeter(int channel, SoundGroup group);
    static void meterChannel(int channel, void* stream, int len, void* self);
    void meterMix(const uint8_t* stream, int len);

    bool tried_ = false;
    bool open_ = false;
    bool paused_ = false;
    std::string driver_ = "none";
    int rate_ = 44100;
    uint16_t format_ = 0;
    int channels_ = 2;
    uint64_t nextSerial_ = 1;
    std::atomic<uint64_t> mixedBytes_{0};
    int bytesPerFrame_ = 4;
    std::vector<uint64_t> channelSerial_;
    // What the game asked of each channel; silent mode is applied on top.
    std::vector<float> channelVolume_, channelPan_;
    bool silenced_ = false;

    // The level meter: each channel's output, volume applied, added into its group's
    // buffer as the mixer runs; summed up once the mix of a buffer is complete.
    std::atomic<bool> measuring_{false};
    std::vector<int> channelGroup_;            // -1: not measured
    std::vector<size_t> channelAt_;            // frames of this buffer the channel has given
    std::array<std::vector<float>, kSoundGroupCount> groupMix_;
    struct GroupSum {
        double sumSquares = 0;
        double blockSquares = 0;
        double loudestBlock = 0;
    };
    mutable std::mutex levelLock_;
    std::array<GroupSum, kSoundGroupCount> groupSums_{};
    GroupSum totalSum_;
    uint64_t measuredFrames_ = 0;
    uint64_t blockFrames_ = 0;
    struct Chunk {
        std::vector<uint8_t> bytes;
        void* chunk = nullptr;
    };
    std::map<const ClipData*, Chunk> chunks_;
};

}  // namespace zn
