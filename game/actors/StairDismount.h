#pragma once
// An impact-driven ragdoll: RagdollHit knocks the character over along a ray, pushing the
// limb it meets for a quarter of a second, and every limb adds points for its hard impacts.
// The engine's ragdoll makes its limb bodies when it is first switched on (by RagdollHit
// or by a death), so the limbs get their part scripts then, not only at load.
#include "engine/core/TypeRegistry.h"

namespace zn {

class StairDismount : public Component {
public:
    static void describe(Type<StairDismount>& t);

    float impactEndTime = 0;
    Object* impactTarget = nullptr;  // the limb (its rigid body) being pushed
    Vec3 impact{0, 0, 0};
    int score = 0;

    void Awake() override;
    void Update() override;

    void RagdollHit(Vec3 pos, Vec3 dir);

private:
    // Gives every rigid body of the character a part script pointing here.
    void attachParts();
    bool limbsCovered_ = false;  // the ragdoll's limb bodies have their part scripts
};

// Added at run time to each limb with a rigid body; reports its impacts to the body's
// StairDismount.
class RagdollPartScript : public Component {
public:
    static void describe(Type<RagdollPartScript>& t);

    StairDismount* mainScript = nullptr;

    void OnCollisionEnter(const Collision& c) override;
    // A collision of this limb began with `other` at `relativeSpeed` units per second.
    void OnLimbCollision(Object& other, float relativeSpeed);
};

// Points of one impact: nothing up to 4 units per second, else the speed rounded to the
// nearest integer (halves to the even neighbour) times 100.
int impactPoints(float relativeSpeed);

}  // namespace zn
