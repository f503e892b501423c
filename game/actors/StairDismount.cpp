#include "game/actors/StairDismount.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/actors/Links.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "packages/shooter/Peer.h"
#include "packages/shooter/Sight.h"

namespace zn {

using namespace actors;

void StairDismount::describe(Type<StairDismount>& t) {
    t.field("impactEndTime", &StairDismount::impactEndTime)
        .field("impactTarget", &StairDismount::impactTarget)
        .field("impact", &StairDismount::impact)
        .field("score", &StairDismount::score)
        .op("RagdollHit", &StairDismount::RagdollHit);
}
ZN_COMPONENT(StairDismount)

void RagdollPartScript::describe(Type<RagdollPartScript>& t) { t.field("mainScript", &RagdollPartScript::mainScript); }
ZN_COMPONENT(RagdollPartScript)

namespace {
void addParts(Object& o, StairDismount& main) {
    if (o.getComponent<Rigidbody>()) {
        auto* part = o.getComponent<RagdollPartScript>();
        if (!part) part = o.addComponent<RagdollPartScript>();
        part->mainScript = &main;
    }
    for (Transform* c : o.transform().children()) addParts(c->object(), main);
}

// A change of velocity that ignores mass.
void pushVelocity(Object& limb, const Vec3& dv) {
    if (auto* rb = limb.getComponent<Rigidbody>()) rb->addForce(dv, ForceMode::VelocityChange);
}
}  // namespace

int impactPoints(float relativeSpeed) {
    if (!(relativeSpeed > 4.0f)) return 0;
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyint(relativeSpeed);
    std::fesetround(saved);
    return int(rounded) * 100;
}

void StairDismount::attachParts() { addParts(object(), *this); }

void StairDismount::Awake() { attachParts(); }

void StairDismount::Update() {
    // A death can switch the ragdoll on too: its limbs score from their first fall.
    if (!limbsCovered_)
        if (auto* ragdoll = object().getComponent<Ragdoll>(); ragdoll && ragdoll->isRagdoll()) {
            attachParts();
            limbsCovered_ = true;
        }
    if (input().getKeyDown("Space")) setRagdoll(object(), false);
    if (time().time < double(impactEndTime) && impactTarget) pushVelocity(*impactTarget, impact);
}

namespace {
// The ray met the character before its limbs had bodies (the standing capsule): the push
// goes to the limb nearest the point it hit, as if the ray had met that limb.
Object* limbAt(Object& character, Object* hitObject, const Vec3& point) {
    auto* ragdoll = character.getComponent<Ragdoll>();
    if (!ragdoll) return hitObject;
    const std::vector<Object*> limbs = ragdoll->limbs();
    if (limbs.empty() || std::find(limbs.begin(), limbs.end(), hitObject) != limbs.end()) return hitObject;
    Object* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Object* limb : limbs) {
        const float d = distance(limb->transform().position(), point);
        if (d < best) best = d, nearest = limb;
    }
    return nearest;
}
}  // namespace

void StairDismount::RagdollHit(Vec3 pos, Vec3 dir) {
    Object& me = object();
    setFollowEnabled(me, false);
    setNavSpeed(me, 0);
    sight::Hit hit;
    if (!sight::raycast(pos, dir, std::numeric_limits<float>::infinity(), hit) || !hit.object) return;
    logInfo(hit.object->name);
    if (!hit.hasRigidbody) return;
    logInfo("hit= true");
    setRagdoll(me, true);
    attachParts();
    limbsCovered_ = true;
    // A hit on this character's own standing body goes to the limb there; a hit on
    // anything else (another body, a crate) pushes what was hit.
    impactTarget = &hit.object->transform().root() == &me.transform().root() ? limbAt(me, hit.object, hit.point)
                                                                             : hit.object;
    impact = dir * 2.0f;
    impactEndTime = float(time().time) + 0.25f;
}

void RagdollPartScript::OnCollisionEnter(const Collision& c) {
    if (c.object) OnLimbCollision(*c.object, glm::length(c.relativeVelocity));
}

void RagdollPartScript::OnLimbCollision(Object& other, float relativeSpeed) {
    if (&other.transform().root() == &transform().root()) return;  // the body striking itself
    if (mainScript) mainScript->score += impactPoints(relativeSpeed);
}

}  // namespace zn
