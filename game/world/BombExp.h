#pragma once
// The explosion cutscene: the screen fades, the player's character model is shown from a
// cutscene camera, then a chain of explosions goes off 0.3 s apart, throwing up to four
// objects into the air while the camera shakes, and the scene's end actions run. With
// three explosions the end actions come 1.5 + 5 + 3 x 0.3 + 3.5 = 10.9 s after the start.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class GameManager;

class BombExp : public Component {
public:
    static void describe(Type<BombExp>& t);

    GameManager* gm = nullptr;
    bool isGamemanager = true;
    bool isCutscn = false;
    bool isFade = false;
    Object* malezanter = nullptr;
    Object* femalezanter = nullptr;
    Object* nose = nullptr;
    Object* ZanterMask = nullptr;
    Object* zanterbody = nullptr;
    Object* zanterbottom = nullptr;
    Object* zanterhair = nullptr;
    Object* zanterTop = nullptr;
    Object* CutScn_Player = nullptr;
    Object* Camera_CutScn = nullptr;
    std::vector<Object*> Explosion_part;
    Object* bomb = nullptr;
    std::vector<Object*> Objects;  // each with a rigid body
    ActionList EndScn;

    // The first explosions throw an object each and hide a child of the bomb.
    static constexpr int kThrownParts = 4;
    static constexpr float kPushForce = 340;

    void Awake() override;
    void Start() override;
    Sequence Cut_Scn();

private:
    void chooseModel();
    void throwObject(int i);
};

// The angle from `a` towards `b` along the shorter way round, by the fraction t (0..1).
float lerpAngle(float a, float b, float t);

}  // namespace zn
