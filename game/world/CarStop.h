#pragma once
// A parking spot: shows a door button while a driven car stands in it. Only a collider
// tagged "PlayerCar" counts; the player on foot does not show it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class CarStop : public Component {
public:
    static void describe(Type<CarStop>& t);

    Object* carDoorButton = nullptr;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace zn
