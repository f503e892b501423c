#include "game/actors/Links.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "packages/shooter/Peer.h"

namespace zn::actors {

namespace {
// Registered names of the components these links talk to.
constexpr const char* kAnimator = "Animator";
constexpr const char* kNavAgent = "NavMeshAgent";
constexpr const char* kFollow = "AIFollow";
constexpr const char* kCapsule = "CapsuleCollider";
constexpr const char* kRigidbody = "Rigidbody";
constexpr const char* kRagdoll = "Ragdoll";
constexpr const char* kSprite = "SpriteRenderer";
constexpr const char* kAudio = "AudioSource";
constexpr const char* kLevel = "GameManager";

Object* objectByName(const Value& v, const Object& asker) {
    if (v.isObject()) return v.asObject();
    if (!v.isString() || !asker.scene()) return nullptr;
    return asker.scene()->find(v.asString(), true);
}
}  // namespace

void animBool(Object& o, const std::string& flag, bool on) { peer::call(peer::find(o, kAnimator), "SetBool", {flag, on}); }

bool animGetBool(Object& o, const std::string& flag) {
    Component* a = peer::find(o, kAnimator);
    if (!a) return false;
    Value r;
    if (!peer::hasOp(a, "GetBool") || !a->call("GetBool", {flag}, &r)) return false;
    return r.isBool() && r.asBool();
}

void animTrigger(Object& o, const std::string& trigger) { peer::call(peer::find(o, kAnimator), "SetTrigger", {trigger}); }
void animResetTrigger(Object& o, const std::string& trigger) { peer::call(peer::find(o, kAnimator), "ResetTrigger", {trigger}); }
void animPlay(Object& o, const std::string& state) { peer::call(peer::find(o, kAnimator), "Play", {state}); }

bool hasNavAgent(Object& o) { return peer::find(o, kNavAgent) != nullptr; }

float navRemainingDistance(Object& o) {
    return peer::getFloat(peer::find(o, kNavAgent), "remainingDistance", std::numeric_limits<float>::infinity());
}
float navStoppingDistance(Object& o) { return peer::getFloat(peer::find(o, kNavAgent), "stoppingDistance", 0); }
void setNavStoppingDistance(Object& o, float d) { peer::set(peer::find(o, kNavAgent), "stoppingDistance", d); }
float navSpeed(Object& o) { return peer::getFloat(peer::find(o, kNavAgent), "speed", 0); }
void setNavSpeed(Object& o, float speed) { peer::set(peer::find(o, kNavAgent), "speed", speed); }
void setNavEnabled(Object& o, bool on) { peer::setEnabled(peer::find(o, kNavAgent), on); }

bool hasFollow(Object& o) { return peer::find(o, kFollow) != nullptr; }
void setFollowTarget(Object& o, Object* target) { peer::set(peer::find(o, kFollow), "target", Value(target)); }
Object* followTarget(Object& o) { return objectByName(peer::get(peer::find(o, kFollow), "target"), o); }
void setFollowEnabled(Object& o, bool on) { peer::setEnabled(peer::find(o, kFollow), on); }

void setCapsuleEnabled(Object& o, bool on) {
    Component* c = peer::find(o, kCapsule);
    if (!peer::set(c, "enabled", on)) peer::setEnabled(c, on);
}

void setKinematic(Object& o) { peer::set(peer::find(o, kRigidbody), "isKinematic", true); }

bool hasRagdoll(Object& o) { return peer::find(o, kRagdoll) != nullptr; }

void setRagdoll(Object& o, bool on) {
    Component* r = peer::find(o, kRagdoll);
    if (!r) return;
    if (!peer::call(r, "SetRagdoll", {on}) && !peer::set(r, "isRagdoll", on))
        logWarn(o.name, ": its Ragdoll has neither SetRagdoll nor isRagdoll");
}

void disablePeer(Object& o, const char* typeName) { peer::setEnabled(peer::find(o, typeName), false); }

namespace {
void hideMarks(Object& o) {
    if (o.name == "radarSprite" && o.getComponent(kSprite)) o.SetActive(false);
    for (Transform* c : o.transform().children()) hideMarks(c->object());
}
}  // namespace

void hideRadarMarks(Object& root) { hideMarks(root); }

void playOneShot(Object& o, const std::string& clip) { peer::call(peer::find(o, kAudio), "PlayOneShot", {clip}); }

Component* levelController(Object* gameManager, const Object& asker) {
    if (gameManager)
        if (Component* c = peer::find(*gameManager, kLevel)) return c;
    if (asker.scene())
        if (Object* o = asker.scene()->find("GameManager"))
            return peer::find(*o, kLevel);
    return nullptr;
}

void levelEnemyKilled(Component* gm) { peer::call(gm, "EnemyKilled"); }
void levelIncreEnemies(Component* gm) { peer::call(gm, "IncreEnemies"); }
void levelUpdateArrows(Component* gm) { peer::call(gm, "UpdateArrows"); }
void levelFailed(Component* gm, float delay) {
    if (!peer::call(gm, "LevelFailed", {delay})) logWarn("no level controller to fail the level");
}
void levelCallComplete(Component* gm, float delay) { peer::call(gm, "CallLevelComplete", {delay}); }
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
    for (auto& c : player.components())
        for (const char* f : {"isCrouching", "crouch"})
            if (peer::hasField(c.get(), f)) return peer::getBool(c.get(), f, false);
    return false;
}

bool damagePlayer(Object& player, int amount) {
    for (auto& c : player.components())
        if (peer::hasOp(c.get(), "TakeDamage")) return c->call("TakeDamage", {amount});
    logWarn("player ", player.name, " has no TakeDamage operation; ", amount, " damage lost");
    return false;
}

}  // namespace zn::actors
