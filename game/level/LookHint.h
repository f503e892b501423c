#pragma once
// A hint that goes away by itself: "Drag here to look around" hides once the player has
// looked around (any of `axes` moved, as the look pad and the mouse do) or after
// `seconds` of game time on screen. Shown again, it counts again.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class LookHint : public Component {
public:
    float seconds = 6;
    std::vector<std::string> axes{"Mouse X", "Mouse Y"};

    static void describe(Type<LookHint>& t);
    void OnEnable() override { shownFor_ = 0; }
    void Update() override;

private:
    float shownFor_ = 0;
};

}  // namespace zn
