#include "game/world/FollowList.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace zn {

void FollowList::describe(Type<FollowList>& t) {
    t.field("WP_Manager", &FollowList::WP_Manager)
        .field("Targets", &FollowList::Targets)
        .field("speed", &FollowList::speed)
        .field("currentTarget", &FollowList::currentTarget)
        .field("_walkType", &FollowList::_walkType)
        .op("Distancesssss", &FollowList::Distancesssss)
        .op("KidsFill", &FollowList::KidsFill)
        .check("Targets", [](const FollowList& f) -> std::string {
            for (Object* o : f.Targets)
                if (!o) return "a route's targets cannot be empty entries";
            if (!f.Targets.empty() || (f.WP_Manager && f.WP_Manager->transform().childCount() > 0)) return "";
            return "a route needs points: list Targets or give a WP_Manager with children";
        });
}
ZN_COMPONENT(FollowList)

void FollowList::KidsFill() {
    if (!WP_Manager) return;
    Targets.clear();
    for (Transform* c : WP_Manager->transform().children()) Targets.push_back(&c->object());
}

// A route given only by its marker parent fills itself, as the designer would expect.
void FollowList::Awake() {
    if (Targets.empty()) KidsFill();
}

void FollowList::Start() { Distancesssss(); }

void FollowList::Distancesssss() {
    float best = 0;
    int taken = 0;
    const Vec3 here = transform().position();
    for (size_t i = 0; i < Targets.size(); ++i) {
        const float d = distance(here, Targets[i]->transform().position());
        if (best == 0 || d < best) {
            best = d;
            taken = int(i);
        }
    }
    currentTarget = taken;
}

void FollowList::Update() {
    if (currentTarget < 0 || currentTarget >= int(Targets.size())) return;
    Transform& t = transform();
    t.translate(t.forward() * (speed * time().deltaTime));
    Vec3 aim = Targets[size_t(currentTarget)]->transform().position();
    aim.y = t.position().y;
    Vec3 flat = aim - t.position();
    if (glm::dot(flat, flat) > 1e-8f) t.setRotation(lookRotation(glm::normalize(flat)));
}

// Only the marker of the current target moves the follower on. Any marker at all would let
// a crossing route's markers steer it, and the jump back to the first target would land it
// in that target's marker and skip the second.
bool FollowList::reachedCurrent(const Object& marker) const {
    if (currentTarget < 0 || currentTarget >= int(Targets.size())) return false;
    const Object* target = Targets[size_t(currentTarget)];
    for (const Object* o = &marker; o; o = o->parent())
        if (o == target) return true;
    return false;
}

void FollowList::OnTriggerEnter(Collider& other) {
    if (!other.object().compareTag("target") || Targets.empty() || !reachedCurrent(other.object())) return;
    const int last = int(Targets.size()) - 1;
    switch (_walkType) {
        case WalkType::Loop: currentTarget = currentTarget < last ? currentTarget + 1 : 0; break;
        case WalkType::RestartAgain:
            if (currentTarget < last) {
                ++currentTarget;
            } else {
                transform().setPosition(Targets[0]->transform().position());
                currentTarget = std::min(1, last);  // a one-point route has no second target
            }
            break;
        case WalkType::ReverseSequence: break;
    }
}

}  // namespace zn
