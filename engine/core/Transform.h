#pragma once
// Position, rotation and scale of an object relative to its parent, and the hierarchy.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zn {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    Object& object() const { return owner_; }

    // Local values, relative to the parent.
    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};

    // World values.
    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 lossyScale() const;
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerDegrees(degrees)); }
    Vec3 localEulerAngles() const { return toEulerDegrees(localRotation); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation = eulerDegrees(degrees); }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& eulerDeg) { localRotation = localRotation * eulerDegrees(eulerDeg); }
    void lookAt(const Vec3& worldTarget, const Vec3& up = kUp);
    void lookAt(const Transform& target) { lookAt(target.position()); }

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    // Hierarchy. Children keep their order; setParent keeps the world pose by default.
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return int(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    // "Child/Grandchild" path below this transform; nullptr when any step is missing.
    Transform* find(const std::string& path) const;
    bool isChildOf(const Transform& ancestor) const;
    Transform& root();

private:
    friend class Scene;
    Object& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace zn
