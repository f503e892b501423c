#pragma once
// A bomb site: a trigger volume where the player plants a bomb by holding the HUD's bomb
// button for five seconds. Progress is kept when the button is let go and resumes when it
// is held again. A full bar runs the site's completion actions (set in the scene) and
// retires the site for good.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class UIController;

class Bomb : public Component {
public:
    static void describe(Type<Bomb>& t);

    UIController* UC = nullptr;
    Object* progressImage = nullptr;  // the HUD's progress fill
    float ld_fill = 0;
    ActionList This_Event_Cmplt;

    // Holding fills the bar at this rate per second: five seconds from empty to full.
    static constexpr float kFillPerSecond = 0.2f;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void workEnd();
};

}  // namespace zn
