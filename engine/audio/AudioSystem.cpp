/*
 * Forwards the late update to AudioSource and application pauses to the shared AudioDevice,
 * holding no state.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace zn {

void AudioSystem::lateUpdate() { AudioSource::shareLoopVoices(); }

void AudioSystem::applicationPause(bool paused) { AudioDevice::get().pauseAll(paused); }

}  // namespace zn
