/*
 * Passes a door press to the EnterCar on currentCar, looked up at each press; an object without
 * that component counts as no car.
 */
#include "game/world/CarDoorButton.h"

#include "engine/core/Object.h"
#include "game/world/EnterCar.h"

namespace zn {

void CarDoorButton::describe(Type<CarDoorButton>& t) {
    t.field("currentCar", &CarDoorButton::currentCar).op("enterexit", &CarDoorButton::enterexit);
}
ZN_COMPONENT(CarDoorButton)

void CarDoorButton::enterexit(bool val) {
    // No car offered: the press changes nothing.
    if (EnterCar* door = currentCar ? currentCar->getComponent<EnterCar>() : nullptr) door->EnterExitCar(val);
}

}  // namespace zn
