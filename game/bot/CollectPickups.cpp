/*
 * Chooses the nearest pickup afresh on each frame and steers towards it. No target is kept between
 * frames, so one that is taken, hidden or no longer allowed drops out at the next step.
 */
#include "game/bot/CollectPickups.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/bot/BotHands.h"
#include "game/world/MoneyScript.h"

namespace zn {

namespace {

bool lying(const MoneyScript& m) { return !m.taken && BotHands::shown(&m.object()); }

}  // namespace

// Ignores `allowed`, so this can be above zero while step() returns false because the pickups left
// are held back.
int CollectPickups::remaining() {
    Scene* s = scenes().active();
    if (!s) return 0;
    int n = 0;
    for (MoneyScript* m : s->findComponents<MoneyScript>())
        if (lying(*m)) ++n;
    return n;
}

MoneyScript* CollectPickups::nearest(const Vec3& from) const {
    Scene* s = scenes().active();
    if (!s) return nullptr;
    MoneyScript* best = nullptr;
    float bestDist = 1e9f;
    for (MoneyScript* m : s->findComponents<MoneyScript>()) {
        if (!lying(*m)) continue;
        const Vec3 at = m->transform().position();
        if (allowed && !allowed(at)) continue;
        // Height is left out: a pickup 3 m away on the ground and 10 m up counts as 3 m.
        const float d = distance(flat(at), flat(from));
        if (d < bestDist) {
            bestDist = d;
            best = m;
        }
    }
    return best;
}

bool CollectPickups::step(BotHands& hands) {
    MoneyScript* target = nearest(hands.position());
    if (!target) {
        hands.stop();
        return false;
    }
    // Walk right through it: the pickup is taken on touch, not on arrival.
    hands.walkTo(target->transform().position(), 0.05f);
    return true;
}

}  // namespace zn
