/*
 * Carries out the follow-ups of one death by copying templates, switching objects on and switching
 * objects off. Each of the three passes walks its object list by index, skips null objects and
 * asks followUpEntryMet whether that entry may act. That check logs and refuses entries whose data
 * is missing, and hands the rest to followUpConditionMet, which compares them with the counts.
 */
#include "game/actors/FollowUps.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace zn {

bool followUpConditionMet(int value, int count, const FollowUps::Counts& n) {
    switch (value) {
        case -1: return n.enemiesDefeated == n.levelEnemies;
        case 0: return true;
        // The match is exact: with a count of 3 the entry acts at a total of 3 and not at 4.
        case 1: return n.enemiesDefeated == count;
        default: return false;
    }
}

bool followUpEntryMet(int value, size_t entry, size_t conditions, const std::vector<int>& counts,
                     const FollowUps::Counts& n, const Object& owner, const char* list) {
    // This test comes first because the template overload passes 0, a condition that always holds,
    // for an entry without one.
    if (entry >= conditions) {
        logError(owner.name, ": ", list, " entry ", entry, " has no condition; skipped");
        return false;
    }
    // Only condition 1 reads the count list, so entries with the other conditions need no count.
    if (value == 1 && entry >= counts.size()) {
        logError(owner.name, ": ", list, " entry ", entry, " has no count; skipped");
        return false;
    }
    return followUpConditionMet(value, value == 1 ? counts[entry] : 0, n);
}

void FollowUps::spawn(const Counts& n, const Vec3& at, const Object& owner) const {
    for (size_t i = 0; i < instantiateObject.size(); ++i) {
        Object* t = instantiateObject[i];
        if (!t || !followUpEntryMet(instantiateAfter, numberOfEnemies1, i, n, owner, "instantiateObject")) continue;
        if (!owner.scene()) continue;
        Object* copy = owner.scene()->instantiate(*t, at + Vec3(0, 0.1f, 0), t->transform().rotation());
        if (copy) copy->SetActive(true);
    }
}

void FollowUps::enable(const Counts& n, const Object& owner) const {
    for (size_t i = 0; i < enableObject.size(); ++i)
        if (enableObject[i] && followUpEntryMet(enableAfter, numberOfEnemies2, i, n, owner, "enableObject"))
            enableObject[i]->SetActive(true);
}

void FollowUps::disable(const Counts& n, const Object& owner) const {
    for (size_t i = 0; i < disableobject.size(); ++i)
        if (disableobject[i] && followUpEntryMet(disableAfter, numberOfEnemies4, i, n, owner, "disableobject"))
            disableobject[i]->SetActive(false);
}

}  // namespace zn
