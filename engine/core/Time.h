#pragma once
// Game time (scaled, frozen at time scale 0) and real time (unscaled) of the running game.
#include <cstdint>

namespace zn {

struct Time {
    double time = 0;            // game time in seconds since start
    double unscaledTime = 0;    // real time in seconds since start
    double fixedTime = 0;       // game time of the last fixed step
    float deltaTime = 0;        // this frame's game time; fixedDeltaTime inside a fixed step
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;  // 50 physics steps per second of game time
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    bool inInputPhase = false;  // the systems' beginFrame pass, where input for this frame arrives
};

// The running engine's time.
Time& time();

}  // namespace zn
