#include "tests/game/player/PlayerStandIns.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "packages/character/ByName.h"

namespace zn::test {

void StandInCharacter::describe(Type<StandInCharacter>& t) {
    t.field("canBeHit", &StandInCharacter::canBeHit)
        .field("hitting", &StandInCharacter::hitting)
        .field("isDead", &StandInCharacter::isDead)
        .field("damage_value", &StandInCharacter::damage_value)
        .op("GetHit", &StandInCharacter::GetHit)
        .op("SetCanBeHit", &StandInCharacter::SetCanBeHit);
}

// Records the hit first, so it is kept even when there is no HealthManager. With health 20 and
// damage 30, health is stored as 0 rather than -10, isDead is set and the tag is cleared.
void StandInCharacter::GetHit(int damage, bool showBlood, bool activateRagdoll) {
    hits.push_back({damage, showBlood, activateRagdoll});
    hitting = false;
    if (Component* h = byname::component(&object(), "HealthManager")) {
        int health = int(byname::number(h, "health")) - damage;
        if (health <= 0 && !isDead) {
            health = 0;
            isDead = true;
            object().tag = "Untagged";
        }
        byname::setField(h, "health", health);
    }
}

// Opens a 0.4 s window without hits; the sequence ends it by setting canBeHit again.
void StandInCharacter::SetCanBeHit() {
    canBeHit = false;
    startSequence(CanBeHit(), "CanBeHit");
}

Sequence StandInCharacter::CanBeHit() {
    co_await wait(0.4f);
    canBeHit = true;
}

void StandInCar::describe(Type<StandInCar>& t) { t.op("GetHit", &StandInCar::GetHit); }

void StandInCar::GetHit(int damage) {
    if (Component* h = byname::component(&object(), "HealthManager"))
        byname::setField(h, "health", int(byname::number(h, "health")) - damage);
}
void StandInProp::describe(Type<StandInProp>& t) { t.op("Ondamage", &StandInProp::Ondamage); }

namespace {
std::vector<std::string>& standIns() {
    static std::vector<std::string> names;
    return names;
}

template <class T> void offer(const char* name) {
    // The registry outlives a single test, so later SetUps stop here and no name is listed twice.
    if (TypeRegistry::get().find(name)) return;  // the real one, or already offered
    Registrar<T> r(name);
    standIns().push_back(name);
}
}  // namespace

std::vector<std::string> registerStandIns() {
    offer<StandInHealth>("HealthManager");
    offer<StandInCharacter>("EnemyAI");
    offer<StandInPedestrian>("NPCScript");
    offer<StandInCar>("CarScript");
    offer<StandInProp>("PropHealth");
    return standIns();
}

bool isStandIn(const std::string& typeName) {
    return std::find(standIns().begin(), standIns().end(), typeName) != standIns().end();
}

}  // namespace zn::test
