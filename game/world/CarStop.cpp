#include "game/world/CarStop.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace zn {

void CarStop::describe(Type<CarStop>& t) { t.field("carDoorButton", &CarStop::carDoorButton); }
ZN_COMPONENT(CarStop)

void CarStop::OnTriggerEnter(Collider& other) {
    if (other.object().compareTag("PlayerCar") && carDoorButton) carDoorButton->SetActive(true);
}

void CarStop::OnTriggerExit(Collider& other) {
    if (other.object().compareTag("PlayerCar") && carDoorButton) carDoorButton->SetActive(false);
}

}  // namespace zn
