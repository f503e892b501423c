#pragma once
// The sound output behind the audio components: SDL2_mixer when a device opens (the
// dummy driver in headless runs), otherwise a silent backend that keeps the same
// bookkeeping. Playing a sound returns a voice; a voice can be stopped, turned and panned
// until its channel is reused by a later sound.
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

private:
    AudioDevice() = default;
    void open();
    void* chunkFor(const ClipData& clip);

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
    struct Chunk {
        std::vector<uint8_t> bytes;
        void* chunk = nullptr;
    };
    std::map<const ClipData*, Chunk> chunks_;
};

}  // namespace zn
