#pragma once
// A rocket launcher: each press of the primary fire input ("Fire1") launches a copy of
// the rocket along the launcher's facing. When the launcher itself is struck by the
// player it bursts, and a second later the last rocket and the burst are removed.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Rigidbody;

class missileNEW : public Component {
public:
    static void describe(Type<missileNEW>& t);

    Rigidbody* rocket = nullptr;  // template
    float speed = 10;
    Object* particle = nullptr;   // explosion template
    Rigidbody* rocketClone = nullptr;
    Object* expPrefab = nullptr;

    static constexpr float kRocketLifetime = 8;

    void Update() override;
    void OnCollisionEnter(const Collision& c) override;
    void FireRocket();
    Sequence waitfordestroy();

private:
    uint64_t rocketId_ = 0, expId_ = 0;  // the pointers above may outlive what they name
};

}  // namespace zn
