#pragma once
// A character that is not a navigation agent (the player, someone standing tied to a
// chair) and that agents keep out of: an upright cylinder on the object's feet. Agents
// that would step into it are held on its edge, so nobody walks through the player. While
// the object's own CapsuleCollider is switched off (knocked out, dead) it keeps nobody out.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class NavMeshObstacle : public Component {
public:
    float radius = 0.3f;
    float height = 1.8f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void describe(Type<NavMeshObstacle>& t);

private:
    friend class NavSystem;
    bool registered_ = false;
};

}  // namespace zn
