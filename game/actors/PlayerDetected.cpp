/*
 * Turns contact with a zone, or a clear line to the player, into an alert of the parent enemy. For
 * zones other than rear ones, entering and leaving only set and clear castLine; while it is set,
 * each physics step casts a line and calls AlertEnemy when the first thing met is the player. A
 * rear zone casts no line and reacts to the stay contact itself. Where the enemy is to give chase,
 * both routes end in detect, which takes it off patrol and sets its follow target.
 */
#include "game/actors/PlayerDetected.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/actors/EnemyAI.h"
#include "game/actors/Links.h"
#include "game/world/RunCirclesNavMesh.h"
#include "packages/shooter/Sight.h"

namespace zn {

using namespace actors;

void PlayerDetected::describe(Type<PlayerDetected>& t) {
    t.field("parentEnemyObject", &PlayerDetected::parentEnemyObject)
        .field("visionType", &PlayerDetected::visionType)
        .field("caughtText", &PlayerDetected::caughtText)
        .field("runOnSightTarget", &PlayerDetected::runOnSightTarget)
        .field("castLine", &PlayerDetected::castLine)
        .field("initialNMASpeed", &PlayerDetected::initialNMASpeed)
        .op("AlertEnemy", &PlayerDetected::AlertEnemy);
}
ZN_COMPONENT(PlayerDetected)

Component* PlayerDetected::level() { return levelController(nullptr, object()); }

// Reads the agent's speed at load, because detect later puts this value back.
void PlayerDetected::Awake() {
    if (parentEnemyObject) initialNMASpeed = navSpeed(*parentEnemyObject);
}

// The player at Start rather than Awake: the level controller gets it before any start step.
void PlayerDetected::Start() {
    if (!parentEnemyObject) {
        logError(object().name, ": PlayerDetected has no parentEnemyObject; the zone is switched off");
        setEnabled(false);
        return;
    }
    playerScript = levelPlayer(level(), object());
}

void PlayerDetected::OnTriggerEnter(Collider& c) { OnZoneEnter(c.object()); }
void PlayerDetected::OnTriggerStay(Collider& c) { OnZoneStay(c.object()); }
void PlayerDetected::OnTriggerExit(Collider& c) { OnZoneExit(c.object()); }

void PlayerDetected::OnZoneEnter(Object& other) {
    if (other.compareTag("Player") && visionType != VisionType::RearVision) castLine = true;
}

void PlayerDetected::OnZoneExit(Object& other) {
    if (other.compareTag("Player") && visionType != VisionType::RearVision) castLine = false;
}

void PlayerDetected::OnZoneStay(Object& other) {
    // The enabled check matters for a zone that Start switched off for want of a parent: detect
    // dereferences parentEnemyObject unchecked.
    if (visionType != VisionType::RearVision || !isActiveAndEnabled()) return;
    if (!other.compareTag("Player") || playerCrouching(other) || other.name == "PoliceDisguise") return;
    detect(other);
    object().SetActive(false);
}

void PlayerDetected::FixedUpdate() {
    if (!castLine || !parentEnemyObject) return;
    Object* player = playerScript ? playerScript : levelPlayer(level(), object());
    if (!player) return;
    // The line runs from 1.3 above the enemy's origin to 0.6 above the player's, so it does not
    // start or end at their feet.
    const Vec3 from = parentEnemyObject->transform().position() + Vec3(0, 1.3f, 0);
    const Vec3 to = player->transform().position() + Vec3(0, 0.6f, 0);
    sight::Hit hit;
    // Cleared before the cast, so a line that meets nothing leaves no object from an earlier step
    // for AlertEnemy to use.
    hitObject = nullptr;
    if (!sight::linecast(from, to, hit) || !hit.object) return;
    hitObject = hit.object;
    if (hit.object->compareTag("Player")) AlertEnemy();
}

void PlayerDetected::AlertEnemy() {
    if (!parentEnemyObject) return;
    Object& enemy = *parentEnemyObject;
    switch (visionType) {
        case VisionType::FrontVision:
            // AlertEnemy is also registered as an op, so it can run with no hit recorded; the zone
            // then switches off without a chase.
            if (hitObject) detect(*hitObject);
            object().SetActive(false);
            break;
        case VisionType::Camera:
            levelFailed(level(), 1.0f);
            if (caughtText) caughtText->SetActive(true);
            logInfo(enemy.name);
            if (hasFollow(enemy) && hitObject) detect(*hitObject);
            object().SetActive(false);
            break;
        case VisionType::RunOnSight:
            levelFailed(level(), 2.0f);
            if (caughtText) caughtText->SetActive(true);
            logInfo(enemy.name);
            if (hasFollow(enemy)) {
                animBool(enemy, "StartAnim", false);
                // This character heads for runOnSightTarget, not the player, at speed 1 instead of
                // the speed read in Awake.
                setFollowTarget(enemy, runOnSightTarget);
                setNavSpeed(enemy, 1);
            }
            object().SetActive(false);
            break;
        case VisionType::RearVision:
            break;
    }
}

void PlayerDetected::detect(Object& detected) {
    Object& enemy = *parentEnemyObject;
    // Only a patrol that is still running hands over its stopping distance, so a later detection
    // by another zone leaves the agent's distance alone.
    if (auto* patrol = enemy.getComponent<RunCirclesNavMesh>(); patrol && patrol->enabled()) {
        setNavStoppingDistance(enemy, patrol->nmaStoppingDistance);
        patrol->setEnabled(false);
    }
    animBool(enemy, "StartAnim", false);
    setFollowTarget(enemy, &detected);
    actors::playOneShot(enemy, "bark");  // the alert call: the player hears being seen
    if (auto* ai = enemy.getComponent<EnemyAI>()) {
        ai->playerDetected = true;
        ai->AlertPartners();
    }
    setNavSpeed(enemy, initialNMASpeed);
}

}  // namespace zn
