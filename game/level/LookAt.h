#pragma once
// Objective arrows: a 3D arrow (`LookAt`) and a flat one that turns only about the vertical
// axis (`LookAt2D`). Both walk through an ordered list of targets as objective steps are
// done; an empty slot in the list is a moment where the arrow hides.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ObjectiveArrow : public Component {
public:
    Object* currentTarget = nullptr;
    std::vector<Object*> targets;
    bool disableIfTargetsEnded = true;
    int currentTargetNumber = 0;
    bool useArrow = false;

    static void describe(Type<ObjectiveArrow>& t);
    void Start() override;

    void IncrementTarget();
    void DecrementTarget();
    void SetCurrentTarget(Object* g);
    void SetCurrentTargetNumber(int n);

protected:
    // Where the arrow's forward axis should point this frame.
    virtual Vec3 aimPoint(const Vec3& target) const = 0;
    void aim();
};

class LookAt : public ObjectiveArrow {
public:
    static void describe(Type<LookAt>& t);
    void Update() override { aim(); }

protected:
    Vec3 aimPoint(const Vec3& target) const override { return target; }
};

class LookAt2D : public ObjectiveArrow {
public:
    LookAt2D() { useArrow = true; }
    static void describe(Type<LookAt2D>& t);
    void Update() override { aim(); }

protected:
    Vec3 aimPoint(const Vec3& target) const override;
};

}  // namespace zn
