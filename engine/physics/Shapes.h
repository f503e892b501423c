#pragma once
// Plain data the physics world is built from: shapes, materials, body kinds, force modes.
// No Bullet types here, so game and package code can include it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace zn {

enum class ShapeType { Box, Sphere, Capsule, Mesh };

// Triangles of a static mesh collider, in the owner's local space.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle
};

// One collision shape, placed relative to the body that holds it. Sizes are final
// (the owner's scale is already applied).
struct Shape {
    ShapeType type = ShapeType::Box;
    Vec3 center{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                 // sphere, capsule
    float height = 2.0f;                 // capsule, end to end including both caps
    int direction = 1;                   // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const TriangleMesh> mesh;  // mesh
    Vec3 meshScale{1, 1, 1};
};

struct PhysicsMaterial {
    float friction = 0.6f;
    float restitution = 0.0f;
};

enum class BodyKind {
    Static,     // never moves by itself; code may still move it
    Kinematic,  // follows the pose it is given, pushes dynamic bodies
    Dynamic,    // moved by the simulation
    Trigger,    // a volume that reports overlaps and never collides
};

// How addForce applies its vector.
enum class ForceMode {
    Force,           // newtons over the next step (mass matters)
    Acceleration,    // units/s² over the next step (mass ignored)
    Impulse,         // an instant change of momentum (mass matters)
    VelocityChange,  // an instant change of velocity (mass ignored)
};

}  // namespace zn
