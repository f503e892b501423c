#include "game/bot/CollectPickups.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/bot/BotHands.h"
#include "game/world/MoneyScript.h"

namespace zn {

bool CollectPickups::taken(const Object* pickup) {
    if (!BotHands::shown(pickup)) return true;
    const auto* money = pickup->getComponent<MoneyScript>();
    return !money || money->taken;
}

bool CollectPickups::play(BotHands& hands, const std::vector<std::string>& pickups) {
    const Vec3 me = hands.position();
    const Object* nearest = nullptr;
    float best = 1e9f;
    for (const std::string& name : pickups) {
        const Object* p = scenes().find(name);
        if (taken(p)) continue;
        if (const float d = distance(flat(p->transform().position()), flat(me)); d < best) best = d, nearest = p;
    }
    if (!nearest) return true;
    hands.stopShooting();
    hands.setCrouch(false);
    // Walk right over it: the pickup takes the player's touch.
    hands.walkTo(nearest->transform().position(), 0.1f);
    return false;
}

}  // namespace zn
