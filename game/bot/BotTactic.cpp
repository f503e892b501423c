/*
 * Keeps one table from build index to tactic factory: registrations fill it during static
 * initialisation, and a lookup makes a new tactic on each call.
 */
#include "game/bot/BotTactic.h"

#include <map>

#include "engine/core/Log.h"
#include "game/bot/BotHands.h"
#include "game/bot/HuntEnemies.h"

namespace zn {

namespace {

std::map<int, BotTacticFactory>& registry() {
    // Built on the first call, so registrations in other files can use it whatever order their
    // static initialisers run in.
    static std::map<int, BotTacticFactory> tactics;
    return tactics;
}

}  // namespace

void BotTactic::pause(BotHands& hands) {
    hands.stopShooting();
    hands.stop();
}

bool registerBotTactic(int buildIndex, BotTacticFactory make) {
    // emplace leaves an existing entry alone, so with a duplicate index the first registration
    // stays.
    auto [it, inserted] = registry().emplace(buildIndex, make);
    if (!inserted) logError("bot: two tactics registered for build index ", buildIndex);
    return inserted;
}

std::unique_ptr<BotTactic> makeBotTactic(int buildIndex) {
    if (auto it = registry().find(buildIndex); it != registry().end()) return it->second();
    return std::make_unique<HuntEnemies>();
}

}  // namespace zn
