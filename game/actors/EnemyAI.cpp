/*
 * Runs an enemy from noticing the player to its death. Once playerDetected is set, by Start, a
 * partner's warning, a hit or outside code, FixedUpdate fights whenever the navigation distance is
 * within stopping range, with a gun if a weapon manager was found and with fists if not. Timed
 * steps such as punches and burst refills are sequences that share flags with the methods that
 * start them. Damage arrives through GetHit, which also handles death: it reports the kill,
 * releases the follow-ups and switches the body off.
 */
#include "game/actors/EnemyAI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/actors/AwarenessMark.h"
#include "game/actors/ForearmVolumes.h"
#include "game/actors/HealthManager.h"
#include "game/actors/Links.h"
#include "game/actors/Contacts.h"
#include "game/actors/NPCScript.h"
#include "game/actors/WeaponManagerScript.h"
#include "game/world/RunCirclesNavMesh.h"
#include "packages/shooter/Peer.h"
#include "game/player/HitFeedback.h"

namespace zn {

using namespace actors;

void EnemyAI::describe(Type<EnemyAI>& t) {
    t.field("gameManager", &EnemyAI::gameManager)
        .required("the level controller that counts the kills")
        .field("playerDetected", &EnemyAI::playerDetected)
        .field("autoTargetPlayer", &EnemyAI::autoTargetPlayer)
        .field("reHitTime", &EnemyAI::reHitTime)
        .field("hitting", &EnemyAI::hitting)
        .field("bloodParticle", &EnemyAI::bloodParticle)
        .required("the blood effect copied at each bleeding hit")
        .field("forearm", &EnemyAI::forearm)
        .field("isDead", &EnemyAI::isDead)
        .field("inFightingStance", &EnemyAI::inFightingStance)
        .field("canBeHit", &EnemyAI::canBeHit)
        .field("getHitAudio", &EnemyAI::getHitAudio)
        .field("swingSound", &EnemyAI::swingSound)
        .field("bulletsPerBurst", &EnemyAI::bulletsPerBurst)
        .field("startAnim", &EnemyAI::startAnim)
        .field("partners", &EnemyAI::partners)
        .field("alertPartnersAfter", &EnemyAI::alertPartnersAfter)
        .field("partnersAlerted", &EnemyAI::partnersAlerted)
        .field("incrementEnemiesKilled", &EnemyAI::incrementEnemiesKilled)
        .field("levelFailIfKilled", &EnemyAI::levelFailIfKilled)
        .field("damage_value", &EnemyAI::damage_value)
        .field("turnSpeed", &EnemyAI::turnSpeed)
        .op("GetHit", &EnemyAI::GetHit)
        .op("SetCanBeHit", &EnemyAI::SetCanBeHit)
        .op("AlertPartners", &EnemyAI::AlertPartners)
        .op("SetHittingTrue", &EnemyAI::SetHittingTrue)
        .op("CallGetHitFromAnimator", &EnemyAI::CallGetHitFromAnimator)
        .op("StartGettingHit", &EnemyAI::StartGettingHit)
        .op("StartPunching", &EnemyAI::StartPunching)
        .op("ResetBurstLimit", &EnemyAI::ResetBurstLimit)
        .op("SetHittingFalse", &EnemyAI::SetHittingFalse)
        .op("CanBeHit", &EnemyAI::CanBeHit);
    // Adds the fields of the FollowUps base to the same type, next to the enemy's own.
    describeFollowUps(t);
}
ZN_COMPONENT(EnemyAI)

Component* EnemyAI::level() { return levelController(gameManager, object()); }
Object* EnemyAI::player() { return levelPlayer(level(), object()); }

void EnemyAI::Awake() {
    // The mark over the head that shows a sneaking player what this enemy knows.
    if (!object().getComponent<AwarenessMark>()) object().addComponent<AwarenessMark>();
    hm = object().getComponent<HealthManager>();
    if (!hm) logError(object().name, ": EnemyAI needs a HealthManager on the same object");
    // Finding one here makes this a gunman. Left null, FixedUpdate takes the fist branch.
    if (!wms) wms = object().getComponentInChildren<WeaponManagerScript>(true);
    if (!gameManager && !level()) logWarn(object().name, ": EnemyAI has no gameManager; kills will not be reported");
}

// The player is given to the level controller before any start step, so the targets
// that need it are taken here rather than at Awake.
void EnemyAI::Start() {
    if (autoTargetPlayer) {
        playerDetected = true;
        setFollowTarget(object(), player());
    }
    if (!startAnim.empty()) {
        animBool(object(), "StartAnim", true);
        animPlay(object(), startAnim);
    }
}

void EnemyAI::faceToward(const Vec3& point) {
    Transform& t = transform();
    // The target is brought to the enemy's own height, so it turns about the vertical axis and
    // does not lean toward a higher or lower player.
    Vec3 flat(point.x, t.position().y, point.z);
    Vec3 dir = flat - t.position();
    // Directly above or below the target there is no direction left, and normalizing a zero vector
    // would give invalid numbers.
    if (glm::length(dir) < 1e-4f) return;
    const Quat want = lookRotation(glm::normalize(dir));
    if (turnSpeed <= 0) {
        t.setRotation(want);
        return;
    }
    const float have = toEulerDegrees(t.rotation()).y;
    const float goal = toEulerDegrees(want).y;
    const float step = turnSpeed * time().deltaTime;
    // Limits the turn to one step's worth: 240 degrees per second with a deltaTime of 0.02 allows
    // 4.8 degrees, so a quarter turn takes 19 steps. A smaller remaining angle is taken exactly,
    // without overshoot.
    const float delta = std::clamp(deltaAngle(have, goal), -step, step);
    t.setRotation(eulerDegrees(Vec3(0, have + delta, 0)));
}

void EnemyAI::FixedUpdate() {
    if (!playerDetected) return;
    Object& me = object();
    const float r = navRemainingDistance(me);
    const float s = navStoppingDistance(me);
    // In reach means the agent's remaining distance is no more than its stopping distance; beyond
    // that the fighting pose is dropped.
    if (r <= s) {
        Object* p = player();
        if (wms) {
            animBool(me, "Aim", true);
            if (p) faceToward(p->transform().position());
            if (wms->lookingAtEnemy && bulletsPerBurst > 0) {
                // The shot that uses the last round starts the refill. From 3, shots go out at
                // counts 3, 2 and 1, the third starts the timer, and at 0 firing stops. Testing
                // for exactly 1 starts one timer per emptied burst, not one per physics step.
                if (bulletsPerBurst == 1) startSequence(ResetBurstLimit(), "ResetBurstLimit");
                bulletsPerBurst -= 1;
                wms->FireButton();
            }
        } else {
            animBool(me, "FightStance", true);
            if (p) faceToward(p->transform().position());
            // StartPunching renews itself, so it is started once. Without this latch each physics
            // step in reach would start another punching loop.
            if (!inFightingStance) {
                startSequence(StartPunching(), "StartPunching");
                inFightingStance = true;
            }
        }
    } else {
        animBool(me, wms ? "Aim" : "FightStance", false);
    }
}

// Gives back a single round, so after the opening burst the enemy fires about once every five
// seconds while it has its aim.
Sequence EnemyAI::ResetBurstLimit() {
    co_await wait(5.0f);
    bulletsPerBurst = 1;
}

// One round is a punch and then a stick swing, each after reHitTime; with 3 seconds they fall at 3
// and 6, and the next punch at 9. The sequence then starts itself again, and the test at the top
// ends the chain after death. A death during a wait silences the swing sound, though the animator
// triggers are still sent.
Sequence EnemyAI::StartPunching() {
    if (isDead) co_return;
    co_await wait(reHitTime);
    animTrigger(object(), "Punch");
    if (!isDead && !swingSound.empty()) playOneShot(object(), swingSound);
    co_await wait(reHitTime);
    animTrigger(object(), "HitStick");
    if (!isDead && !swingSound.empty()) playOneShot(object(), swingSound);
    startSequence(StartPunching(), "StartPunching");
}

void EnemyAI::SetHittingTrue() {
    // A punch clip cut short by death may still reach its event.
    if (isDead) return;
    hitting = true;
    startSequence(SetHittingFalse(), "SetHittingFalse");
}

// Closes the striking window 1.5 seconds after it opened; GetHit can close it sooner.
Sequence EnemyAI::SetHittingFalse() {
    co_await wait(1.5f);
    hitting = false;
}

void EnemyAI::CallGetHitFromAnimator() {
    // The knock-out clip is the blow's whole sound: an ordinary hit on top of it would only
    // push the mix past full scale.
    playOneShot(object(), "knockout");
    // Raised only around the call, so GetHit skips its ordinary hit sound for this blow. It must
    // drop again afterwards, or later hits would be silent too.
    knockOutBlow_ = true;
    GetHit(1000, false, false);
    knockOutBlow_ = false;
}

// Clears the flag for 0.4 seconds. GetHit does not test canBeHit, so a caller that wants the pause
// must check it before hitting.
void EnemyAI::SetCanBeHit() {
    canBeHit = false;
    startSequence(CanBeHit(), "CanBeHit");
}

Sequence EnemyAI::CanBeHit() {
    co_await wait(0.4f);
    canBeHit = true;
}

Sequence EnemyAI::StartGettingHit() {
    co_await wait(4.0f);
    animTrigger(object(), "GetHit");
    if (hm && hm->health > 0) hm->health -= 50;
    if (hm && hm->health <= 0) animBool(object(), "Dead", true);
    startSequence(StartGettingHit(), "StartGettingHit");
}

// Bystanders run for safety and fellow enemies take up the chase; empty entries and the dead are
// passed over. A warned enemy has its flag set directly, without a call to its own AlertPartners,
// so the warning does not travel on from here.
void EnemyAI::warnPartners() {
    for (Object* p : partners) {
        if (!p) continue;
        if (auto* npc = p->getComponent<NPCScript>()) {
            if (npc->isDead) continue;
            npc->startSequence(npc->runToSafe(), "runToSafe");
            animBool(*p, "StartAnim", false);
            animBool(*p, "PanicStand", true);
        } else if (auto* enemy = p->getComponent<EnemyAI>()) {
            if (enemy->isDead) continue;
            if (hasFollow(*p)) setFollowTarget(*p, scene() ? scene()->findWithTag("Player") : nullptr);
            enemy->playerDetected = true;
            animBool(*p, "StartAnim", false);
        }
    }
}

// Covers the detection half of the setting; GetHit covers the other half. Both deals with either
// occasion.
void EnemyAI::AlertPartners() {
    if (alertPartnersAfter == AlertPartnersAfter::PlayerDetected || alertPartnersAfter == AlertPartnersAfter::Both)
        warnPartners();
}

// A hit always wakes the enemy: it leaves its start animation, follows the player if it can and
// counts the player as detected, even without a HealthManager. Only the health and death parts
// below need one.
void EnemyAI::GetHit(int damage, bool showBlood, bool activateRagdoll) {
    Object& me = object();
    animBool(me, "StartAnim", false);
    if ((alertPartnersAfter == AlertPartnersAfter::Killed || alertPartnersAfter == AlertPartnersAfter::Both) &&
        !partnersAlerted) {
        warnPartners();
        partnersAlerted = true;
    }
    hitting = false;
    animTrigger(me, "GetHit");
    if (hasFollow(me)) setFollowTarget(me, player());
    playerDetected = true;
    if (!hm) return;

    // Taken before the damage is subtracted, so a blow on a body already at zero gives no hit
    // feedback.
    const bool landed = hm->health > 0;
    if (hm->health > 0) {
        if (showBlood && bloodParticle) spawnBlood(me, *bloodParticle);
        hm->health -= damage;
        if (!getHitAudio.empty()) {
            // Drawn even when not played, so the game's random sequence stays as it was.
            const std::string& clip = getHitAudio[size_t(random().range(0, int(getHitAudio.size()) - 1))];
            if (!knockOutBlow_) playOneShot(me, clip);
        }
    }
    if (landed) HitFeedback::landed(me, transform().position() + Vec3(0, 1.3f, 0), hm->health <= 0);
    Component* gm = level();
    if (levelFailIfKilled) levelFailed(gm, 1.0f);
    if (hm->health > 0) return;

    if (activateRagdoll && hasRagdoll(me)) setRagdoll(me, true);
    hitting = false;
    // Removes the overshoot: 100 health hit for 1000 stands at -900 here.
    hm->health = 0;

    // A corpse can be hit again. This flag keeps a second fatal call from reporting the kill twice
    // or spawning the follow-ups again.
    const bool firstDeath = !isDead;
    if (firstDeath) {
        isDead = true;
        // Code that looks enemies up by tag no longer finds this one.
        me.tag = "Untagged";
        if (incrementEnemiesKilled) levelEnemyKilled(gm);
    }
    // Read after the kill is reported, so that the counts given to the follow-ups can include this
    // death.
    const FollowUps::Counts n{levelEnemiesDefeated(gm), levelEnemies(gm)};
    if (firstDeath) {
        spawn(n, transform().position(), me);
        enable(n, me);
    }
    disable(n, me);

    // Shut the body down.
    if (forearm) disablePeer(*forearm, "HitCheck");
    // Both arms carry a volume; the dead character's other fist must not hurt either.
    if (auto* arms = me.getComponent<ForearmVolumes>()) arms->disableAll();
    animBool(me, "Dead", true);
    if (auto* patrol = me.getComponent<RunCirclesNavMesh>()) patrol->setEnabled(false);
    setFollowEnabled(me, false);
    disablePeer(me, "ThirdPersonController");
    // The speed is zeroed while the navigation agent is still enabled; the agent itself is
    // switched off near the end.
    setNavSpeed(me, 0);
    setCapsuleEnabled(me, false);
    // Disables this component so the fight logic stops; the rest of this method still runs to its
    // end.
    setEnabled(false);
    setKinematic(me);
    setNavEnabled(me, false);
    hideRadarMarks(me);
}

void EnemyAI::OnCollisionEnter(const Collision& c) {
    if (c.object) OnBodyContact(*c.object, otherBodySpeed(c, object()));
}

void EnemyAI::OnBodyContact(Object& other, float speed) {
    // The speed must be above 1, so leaning on a standing car does nothing. The large damage goes
    // through GetHit, so a run-over enemy is reported like any other kill.
    if (other.compareTag("PlayerCar") && speed > 1.0f) GetHit(1000, true, true);
}

}  // namespace zn
