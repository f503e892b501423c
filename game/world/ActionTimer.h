#pragma once
// Runs its action list while its object is on: `firstDelay` seconds (game time) after each
// switching on, then every `interval` seconds, or only once when `repeat` is off. A sentry
// launcher fires with it on a beat a player can learn and slip between; a one-off timer is
// a follow-up that waits a moment after something appears.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ActionTimer : public Component {
public:
    static void describe(Type<ActionTimer>& t);

    float firstDelay = 1;
    float interval = 3;
    bool repeat = true;
    ActionList actions;
    int timesRun = 0;  // since the scene loaded

    void OnEnable() override;
    Sequence Beat();
};

}  // namespace zn
