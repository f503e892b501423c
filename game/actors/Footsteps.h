#pragma once
// A character's steps: the walk and run cycles call "Footstep" at each foot contact, and
// this plays one of the step clips on the character's own audio source, a different one each
// time so a run of steps does not sound mechanical. Standing still (the animator's
// `speedParam` under `minSpeed`) makes no steps even where the idle blend passes a contact.
#include <string>
#include <vector>

#include "engine/audio/Dsp.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Footsteps : public Component {
public:
    static void describe(Type<Footsteps>& t);

    std::vector<std::string> clips{"footstep", "footstep2", "footstep3"};
    std::string speedParam = "Speed";
    float minSpeed = 0.5f;
    // Of the audio source's volume: steps are heard under the voices and the blows, not over them.
    float volume = 0.55f;
    int steps = 0;  // steps sounded so far (read by tests through the dump)

    void Footstep();

private:
    synth::Noise pick_{0x9E3779B9u};  // own sequence: steps never move the game's random draws
    size_t last_ = 0;
};

}  // namespace zn
