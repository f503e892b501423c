#pragma once
// A cash pickup that bobs above the ground and adds its amount to the level's cash
// objective when the player touches it; it goes 0.5 s later, after its sound.
#include "engine/core/TypeRegistry.h"

namespace zn {

class GameManager;

class MoneyScript : public Component {
public:
    static void describe(Type<MoneyScript>& t);

    static constexpr float kBobLow = 0.42f;    // above the pickup's place
    static constexpr float kBobHigh = 0.7012f;
    static constexpr float kGoneAfter = 0.5f;  // seconds of game time after the pickup

    float amount = 0;
    GameManager* gm = nullptr;
    // Set by the first touch: the pickup counts once, however often the player touches it
    // before it goes.
    bool taken = false;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    Sequence waitforDestroy();
};

}  // namespace zn
