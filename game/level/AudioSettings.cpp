/*
 * Turns each stored switch and its percentage slider into one volume: a slider at 70 gives 0.7,
 * and a switch at 0 gives silence whatever the slider holds.
 */
#include "game/level/AudioSettings.h"

#include "engine/audio/AudioSource.h"
#include "game/level/PrefsKeys.h"
#include "game/level/Soundscape.h"

namespace zn::audiosettings {

float master() {
    return keys::readClamped(keys::Sound) != 0 ? float(keys::readClamped(keys::SoundVolume)) / 100.0f : 0.0f;
}

float music() {
    return keys::readClamped(keys::Music) != 0 ? float(keys::readClamped(keys::MusicVolume)) / 100.0f : 0.0f;
}

void apply() {
    AudioListener::volume = master();
    Soundscape::musicSetting = music();
}

}  // namespace zn::audiosettings
