#pragma once
// A homing missile: it seeks the nearest object tagged `searchTag`, turns to face it
// every frame and flies on at 5 units per second; with nothing to seek it flies straight.
// An enemy it strikes is removed outright (no health, no death, no kill report) and the
// missile bursts into `missileExpObject`.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class missile : public Component {
public:
    static void describe(Type<missile>& t);

    std::string searchTag = "Enemy";
    Object* closetMissle = nullptr;
    Object* target = nullptr;
    Object* missileExpObject = nullptr;  // explosion template

    static constexpr float kSpeed = 5;

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;

    // The nearest live object tagged `searchTag` by squared distance; the first found on
    // equal distances; none when there is none.
    Object* FindClosestEnemy();

private:
    bool targetGone() const;
    uint64_t targetId_ = 0;
    bool warnedNoTarget_ = false;
};

}  // namespace zn
