#pragma once
// A guide line: every frame the guide's navigation agent plans a route to the player, and
// the line renderer on this object shows its corners on the ground.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class GameManager;
class LineRenderer;
class NavMeshAgent;

class AIAgentControlBrelt : public Component {
public:
    static void describe(Type<AIAgentControlBrelt>& t);

    Object* target = nullptr;         // the player, taken at start
    NavMeshAgent* agent = nullptr;    // the guide, set in the scene
    static std::vector<Vec3> path;    // corners of the last route planned
    LineRenderer* lr = nullptr;       // on this object
    GameManager* gm = nullptr;

    void Start() override;
    void Update() override;

private:
    bool warnedNoPlayer_ = false;
};

}  // namespace zn
