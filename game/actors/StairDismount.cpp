#include "game/actors/StairDismount.h"

#include <cfenv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/actors/Links.h"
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
    if (peer::find(o, "Rigidbody")) {
        auto* part = o.getComponent<RagdollPartScript>();
        if (!part) part = o.addComponent<RagdollPartScript>();
        part->mainScript = &main;
    }
    for (Transform* c : o.transform().children()) addParts(c->object(), main);
}

// A change of velocity that ignores mass, through the rigid body's registered interface.
void pushVelocity(Object& limb, const Vec3& dv) {
    Component* rb = peer::find(limb, "Rigidbody");
    if (!rb) return;
    const ValueList v{dv.x, dv.y, dv.z};
    if (peer::call(rb, "AddForce", {Value(v), "VelocityChange"})) return;
    Value cur = peer::get(rb, "velocity");
    if (!cur.isList() || cur.asList().size() != 3) return;
    const auto& c = cur.asList();
    peer::set(rb, "velocity", ValueList{c[0].asNumber() + dv.x, c[1].asNumber() + dv.y, c[2].asNumber() + dv.z});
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

void StairDismount::Awake() { addParts(object(), *this); }

void StairDismount::Update() {
    if (input().getKeyDown("Space")) setRagdoll(object(), false);
    if (time().time < double(impactEndTime) && impactTarget) pushVelocity(*impactTarget, impact);
}

void StairDismount::RagdollHit(Vec3 pos, Vec3 dir) {
    Object& me = object();
    setFollowEnabled(me, false);
    setNavSpeed(me, 0);
    sight::Hit hit;
    if (!sight::raycast(pos, dir, std::numeric_limits<float>::max(), hit) || !hit.object) return;
    logInfo(hit.object->name);
    if (!hit.hasRigidbody) return;
    logInfo("hit= true");
    setRagdoll(me, true);
    impactTarget = hit.object;
    impact = dir * 2.0f;
    impactEndTime = float(time().time) + 0.25f;
}

void RagdollPartScript::OnLimbCollision(Object& other, float relativeSpeed) {
    if (&other.transform().root() == &transform().root()) return;  // the body striking itself
    if (mainScript) mainScript->score += impactPoints(relativeSpeed);
}

}  // namespace zn
