#pragma once
// The level designer's trigger action zone: when an object with one of the listed tags
// enters or leaves, it switches the listed objects on or off, one action per object. A
// listed object with a UI tween is a briefing panel: entering freezes the game (through the
// player controller's time scale) and opens it; the panel's own control resumes the game.
#include <vector>

#include "game/world/PointPanelZone.h"

namespace zn {

class GameManager;

class TriggerActionScript : public PointPanelZone {
public:
    enum class Action { Enable = 0, Disable = 1 };

    static void describe(Type<TriggerActionScript>& t);

    std::vector<Object*> triggerEnterActionObjects;
    std::vector<Action> trtriggerEnterActionList;  // one per enter object
    bool disableOnTriggerEnter = false;
    std::vector<Object*> triggerExitActionObjects;
    std::vector<Action> trtriggerExitActionList;  // one per exit object
    bool disableOnTriggerExit = false;
    GameManager* gameManager = nullptr;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    UIController* hud() const override;
    void showPage(const std::string& page) override;

private:
    void freezeGame();
    static void apply(Object* o, Action a);
};

}  // namespace zn

ZN_ENUM(zn::TriggerActionScript::Action, "Enable", "Disable")
