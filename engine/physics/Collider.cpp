/*
 * Turns the fields set on a collider component into a Shape that can be built, and keeps the
 * component's registration with the physics system in step with its life. Each subclass's
 * localShape() replaces unusable sizes, and scaledShape() then applies the object's world scale on
 * top. The stored fields are never corrected: checkValues() only logs them on enable, while the
 * replacement happens again each time a shape is asked for.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsSystem.h"

namespace zn {

namespace {

// A size that makes no shape: its magnitude if that is usable, else a small one.
float usable(float v, float fallback) {
    // Tested before the magnitude, since an infinity would pass the comparison below. So -2 gives
    // 2, while 0 and NaN give the fallback.
    if (!std::isfinite(v)) return fallback;
    v = std::fabs(v);
    return v > 1e-4f ? v : fallback;
}

void warnIf(bool bad, const Component& c, const char* what) {
    if (bad) logWarn("physics: ", c.typeName(), " on \"", c.object().name, "\" has ", what, "; using a positive size");
}

bool badSize(float v) { return !std::isfinite(v) || v <= 0; }

}  // namespace

void Collider::describe(Type<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness)
        .field("navigationStatic", &Collider::navigationStatic);
}

Shape Collider::scaledShape() const {
    Shape s = localShape();
    // Sizes take the magnitude of the scale, so a mirrored object still gets positive ones.
    const Vec3 k = glm::abs(transform().lossyScale());
    // The center takes the signed scale: with x scale -2, a center at x = 1 moves to x = -2, on
    // the mirrored side.
    s.center *= transform().lossyScale();
    switch (s.type) {
        case ShapeType::Box: s.halfExtents *= k; break;
        // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 3, 2)
        // becomes 1.5.
        case ShapeType::Sphere: s.radius *= std::max({k.x, k.y, k.z}); break;
        case ShapeType::Capsule: {
            // The radius takes the larger of the two cross-axis scales, the height the axis one.
            const int a = std::clamp(s.direction, 0, 2);
            const float along = k[a];
            // The modulo picks the other two axes: for direction 1 they are z and x, so scale (2,
            // 3, 1) doubles the radius and triples the height.
            const float across = std::max(k[(a + 1) % 3], k[(a + 2) % 3]);
            s.radius *= across;
            s.height *= along;
            break;
        }
        case ShapeType::Mesh: s.meshScale = transform().lossyScale(); break;
    }
    return s;
}

void Collider::OnEnable() {
    checkValues();
    if (PhysicsSystem* p = PhysicsSystem::get()) p->addCollider(this);
}

void Collider::OnDisable() {
    // A collider that was never registered, for want of a physics system, has nothing to remove.
    if (PhysicsSystem* p = PhysicsSystem::get(); p && registered_) p->removeCollider(this);
}

void Collider::OnDestroy() {
    if (PhysicsSystem* p = PhysicsSystem::get(); p && registered_) p->removeCollider(this);
}

// --- box ---

void BoxCollider::describe(Type<BoxCollider>& t) { t.inherit<Collider>().field("size", &BoxCollider::size); }

void BoxCollider::checkValues() const {
    warnIf(badSize(size.x) || badSize(size.y) || badSize(size.z), *this, "a size that is not positive");
}

Shape BoxCollider::localShape() const {
    Shape s;
    s.type = ShapeType::Box;
    s.center = center;
    // The field holds full edge lengths, the shape half ones: size (2, 1, 0) gives (1, 0.5,
    // 0.005).
    s.halfExtents = Vec3(usable(size.x, 0.01f), usable(size.y, 0.01f), usable(size.z, 0.01f)) * 0.5f;
    return s;
}

// --- sphere ---

void SphereCollider::describe(Type<SphereCollider>& t) { t.inherit<Collider>().field("radius", &SphereCollider::radius); }

void SphereCollider::checkValues() const { warnIf(badSize(radius), *this, "a radius that is not positive"); }

Shape SphereCollider::localShape() const {
    Shape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    s.radius = usable(radius, 0.01f);
    return s;
}

// --- capsule ---

void CapsuleCollider::describe(Type<CapsuleCollider>& t) {
    t.inherit<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::checkValues() const {
    warnIf(badSize(radius) || badSize(height), *this, "a radius or height that is not positive");
    if (direction < 0 || direction > 2)
        logWarn("physics: CapsuleCollider on \"", object().name, "\" has direction ", direction, "; using 1 (y)");
}

Shape CapsuleCollider::localShape() const {
    Shape s;
    s.type = ShapeType::Capsule;
    s.center = center;
    s.radius = usable(radius, 0.01f);
    // The height includes both round caps, so it cannot be less than the diameter: radius 0.5 with
    // height 0.4 gives 1.0, in effect a sphere.
    s.height = std::max(usable(height, 0.02f), 2 * s.radius);
    s.direction = direction >= 0 && direction <= 2 ? direction : 1;
    return s;
}

// --- mesh ---

void MeshCollider::describe(Type<MeshCollider>& t) { t.inherit<Collider>(); }

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    ++meshVersion_;
}

Shape MeshCollider::localShape() const {
    Shape s;
    s.type = ShapeType::Mesh;
    s.center = center;
    // Shared, not copied, and null until setMesh() has been given a mesh.
    s.mesh = mesh_;
    return s;
}

ZN_COMPONENT(BoxCollider)
ZN_COMPONENT(SphereCollider)
ZN_COMPONENT(CapsuleCollider)
ZN_COMPONENT(MeshCollider)

}  // namespace zn
