/*
 * Shows a button while a collider tagged "PlayerCar" is inside this object's trigger and hides it
 * when that collider leaves. No state is kept between the two events, and without a button both do
 * nothing.
 */
#include "game/world/CarStop.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/world/SetPieceRules.h"

namespace zn {

void CarStop::describe(Type<CarStop>& t) {
    t.field("carDoorButton", &CarStop::carDoorButton)
        .required("the button a parking spot shows")
        .check("zone", [](const CarStop& s) { return needsTriggerVolume(s.object()); });
}
ZN_COMPONENT(CarStop)

void CarStop::OnTriggerEnter(Collider& other) {
    if (other.object().compareTag("PlayerCar") && carDoorButton) carDoorButton->SetActive(true);
}

void CarStop::OnTriggerExit(Collider& other) {
    if (other.object().compareTag("PlayerCar") && carDoorButton) carDoorButton->SetActive(false);
}

}  // namespace zn
