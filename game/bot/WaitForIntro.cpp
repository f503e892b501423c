#include "game/bot/WaitForIntro.h"

#include "game/bot/BotHands.h"
#include "game/level/UIController.h"

namespace zn {

bool WaitForIntro::step(BotHands& hands) {
    const UIController* ui = UIController::instance;
    if (done_ || !ui) return false;
    const bool card = BotHands::shown(ui->Tutorial_Intro_Panel);
    seen_ = seen_ || card;
    done_ = seen_ && !card;
    hands.stop();
    return !done_;
}

}  // namespace zn
