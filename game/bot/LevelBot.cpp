/*
 * Runs one level from start to verdict. Start() notes the stored unlocks and coins and makes the
 * tactic; Update() then deals with the failed, ad, complete and intro panels in that order, and
 * the tactic plays only when none of them is up. finish() sets done_, which makes later updates
 * return at once, and either keeps the outcome or asks the engine to quit with it. The stored
 * values have to be read before the level pays out, because checkReward() works out the expected
 * ones from them.
 */
#include "game/bot/LevelBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Prefs.h"
#include "game/level/GameManager.h"
#include "game/level/PrefsKeys.h"
#include "game/level/UIController.h"

namespace zn {

void LevelBot::describe(Type<LevelBot>& t) {
    t.field("takeScreenshots", &LevelBot::takeScreenshots).field("quitWhenDone", &LevelBot::quitWhenDone);
}
ZN_COMPONENT(LevelBot)

void LevelBot::Start() {
    // What the store held before this level: the reward rule is checked against it.
    startUnlocked_ = prefs().GetInt("LevelsUnlocked", 0);
    startCoins_ = prefs().GetInt("EarnedCoins", 0);
    buildIndex_ = scenes().activeIndex();
    startTime_ = BotHands::now();
    tactic_ = makeBotTactic(buildIndex_);
    logInfo("bot: playing build index ", buildIndex_, " (LevelsUnlocked ", startUnlocked_, ", EarnedCoins ", startCoins_, ")");
}

// Lets go of the controls even when the level is torn down before finish() has run.
void LevelBot::OnDestroy() { hands_.releaseAll(); }

void LevelBot::Update() {
    if (done_) return;
    const double now = BotHands::now();
    UIController* ui = UIController::instance;
    // Tested before everything else, so a failure ends the run even with an ad or another panel
    // up.
    if (ui && BotHands::shown(ui->LevelFailedPanel)) {
        finish(false, "the level failed");
        return;
    }
    // A full-screen ad is closed the way a player closes it, once its close button shows.
    if (BotHands::shown("HouseAdFull")) {
        if (tactic_) tactic_->pause(hands_);
        // Without the gap since the last press, each frame with the ad up would tap again.
        if (now - hands_.lastPress() > 0.3) hands_.tap("HouseAdClose");
        return;
    }
    if (ui && BotHands::shown(ui->LevelCompletePanel)) {
        if (tactic_) tactic_->pause(hands_);
        // Stamped once, so the 1.5 s run from the first frame the panel is seen here. An ad on top
        // of it is closed first, since that branch returns earlier.
        if (completeSeen_ < 0) completeSeen_ = now;
        // The panel writes the store when it opens; give the coin label its count-up too.
        if (now - completeSeen_ > 1.5) {
            if (takeScreenshots) BotHands::screenshot("bot_complete.png");
            finish(true, checkReward());
        }
        return;
    }
    // There is no return here, so the tactic still gets this frame.
    if (takeScreenshots && !tookStartShot_ && now - startTime_ > 4.0) {
        tookStartShot_ = true;
        BotHands::screenshot("bot_start.png");
    }
    // The intro panel covers the play until its play button is pressed.
    if (ui && BotHands::shown(ui->Tutorial_Intro_Panel)) {
        if (tactic_) tactic_->pause(hands_);
        if (now - hands_.lastPress() > 0.5) hands_.tap("PlayButton");
        return;
    }

    if (GameManager* gm = GameManager::instance; gm && gm->enemiesDefeated != defeatedSeen_) {
        defeatedSeen_ = gm->enemiesDefeated;
        std::printf("bot: %d of %d down at %.1f s\n", gm->enemiesDefeated, gm->levelEnemies, now);
        std::fflush(stdout);
    }
    if (!tactic_) return;
    // While the hands report no living body the tactic is paused, not dropped: it plays on if they
    // come back, and otherwise the failed panel ends the run.
    if (!hands_.alive()) tactic_->pause(hands_);
    else tactic_->play(hands_);
}

// Gives an empty string when all checks hold, otherwise the first mismatch as text, which finish()
// takes as the reason.
std::string LevelBot::checkReward() const {
    // The unlock and reward rule, checked against the store as it was at level start.
    const int i = buildIndex_;
    // Playing index 3 with 2 or 3 unlocked at the start pays: the store must then hold 3 and the
    // coins plus the reward. With 4 at the start it is a replay, and both values must be
    // unchanged. An index above 10 does not pay.
    const bool pays = startUnlocked_ <= i && i <= 10;
    const int wantUnlocked = pays ? i : startUnlocked_;
    const int wantCoins = pays ? keys::addCoins(startCoins_, keys::kLevelCompleteReward) : startCoins_;
    const int gotUnlocked = prefs().GetInt("LevelsUnlocked", 0);
    const int gotCoins = prefs().GetInt("EarnedCoins", 0);
    if (gotUnlocked != wantUnlocked)
        return str("\"LevelsUnlocked\" is ", gotUnlocked, ", expected ", wantUnlocked);
    if (gotCoins != wantCoins) return str("\"EarnedCoins\" is ", gotCoins, ", expected ", wantCoins);
    // The analytics log must say the level started and then completed.
    bool started = false, complete = false;
    const std::string level = UIController::instance ? str("Level", UIController::instance->Levelno) : "";
    for (const AnalyticsRecord& r : readAnalyticsLog(Engine::current().config().dataDir + "/analytics.jsonl")) {
        if (r.event != "LevelProgression" || r.value != level) continue;
        if (r.param == "Started") started = true;
        // Records are read in log order, so a "Complete" ahead of this level's first "Started"
        // does not count.
        if (r.param == "Complete" && started) complete = true;
    }
    if (!started) return "no \"Started\" analytics event for " + level;
    if (!complete) return "no \"Complete\" analytics event after \"Started\" for " + level;
    return {};
}

void LevelBot::finish(bool completed, const std::string& why) {
    done_ = true;
    hands_.releaseAll();
    const bool ok = completed && why.empty();
    // An empty failure_ means success to whoever reads it, so a failed run without a reason gets a
    // default text.
    failure_ = ok ? "" : (why.empty() ? std::string("the level did not complete") : why);
    if (!quitWhenDone) {
        logInfo("bot: build index ", buildIndex_, ok ? " complete" : " failed: " + failure_);
        return;
    }
    if (ok) {
        std::printf("bot: level complete at %.1f s of real time; reward and analytics checks hold\n", time().unscaledTime);
        std::fflush(stdout);
        Engine::current().requestQuit(0, "bot: level complete");
    } else {
        Engine::current().requestQuit(1, "bot: " + failure_);
    }
}

}  // namespace zn
