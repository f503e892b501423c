/*
 * Switches a character between alive and dead, passing the change first to the Animator and then
 * to the listeners on the same object.
 */
#include "packages/shooter/CharacterMotor.h"

#include "engine/core/Object.h"
#include "packages/shooter/Peer.h"

namespace zn {

void CharacterMotor::describe(Type<CharacterMotor>& t) {
    t.field("isAlive", &CharacterMotor::isAlive)
        .field("isEquipped", &CharacterMotor::isEquipped)
        .op("Die", &CharacterMotor::Die)
        .op("Resurrect", &CharacterMotor::Resurrect);
}
ZN_COMPONENT(CharacterMotor)

namespace {
// MotorListener is not a Component, so dynamic_cast is what finds the components that also
// implement it.
template <class F> void tellListeners(Object& o, F f) {
    // Copy first: a listener may add or remove components.
    std::vector<MotorListener*> ls;
    for (auto& c : o.components())
        if (auto* l = dynamic_cast<MotorListener*>(c.get())) ls.push_back(l);
    for (auto* l : ls) f(*l);
}
}  // namespace

void CharacterMotor::Die() {
    // Set before anyone is told, so a listener that reads isAlive in OnDead already sees false.
    isAlive = false;
    peer::call(peer::find(object(), "Animator"), "SetBool", {"Dead", true});
    tellListeners(object(), [](MotorListener& l) { l.OnDead(); });
}

void CharacterMotor::Resurrect() {
    isAlive = true;
    peer::call(peer::find(object(), "Animator"), "SetBool", {"Dead", false});
    tellListeners(object(), [](MotorListener& l) { l.OnResurrect(); });
}

}  // namespace zn
