#pragma once
// The headless demo: a clock that ticks in game time, freezes under a pause while a
// real-time heartbeat runs on, and counts its runs in the preferences store.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class DemoClock : public Component {
public:
    int ticks = 5;           // game-time seconds to count before quitting
    float pauseAt = 2;       // game time at which the demo pauses for `pauseFor` real seconds
    float pauseFor = 1;

    void Start() override;
    Sequence Tick();
    Sequence Heartbeat();
    static void describe(Type<DemoClock>& t);

private:
    bool paused_ = false;
};

}  // namespace zn
