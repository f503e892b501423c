#pragma once
// Named looks for humanoid rigs: the colours (and optional texture set) of the playable
// characters and the city's people.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zn {

struct RigLook {
    std::string name;
    Color skin, hair, shirt, pants, shoes;
    bool female = false;
    bool clown = false;        // white face paint, red nose
    std::string textureSet;    // "" for plain colours
};

// nullptr when there is no such look.
const RigLook* findRigLook(const std::string& name);
const std::vector<RigLook>& rigLooks();

}  // namespace zn
