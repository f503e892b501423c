/*
 * Plays clips through SDL_mixer and measures what comes out, in one shared object that opens the
 * device at the first sound. play converts a clip to the device's format, starts it on a free
 * channel and returns a voice, the channel number plus a serial; later calls act while the channel
 * still carries that serial. Volume and pan are stored per channel and reach the mixer through
 * apply, so silent mode can mute and restore them. The meter functions run on the mixer's thread
 * and leave their sums under levelLock_ for levels to read.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zn {
namespace {
constexpr int kChannels = 32;
}

AudioDevice& AudioDevice::get() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() { shutdown(); }

// After a failed opening tried_ stays set, so later sounds take the silent path without probing
// the hardware again.
bool AudioDevice::real() {
    if (!tried_) open();
    return open_;
}

void AudioDevice::open() {
    tried_ = true;
    // Headless runs make no sound: the dummy driver unless the environment chose one.
    if (Engine::exists() && Engine::current().config().headless)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo("audio: no audio device (", SDL_GetError(), "); sounds are silent");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        logInfo("audio: cannot open the mixer (", Mix_GetError(), "); sounds are silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The device may settle on another rate or channel count than asked for, so everything later
    // works from the values read back. A 16-bit stereo frame is 16 / 8 * 2 = 4 bytes.
    int freq = 0, ch = 0;
    Uint16 fmt = 0;
    Mix_QuerySpec(&freq, &fmt, &ch);
    rate_ = freq;
    format_ = fmt;
    channels_ = ch;
    bytesPerFrame_ = std::max(1, int(SDL_AUDIO_BITSIZE(fmt) / 8) * ch);
    mixedBytes_ = 0;
    // The hook can run on the mixer's thread as soon as it is set, so the rate, format, frame size
    // and zeroed byte count come first.
    Mix_SetPostMix(
        [](void* self, Uint8* stream, int len) {
            auto* d = static_cast<AudioDevice*>(self);
            d->mixedBytes_ += uint64_t(len);
            d->meterMix(stream, len);
        },
        this);
    Mix_AllocateChannels(kChannels);
    channelSerial_.assign(kChannels, 0);
    channelVolume_.assign(kChannels, 0.0f);
    channelPan_.assign(kChannels, 0.0f);
    channelGroup_.assign(kChannels, -1);
    channelAt_.assign(kChannels, 0);
    const char* d = SDL_GetCurrentAudioDriver();
    driver_ = d ? d : "unknown";
    open_ = true;
    logInfo("audio: ", driver_, " at ", rate_, " Hz, ", channels_, " channels");
}

double AudioDevice::mixedSeconds() const {
    // At 44100 Hz and 4 bytes a frame, 352800 mixed bytes make 2 seconds.
    return rate_ > 0 ? double(mixedBytes_.load()) / double(bytesPerFrame_) / double(rate_) : 0.0;
}

void AudioDevice::shutdown() {
    if (!open_) return;
    // The hook goes first so it no longer reaches this object, then the channels halt, and after
    // that the chunks they were reading can be freed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(static_cast<Mix_Chunk*>(c.chunk));
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    tried_ = false;
}

// Returns null when the clip cannot be converted; a failure is not cached, so the next play tries
// again. The cache key is the clip's address, so a ClipData has to stay in place, its samples
// unchanged, while the device is open.
void* AudioDevice::chunkFor(const ClipData& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) return it->second.chunk;
    // Convert the mono float samples to the device's own format once per clip.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.rate, format_, uint8_t(channels_), rate_) < 0) {
        logWarn("audio: cannot convert clip ", clip.name, ": ", SDL_GetError());
        return nullptr;
    }
    Chunk c;
    const size_t srcBytes = clip.samples.size() * sizeof(float);
    cvt.len = int(srcBytes);
    // SDL converts in place and may need more room than the source takes, hence the factor; the
    // result is cut to its real length afterwards.
    c.bytes.resize(srcBytes * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(c.bytes.data(), clip.samples.data(), srcBytes);
    cvt.buf = c.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        logWarn("audio: cannot convert clip ", clip.name, ": ", SDL_GetError());
        return nullptr;
    }
    c.bytes.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    // The mixer keeps a pointer into c.bytes and copies nothing. Moving c into the map keeps the
    // vector's storage where it is, but resizing the bytes after this could break the pointer.
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
    void* chunk = c.chunk;
    chunks_[&clip] = std::move(c);
    return chunk;
}

Voice AudioDevice::play(const ClipData& clip, bool loop, float volume, float pan) {
    Voice v;
    // Serials start at 1, which leaves 0 to mark a channel nobody owns.
    v.serial = nextSerial_++;
    if (!real()) return v;  // silent: no channel, bookkeeping stays with the source
    auto* chunk = static_cast<Mix_Chunk*>(chunkFor(clip));
    if (!chunk) return v;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= int(channelSerial_.size())) return v;  // every channel busy: this sound is dropped
    channelSerial_[ch] = v.serial;
    if (recording())
        logInfo("audio: ", clip.name, " at ", mixedSeconds(), " s (game ",
                Engine::exists() ? Engine::current().time().time : 0.0, " s)");
    // The serial and the channel number must both be in place before set, which ignores a voice
    // that does not own its channel.
    v.channel = ch;
    set(v, volume, pan);
    startMeter(ch, clip.group);
    if (paused_) Mix_Pause(ch);  // starts with the others once the app is back
    return v;
}

void AudioDevice::pauseAll(bool paused) {
    if (paused == paused_) return;
    // Remembered even with no device open, so a sound started later still begins paused.
    paused_ = paused;
    if (!open_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

// The channel number alone is not enough, as channels are reused. If voice 7 played on channel 3
// and voice 12 has since taken it, calls with voice 7 do nothing. An ended voice still owns its
// channel until then.
bool AudioDevice::owns(Voice v) const {
    return open_ && v.channel >= 0 && v.channel < int(channelSerial_.size()) && channelSerial_[v.channel] == v.serial;
}

void AudioDevice::stop(Voice v) {
    if (!owns(v)) return;
    Mix_HaltChannel(v.channel);
    channelSerial_[v.channel] = 0;
}

void AudioDevice::fadeOut(Voice v, int milliseconds) {
    if (!owns(v)) return;
    Mix_FadeOutChannel(v.channel, std::max(1, milliseconds));
    channelSerial_[size_t(v.channel)] = 0;  // the fade is the voice's end: nothing may turn it up again
}

void AudioDevice::set(Voice v, float volume, float pan) {
    if (!owns(v)) return;
    channelVolume_[size_t(v.channel)] = std::clamp(volume, 0.0f, 1.0f);
    channelPan_[size_t(v.channel)] = std::clamp(pan, -1.0f, 1.0f);
    apply(v.channel);
}

void AudioDevice::apply(int ch) {
    const float volume = silenced_ ? 0.0f : channelVolume_[size_t(ch)];
    Mix_Volume(ch, int(std::lround(volume * MIX_MAX_VOLUME)));
    // Constant-power pan.
    float a = (channelPan_[size_t(ch)] + 1) * 0.25f * 3.14159265f;
    // Pan -1 gives left 255 and right 0, pan 0 gives 180 on both sides, pan 1 gives left 0 and
    // right 255.
    Mix_SetPanning(ch, Uint8(std::lround(std::cos(a) * 255)), Uint8(std::lround(std::sin(a) * 255)));
}

void AudioDevice::setSilenced(bool silenced) {
    if (silenced == silenced_) return;
    silenced_ = silenced;
    logInfo("audio: silent mode ", silenced ? "on: every sound muted" : "off: sound back", " at ",
            Engine::exists() ? Engine::current().time().unscaledTime : 0.0, " s (audio ", mixedSeconds(), " s)");
    if (!open_) return;
    for (int ch = 0; ch < int(channelSerial_.size()); ++ch)
        if (channelSerial_[size_t(ch)] != 0) apply(ch);
}

float AudioDevice::outputVolume(Voice v) const {
    // An ended voice may still own its channel, so the mixer is asked whether it is playing.
    if (!owns(v) || !Mix_Playing(v.channel)) return 0;
    return float(Mix_Volume(v.channel, -1)) / float(MIX_MAX_VOLUME);
}

float AudioDevice::loudestOutput() const {
    float loudest = 0;
    if (!open_) return 0;
    for (int ch = 0; ch < int(channelSerial_.size()); ++ch)
        if (channelSerial_[size_t(ch)] != 0 && Mix_Playing(ch))
            loudest = std::max(loudest, float(Mix_Volume(ch, -1)) / float(MIX_MAX_VOLUME));
    return loudest;
}

// --- the level meter ----------------------------------------------------------------------

void AudioDevice::startMeter(int ch, SoundGroup group) {
    if (!measuring_ || format_ != AUDIO_S16SYS || channels_ != 2) return;
    // The mixer drops a channel's effects when its sound ends, so each sound registers
    // its own, after the panning: the meter hears the channel as it goes out. The channel
    // was free, so no meter reads its group until the registration (which takes the
    // mixer's lock) is done.
    channelGroup_[size_t(ch)] = int(group);
    Mix_RegisterEffect(ch, &AudioDevice::meterChannel, nullptr, this);
}

// On the mixer's thread, before the channel's volume is applied.
void AudioDevice::meterChannel(int ch, void* stream, int len, void* self) {
    auto* d = static_cast<AudioDevice*>(self);
    const int g = d->channelGroup_[size_t(ch)];
    if (g < 0) return;
    std::vector<float>& mix = d->groupMix_[size_t(g)];
    // A frame is two 16-bit samples, hence 4 bytes. A short loop can arrive in several pieces
    // within one buffer, and channelAt_ says where the next piece belongs.
    const size_t frames = size_t(len) / 4, at = d->channelAt_[size_t(ch)];
    if (mix.size() < at + frames) mix.resize(at + frames, 0.0f);
    // Dividing by 65536 averages left and right and scales to -1..1 at once: 16384 on both sides
    // at full volume gives 32768 / 65536 = 0.5.
    const float gain = float(Mix_Volume(ch, -1)) / float(MIX_MAX_VOLUME) / 65536.0f;
    const auto* s = static_cast<const int16_t*>(stream);
    for (size_t i = 0; i < frames; ++i) mix[at + i] += (float(s[2 * i]) + float(s[2 * i + 1])) * gain;
    d->channelAt_[size_t(ch)] = at + frames;
}

// On the mixer's thread, once a buffer is mixed: each group's part of it, and the whole.
void AudioDevice::meterMix(const uint8_t* stream, int len) {
    if (!measuring_ || format_ != AUDIO_S16SYS || channels_ != 2) return;
    const size_t frames = size_t(len) / 4;
    const auto* out = reinterpret_cast<const int16_t*>(stream);
    double whole = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double m = (double(out[2 * i]) + double(out[2 * i + 1])) / 65536.0;
        whole += m * m;
    }
    // The lock covers the running sums, which levels reads from another thread.
    std::lock_guard<std::mutex> hold(levelLock_);
    totalSum_.sumSquares += whole;
    totalSum_.blockSquares += whole;
    for (size_t g = 0; g < groupMix_.size(); ++g) {
        std::vector<float>& mix = groupMix_[g];
        double sum = 0;
        for (size_t i = 0; i < std::min(frames, mix.size()); ++i) sum += double(mix[i]) * mix[i];
        groupSums_[g].sumSquares += sum;
        groupSums_[g].blockSquares += sum;
        std::fill(mix.begin(), mix.end(), 0.0f);
    }
    std::fill(channelAt_.begin(), channelAt_.end(), 0);
    measuredFrames_ += frames;
    // With buffers of 1024 frames at 44100 Hz a block closes after the fifth, as 5120 * 10 is the
    // first product to reach 44100.
    blockFrames_ += frames;
    // A tenth of a second at a time, for the loudest moment of each group.
    if (blockFrames_ * 10 >= uint64_t(rate_)) {
        auto close = [this](GroupSum& g) {
            g.loudestBlock = std::max(g.loudestBlock, std::sqrt(g.blockSquares / double(blockFrames_)));
            g.blockSquares = 0;
        };
        for (GroupSum& g : groupSums_) close(g);
        close(totalSum_);
        // Reset after the last close, which still divides by it.
        blockFrames_ = 0;
    }
}

// A block still being filled counts in rms but not yet in loudest.
AudioDevice::LevelReport AudioDevice::levels() const {
    std::lock_guard<std::mutex> hold(levelLock_);
    LevelReport r;
    r.seconds = rate_ > 0 ? double(measuredFrames_) / double(rate_) : 0;
    auto level = [this](const GroupSum& g) {
        GroupLevel l;
        l.rms = measuredFrames_ ? std::sqrt(g.sumSquares / double(measuredFrames_)) : 0;
        l.loudest = g.loudestBlock;
        return l;
    };
    for (size_t g = 0; g < groupSums_.size(); ++g) r.groups[g] = level(groupSums_[g]);
    r.total = level(totalSum_);
    return r;
}

std::string AudioDevice::levelReport(double playSeconds) const {
    const LevelReport r = levels();
    // An amplitude of 0.5 reads as -6.0 dBFS; silence has no finite logarithm and is shown as
    // -200.
    auto dbfs = [](double x) { return x > 1e-9 ? 20.0 * std::log10(x) : -200.0; };
    auto line = [&](const char* name, const GroupLevel& l) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "\n  %-10s rms %.4f (%6.1f dBFS), loudest 0.1 s %.4f (%6.1f dBFS)", name, l.rms,
                      dbfs(l.rms), l.loudest, dbfs(l.loudest));
        return std::string(buf);
    };
    char head[96];
    std::snprintf(head, sizeof head, "audio levels over %.1f s of sound (%.1f s of play):", r.seconds, playSeconds);
    std::string out = head;
    for (int g = 0; g < kSoundGroupCount; ++g) out += line(soundGroupName(SoundGroup(g)), r.groups[size_t(g)]);
    out += line("all", r.total);
    return out;
}

}  // namespace zn
