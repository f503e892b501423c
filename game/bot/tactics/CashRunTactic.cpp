#include "game/bot/tactics/CashRunTactic.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/actors/PlayerDetected.h"
#include "game/bot/BotHands.h"
#include "game/world/PropHealth.h"

namespace zn {

namespace {

// True when `at` lies within (or a step from) what a switched-on camera watches.
bool watched(const Vec3& at) {
    Scene* s = scenes().active();
    if (!s) return false;
    constexpr float kMargin = 1.5f;
    for (PlayerDetected* eye : s->findComponents<PlayerDetected>()) {
        if (eye->visionType != VisionType::Camera || !BotHands::shown(&eye->object())) continue;
        const auto* box = eye->object().getComponent<BoxCollider>();
        if (!box) continue;
        const Vec3 local = eye->transform().inverseTransformPoint(at) - box->center;
        const Vec3 half = box->size * 0.5f + Vec3(kMargin);
        if (std::abs(local.x) < half.x && std::abs(local.z) < half.z) return true;
    }
    return false;
}

PropHealth* standingProp() {
    Scene* s = scenes().active();
    if (!s) return nullptr;
    for (PropHealth* p : s->findComponents<PropHealth>())
        if (!p->isDestroyed) return p;
    return nullptr;
}

}  // namespace

CashRunTactic::CashRunTactic() {
    briefing_.screenshot = "bot_briefing.png";
    pickups_.allowed = [](const Vec3& at) { return !watched(at); };
}

void CashRunTactic::play(BotHands& hands) {
    if (intro_.step(hands)) return;
    if (briefing_.play(hands)) return;
    hands.setRunning(true);
    if (briefing_.seek(hands)) return;
    // What the camera does not see first, then its power, then what it watched.
    PropHealth* fuse = standingProp();
    if (!fuse && !tookMidShot_) {
        // The store has just gone dark: the moment the cash under the camera opens up.
        tookMidShot_ = true;
        BotHands::screenshot("bot_mid.png");
    }
    if (pickups_.step(hands)) return;
    if (fuse) smash_.step(hands, *fuse);
}

ZN_BOT_TACTIC(4, CashRunTactic);

}  // namespace zn
