#include "game/bot/WaitForIntro.h"

#include "game/bot/BotHands.h"
#include "game/level/UIController.h"

namespace zn {

bool WaitForIntro::step(BotHands& hands) {
    const UIController* ui = UIController::instance;
    if (done_ || !ui) return false;
    const double now = BotHands::now();
    if (since_ < 0) since_ = now;
    const bool card = BotHands::shown(ui->Tutorial_Intro_Panel);
    // The level bot holds the tactic while the card covers the play and presses its play
    // button, so a press since this step began means the card came and went.
    seen_ = seen_ || card || hands.lastPress() > since_;
    done_ = seen_ && !card;
    hands.stop();
    return !done_;
}

}  // namespace zn
