#pragma once
// A bot that plays a level through the same controls a person uses (BotHands). It does what
// every level shares: it presses the intro's play button, closes the house ads as a player
// does, waits out the complete panel and checks the reward rule and the analytics against
// the store as it was at the start, and takes screenshots where a renderer runs. The level's
// own play is its tactic (BotTactic, by build index; HuntEnemies where a level has none).
// The run ends with status 0 once the level-complete panel shows and the checks hold, and 1
// with the reason when the level fails or a check does not hold.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/bot/BotHands.h"
#include "game/bot/BotTactic.h"

namespace zn {

class LevelBot : public Component {
public:
    bool takeScreenshots = true;  // where a renderer runs: after the opening fade and at the end
    // False: the run goes on after the level ends and whoever added the bot reads the
    // outcome (the front-end demo goes back to the menu).
    bool quitWhenDone = true;

    bool finished() const { return done_; }
    // Empty when the level was completed and the checks held; the reason otherwise.
    const std::string& failure() const { return failure_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void describe(Type<LevelBot>& t);

private:
    void finish(bool completed, const std::string& why);
    std::string checkReward() const;

    BotHands hands_;
    std::unique_ptr<BotTactic> tactic_;
    bool done_ = false, tookStartShot_ = false;
    int startUnlocked_ = 0, startCoins_ = 0, buildIndex_ = 0, defeatedSeen_ = 0;
    double startTime_ = 0, completeSeen_ = -1;
    std::string failure_;
};

}  // namespace zn
