/*
 * Takes a pedestrian through being hit, panicking, fleeing and dying, and also holds the component
 * that replaces a pedestrian with a prepared copy. GetHit raises the alarm, starts the delayed
 * runToSafe sequence and lowers health. For a survivor that sequence sets isRunToSafe and picks a
 * safe point, and FixedUpdate then watches the distance until arrival, where a guard with an
 * EnemyAI is alerted. When health runs out, GetHit counts the death, cancels the flight, runs the
 * inherited follow-ups and shuts the body down. A hit by the player's car goes through the same
 * GetHit.
 */
#include "game/actors/NPCScript.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/actors/EnemyAI.h"
#include "game/actors/HealthManager.h"
#include "game/actors/Links.h"
#include "game/actors/Contacts.h"
#include "game/world/RunCirclesNavMesh.h"
#include "packages/shooter/CharacterMotor.h"
#include "game/player/HitFeedback.h"

namespace zn {

using namespace actors;

void NPCScript::describe(Type<NPCScript>& t) {
    t.field("gameManager", &NPCScript::gameManager)
        .required("the level controller that counts the kills")
        .field("isUpdate", &NPCScript::isUpdate)
        .field("damage_value", &NPCScript::damage_value)
        .field("canBeTargeted", &NPCScript::canBeTargeted)
        .field("isTargeted", &NPCScript::isTargeted)
        .field("safePoints", &NPCScript::safePoints)
        .required("where the pedestrian flees after a hit")
        .field("currentSafePoint", &NPCScript::currentSafePoint)
        .field("bloodParticle", &NPCScript::bloodParticle)
        .required("the blood effect copied at each bleeding hit")
        .field("isDead", &NPCScript::isDead)
        .field("isRunToSafe", &NPCScript::isRunToSafe)
        .field("canBeHit", &NPCScript::canBeHit)
        .field("getHitAudio", &NPCScript::getHitAudio)
        .field("startAnim", &NPCScript::startAnim)
        .field("partners", &NPCScript::partners)
        .field("partnersAlerted", &NPCScript::partnersAlerted)
        .field("levelFailIfKilled", &NPCScript::levelFailIfKilled)
        .field("incrementEnemiesKilled", &NPCScript::incrementEnemiesKilled)
        .op("GetHit", &NPCScript::GetHit)
        .op("SetCanBeHit", &NPCScript::SetCanBeHit)
        .op("CanBeHit", &NPCScript::CanBeHit)
        .op("StartPanicAfraid", &NPCScript::StartPanicAfraid)
        .op("StopPanicAfraid", &NPCScript::StopPanicAfraid)
        .op("OutOfAim", &NPCScript::OutOfAim)
        .op("RunToSafePoint", &NPCScript::RunToSafePoint)
        .op("runToSafe", &NPCScript::runToSafe)
        .op("CallGetHitFromAnimator", &NPCScript::CallGetHitFromAnimator);
    describeFollowUps(t);
}
ZN_COMPONENT(NPCScript)

Component* NPCScript::level() { return levelController(gameManager, object()); }

void NPCScript::Awake() {
    hm = object().getComponent<HealthManager>();
    if (!hm) logError(object().name, ": NPCScript needs a HealthManager on the same object");
    if (!startAnim.empty()) {
        animBool(object(), "StartAnim", true);
        animPlay(object(), startAnim);
    }
}

void NPCScript::StartPanicAfraid() {
    isTargeted = true;
    animBool(object(), "PanicAfraid", true);
}

void NPCScript::StopPanicAfraid() {
    isTargeted = false;
    animBool(object(), "PanicAfraid", false);
}

// GetHit starts this under its name so that it can be stopped by that name; each new hit begins
// the five seconds again.
Sequence NPCScript::runToSafe() {
    co_await wait(5.0f);
    isRunToSafe = true;
    RunToSafePoint();
}

void NPCScript::RunToSafePoint() {
    Object& me = object();
    canBeTargeted = false;
    animBool(me, "PanicStand", false);
    StopPanicAfraid();
    if (safePoints.empty()) {
        logWarn(me.name, ": no safe points to run to");
        return;
    }
    int index = 0;
    // Draws again until the index differs from currentSafePoint, so two flights in a row do not
    // pick the same point. A single point must skip the loop, as no draw could ever differ.
    if (safePoints.size() >= 2) {
        do index = random().range(0, int(safePoints.size()) - 1);
        while (index == currentSafePoint);
        currentSafePoint = index;
    }
    animBool(me, "PanicStand", false);
    animBool(me, "PanicAfraid", false);
    setFollowTarget(me, safePoints[size_t(index)]);
    setNavSpeed(me, 1);
}

void NPCScript::FixedUpdate() {
    Object& me = object();
    // The last metres to a safe point are walked straight in: steering around the guard
    // standing there would hold the pedestrian a few metres short, never close enough to
    // wake him.
    constexpr float kStraightIn = 4.0f;
    // A hit clears isRunToSafe, so the next step finds no target here and ends any straight walk.
    // The distance of 0 used without a target is no arrival, since both tests below also need the
    // target.
    Object* target = isRunToSafe ? followTarget(me) : nullptr;
    const float d = target ? distance(transform().position(), target->transform().position()) : 0.0f;
    const bool straightIn = target && d < kStraightIn;
    if (straightIn != walkingStraightIn_) walkStraightIn(straightIn);
    if (!target || d >= kArrivedWithin) return;
    isRunToSafe = false;
    walkStraightIn(false);
    // The safe point may itself be the guard: he is told of the player and sent after them, and
    // the pedestrian stops following. A safe point without an EnemyAI stays the follow target.
    if (auto* guard = target->getComponent<EnemyAI>()) {
        guard->playerDetected = true;
        setFollowTarget(*target, levelPlayer(level(), me));
        setFollowTarget(me, nullptr);
    }
}

// Pass true only on a change, as FixedUpdate does: a second call would store the shortened
// distance over the agent's own.
void NPCScript::walkStraightIn(bool on) {
    Object& me = object();
    walkingStraightIn_ = on;
    setNavAvoidance(me, !on);
    // The agent would stand at its own stopping distance, which may be farther out than
    // arriving needs: for the last metres it walks up to the safe point itself.
    if (on) {
        keptStoppingDistance_ = navStoppingDistance(me);
        setNavStoppingDistance(me, std::min(keptStoppingDistance_, kArrivedWithin * 0.5f));
    } else if (keptStoppingDistance_ >= 0) {
        setNavStoppingDistance(me, keptStoppingDistance_);
        // A negative value means nothing is kept, so a repeated call with false leaves the
        // stopping distance alone.
        keptStoppingDistance_ = -1;
    }
}

void NPCScript::GetHit(int damage, bool showBlood, bool activateRagdoll) {
    Object& me = object();
    Component* gm = level();
    if (levelFailIfKilled) levelFailed(gm, 1.0f);
    // Partners are alerted once, at the first hit. Pedestrians among them drop their own flight
    // and stand in panic, and the others are sent after the player. None of them gets a GetHit
    // call, so the alarm spreads no further.
    if (!partnersAlerted) {
        // Dead partners are warned too: their flags change, nothing else can.
        for (Object* p : partners) {
            if (!p) continue;
            if (auto* npc = p->getComponent<NPCScript>()) {
                npc->stopSequence("runToSafe");
                npc->isRunToSafe = false;
                animBool(*p, "StartAnim", false);
                animBool(*p, "PanicStand", true);
            } else {
                setFollowTarget(*p, levelPlayer(gm, me));
                if (auto* enemy = p->getComponent<EnemyAI>()) enemy->playerDetected = true;
            }
        }
        partnersAlerted = true;
    }
    stopSequence("runToSafe");
    isRunToSafe = false;
    startSequence(runToSafe(), "runToSafe");
    animBool(me, "StartAnim", false);
    animBool(me, "PanicStand", true);
    animTrigger(me, "GetHit");
    // Without a HealthManager the pedestrian still panics and flees, but cannot lose health or
    // die.
    if (!hm) return;
    // Taken before the subtraction so that the killing blow counts as landed: health 30 less 50
    // gives -20 and reports a kill, while the next hit finds -20 and reports nothing.
    const bool landed = hm->health > 0;
    if (hm->health > 0) {
        if (showBlood && bloodParticle) spawnBlood(me, *bloodParticle);
        hm->health -= damage;
        if (!getHitAudio.empty()) playOneShot(me, getHitAudio[size_t(random().range(0, int(getHitAudio.size()) - 1))]);
    }
    if (landed) HitFeedback::landed(me, transform().position() + Vec3(0, 1.3f, 0), hm->health <= 0);
    // The isDead test keeps the death steps below from running a second time.
    if (hm->health > 0 || isDead) return;

    if (incrementEnemiesKilled) levelEnemyKilled(gm);
    if (activateRagdoll && hasRagdoll(me)) setRagdoll(me, true);
    // The flight started earlier in this same call must not send a dead pedestrian away.
    stopSequence("runToSafe");
    isDead = true;
    me.tag = "Untagged";
    // Read only after levelEnemyKilled above, because the follow-up conditions compare exact
    // totals.
    const FollowUps::Counts n{levelEnemiesDefeated(gm), levelEnemies(gm)};
    spawn(n, transform().position(), me);
    enable(n, me);
    if (isUpdate) levelUpdateArrows(gm);
    disable(n, me);
    animBool(me, "Dead", true);
    if (auto* patrol = me.getComponent<RunCirclesNavMesh>()) patrol->setEnabled(false);
    setFollowEnabled(me, false);
    setNavSpeed(me, 0);
    setCapsuleEnabled(me, false);
    setEnabled(false);
    setNavEnabled(me, false);
    setKinematic(me);
    hideRadarMarks(me);
}

// Keeps canBeHit false until the CanBeHit sequence has waited 0.4 seconds.
void NPCScript::SetCanBeHit() {
    canBeHit = false;
    startSequence(CanBeHit(), "CanBeHit");
}

Sequence NPCScript::CanBeHit() {
    co_await wait(0.4f);
    canBeHit = true;
}

void NPCScript::OnCollisionEnter(const Collision& c) {
    if (c.object) OnBodyContact(*c.object, otherBodySpeed(c, object()));
}

void NPCScript::OnBodyContact(Object& other, float speed) {
    // A car moving at exactly 1.0 does no harm; above that, the damage ends any health up to 1000
    // in one hit.
    if (other.compareTag("PlayerCar") && speed > 1.0f) GetHit(1000, true, true);
}

void PedestrianAttack::describe(Type<PedestrianAttack>& t) {
    t.field("afterAttackPedestrian", &PedestrianAttack::afterAttackPedestrian)
        .field("onceHit", &PedestrianAttack::onceHit)
        .op("HitNPC", &PedestrianAttack::HitNPC);
}
ZN_COMPONENT(PedestrianAttack)

void PedestrianAttack::HitNPC() {
    // A repeated call before the object is gone would otherwise make a second copy.
    if (onceHit) return;
    Object& me = object();
    setCapsuleEnabled(me, false);
    onceHit = true;
    if (!afterAttackPedestrian || !scene()) {
        logWarn(me.name, ": PedestrianAttack has no afterAttackPedestrian; the pedestrian is only removed");
    } else {
        // The copy becomes a root object and takes these local values, which match the
        // pedestrian's place when it is a root object as well.
        const Vec3 pos = transform().localPosition;
        const Quat rot = transform().localRotation;
        if (Object* copy = scene()->instantiate(*afterAttackPedestrian, nullptr)) {
            copy->transform().setParent(nullptr, false);
            copy->transform().localPosition = pos;
            copy->transform().localRotation = rot;
            copy->SetActive(true);
            if (auto* motor = copy->getComponentInChildren<CharacterMotor>(true)) {
                // Clears a cancel that may still be pending before the GetHit trigger is raised.
                animResetTrigger(motor->object(), "CancelGetHit");
                animTrigger(motor->object(), "GetHit");
            }
        }
    }
    destroy(&me);
}

}  // namespace zn
