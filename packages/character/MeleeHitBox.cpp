/*
 * Turns attack animation playback into hits. Update reads the owner's animator, detects a new
 * swing, and inside the time window calls strike, which passes one tagged victim within reach to
 * meleeHit. They share the list of struck ids: strike fills it and Update empties it, so a victim
 * is hit once per swing however many frames the window spans.
 */
#include "packages/character/MeleeHitBox.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "packages/character/ByName.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

void MeleeHitBox::describe(Type<MeleeHitBox>& t) {
    t.field("targetTags", &MeleeHitBox::targetTags)
        .field("activeStates", &MeleeHitBox::activeStates)
        .field("windowStart", &MeleeHitBox::windowStart)
        .field("windowEnd", &MeleeHitBox::windowEnd)
        .field("radius", &MeleeHitBox::radius)
        .field("bodyRadius", &MeleeHitBox::bodyRadius)
        .field("bodyHeight", &MeleeHitBox::bodyHeight)
        .op("strike", &MeleeHitBox::strike);
}
ZN_COMPONENT(MeleeHitBox)

bool meleeHit(Object& victim) {
    // EnemyAI takes precedence: an object with both components gets one hit, and that call's
    // result is returned without trying NPCScript.
    for (const char* type : {"EnemyAI", "NPCScript"}) {
        Component* c = byname::component(&victim, type);
        if (!c) continue;
        int damage = int(byname::number(c, "damage_value", 20));
        return byname::call(c, "GetHit", {damage, true, false});
    }
    return false;
}

void MeleeHitBox::Start() { owner_ = object().getComponentInParent<ThirdPersonController>(); }

namespace {
// Distance from a point to an upright segment from `base` up by `h`.
float distanceToUpright(const Vec3& p, const Vec3& base, float h) {
    // The nearest point on the segment is p's height held between its ends. With base.y 0 and h
    // 1.8, a p at height 2.1 measures from 1.8, while one at 1.4 measures purely sideways. h must
    // not be negative, since std::clamp needs ordered bounds.
    float y = std::clamp(p.y, base.y, base.y + h);
    return glm::length(p - Vec3(base.x, y, base.z));
}
}  // namespace

Object* MeleeHitBox::strike() {
    Scene* s = scene();
    if (!s) return nullptr;
    Vec3 centre = transform().position();
    Object* self = owner_ ? &owner_->object() : nullptr;
    for (const std::string& tag : targetTags)
        for (Object* victim : s->findAllWithTag(tag)) {
            if (victim == self || !victim->activeInHierarchy()) continue;
            if (std::find(struckThisSwing_.begin(), struckThisSwing_.end(), victim->id()) != struckThisSwing_.end())
                continue;
            float reach = radius + bodyRadius;
            if (distanceToUpright(centre, victim->transform().position(), bodyHeight) > reach) continue;
            // The id is stored whatever meleeHit returns. One call strikes one victim; a second
            // one in reach can be struck on a later frame of the same window.
            struckThisSwing_.push_back(victim->id());
            meleeHit(*victim);
            return victim;
        }
    return nullptr;
}

void MeleeHitBox::Update() {
    if (!owner_ || owner_->isDead) return;
    Animator* a = owner_->animator();
    if (!a) return;
    const std::string& state = a->currentStateName();
    bool active = std::find(activeStates.begin(), activeStates.end(), state) != activeStates.end();
    float t = a->normalizedTime();
    // A new swing: another state, or the same one started over.
    if (!active || state != swingState_ || t < lastTime_) struckThisSwing_.clear();
    swingState_ = active ? state : std::string();
    lastTime_ = t;
    if (active && t >= windowStart && t <= windowEnd) strike();
}

}  // namespace zn
