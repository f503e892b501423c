/*
 * A press of the fire button launches a copy of the rocket template from this object's pose.
 * Contact with the player spawns a blast here and starts a sequence that clears away the rocket
 * and the blast a second later. Ids are kept beside the pointers, so the cleanup can tell whether
 * each still exists.
 */
#include "game/world/missileNEW.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace zn {

void missileNEW::describe(Type<missileNEW>& t) {
    t.field("rocket", &missileNEW::rocket)
        .required("the rocket it fires")
        .field("speed", &missileNEW::speed)
        .field("particle", &missileNEW::particle)
        .required("the blast when the player knocks into it")
        .field("rocketClone", &missileNEW::rocketClone)
        .field("expPrefab", &missileNEW::expPrefab)
        .op("FireRocket", &missileNEW::FireRocket)
        .op("waitfordestroy", &missileNEW::waitfordestroy);
}
ZN_COMPONENT(missileNEW)

void missileNEW::Update() {
    // One rocket per press: a held button would otherwise launch one every frame.
    if (input().getButtonDown("Fire1")) FireRocket();
}

void missileNEW::FireRocket() {
    if (!rocket) {
        logWarn("missileNEW on \"", object().name, "\": no rocket to fire");
        return;
    }
    Object* copy = scene()->instantiate(rocket->object(), transform().position(), transform().rotation());
    if (!copy) return;
    // The copy is switched on explicitly, so the template itself may stay inactive in the scene.
    copy->SetActive(true);
    // A rocket that meets nothing would fly on for ever.
    scene()->destroy(copy, kRocketLifetime);
    rocketClone = copy->getComponent<Rigidbody>();
    // Each shot replaces the pointer and id, so they stand for the latest rocket; earlier ones go
    // when their lifetime ends. A copy without a Rigidbody leaves 0 and gets no velocity.
    rocketId_ = rocketClone ? rocketClone->id() : 0;
    if (rocketClone) rocketClone->setVelocity(transform().forward() * speed);
}

void missileNEW::OnCollisionEnter(const Collision& c) {
    if (!c.object || !c.object->compareTag("Player") || !particle) return;
    expPrefab = scene()->instantiate(*particle, transform().position(), Quat(1, 0, 0, 0));
    if (expPrefab) expPrefab->SetActive(true);
    // Stored before the sequence starts, since the cleanup finds the blast by this id.
    expId_ = expPrefab ? expPrefab->id() : 0;
    startSequence(waitfordestroy(), "waitfordestroy");
}

Sequence missileNEW::waitfordestroy() {
    // The ids are read after this wait, so a rocket fired during that second is the one cleared.
    co_await wait(1.0f);
    // The rocket or the burst may be gone already (removed by something else).
    if (Component* r = findLiveComponent(rocketId_)) scene()->destroy(&r->object());
    if (Object* e = findLiveObject(expId_)) scene()->destroy(e);
    rocketClone = nullptr;
    expPrefab = nullptr;
}

}  // namespace zn
