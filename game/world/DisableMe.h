#pragma once
// An object that retires itself `time` seconds (game time) after each enabling:
// deactivated, or destroyed when `destroy` is set. Re-enabling starts the wait afresh.
#include "engine/core/TypeRegistry.h"

namespace zn {

class DisableMe : public Component {
public:
    static void describe(Type<DisableMe>& t);

    bool destroy = false;
    float time = 0;

    void OnEnable() override;
    Sequence Disable();
};

}  // namespace zn
