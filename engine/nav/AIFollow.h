#pragma once
// Walks its object's NavMeshAgent towards a target object, planning again whenever the
// target has moved; with no target the character stands still.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class NavMeshAgent;

class AIFollow : public Component {
public:
    Object* target = nullptr;
    float repathDistance = 0.2f;  // how far the target moves before a new plan

    void FixedUpdate() override;
    void OnDisable() override;
    static void describe(Type<AIFollow>& t);

private:
    NavMeshAgent* agent_ = nullptr;
    Object* planned_ = nullptr;
    Vec3 plannedAt_{0};
    bool standing_ = false;
};

}  // namespace zn
