/*
 * Registers both health numbers by name with the component's type description.
 */
#include "game/actors/HealthManager.h"

namespace zn {

void HealthManager::describe(Type<HealthManager>& t) {
    t.field("maxHealth", &HealthManager::maxHealth).field("health", &HealthManager::health);
}
ZN_COMPONENT(HealthManager)

}  // namespace zn
