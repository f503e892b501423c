#pragma once
// The front-end demo behind `zanter --bot` from the splash: a new player's whole road.
// It answers the consent question, goes through the menu by its buttons to level 1,
// lets a LevelBot win the level, returns to the menu through the complete panel and
// ends the run with status 0 once the menu shows the reward (1000 coins, level 2 open),
// or 1 with the reason. It taps like a person: one control at a time, only when shown,
// a moment apart, and it closes the house ads on the way.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class LevelBot;

class DemoBot : public Component {
public:
    // The menu's buttons from its main screen to the launch of level 1, tapped in order.
    std::vector<std::string> menuPath{"PlayButton", "GoButton", "Weaponbutton", "card1", "selectionlevelbutton"};
    // The menu label that shows the coin balance, and the lock of level 2's card.
    std::string coinsLabel = "coinsMaintext";
    std::string level2Lock = "lock2";
    float tapGap = 0.6f;         // real seconds between two taps
    float menuPatience = 20.0f;  // real seconds the menu may take to show the reward

    static void describe(Type<DemoBot>& t);
    void Awake() override;
    void Update() override;

private:
    bool tapWhenShown(const std::string& name);
    void inLevel();
    void backInMenu();
    void end(bool ok, const std::string& why);

    size_t menuStep_ = 0;
    bool playedLevel_ = false, ended_ = false;
    double lastTap_ = -10, menuBackSince_ = -1;
    std::string lastTapped_;
    uint64_t levelBot_ = 0;  // component id of the LevelBot playing the level
};

}  // namespace zn
