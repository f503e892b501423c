/*
 * Lets a car take damage and carries out what follows its destruction. A hammer touching it during
 * the player's swing leads from OnTriggerEnter to GetHit, which lowers the health kept in the
 * HealthManager. When none is left, destroyCar runs once, guarded by isDead: it reports to the
 * game manager, closes the door, starts the delayed wreck swap in waitforBlast and runs the
 * follow-ups in AfterDeathActions at once. The follow-ups compare the manager's car counts with
 * conditions set per entry.
 */
#include "game/world/CarScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/FollowUps.h"
#include "game/actors/HealthManager.h"
#include "game/level/GameManager.h"
#include "game/level/LookAt.h"
#include "game/level/SceneAccess.h"
#include "game/level/UIController.h"
#include "game/world/EnterCar.h"
#include "game/world/SetPieceRules.h"

namespace zn {

void CarScript::describe(Type<CarScript>& t) {
    t.field("gameManager", &CarScript::gameManager)
        .field("hm", &CarScript::hm)
        .field("destroyedCar", &CarScript::destroyedCar)
        .requiredWhen("isCarBlast swaps the car for its wreck", [](const CarScript& c) { return c.isCarBlast; })
        .field("isCarBlast", &CarScript::isCarBlast)
        .field("carDoor", &CarScript::carDoor)
        .field("carDamage", &CarScript::carDamage)
        .field("fireParticle", &CarScript::fireParticle)
        .field("explosionParticle", &CarScript::explosionParticle)
        .field("getHitAudio", &CarScript::getHitAudio)
        .field("isDead", &CarScript::isDead)
        .field("s", &CarScript::s)
        .field("incrementCarsDestroyed", &CarScript::incrementCarsDestroyed)
        .field("instantiateObject", &CarScript::instantiateObject)
        .field("instantiateAfter", &CarScript::instantiateAfter)
        .field("numberOfCars1", &CarScript::numberOfCars1)
        .field("enableObject", &CarScript::enableObject)
        .field("enableAfter", &CarScript::enableAfter)
        .field("numberOfCars2", &CarScript::numberOfCars2)
        .field("updateArrow", &CarScript::updateArrow)
        .field("updateAfter", &CarScript::updateAfter)
        .field("numberOfCars3", &CarScript::numberOfCars3)
        .field("disableobject", &CarScript::disableobject)
        .field("disableAfter", &CarScript::disableAfter)
        .field("numberOfCars4", &CarScript::numberOfCars4)
        .op("GetHit", &CarScript::GetHit)
        .op("waitforBlast", &CarScript::waitforBlast)
        .op("AfterDeathActions", &CarScript::AfterDeathActions)
        .check("hm", [](const CarScript& c) {
            // Either place will do, because Awake falls back to the component beside the car when
            // the field is empty.
            return c.hm || c.object().getComponent<HealthManager>() ? "" : "a car needs its health: a HealthManager beside it or named here";
        })
        .check("instantiateAfter", [](const CarScript& c) {
            // Entry i of the objects is judged by entry i of the conditions and numbers, so these
            // lists have to line up; the next two checks cover the other lists.
            return parallelLists(c.instantiateObject.size(), c.instantiateAfter, c.numberOfCars1, EnableAfter::NumberOfCars, "numberOfCars1");
        })
        .check("enableAfter", [](const CarScript& c) {
            return parallelLists(c.enableObject.size(), c.enableAfter, c.numberOfCars2, EnableAfter::NumberOfCars, "numberOfCars2");
        })
        .check("disableAfter", [](const CarScript& c) {
            return parallelLists(c.disableobject.size(), c.disableAfter, c.numberOfCars4, DisableAfter::NumberOfCarsDisableAfter,
                                 "numberOfCars4");
        });
}
ZN_COMPONENT(CarScript)

void CarScript::Awake() {
    if (!gameManager)
        if (Object* o = scene() ? scene()->find("GameManager", true) : nullptr) gameManager = o->getComponent<GameManager>();
    // A car whose scene names no health takes the one beside it rather than shrugging off
    // every hit.
    if (!hm) hm = object().getComponent<HealthManager>();
}

bool CarScript::playerSwinging() const {
    Object* player = gameManager ? gameManager->player : nullptr;
    // Used when there is no game manager or it has no player set.
    if (!player && scene()) player = scene()->findWithTag("Player");
    // The melee flag of the player's character: raised from the start to the end of a swing.
    const Value v = access::getField(player, "isAttacking");
    // A missing or non-boolean field counts as not swinging, so the hammer then does no damage.
    return v.isBool() && v.asBool();
}

void CarScript::OnTriggerEnter(Collider& other) {
    const Object& o = other.object();
    // Requiring a swing means that merely brushing the car with the hammer does nothing.
    if (o.compareTag("Hammer") && hm && playerSwinging()) GetHit(carDamage);
    // Independent of damage: a car that reaches a trigger tagged Target reports the level complete
    // even if it was never hit.
    if (o.compareTag("Target") && gameManager) gameManager->CallLevelComplete(1.0f);
}

void CarScript::GetHit(int damage) {
    if (!hm) {
        logWarn("CarScript on \"", object().name, "\" has no HealthManager; hit of ", damage, " ignored");
        return;
    }
    // A car with no health left takes no more damage and plays no hit sound.
    if (hm->health > 0) {
        hm->health -= damage;
        if (!getHitAudio.empty())
            if (auto* source = object().getComponent<AudioSource>())
                source->PlayOneShot(getHitAudio[size_t(random().range(0, int(getHitAudio.size()) - 1))]);
        if (hm->health == kFireHealth) access::setActive(fireParticle, true);
    }
    if (hm->health > 0) return;
    // Overkill is cut back to zero: health 20 with a hit of 50 gives -30, then 0. If the health
    // had already run out by other means, this hit still goes on to destroy the car, as long as
    // isDead is not set.
    hm->health = 0;
    if (isDead) return;
    destroyCar();
}

void CarScript::destroyCar() {
    // Raised before anything else, so that a further hit stops at the test in GetHit and the car
    // is not counted twice.
    isDead = true;
    // Has to come before AfterDeathActions, which reads the manager's count, for this car to be
    // included in it.
    if (incrementCarsDestroyed && gameManager) gameManager->CarDestroyed();
    // Lookups by the car's former tag no longer find it.
    object().tag = "Untagged";
    if (carDoor) {
        // A burnt-out car can no longer be entered.
        if (auto* door = carDoor->getComponent<EnterCar>(); door && door->uicontroller)
            access::setActive(door->uicontroller->EnterCarDoor_UI, false);
        carDoor->SetActive(false);
    }
    // The sequence waits out kWreckDelay by itself, so the explosion and the follow-ups below do
    // not wait for the wreck.
    startSequence(waitforBlast(), "waitforBlast");
    access::setActive(fireParticle, false);
    access::setActive(explosionParticle, true);
    AfterDeathActions();
    s = object().getComponentsInChildren<SpriteRenderer>();
    for (SpriteRenderer* r : s)
        if (r->object().name == "radarSprite") r->object().SetActive(false);
}

Sequence CarScript::waitforBlast() {
    co_await wait(kWreckDelay);
    // Without isCarBlast the car object stays in the scene as it is.
    if (!isCarBlast) co_return;
    // In place of the car: a car that was driven off is no longer where its wreck was put.
    if (destroyedCar && !destroyedCar->transform().isChildOf(transform())) {
        // Moved and turned before it is activated below, so the wreck does not show first at its
        // old place.
        destroyedCar->transform().setPosition(transform().position());
        destroyedCar->transform().setRotation(transform().rotation());
    }
    access::setActive(destroyedCar, true);
    // The car goes a moment after the wreck appears, so the two overlap briefly and no frame is
    // left empty.
    co_await wait(0.0001f);
    object().SetActive(false);
}

void CarScript::AfterDeathActions() {
    // The cars counts read like the enemies' ones: destroyed so far against required.
    const FollowUps::Counts n{gameManager ? gameManager->carsDestroyed : 0, gameManager ? gameManager->levelCars : 0};
    // Spawn point for the copies, slightly above the car's origin; each copy keeps the rotation of
    // its template.
    const Vec3 at = transform().position() + Vec3(0, 0.1f, 0);
    for (size_t i = 0; i < instantiateObject.size(); ++i) {
        Object* t = instantiateObject[i];
        if (!t || !followUpEntryMet(instantiateAfter, numberOfCars1, i, n, object(), "instantiateObject")) continue;
        // Switched on explicitly, so an inactive object in the scene can serve as the template.
        if (Object* copy = scene()->instantiate(*t, at, t->transform().rotation())) copy->SetActive(true);
    }
    for (size_t j = 0; j < enableObject.size(); ++j)
        if (enableObject[j] && followUpEntryMet(enableAfter, numberOfCars2, j, n, object(), "enableObject"))
            enableObject[j]->SetActive(true);
    // One condition governs both arrows, unlike the lists, which have one per entry.
    if (updateArrow && followUpConditionMet(int(updateAfter), numberOfCars3, n) && gameManager) {
        if (gameManager->arrow) gameManager->arrow->IncrementTarget();
        if (gameManager->arrow2D) gameManager->arrow2D->IncrementTarget();
    }
    // Runs after the enabling loop, so an object in both lists whose two conditions are met ends
    // up switched off.
    for (size_t k = 0; k < disableobject.size(); ++k)
        if (disableobject[k] && followUpEntryMet(disableAfter, numberOfCars4, k, n, object(), "disableobject"))
            disableobject[k]->SetActive(false);
}

}  // namespace zn
