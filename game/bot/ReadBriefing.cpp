/*
 * Walks to briefing markers and pages through the panels they open. seek() heads for the nearest
 * zone not in read_, and play() adds a zone there as soon as its panel is seen open, so seek()
 * then moves on to another. pageSince_ is -1 while no panel is open and otherwise holds the time
 * the page's wait began; done() reads it too.
 */
#include "game/bot/ReadBriefing.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Engine.h"
#include "game/bot/BotHands.h"
#include "game/world/PointPanelZone.h"

namespace zn {

namespace {

// The open briefing panel's zone, if one is open.
const PointPanelZone* openBriefing() {
    Scene* s = scenes().active();
    if (!s) return nullptr;
    for (const PointPanelZone* z : s->findComponents<PointPanelZone>(true))
        if (BotHands::shown(z->PointUI)) return z;
    return nullptr;
}

}  // namespace

bool ReadBriefing::seek(BotHands& hands) {
    Scene* s = scenes().active();
    if (!s) return false;
    const PointPanelZone* nearest = nullptr;
    float best = 1e9f;
    for (const PointPanelZone* z : s->findComponents<PointPanelZone>()) {
        if (!z->PointUI || std::find(read_.begin(), read_.end(), z) != read_.end()) continue;
        const float d = distance(flat(z->transform().position()), flat(hands.position()));
        if (d < best) {
            best = d;
            nearest = z;
        }
    }
    if (!nearest) return false;
    hands.walkTo(nearest->transform().position(), 0.2f);
    return true;
}

bool ReadBriefing::play(BotHands& hands) {
    const PointPanelZone* zone = openBriefing();
    if (!zone) {
        // Gives the next panel's first page its full time, and lets done() turn true once
        // something has been read.
        pageSince_ = -1;
        return false;
    }
    if (std::find(read_.begin(), read_.end(), zone) == read_.end()) read_.push_back(zone);
    hands.stopShooting();
    hands.stop();
    const double now = BotHands::now();
    if (pageSince_ < 0) pageSince_ = now;
    // The panel fades in over a quarter of a second: the shot waits for it.
    if (!shot_ && !screenshot.empty() && now - pageSince_ > 0.6) {
        shot_ = true;
        BotHands::screenshot(screenshot);
    }
    if (now - pageSince_ < secondsPerPage) return true;
    pageSince_ = now;
    // When "Next" cannot be tapped, as on a last page, "Close" is tried. The timer has already
    // restarted, so a failed tap is repeated only after another full wait.
    if (!hands.tap(zone->panelChild("Next"))) hands.tap(zone->panelChild("Close"));
    return true;
}

}  // namespace zn
