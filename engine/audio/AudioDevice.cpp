#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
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
    int freq = 0, ch = 0;
    Uint16 fmt = 0;
    Mix_QuerySpec(&freq, &fmt, &ch);
    rate_ = freq;
    format_ = fmt;
    channels_ = ch;
    bytesPerFrame_ = std::max(1, int(SDL_AUDIO_BITSIZE(fmt) / 8) * ch);
    mixedBytes_ = 0;
    Mix_SetPostMix([](void* self, Uint8*, int len) { static_cast<AudioDevice*>(self)->mixedBytes_ += uint64_t(len); }, this);
    Mix_AllocateChannels(kChannels);
    channelSerial_.assign(kChannels, 0);
    const char* d = SDL_GetCurrentAudioDriver();
    driver_ = d ? d : "unknown";
    open_ = true;
    logInfo("audio: ", driver_, " at ", rate_, " Hz, ", channels_, " channels");
}

double AudioDevice::mixedSeconds() const {
    return rate_ > 0 ? double(mixedBytes_.load()) / double(bytesPerFrame_) / double(rate_) : 0.0;
}

void AudioDevice::shutdown() {
    if (!open_) return;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) Mix_FreeChunk(static_cast<Mix_Chunk*>(c.chunk));
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    tried_ = false;
}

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
    c.bytes.resize(srcBytes * size_t(std::max(1, cvt.len_mult)));
    std::memcpy(c.bytes.data(), clip.samples.data(), srcBytes);
    cvt.buf = c.bytes.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        logWarn("audio: cannot convert clip ", clip.name, ": ", SDL_GetError());
        return nullptr;
    }
    c.bytes.resize(size_t(cvt.needed ? cvt.len_cvt : cvt.len));
    c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(c.bytes.size()));
    void* chunk = c.chunk;
    chunks_[&clip] = std::move(c);
    return chunk;
}

Voice AudioDevice::play(const ClipData& clip, bool loop, float volume, float pan) {
    Voice v;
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
    v.channel = ch;
    set(v, volume, pan);
    if (paused_) Mix_Pause(ch);  // starts with the others once the app is back
    return v;
}

void AudioDevice::pauseAll(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

bool AudioDevice::owns(Voice v) const {
    return open_ && v.channel >= 0 && v.channel < int(channelSerial_.size()) && channelSerial_[v.channel] == v.serial;
}

void AudioDevice::stop(Voice v) {
    if (!owns(v)) return;
    Mix_HaltChannel(v.channel);
    channelSerial_[v.channel] = 0;
}

void AudioDevice::set(Voice v, float volume, float pan) {
    if (!owns(v)) return;
    Mix_Volume(v.channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Constant-power pan.
    float a = (pan + 1) * 0.25f * 3.14159265f;
    Mix_SetPanning(v.channel, Uint8(std::lround(std::cos(a) * 255)), Uint8(std::lround(std::sin(a) * 255)));
}

}  // namespace zn
