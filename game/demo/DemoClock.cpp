/*
 * Two sequences started together share the engine's time scale. Tick counts game seconds and once
 * sets the scale to 0, which also stalls its own next wait. Heartbeat waits on real time, so it
 * still wakes during the freeze and sets the scale back to 1. After the last tick, Tick asks the
 * engine to quit.
 */
#include "game/demo/DemoClock.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"

namespace zn {

void DemoClock::describe(Type<DemoClock>& t) {
    t.field("ticks", &DemoClock::ticks)
        .field("pauseAt", &DemoClock::pauseAt)
        .field("pauseFor", &DemoClock::pauseFor)
        .op("Tick", &DemoClock::Tick)
        .op("Heartbeat", &DemoClock::Heartbeat);
}
ZN_COMPONENT(DemoClock)

void DemoClock::Start() {
    // With no stored count the default 0 makes this run 1.
    const int runs = prefs().GetInt("DemoRuns", 0) + 1;
    prefs().SetInt("DemoRuns", runs);
    std::printf("zanter headless demo: run %d (counted in the preferences store)\n", runs);
    startSequence("Tick");
    startSequence("Heartbeat");
}

Sequence DemoClock::Tick() {
    for (int i = 1; i <= ticks; ++i) {
        co_await wait(1.0f);
        std::printf("  game time %.2f s, real time %.2f s: tick %d\n", time().time, time().unscaledTime, i);
        // paused_ is never cleared, so later ticks past pauseAt do not freeze the clock again.
        if (!paused_ && time().time >= pauseAt) {
            paused_ = true;
            time().timeScale = 0;
            std::printf("  paused: game time stands still, real time runs on\n");
        }
    }
    std::printf("zanter headless demo: done after %llu frames\n", (unsigned long long)time().frameCount);
    std::fflush(stdout);
    Engine::current().requestQuit(0);
}

Sequence DemoClock::Heartbeat() {
    for (;;) {
        co_await waitRealtime(pauseFor);
        if (paused_ && time().timeScale == 0) {
            std::printf("  real-time heartbeat at %.2f s ends the pause\n", time().unscaledTime);
            time().timeScale = 1;
        }
    }
}

}  // namespace zn
