#pragma once
// A HUD toggle that shows its state: the RUN button lights up while the player runs, the
// CROUCH button while it crouches. It reads the bool `field` of the `component` on the
// level's player (GameManager.player) and gives the button's image `onColor` while it
// is true and the colour the scene gave it otherwise; `lit` (a glow ring round the
// button) shows only while it is true.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class PlayerStateButton : public Component {
public:
    std::string component;  // e.g. "ThirdPersonInput"
    std::string field;      // e.g. "isRunning"
    Color onColor{0.15f, 0.6f, 0.3f, 0.9f};
    Object* lit = nullptr;  // optional
    bool on = false;        // the state shown now (read by scripts and tests)

    static void describe(Type<PlayerStateButton>& t);
    void Awake() override;
    void LateUpdate() override;

private:
    Color offColor_{1, 1, 1, 1};
    bool warned_ = false;
};

}  // namespace zn
