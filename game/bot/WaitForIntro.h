#pragma once
// A bot step: stand still until the level's mission card has opened and been closed (the
// level bot presses its play button), as a player reads it before setting off.
namespace zn {

class BotHands;

class WaitForIntro {
public:
    // True while the card is still to come or showing.
    bool step(BotHands& hands);

private:
    bool seen_ = false, done_ = false;
    double since_ = -1;
};

}  // namespace zn
