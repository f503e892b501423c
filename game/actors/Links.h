#pragma once
// What the opponents ask of the other subsystems, in their own words: animation flags
// and triggers, the navigation agent and the AI follow component, the body's collider and
// rigid body, the ragdoll switch, the level controller and the player. Each goes through
// the registered names of those components (see packages/shooter/Peer.h), and each is
// "where present": a character without an animator simply shows nothing.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace zn::actors {

// The registered names of the components these links talk to. Tests point them at small
// recording stand-ins; the game never changes them.
struct PeerNames {
    std::string animator = "Animator";
    std::string navAgent = "NavMeshAgent";
    std::string follow = "AIFollow";
    std::string ragdoll = "Ragdoll";
    std::string sprite = "SpriteRenderer";
    std::string audio = "AudioSource";
    std::string level = "GameManager";
};
PeerNames& peerNames();

// --- animation controller ("Animator") ---
void animBool(Object& o, const std::string& flag, bool on);
bool animGetBool(Object& o, const std::string& flag);
void animTrigger(Object& o, const std::string& trigger);
void animResetTrigger(Object& o, const std::string& trigger);
void animPlay(Object& o, const std::string& state);
void animFloat(Object& o, const std::string& name, float value);

// --- navigation agent ("NavMeshAgent") and AI follow ("AIFollow") ---
bool hasNavAgent(Object& o);
float navRemainingDistance(Object& o);  // infinity without an agent
float navStoppingDistance(Object& o);
void setNavStoppingDistance(Object& o, float d);
float navSpeed(Object& o);
void setNavSpeed(Object& o, float speed);
void setNavEnabled(Object& o, bool on);
// Whether the agent steers around other agents (off: straight at its destination).
void setNavAvoidance(Object& o, bool on);
bool hasFollow(Object& o);
void setFollowTarget(Object& o, Object* target);  // nullptr: stand still
Object* followTarget(Object& o);
void setFollowEnabled(Object& o, bool on);

// --- body ---
void setCapsuleEnabled(Object& o, bool on);
void setKinematic(Object& o);
bool hasRagdoll(Object& o);
void setRagdoll(Object& o, bool on);
// Disables a component of another subsystem by its registered name, where present.
void disablePeer(Object& o, const char* typeName);
// Deactivates every object named "radarSprite" in the hierarchy that carries a sprite renderer.
void hideRadarMarks(Object& root);
// Plays a clip once on the object's audio source.
void playOneShot(Object& o, const std::string& clip);
// Copies the blood effect object at the hit point on the character (unrotated, where the
// game has always put it) and lets the copy go once its burst is over, so a long fight
// leaves no pile of spent effects behind.
void spawnBlood(Object& character, const Object& effect);

// --- the level controller ("GameManager") ---
// The controller on `gameManager` when given, else the scene object named "GameManager".
Component* levelController(Object* gameManager, const Object& asker);
void levelEnemyKilled(Component* gm);
void levelIncreEnemies(Component* gm);
void levelUpdateArrows(Component* gm);
void levelFailed(Component* gm, float delay);
void levelCallComplete(Component* gm, float delay);
int levelEnemiesDefeated(Component* gm);
int levelEnemies(Component* gm);
// The level controller's `player`, or the object tagged "Player" while it has none.
Object* levelPlayer(Component* gm, const Object& asker);

// --- the player character ---
bool playerCrouching(Object& player);
// The damage operation of the player's character controller; false when it has none.
bool damagePlayer(Object& player, int amount);

}  // namespace zn::actors
