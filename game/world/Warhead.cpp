/*
 * Ages from the moment it is enabled and goes off through `Burst`, whether by contact, by fuse or
 * by a bound call. `Burst` spawns the blast, asks `damageAt` and `shielded` what the player
 * suffers, and then removes the object. `spent_` lets one burst through per enabling.
 */
#include "game/world/Warhead.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/level/GameManager.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

void Warhead::describe(Type<Warhead>& t) {
    t.field("damage", &Warhead::damage)
        .field("radius", &Warhead::radius)
        .field("blast", &Warhead::blast)
        .field("fuse", &Warhead::fuse)
        .field("armTime", &Warhead::armTime)
        .field("ignoreTags", &Warhead::ignoreTags)
        .op("Burst", &Warhead::Burst)
        .check("radius", [](const Warhead& w) { return w.radius > 0 ? "" : "a burst needs a radius above 0"; });
}
ZN_COMPONENT(Warhead)

void Warhead::OnEnable() {
    age_ = 0;
    spent_ = false;
}

void Warhead::Update() {
    age_ += time().deltaTime;
    if (fuse > 0 && age_ >= fuse) Burst();
}

void Warhead::OnCollisionEnter(const Collision& c) {
    if (age_ < armTime || !c.object) return;
    for (const std::string& tag : ignoreTags)
        if (c.object->compareTag(tag)) return;
    Burst();
}

int Warhead::damageAt(float distance) const {
    if (distance > radius) return 0;
    // With damage 30 and radius 3.5, a distance of 0 gives 30, 1.75 gives 22.5 rounded to 23, and
    // 3.5 gives 15. The result inside the radius is never below 1.
    const float k = 1 - 0.5f * std::clamp(distance / radius, 0.0f, 1.0f);
    return std::max(1, int(std::lround(float(damage) * k)));
}

bool Warhead::shielded(const Vec3& from, const Vec3& chest, const Object& player) const {
    // A strike at arm's length is a hit whatever stands about.
    const Vec3 toChest = chest - from;
    const float length = glm::length(toChest);
    // Also keeps the division below away from zero. As kOwnLength is less than kPointBlank, the
    // line's start stays short of the chest.
    if (length < kPointBlank) return false;
    // Start past the warhead's own body, so it does not shield the player from itself.
    const Vec3 start = from + toChest * (kOwnLength / length);
    RaycastHit hit;
    if (!physics::linecast(start, chest, &hit) || !hit.object) return false;
    // Hitting a child of the player, such as a limb's collider, counts as hitting the player.
    const bool isPlayer = hit.object == &player || hit.object->transform().isChildOf(player.transform());
    return !isPlayer;
}

void Warhead::Burst() {
    if (spent_ || !scene()) return;
    // Set before anything is spawned or hurt, so a second call before the object is gone does
    // nothing.
    spent_ = true;
    const Vec3 here = transform().position();
    if (blast)
        if (Object* b = scene()->instantiate(*blast, here, Quat(1, 0, 0, 0))) b->SetActive(true);
    Object* player = GameManager::instance ? GameManager::instance->player : nullptr;
    auto* body = player && player->activeInHierarchy() ? player->getComponent<ThirdPersonController>() : nullptr;
    if (body && !body->isDead) {
        // Measured to the body's middle, not its feet: a rocket at chest height strikes it.
        const Vec3 chest = body->transform().position() + Vec3(0, 0.9f, 0);
        // Takes off 0.35 for the body's thickness: a chest 3.8 away counts as 3.45, still inside a
        // radius of 3.5.
        const float d = std::max(0.0f, glm::length(chest - here) - 0.35f);
        if (int hurt = damageAt(d); hurt > 0 && !shielded(here, chest, *player)) body->Damage(hurt);
    }
    scene()->destroy(&object());
}

}  // namespace zn
