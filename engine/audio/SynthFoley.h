#pragma once
// The synthesiser's foley: the hum of a lit street lamp and the snaps of a live fuse box,
// the air of a swing, the rustle of clothes, a jump and a landing, a gun's reload and its
// dry click. Short one-shots, but for the hum, which loops.
#include <cstdint>

#include "engine/audio/Synth.h"

namespace zn::synth::foley {

Generated lampHum();                           // mains hum of a lamp's ballast, loops
Generated sparkSnap(uint32_t seed);            // two or three snaps of a live wire
Generated whoosh(uint32_t seed, float tone);   // a fist or a hammer cutting the air
Generated cloth(uint32_t seed);                // a jacket's rustle as the body turns
Generated jump();                              // shoes pushing off and a breath
Generated land();                              // both feet coming down
Generated reload();                            // magazine out, magazine in, the slide
Generated emptyClick();                        // the trigger with nothing to fire

}  // namespace zn::synth::foley
