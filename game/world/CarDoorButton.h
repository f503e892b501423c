#pragma once
// On the HUD's two door buttons: the door zone of the car they act on, set and cleared by
// the door zones. The enter button calls enterexit(true), the exit button enterexit(false).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class CarDoorButton : public Component {
public:
    static void describe(Type<CarDoorButton>& t);

    Object* currentCar = nullptr;  // the object carrying the car's EnterCar, or none

    void enterexit(bool val);
};

}  // namespace zn
