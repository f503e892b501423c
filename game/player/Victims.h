#pragma once
// The hit operations and health of what the player's attacks touch, reached by type
// name: enemies and pedestrians (EnemyAI, NPCScript with GetHit, SetCanBeHit, canBeHit,
// hitting, isDead), cars (CarScript.GetHit), breakable props (PropHealth.Ondamage) and
// the shared HealthManager.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zn::victims {

Component* enemy(const Object* o);       // EnemyAI on the object
Component* pedestrian(const Object* o);  // NPCScript on the object
Component* car(const Object* o);         // CarScript on the object
Component* prop(const Object* o);        // PropHealth on the object
// The nearest CarScript on the object or above it.
Component* carAbove(const Object* o);

// HealthManager.health of the object; `fallback` when it has none.
int health(const Object* o, int fallback = 0);

// GetHit(damage, showBlood, activateRagdoll) on an EnemyAI or NPCScript.
bool getHit(Component* victim, int damage, bool showBlood, bool activateRagdoll);
bool canBeHit(Component* victim);
void setCanBeHit(Component* victim);
bool isDead(Component* victim);

}  // namespace zn::victims
