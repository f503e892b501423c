#pragma once
// How the level bot plays one level. The LevelBot does what every level shares (the intro's
// play button, the house ads, the complete and failed panels, the reward checks and the
// screenshots); a tactic does the level's own part each frame the player is alive and
// nothing covers the play. Each level's tactic lives in its own file and registers itself
// for its build index with ZN_BOT_TACTIC; a level without one is played by HuntEnemies.
#include <memory>

namespace zn {

class BotHands;

class BotTactic {
public:
    virtual ~BotTactic() = default;
    // One frame of play through `hands`.
    virtual void play(BotHands& hands) = 0;
    // Called each frame the player is down or a panel covers the play: let go of what is held.
    virtual void pause(BotHands& hands);
};

using BotTacticFactory = std::unique_ptr<BotTactic> (*)();
// Returns true so a registration can initialise a file-scope constant.
bool registerBotTactic(int buildIndex, BotTacticFactory make);
// The tactic registered for `buildIndex`, else a HuntEnemies.
std::unique_ptr<BotTactic> makeBotTactic(int buildIndex);

}  // namespace zn

#define ZN_BOT_TACTIC_CAT2(a, b) a##b
#define ZN_BOT_TACTIC_CAT(a, b) ZN_BOT_TACTIC_CAT2(a, b)
// Registers `Tactic` (default-constructible) as the way the bot plays build index `index`.
#define ZN_BOT_TACTIC(index, Tactic)                                                              \
    static const bool ZN_BOT_TACTIC_CAT(zn_bot_tactic_registered_, __LINE__) = ::zn::registerBotTactic( \
        index, []() -> std::unique_ptr<::zn::BotTactic> { return std::make_unique<Tactic>(); })
