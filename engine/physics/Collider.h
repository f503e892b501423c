#pragma once
// Colliders: the shapes of an object for the physics world. A collider joins the rigid
// body found on its object or its nearest parent (a compound of all of them); without
// one it stands as static scenery, or as a trigger volume when isTrigger is set.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace zn {

class Rigidbody;

// Everything that decides a collider's built shape (sizes, placement on its body,
// material, trigger flag): the physics system compares it each step to notice changes
// made by code, without allocating.
struct ShapeKey {
    std::array<float, 27> values{};
    const void* mesh = nullptr;
    bool operator==(const ShapeKey&) const = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0, 0, 0};
    float friction = 0.6f;
    float bounciness = 0.0f;
    // Static scenery that the navigation bake walks on and around.
    bool navigationStatic = true;

    // The rigid body this collider moves with, or nullptr for scenery.
    Rigidbody* attachedRigidbody() const { return attached_; }
    // The collision shape in the collider's own space, before the object's scale.
    virtual Shape localShape() const = 0;
    // The shape with the object's scale applied (what the world gets).
    Shape scaledShape() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void describe(Type<Collider>& t);

protected:
    // Logs values that cannot make a shape (negative sizes...); the shape uses safe ones.
    virtual void checkValues() const {}

private:
    friend class PhysicsSystem;
    BodyId ownBody_ = kNoBody;       // scenery or trigger body
    Rigidbody* attached_ = nullptr;  // registered rigid body this collider is part of (or carried by)
    bool registered_ = false;
    bool moved_ = false;             // scenery that code has moved: simulated as kinematic
    Transform* lastParent_ = nullptr;
    Vec3 lastPosition_{0};
    Quat lastRotation_{1, 0, 0, 0};
    ShapeKey shapeKey_;              // sizes and placement of the last build
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    Shape localShape() const override;
    static void describe(Type<BoxCollider>& t);

protected:
    void checkValues() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Shape localShape() const override;
    static void describe(Type<SphereCollider>& t);

protected:
    void checkValues() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 x, 1 y, 2 z
    Shape localShape() const override;
    static void describe(Type<CapsuleCollider>& t);

protected:
    void checkValues() const override;
};

// A triangle mesh, set from code (procedural builders). Static or kinematic bodies use it
// as is; a dynamic body or a trigger uses its convex hull.
class MeshCollider : public Collider {
public:
    void setMesh(std::shared_ptr<const TriangleMesh> mesh);
    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    Shape localShape() const override;
    static void describe(Type<MeshCollider>& t);

private:
    std::shared_ptr<const TriangleMesh> mesh_;
    int meshVersion_ = 0;
};

}  // namespace zn
