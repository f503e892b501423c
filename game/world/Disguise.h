#pragma once
// A police uniform left where the player can find it. The player who walks into it puts it
// on: its body takes the name `disguiseName` (the rear vision zones let a "PoliceDisguise"
// pass upright, where anyone else must crouch), wears the look `look`, the clown's extras in
// `hideOnWear` come off, and the uniform itself goes. `wornText` (a HUD line) shows for
// `textSeconds`. Worn once per level.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace zn {

class GameManager;

class Disguise : public Component {
public:
    static void describe(Type<Disguise>& t);

    GameManager* gameManager = nullptr;
    std::string disguiseName = "PoliceDisguise";
    std::string look = "cop";
    std::vector<Object*> hideOnWear;
    bool updateArrow = false;  // putting it on moves the objective arrows on
    Object* wornText = nullptr;
    float textSeconds = 3;
    bool worn = false;

    void OnTriggerEnter(Collider& other) override;
    // Dresses `body` in the disguise (the trigger's work; also what a test calls).
    void Wear(Object* body);

private:
    Sequence hideText();
};

}  // namespace zn
