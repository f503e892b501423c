/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent chain. No world value is cached, so moving an ancestor needs no update
 * below it. The world setters convert back into the parent's space. A parent pointer and the
 * parent's child list describe the same link and must change together.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace zn {

Mat4 Transform::localMatrix() const {
    // Scale applies first, then rotation, then translation: point (1,0,0) with scale 2, a 90
    // degree turn about z and position (5,0,0) ends at (5,2,0).
    Mat4 m = glm::translate(Mat4(1), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

Mat4 Transform::worldMatrix() const {
    return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(const Vec3& world) {
    localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation) : localRotation;
}

void Transform::setRotation(const Quat& world) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
}

Vec3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so a rotated child under uneven scale gets
    // only an approximation.
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    const Vec3 d = target - position();
    // A target at the object's own position gives no direction; the rotation stays.
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, up));
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(worldMatrix() * Vec4(local, 1));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isChildOf(*this))) return;  // no cycles
    // Read before relinking, because these values are computed through the current parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        // World scale 6 under parent scale 2 gives local 3; a zero parent axis takes the world
        // value instead of dividing by zero.
        localScale = Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
    }
    owner_.hierarchyChanged();
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[index];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    for (int i = 0; i < int(parent_->children_.size()); ++i)
        if (parent_->children_[i] == this) return i;
    return 0;
}

Transform* Transform::find(const std::string& path) const {
    const Transform* at = this;
    size_t start = 0;
    // "Arm/Hand" looks for Arm among the children, then Hand under it. The first match is taken
    // without backtracking to a later sibling of the same name.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_.name == part) { next = c; break; }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(at);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace zn
