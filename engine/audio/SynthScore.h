#pragma once
// The synthesiser's longer pieces: the night-city ambience, the music loops and stings,
// and the foley of steps and barks. Loops are built by placing notes and bursts on a ring
// buffer, so the end of a loop runs into its start with no seam.
#include "engine/audio/Synth.h"

namespace zn::synth::score {

Generated cityAmbience();   // distant traffic and wind, loops
Generated siren();          // a far siren wailing past, a one-shot
Generated thunder();        // a far roll of thunder, a one-shot
Generated musicMenu();      // the menu theme, loops
Generated musicCalm();      // a level's calm layer, loops; as long as the tense one
Generated musicTense();     // a level's tense layer, loops in step with the calm one
Generated stingComplete();  // level complete
Generated stingFailed();    // level failed
Generated footstep(uint32_t seed, float tone);  // a shoe on pavement

// The music's bar length in seconds; layers and loops are whole bars long.
constexpr float kBar = 2.0f;

}  // namespace zn::synth::score
