#pragma once
// Sound synthesis for the built-in clip library: every sound the game needs is made in
// code at start, so the game has sound with no asset files. Mono float samples in -1..1.
#include <string>
#include <vector>

namespace zn::synth {

constexpr int kRate = 44100;

struct Generated {
    std::vector<float> samples;
    bool loop = false;  // made to repeat without a seam
};

// The names the library knows: "click", "punch", "hammer", "gunshot", "explosion",
// "spark", "grunt" (and "grunt2", "grunt3"), "laugh_male", "laugh_female", "cash",
// "engine", "rain", "bark" ("bark2"), "knockout", "footstep" ("footstep2", "footstep3"),
// the soundscape's "city_night", "siren", "thunder"; the music's
// "music_menu", "music_calm", "music_tense", "sting_complete", "sting_failed".
const std::vector<std::string>& clipNames();
// The clip's samples; empty when the name is unknown. The same name gives the same samples.
Generated generate(const std::string& name);

}  // namespace zn::synth
