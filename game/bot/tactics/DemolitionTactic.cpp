#include "game/bot/tactics/DemolitionTactic.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/actors/EnemyAI.h"
#include "game/bot/BotHands.h"
#include "game/world/Bomb.h"
#include "game/world/Warhead.h"
#include "game/world/missile.h"

namespace zn {

ZN_BOT_TACTIC(7, DemolitionTactic);

namespace {
// The sites in the order the level shows them, by object name.
const char* const kSites[] = {"BombSiteA", "BombSiteB", "BombSiteC"};
// A rocket is this many metres either side of its line at most (its body and the burst).
constexpr float kLaneHalfWidth = 2.3f;
// Keep out of the line while a rocket is this far short of the crossing point.
constexpr float kRocketWarning = 15;
}  // namespace

DemolitionTactic::DemolitionTactic() {
    briefing_.screenshot = "bot_briefing.png";
    hunt_.wanted = [this](const EnemyAI& e) { return inTheWay(e); };
}

const EnemyAI* DemolitionTactic::nearestInTheWay() const {
    const EnemyAI* best = nullptr;
    Scene* s = scenes().active();
    if (!s) return nullptr;
    for (EnemyAI* e : s->findComponents<EnemyAI>())
        if (inTheWay(*e) && (!best || distance(e->transform().position(), me_) < distance(best->transform().position(), me_)))
            best = e;
    return best;
}

void DemolitionTactic::pause(BotHands& hands) {
    holding_ = false;
    hands.releaseAll();
}

Bomb* DemolitionTactic::currentSite() {
    for (const char* name : kSites) {
        Object* o = scenes().find(name);
        if (!BotHands::shown(o)) continue;
        if (auto* b = o->getComponent<Bomb>(); b && b->enabled()) return b;
    }
    return nullptr;
}

bool DemolitionTactic::inTheWay(const EnemyAI& e) const {
    if (e.isDead || !e.object().activeInHierarchy()) return false;
    const Vec3 at = e.transform().position();
    if ((e.playerDetected || e.inFightingStance) && distance(flat(at), flat(me_)) < fightRadius) return true;
    return distance(flat(at), flat(siteAt_)) < clearRadius;
}

bool DemolitionTactic::lineOfFireClear(const BotHands& hands, const Vec3& next) const {
    Object* nest = scenes().find("RocketNest");
    if (!BotHands::shown(nest)) return true;
    const Vec3 origin = nest->transform().position();
    const Vec3 along = glm::normalize(flat(nest->transform().forward()) + Vec3(1e-6f, 0, 0));
    const Vec3 side{along.z, 0, -along.x};
    const Vec3 me = hands.position();
    const float mySide = glm::dot(flat(me - origin), side);
    const float nextSide = glm::dot(flat(next - origin), side);
    // Only a step into the line (or across it) waits; one out of it never does.
    const bool entering = std::abs(nextSide) < kLaneHalfWidth || (mySide > 0) != (nextSide > 0);
    if (!entering || std::abs(mySide) < kLaneHalfWidth) return true;
    const float myAlong = glm::dot(flat(me - origin), along);
    Scene* s = scenes().active();
    if (!s) return true;
    for (Warhead* w : s->findComponents<Warhead>()) {
        if (w->object().getComponent<missile>()) continue;  // the homing missile is not on the line
        const Vec3 r = flat(w->transform().position() - origin);
        if (std::abs(glm::dot(r, side)) > kLaneHalfWidth) continue;
        const float rocketAlong = glm::dot(r, along);
        if (rocketAlong < myAlong + 1 && rocketAlong > myAlong - kRocketWarning) return false;
    }
    return true;
}

void DemolitionTactic::plant(BotHands& hands) {
    // Run between the sites, walk the last steps so it stops inside the zone.
    hands.setRunning(distance(flat(me_), flat(siteAt_)) > 3);
    if (!holding_ && !hands.walkTo(siteAt_, 0.5f)) {
        if (!lineOfFireClear(hands, hands.nextCorner(me_, siteAt_))) hands.stop();
        return;
    }
    hands.stop();
    // The site offers its button once the player stands in it.
    if (!holding_ && !BotHands::shown("Btn_Bomb")) return;
    holding_ = true;
    hands.hold("Btn_Bomb", "B", true);
}

void DemolitionTactic::letGo(BotHands& hands) {
    if (!holding_) return;
    holding_ = false;
    hands.hold("Btn_Bomb", "B", false);
}

void DemolitionTactic::shootTheBlast() {
    // The mid-level shot: the building going up, a moment after the first big blast.
    if (midShot_) return;
    if (blastSeen_ < 0 && BotHands::shown("Collapse1")) blastSeen_ = BotHands::now();
    if (blastSeen_ >= 0 && BotHands::now() - blastSeen_ > 1.6) {
        midShot_ = true;
        BotHands::screenshot("bot_mid.png");
    }
}

void DemolitionTactic::play(BotHands& hands) {
    if (briefing_.play(hands)) return;
    me_ = hands.position();
    if (!briefing_.done()) {
        // The briefing zone stands a few steps up the street from the start.
        if (Object* zone = scenes().find("Briefing")) hands.walkTo(zone->transform().position(), 0.3f);
        return;
    }
    Bomb* site = currentSite();
    if (!site) {
        // All charges set: the cutscene plays and completes the level.
        letGo(hands);
        hands.stop();
        shootTheBlast();
        return;
    }
    if (site != lastSite_) {
        // A new site: the last one took the button away with it.
        letGo(hands);
        lastSite_ = site;
    }
    siteAt_ = site->transform().position();
    // Planting holds the player still until the site is done (letting go would leave it
    // standing locked in front of a guard), so once the button is held it stays held.
    if (holding_) {
        plant(hands);
        return;
    }
    if (const EnemyAI* guard = nearestInTheWay()) {
        if (!lineOfFireClear(hands, guard->transform().position())) {
            hands.stop();
            return;
        }
        // Run up to a guard far off that has not seen us; walk (and crouch) near one.
        const float toGuard = distance(flat(guard->transform().position()), flat(me_));
        hands.setRunning(toGuard > 9 && !guard->playerDetected && !guard->inFightingStance);
        hunt_.play(hands);
        return;
    }
    plant(hands);
}

}  // namespace zn
