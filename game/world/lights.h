#pragma once
// A broken lamp on a 6.1 s cycle: 1 s after the cycle starts it sparks and crackles, 2 s
// later it goes dark for 0.2 s, lights for 0.2 s, goes dark for 0.2 s, then stays lit for
// 2.5 s. Each enabling starts a fresh cycle.
#include "engine/core/TypeRegistry.h"

namespace zn {

class ParticleSystem;

class lights : public Component {
public:
    static void describe(Type<lights>& t);

    static constexpr float kBeforeSpark = 1.0f;
    static constexpr float kSparkToDark = 2.0f;
    static constexpr float kGap = 0.2f;
    static constexpr float kLitAfter = 2.5f;

    ParticleSystem* spark = nullptr;  // its object carries the crackle's audio source
    Object* lightObj = nullptr;

    void OnEnable() override;
    Sequence waitforDelay();
};

}  // namespace zn
