#include "game/actors/FollowUps.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace zn {

bool followUpConditionMet(int value, int count, const FollowUps::Counts& n) {
    switch (value) {
        case -1: return n.enemiesDefeated == n.levelEnemies;
        case 0: return true;
        case 1: return n.enemiesDefeated == count;
        default: return false;
    }
}

namespace {
// A condition or count list shorter than its object list is a scene error: the entries
// without a condition never fire, and the owner says so once per death.
template <class E>
bool entryMet(const std::vector<E>& conditions, const std::vector<int>& counts, size_t i,
              const FollowUps::Counts& n, const Object& owner, const char* list) {
    if (i >= conditions.size()) {
        logError(owner.name, ": ", list, " entry ", i, " has no condition; skipped");
        return false;
    }
    const int value = int(conditions[i]);
    if (value == 1 && i >= counts.size()) {
        logError(owner.name, ": ", list, " entry ", i, " has no count; skipped");
        return false;
    }
    return followUpConditionMet(value, value == 1 ? counts[i] : 0, n);
}
}  // namespace

void FollowUps::spawn(const Counts& n, const Vec3& at, const Object& owner) const {
    for (size_t i = 0; i < instantiateObject.size(); ++i) {
        Object* t = instantiateObject[i];
        if (!t || !entryMet(instantiateAfter, numberOfEnemies1, i, n, owner, "instantiateObject")) continue;
        if (!owner.scene()) continue;
        Object* copy = owner.scene()->instantiate(*t, at + Vec3(0, 0.1f, 0), t->transform().rotation());
        if (copy) copy->SetActive(true);
    }
}

void FollowUps::enable(const Counts& n, const Object& owner) const {
    for (size_t i = 0; i < enableObject.size(); ++i)
        if (enableObject[i] && entryMet(enableAfter, numberOfEnemies2, i, n, owner, "enableObject"))
            enableObject[i]->SetActive(true);
}

void FollowUps::disable(const Counts& n, const Object& owner) const {
    for (size_t i = 0; i < disableobject.size(); ++i)
        if (disableobject[i] && entryMet(disableAfter, numberOfEnemies4, i, n, owner, "disableobject"))
            disableobject[i]->SetActive(false);
}

}  // namespace zn
