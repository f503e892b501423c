/*
 * Points an arrow at the current entry of an ordered target list. Stepping changes the index and
 * the cached currentTarget together, and aim reads only the cached one. SetCurrentTarget replaces
 * just the cached target, so the next step carries on from the old index.
 */
#include "game/level/LookAt.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace zn {

void ObjectiveArrow::describe(Type<ObjectiveArrow>& t) {
    t.field("currentTarget", &ObjectiveArrow::currentTarget)
        .field("targets", &ObjectiveArrow::targets)
        .field("disableIfTargetsEnded", &ObjectiveArrow::disableIfTargetsEnded)
        .field("currentTargetNumber", &ObjectiveArrow::currentTargetNumber)
        .field("useArrow", &ObjectiveArrow::useArrow)
        .op("IncrementTarget", &ObjectiveArrow::IncrementTarget)
        .op("DecrementTarget", &ObjectiveArrow::DecrementTarget)
        .op("SetCurrentTarget", &ObjectiveArrow::SetCurrentTarget)
        .op("SetCurrentTargetNumber", &ObjectiveArrow::SetCurrentTargetNumber);
}

void LookAt::describe(Type<LookAt>& t) { t.inherit<ObjectiveArrow>(); }
void LookAt2D::describe(Type<LookAt2D>& t) { t.inherit<ObjectiveArrow>(); }
ZN_COMPONENT(LookAt)
ZN_COMPONENT(LookAt2D)

void ObjectiveArrow::Start() {
    if (!targets.empty()) currentTarget = targets[0];
}

void ObjectiveArrow::aim() {
    if (!currentTarget || currentTarget->destroyed()) return;
    const Vec3 to = aimPoint(currentTarget->transform().position());
    if (glm::length(to - transform().position()) < 1e-6f) return;  // on top of it: no direction
    transform().lookAt(to);
}

// Takes the arrow's own height for the target, which keeps the direction level.
Vec3 LookAt2D::aimPoint(const Vec3& target) const { return {target.x, transform().position().y, target.z}; }

void ObjectiveArrow::IncrementTarget() {
    // With three targets, last is 2: a call at 1 moves to 2, and a call at 2 can only hide the
    // arrow. An empty list gives -1, so nothing happens.
    const int last = int(targets.size()) - 1;
    const int n = currentTargetNumber;
    if (n < last) {
        currentTargetNumber = n + 1;
        Object* next = targets[size_t(n + 1)];
        if (!next) object().SetActive(false);
        else if (useArrow) object().SetActive(true);
        currentTarget = next;
    } else if (n == last && disableIfTargetsEnded) {
        object().SetActive(false);
    }
}

void ObjectiveArrow::DecrementTarget() {
    // An index equal to the list size is accepted, because it is lowered before use.
    if (currentTargetNumber < 1 || currentTargetNumber > int(targets.size())) return;
    --currentTargetNumber;
    currentTarget = targets[size_t(currentTargetNumber)];
}

void ObjectiveArrow::SetCurrentTarget(Object* g) { currentTarget = g; }

void ObjectiveArrow::SetCurrentTargetNumber(int n) {
    if (n < 0 || n >= int(targets.size())) {
        logWarn(object().name, ": SetCurrentTargetNumber(", n, ") outside the ", targets.size(), " targets; ignored");
        return;
    }
    currentTargetNumber = n;
    currentTarget = targets[size_t(n)];
}

}  // namespace zn
