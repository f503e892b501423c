#pragma once
// The door zone of a drivable car: a trigger volume somewhere inside the car's hierarchy
// (the car is the hierarchy's root, with a rigid body and the vehicle kit). Walking into it offers the car on the HUD's
// door buttons; a press runs a faded transition that hides the player and hands the car
// to the vehicle kit, or the same the other way. Which way is up to the button pressed:
// nothing records whether a car is driven.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class GameManager;
class UIController;

class EnterCar : public Component {
public:
    static void describe(Type<EnterCar>& t);

    UIController* uicontroller = nullptr;
    GameManager* gm = nullptr;
    std::vector<Object*> carControllers;  // on while this car is driven
    // Switched at the middle of the transitions (HUD controls and cameras).
    std::vector<Object*> enabledObjects_Enter;
    std::vector<Object*> disabledObjects_Enter;
    std::vector<Object*> enabledObjects_Exit;
    std::vector<Object*> disabledObjects_Exit;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void EnterExitCar(bool enter);
    Sequence EnterExit_Car_Transition(bool enter);
    void DriveMode(Object* car, bool enter);

    // The car this zone belongs to: the root of its hierarchy (or, inside a folder object,
    // the nearest object above the zone with a rigid body).
    Object* car() const;

    // How long each half of the fade takes, and what the fade panel goes back to after.
    static constexpr float kFadeSeconds = 0.7f;
    static constexpr float kFadeRestSeconds = 3.0f;

private:
    void offerDoorButtons(Object* car);
};

}  // namespace zn
