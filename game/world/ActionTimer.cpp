#include "game/world/ActionTimer.h"

namespace zn {

void ActionTimer::describe(Type<ActionTimer>& t) {
    t.field("firstDelay", &ActionTimer::firstDelay)
        .field("interval", &ActionTimer::interval)
        .field("repeat", &ActionTimer::repeat)
        .field("actions", &ActionTimer::actions)
        .required("what it does on each beat")
        .field("timesRun", &ActionTimer::timesRun)
        .op("Beat", &ActionTimer::Beat)
        .check("interval", [](const ActionTimer& a) {
            return !a.repeat || a.interval > 0 ? "" : "a repeating timer needs an interval above 0 (it would run every frame)";
        });
}
ZN_COMPONENT(ActionTimer)

// Switching the object off ends the running beat with its other sequences, so each
// switching on starts afresh from the first delay.
void ActionTimer::OnEnable() { startSequence(Beat(), "Beat"); }

Sequence ActionTimer::Beat() {
    co_await wait(firstDelay);
    for (;;) {
        runActions(actions);
        ++timesRun;
        if (!repeat) co_return;
        co_await wait(interval);
    }
}

}  // namespace zn
