#pragma once
// The level designer's follow-ups of a death: templates to copy, objects to switch on or
// off, each at once, when the defeated count reaches a number, or when the level's last
// enemy falls. Shared by enemies and pedestrians.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace zn {

enum class EnableAfter : int32_t { AllEnemiesKilled = -1, ThisEnemyKilled = 0, NumberOfEnemies = 1 };
enum class DisableAfter : int32_t {
    AllEnemiesKilledDisableAfter = -1,
    ThisEnemyKilledDisableAfter = 0,
    NumberOfEnemiesDisableAfter = 1
};
enum class AlertPartnersAfter : int32_t { Killed = 0, PlayerDetected = 1, Both = 2, None = 3 };

// The follow-up lists as the scene sets them, with the checks of one death.
struct FollowUps {
    std::vector<Object*> instantiateObject;
    std::vector<EnableAfter> instantiateAfter;
    std::vector<int> numberOfEnemies1;
    std::vector<Object*> enableObject;
    std::vector<EnableAfter> enableAfter;
    std::vector<int> numberOfEnemies2;
    std::vector<Object*> disableobject;
    std::vector<DisableAfter> disableAfter;
    std::vector<int> numberOfEnemies4;

    // The counts the conditions read, taken after the death has been counted.
    struct Counts {
        int enemiesDefeated = 0;
        int levelEnemies = 0;
    };
    // Copies each template whose condition holds at `at` and activates the copy.
    void spawn(const Counts& n, const Vec3& at, const Object& owner) const;
    void enable(const Counts& n, const Object& owner) const;
    void disable(const Counts& n, const Object& owner) const;
};

// The condition of one entry: `value` is the enumeration's number, `count` its count.
// Any value outside the three never holds.
bool followUpConditionMet(int value, int count, const FollowUps::Counts& n);

// Entry `entry` of an object list with its condition and count lists. A condition or
// count list shorter than its object list is a scene error: the entries without a
// condition never fire, and the owner says so.
bool followUpEntryMet(int value, size_t entry, size_t conditions, const std::vector<int>& counts,
                      const FollowUps::Counts& n, const Object& owner, const char* list);
template <class E>
bool followUpEntryMet(const std::vector<E>& conditions, const std::vector<int>& counts, size_t entry,
                      const FollowUps::Counts& n, const Object& owner, const char* list) {
    const int value = entry < conditions.size() ? int(conditions[entry]) : 0;
    return followUpEntryMet(value, entry, conditions.size(), counts, n, owner, list);
}

// Registers the nine list fields under their scene names on a component type that
// derives from FollowUps.
template <class T> void describeFollowUps(Type<T>& t) {
    using F = FollowUps;
    t.field("instantiateObject", static_cast<std::vector<Object*> T::*>(&F::instantiateObject))
        .field("instantiateAfter", static_cast<std::vector<EnableAfter> T::*>(&F::instantiateAfter))
        .field("numberOfEnemies1", static_cast<std::vector<int> T::*>(&F::numberOfEnemies1))
        .field("enableObject", static_cast<std::vector<Object*> T::*>(&F::enableObject))
        .field("enableAfter", static_cast<std::vector<EnableAfter> T::*>(&F::enableAfter))
        .field("numberOfEnemies2", static_cast<std::vector<int> T::*>(&F::numberOfEnemies2))
        .field("disableobject", static_cast<std::vector<Object*> T::*>(&F::disableobject))
        .field("disableAfter", static_cast<std::vector<DisableAfter> T::*>(&F::disableAfter))
        .field("numberOfEnemies4", static_cast<std::vector<int> T::*>(&F::numberOfEnemies4));
}

}  // namespace zn

ZN_ENUM_VALUES(zn::EnableAfter, {"AllEnemiesKilled", -1}, {"ThisEnemyKilled", 0}, {"NumberOfEnemies", 1})
ZN_ENUM_VALUES(zn::DisableAfter, {"AllEnemiesKilledDisableAfter", -1}, {"ThisEnemyKilledDisableAfter", 0},
               {"NumberOfEnemiesDisableAfter", 1})
ZN_ENUM_VALUES(zn::AlertPartnersAfter, {"Killed", 0}, {"PlayerDetected", 1}, {"Both", 2}, {"None", 3})
