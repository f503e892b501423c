/*
 * `Start` makes the first search; after that `Update` checks each frame that the target still
 * lives, searches again if not, then turns and moves. `target` and `targetId_` are set together,
 * as the id is what proves the pointer still good.
 */
#include "game/world/missile.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"

namespace zn {

void missile::describe(Type<missile>& t) {
    t.field("searchTag", &missile::searchTag)
        .field("closetMissle", &missile::closetMissle)
        .field("target", &missile::target)
        .field("missileExpObject", &missile::missileExpObject)
        .op("FindClosestEnemy", &missile::FindClosestEnemy);
}
ZN_COMPONENT(missile)

Object* missile::FindClosestEnemy() {
    closetMissle = nullptr;
    float best = 0;
    const Vec3 here = transform().position();
    for (Object* o : scene()->findAllWithTag(searchTag)) {
        const Vec3 d = o->transform().position() - here;
        const float d2 = glm::dot(d, d);
        // The first object is taken whatever `best` holds. Squared distances of 9, 4 and 4 leave
        // the second object chosen.
        if (!closetMissle || d2 < best) {
            closetMissle = o;
            best = d2;
        }
    }
    return closetMissle;
}

bool missile::targetGone() const {
    // Looks the object up by id instead of following `target`, which may point to something
    // already removed.
    Object* live = target ? findLiveObject(targetId_) : nullptr;
    return !live || live->destroyed() || !live->activeInHierarchy();
}

void missile::Start() {
    if (Object* o = FindClosestEnemy()) {
        target = o;
        targetId_ = o->id();
    }
}

void missile::Update() {
    if (targetGone()) {
        target = nullptr;
        // Repeated every frame while there is no target, so an object that appears later is still
        // picked up; the warning is given once.
        if (Object* o = FindClosestEnemy()) {
            target = o;
            targetId_ = o->id();
        } else if (!warnedNoTarget_) {
            logWarn("missile \"", object().name, "\": nothing tagged \"", searchTag, "\" to seek; flying straight");
            warnedNoTarget_ = true;
        }
    }
    if (target) transform().lookAt(target->transform().position());
    // Scaled by frame time: a frame of 0.02 s covers 0.1 units.
    transform().translate(transform().forward() * kSpeed * time().deltaTime);
}

void missile::OnCollisionEnter(const Collision& c) {
    // Fixed to "Enemy", independent of `searchTag`.
    if (!c.object || !c.object->compareTag("Enemy")) return;
    Scene* s = scene();
    if (missileExpObject)
        if (Object* blast = s->instantiate(*missileExpObject, transform().position(), Quat(1, 0, 0, 0))) blast->SetActive(true);
    s->destroy(c.object);
    s->destroy(&object());
}

}  // namespace zn
