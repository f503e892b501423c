#pragma once
// A car that can be beaten with the hammer or shot until it burns and explodes. It sits
// on the car's main object beside the car's HealthManager. At exactly 60 health the fire
// lights; at 0 the car is counted, can no longer be entered, explodes, may be swapped for
// its wreck 0.15 s later and releases its follow-ups. A car driven into a destination
// zone (tag "Target") completes the level.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class GameManager;
class HealthManager;
class SpriteRenderer;

class CarScript : public Component {
public:
    // When a follow-up fires, compared with the level's destroyed-car count after this
    // car has been counted. Equality only: a count of 3 never fires on the fourth car.
    enum class EnableAfter : int32_t { AllCarsDestroyed = -1, ThisCarDestroyed = 0, NumberOfCars = 1 };
    enum class DisableAfter : int32_t {
        AllCarsDestroyedDisableAfter = -1,
        ThisCarDestroyedDisableAfter = 0,
        NumberOfCarsDisableAfter = 1
    };

    static void describe(Type<CarScript>& t);

    GameManager* gameManager = nullptr;
    HealthManager* hm = nullptr;
    Object* destroyedCar = nullptr;
    bool isCarBlast = false;
    Object* carDoor = nullptr;
    int carDamage = 20;
    Object* fireParticle = nullptr;
    Object* explosionParticle = nullptr;
    std::vector<AudioClip> getHitAudio;
    bool isDead = false;
    std::vector<SpriteRenderer*> s;
    bool incrementCarsDestroyed = false;
    std::vector<Object*> instantiateObject;
    std::vector<EnableAfter> instantiateAfter;
    std::vector<int> numberOfCars1;
    std::vector<Object*> enableObject;
    std::vector<EnableAfter> enableAfter;
    std::vector<int> numberOfCars2;
    bool updateArrow = false;
    EnableAfter updateAfter = EnableAfter::ThisCarDestroyed;
    int numberOfCars3 = 0;
    std::vector<Object*> disableobject;
    std::vector<DisableAfter> disableAfter;
    std::vector<int> numberOfCars4;

    // The health at which the fire lights: only a hit that leaves exactly this much.
    static constexpr int kFireHealth = 60;
    static constexpr float kWreckDelay = 0.15f;

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    void GetHit(int damage);
    Sequence waitforBlast();
    void AfterDeathActions();

private:
    void destroyCar();
    bool playerSwinging() const;
};

}  // namespace zn

ZN_ENUM_VALUES(zn::CarScript::EnableAfter, {"AllCarsDestroyed", -1}, {"ThisCarDestroyed", 0}, {"NumberOfCars", 1})
ZN_ENUM_VALUES(zn::CarScript::DisableAfter, {"AllCarsDestroyedDisableAfter", -1}, {"ThisCarDestroyedDisableAfter", 0},
               {"NumberOfCarsDisableAfter", 1})
