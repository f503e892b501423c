#pragma once
// Sound synthesis for the built-in clip library: every sound the game needs is made in
// code at start, so the game has sound with no asset files. Mono float samples in -1..1.
#include <string>
#include <vector>

#include "engine/audio/SoundGroup.h"

namespace zn::synth {

constexpr int kRate = 44100;

struct Generated {
    std::vector<float> samples;
    bool loop = false;  // made to repeat without a seam
    SoundGroup group = SoundGroup::Hits;
};

// The names the library knows: "click", "punch", "hammer", "gunshot", "explosion",
// "spark", "grunt" (and "grunt2", "grunt3"), "laugh_male", "laugh_female", "cash",
// "engine", "rain", "bark" ("bark2"), "knockout", "footstep" ("footstep2", "footstep3"),
// the soundscape's "city_night", "siren", "thunder"; the music's
// "music_menu", "music_calm", "music_tense", "sting_complete", "sting_failed"; the set
// pieces' "lamp_hum", "spark_snap" ("spark_snap2"); the body's "whoosh" ("whoosh2"),
// "cloth" ("cloth2"), "jump", "land"; the guns' "reload" and "empty_click".
const std::vector<std::string>& clipNames();
// The clip's samples and group; empty when the name is unknown. The same name gives the
// same samples.
Generated generate(const std::string& name);

}  // namespace zn::synth
