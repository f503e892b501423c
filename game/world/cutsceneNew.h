#pragma once
// The closing steps of a level's intro cutscene: the cutscene camera leaves its rig and
// plays, the light shape goes after 0.5 s, and 3.75 s later the set goes, the player
// camera takes over and the level's introduction panel opens.
#include "engine/core/TypeRegistry.h"

namespace zn {

class GameManager;

class cutsceneNew : public Component {
public:
    static void describe(Type<cutsceneNew>& t);

    static constexpr float kLightFor = 0.5f;
    static constexpr float kSetFor = 3.75f;

    Object* cutscnCamera = nullptr;  // carries an Animator
    Object* Cutscene = nullptr;
    Object* lightmesh = nullptr;
    GameManager* gm = nullptr;  // found at start

    void Start() override;
    Sequence cutsceneEnded();
};

}  // namespace zn
