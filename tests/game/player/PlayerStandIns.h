#pragma once
// Stand-ins for the victims the player's attacks reach by type
// name, registered only while the real component of that name is not in the build.
// Each keeps the same contract (fields and operations by name) and records what it got.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn::test {

struct HitRecord {
    int damage;
    bool showBlood, activateRagdoll;
};

class StandInHealth : public Component {
public:
    int health = 100, maxHealth = 100;
    static void describe(Type<StandInHealth>& t) {
        t.field("health", &StandInHealth::health).field("maxHealth", &StandInHealth::maxHealth);
    }
};

// An enemy or a pedestrian: GetHit takes the damage off its HealthManager.
class StandInCharacter : public Component {
public:
    bool canBeHit = true, hitting = false, isDead = false;
    int damage_value = 20;
    std::vector<HitRecord> hits;
    static void describe(Type<StandInCharacter>& t);
    void GetHit(int damage, bool showBlood, bool activateRagdoll);
    void SetCanBeHit();

private:
    Sequence CanBeHit();
};

class StandInPedestrian : public StandInCharacter {
public:
    static void describe(Type<StandInPedestrian>& t) { t.inherit<StandInCharacter>(); }
};

// A car: GetHit takes the damage off its HealthManager, as the real one does.
class StandInCar : public Component {
public:
    static void describe(Type<StandInCar>& t);
    void GetHit(int damage);
};

class StandInProp : public Component {
public:
    int damaged = 0;
    static void describe(Type<StandInProp>& t);
    void Ondamage() { ++damaged; }
};

// Registers each stand-in under the real name when that name is free. Returns the names
// now served by stand-ins.
std::vector<std::string> registerStandIns();
bool isStandIn(const std::string& typeName);

}  // namespace zn::test
