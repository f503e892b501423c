#pragma once
// The minimap camera: follows the player over the ground plane at its own height and turns
// with the heading of the player's view.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class GameManager;

class miniCameraScript : public Component {
public:
    Object* MiniMapTarget = nullptr;  // followed; the player at start
    Object* TD_Cam = nullptr;         // whose heading the minimap takes
    Object* _transform = nullptr;     // this camera
    GameManager* gm = nullptr;

    static void describe(Type<miniCameraScript>& t);
    void Start() override;
    void Update() override;
};

}  // namespace zn
