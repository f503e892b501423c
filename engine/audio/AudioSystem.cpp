#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"

namespace zn {

void AudioSystem::applicationPause(bool paused) { AudioDevice::get().pauseAll(paused); }

}  // namespace zn
