#pragma once
// The player's sound settings as the mixer hears them: the "Sound" and "Music" switches
// times the "SoundVolume" and "MusicVolume" sliders. One place reads them, so the menu and
// every level play at the same loudness.
namespace zn::audiosettings {

// Reads the four stored settings and sets the master and the music volume from them.
void apply();
// The master volume (0..1) the stored settings give.
float master();
// The music's volume (0..1, before the master) the stored settings give.
float music();

}  // namespace zn::audiosettings
