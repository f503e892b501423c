#pragma once
// A staged actor: plays a named state (or clip) each time it is enabled and answers the
// scene's calls from animation events and action lists: cheer, idle, fall as a ragdoll
// or back, set a named flag, be destroyed, smoke, be stabbed after a delay.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace zn {

class Animator;
class Animation;
class GameManager;

class PlayAnimationScript : public Component {
public:
    static void describe(Type<PlayAnimationScript>& t);

    Animator* animator = nullptr;  // taken when enabled
    Animation* anim = nullptr;     // taken when enabled and there is no animator
    std::string triggerAnimation;  // the flag CAllAnimation sets
    std::string stateName;         // played when enabled
    bool isrigid = false;          // Fall switches the actor's physics rather than a flag
    GameManager* gm = nullptr;

    void OnEnable() override;

    void StartCheering();
    void CallIdle();
    void Fall(bool act);
    void CAllAnimation(bool on);
    void Destroy();
    void Smoking();
    void Stab_Death(float delay);
    Sequence deathcall(float delay);

private:
    void flag(const char* name, bool on = true);
};

}  // namespace zn
