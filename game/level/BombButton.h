#pragma once
// The one flag shared by every bomb site: true while the HUD's bomb button is held. The
// HUD writes it; the bomb sites read it each physics step.
namespace zn {

struct BombButton {
    static inline bool isTriggered = false;
};

}  // namespace zn
