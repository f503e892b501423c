#include "game/bot/ReadBriefing.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/bot/BotHands.h"
#include "game/world/PointPanelZone.h"
#include "game/world/TriggerActionScript.h"

namespace zn {

PointPanelZone* ReadBriefing::open() {
    Scene* s = scenes().active();
    if (!s) return nullptr;
    // A zone retires once it opened its panel, so inactive zones count too.
    for (PointPanelZone* z : s->findComponents<PointPanelZone>(true))
        if (BotHands::shown(z->PointUI)) return z;
    return nullptr;
}

double ReadBriefing::openFor() const { return wasOpen_ ? BotHands::now() - openedAt_ : 0; }

Object* ReadBriefing::unreadZone() {
    Scene* s = scenes().active();
    if (!s) return nullptr;
    for (TriggerActionScript* z : s->findComponents<TriggerActionScript>())
        if (z->disableOnTriggerEnter && BotHands::shown(&z->object())) return &z->object();
    return nullptr;
}

bool ReadBriefing::step(BotHands& hands) {
    PointPanelZone* zone = open();
    if (!zone) {
        if (wasOpen_) ++read_;
        wasOpen_ = false;
        return false;
    }
    if (!wasOpen_) openedAt_ = BotHands::now();
    wasOpen_ = true;
    hands.stopShooting();
    hands.stop();
    // Each page is read before the next tap, the first one too.
    const double now = BotHands::now();
    if (now - openedAt_ < secondsPerPage || now - hands.lastPress() < secondsPerPage) return true;
    if (!hands.tap(zone->PointUI->find("Next"))) hands.tap(zone->PointUI->find(closeButton));
    return true;
}

}  // namespace zn
