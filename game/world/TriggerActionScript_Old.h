#pragma once
// The older trigger action zone: an activator entering switches `enableObjects` on and
// `disableObjects` off (a listed briefing panel opens through its UI tween and locks the
// player's movement instead), leaving switches them back without touching tweens. Its
// panel types each page letter by letter, and a car driving in hands its door to the
// HUD's exit-door button, so the player can step out there.
#include <vector>

#include "game/world/PointPanelZone.h"

namespace zn {

class TriggerActionScript_Old : public PointPanelZone {
public:
    static void describe(Type<TriggerActionScript_Old>& t);

    std::vector<Object*> enableObjects;
    std::vector<Object*> disableObjects;
    UIController* uicontroller = nullptr;  // found at scene load

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

protected:
    UIController* hud() const override { return uicontroller; }
    void stopPage() override;
    void showPage(const std::string& page) override;

private:
    void handCarToExitDoor(Collider& car);
};

}  // namespace zn
