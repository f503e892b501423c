/*
 * Turns each request into a component lookup by registered name, followed by a named call, field
 * read or field write through peer. The names come from peerNames at each call and no component is
 * cached here, so a changed name takes effect at the next request. Animation, navigation, ragdoll
 * and audio links search the object they are given, while the level links work on the controller
 * that levelController returned. Reads fall back to a fixed value when there is nothing to read,
 * and the engine's own agent and follow classes are read directly.
 */
#include "game/actors/Links.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/AIFollow.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/shooter/Peer.h"

namespace zn::actors {

// One mutable set shared by the whole program and built at first use, so a change reaches all the
// links.
PeerNames& peerNames() {
    static PeerNames names;
    return names;
}

namespace {

// Accepts a field that holds either an object or an object's name. A name is looked up in the
// asker's scene; any other value, or an asker without a scene, gives nullptr.
Object* objectByName(const Value& v, const Object& asker) {
    if (v.isObject()) return v.asObject();
    if (!v.isString() || !asker.scene()) return nullptr;
    return asker.scene()->find(v.asString(), true);
}
}  // namespace

void animBool(Object& o, const std::string& flag, bool on) { peer::call(peer::find(o, peerNames().animator.c_str()), "SetBool", {flag, on}); }

// False also covers a missing animator, a missing GetBool operation, a failed call and a result
// that is not a bool, so a caller cannot tell these from a flag that is off.
bool animGetBool(Object& o, const std::string& flag) {
    Component* a = peer::find(o, peerNames().animator.c_str());
    if (!a) return false;
    Value r;
    if (!peer::hasOp(a, "GetBool") || !a->call("GetBool", {flag}, &r)) return false;
    return r.isBool() && r.asBool();
}

void animTrigger(Object& o, const std::string& trigger) { peer::call(peer::find(o, peerNames().animator.c_str()), "SetTrigger", {trigger}); }
void animResetTrigger(Object& o, const std::string& trigger) { peer::call(peer::find(o, peerNames().animator.c_str()), "ResetTrigger", {trigger}); }
void animFloat(Object& o, const std::string& name, float value) {
    peer::call(peer::find(o, peerNames().animator.c_str()), "SetFloat", {name, value});
}

void animPlay(Object& o, const std::string& state) { peer::call(peer::find(o, peerNames().animator.c_str()), "Play", {state}); }

bool hasNavAgent(Object& o) { return peer::find(o, peerNames().navAgent.c_str()) != nullptr; }

float navRemainingDistance(Object& o) {
    Component* a = peer::find(o, peerNames().navAgent.c_str());
    // The engine's agent is asked through its method; another component under that name is read by
    // field. The infinite fallback keeps a missing agent from looking like one that has arrived.
    if (auto* agent = dynamic_cast<NavMeshAgent*>(a)) return agent->remainingDistance();
    return peer::getFloat(a, "remainingDistance", std::numeric_limits<float>::infinity());
}
float navStoppingDistance(Object& o) { return peer::getFloat(peer::find(o, peerNames().navAgent.c_str()), "stoppingDistance", 0); }
void setNavStoppingDistance(Object& o, float d) { peer::set(peer::find(o, peerNames().navAgent.c_str()), "stoppingDistance", d); }
float navSpeed(Object& o) { return peer::getFloat(peer::find(o, peerNames().navAgent.c_str()), "speed", 0); }
void setNavSpeed(Object& o, float speed) { peer::set(peer::find(o, peerNames().navAgent.c_str()), "speed", speed); }
void setNavAvoidance(Object& o, bool on) { peer::set(peer::find(o, peerNames().navAgent.c_str()), "avoidOthers", on); }
void setNavEnabled(Object& o, bool on) { peer::setEnabled(peer::find(o, peerNames().navAgent.c_str()), on); }

bool hasFollow(Object& o) { return peer::find(o, peerNames().follow.c_str()) != nullptr; }
void setFollowTarget(Object& o, Object* target) { peer::set(peer::find(o, peerNames().follow.c_str()), "target", Value(target)); }
Object* followTarget(Object& o) {
    Component* f = peer::find(o, peerNames().follow.c_str());
    if (auto* follow = dynamic_cast<AIFollow*>(f)) return follow->target;
    return objectByName(peer::get(f, "target"), o);
}
void setFollowEnabled(Object& o, bool on) { peer::setEnabled(peer::find(o, peerNames().follow.c_str()), on); }

void setCapsuleEnabled(Object& o, bool on) {
    if (auto* c = o.getComponent<CapsuleCollider>()) c->setEnabled(on);
}

void setKinematic(Object& o) {
    if (auto* rb = o.getComponent<Rigidbody>()) rb->setKinematic(true);
}

bool hasRagdoll(Object& o) { return peer::find(o, peerNames().ragdoll.c_str()) != nullptr; }

void setRagdoll(Object& o, bool on) {
    Component* r = peer::find(o, peerNames().ragdoll.c_str());
    if (!r) return;
    // The field is written only when the SetRagdoll call does not succeed, and the warning appears
    // only when both fail.
    if (!peer::call(r, "SetRagdoll", {on}) && !peer::set(r, "isRagdoll", on))
        logWarn(o.name, ": its Ragdoll has neither SetRagdoll nor isRagdoll");
}

void disablePeer(Object& o, const char* typeName) { peer::setEnabled(peer::find(o, typeName), false); }

namespace {
void hideMarks(Object& o) {
    if (o.name == "radarSprite" && o.getComponent(peerNames().sprite.c_str())) o.SetActive(false);
    // The walk goes on below an object that was just hidden, so nested marks are switched off too.
    for (Transform* c : o.transform().children()) hideMarks(c->object());
}
}  // namespace

void hideRadarMarks(Object& root) { hideMarks(root); }

void playOneShot(Object& o, const std::string& clip) { peer::call(peer::find(o, peerNames().audio.c_str()), "PlayOneShot", {clip}); }

void spawnBlood(Object& character, const Object& effect) {
    // A blood burst lasts about a second; the copy goes well after its last drop.
    constexpr float kBloodSeconds = 3.0f;
    Scene* scene = character.scene();
    if (!scene) return;
    // The offset is added along the world axes and does not turn with the character: one at (10,
    // 0, 5) bleeds at (10.007, 1.37, 4.87).
    Object* blood =
        scene->instantiate(effect, character.transform().position() + Vec3(0.007f, 1.37f, -0.13f), Quat(1, 0, 0, 0));
    if (!blood) return;
    blood->name = effect.name + " (spilt)";  // told apart from the effect it copies
    blood->SetActive(true);
    scene->destroy(blood, kBloodSeconds);
}

// A given object without a controller does not end the search; the scene object named GameManager
// is tried next. The result may still be null.
Component* levelController(Object* gameManager, const Object& asker) {
    if (gameManager)
        if (Component* c = peer::find(*gameManager, peerNames().level.c_str())) return c;
    if (asker.scene())
        if (Object* o = asker.scene()->find("GameManager"))
            return peer::find(*o, peerNames().level.c_str());
    return nullptr;
}

void levelEnemyKilled(Component* gm) { peer::call(gm, "EnemyKilled"); }
void levelIncreEnemies(Component* gm) { peer::call(gm, "IncreEnemies"); }
void levelUpdateArrows(Component* gm) { peer::call(gm, "UpdateArrows"); }
void levelFailed(Component* gm, float delay) {
    if (!peer::call(gm, "LevelFailed", {delay})) logWarn("no level controller to fail the level");
}
void levelCallComplete(Component* gm, float delay) { peer::call(gm, "CallLevelComplete", {delay}); }
// Without a controller this and levelEnemies both read 0, and so compare as equal.
int levelEnemiesDefeated(Component* gm) { return int(peer::getFloat(gm, "enemiesDefeated", 0)); }
int levelEnemies(Component* gm) { return int(peer::getFloat(gm, "levelEnemies", 0)); }

Object* levelPlayer(Component* gm, const Object& asker) {
    if (gm)
        if (Object* p = objectByName(peer::get(gm, "player"), asker)) return p;
    return asker.scene() ? asker.scene()->findWithTag("Player") : nullptr;
}

// The character kit names its crouch flag and damage operation; these are the names it
// registers (the player's PlayerScript or its character component carries them).
bool playerCrouching(Object& player) {
    // The first component that has the field gives the answer, even when that answer is false.
    for (auto& c : player.components())
        for (const char* f : {"isCrouching"})
            if (peer::hasField(c.get(), f)) return peer::getBool(c.get(), f, false);
    return false;
}

// The first component with a Damage operation decides the result; later ones are not tried, even
// if its call returns false.
bool damagePlayer(Object& player, int amount) {
    for (auto& c : player.components())
        if (peer::hasOp(c.get(), "Damage")) return c->call("Damage", {amount});
    logWarn("player ", player.name, " has no Damage operation; ", amount, " damage lost");
    return false;
}

}  // namespace zn::actors
