#include "game/bot/ReadBriefing.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/bot/BotHands.h"
#include "game/world/PointPanelZone.h"

namespace zn {

Object* ReadBriefing::shownPanel() {
    Scene* s = scenes().active();
    if (!s) return nullptr;
    for (PointPanelZone* zone : s->findComponents<PointPanelZone>(true))
        if (BotHands::shown(zone->PointUI)) return zone->PointUI;
    return nullptr;
}

bool ReadBriefing::play(BotHands& hands) {
    Object* panel = shownPanel();
    if (!panel) {
        if (open_) closed_ = true;
        open_ = false;
        return false;
    }
    const double now = BotHands::now();
    if (!open_) {
        open_ = true;
        pageShown_ = now;
        hands.releaseAll();
    }
    if (now - pageShown_ < secondsPerPage) return true;
    if (!screenshot.empty() && !shot_) {
        shot_ = true;
        BotHands::screenshot(screenshot);
    }
    // "Next" goes on the last page; then "Close" ends the briefing.
    if (hands.tap(panel->find("Next")) || hands.tap(panel->find("Close"))) pageShown_ = now;
    return true;
}

}  // namespace zn
