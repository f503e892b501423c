/*
 * Holds the list of existing cameras and works out what each one sees: its matrices, its layer
 * mask and the conversion between pixels and world. Rays, screen points and viewSetup use the same
 * two matrices, and the aspect ratio follows targetSize, so picking agrees with what is drawn. The
 * matrices are computed anew on each call, while the layer mask is cached until the names change.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Window.h"

ZN_ENUM(zn::CameraClear, "SolidColor", "Depth")

namespace zn {
namespace {

// A static inside a function is built on first use, so a camera constructed early still finds a
// working list.
std::vector<Camera*>& registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::Camera() { registry().push_back(this); }
Camera::~Camera() { std::erase(registry(), this); }

const std::vector<Camera*>& Camera::all() { return registry(); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Vec2 Camera::targetSize() const {
    // A name that finds no texture falls through to the current render size.
    if (!targetTexture.empty())
        if (const RenderTexture* rt = RenderTexture::find(targetTexture)) return {float(rt->width), float(rt->height)};
    return currentRenderSize();
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Camera space looks down -z with +x right: the world's right, up and -forward.
    Mat4 cameraToWorld(Vec4(t.right(), 0), Vec4(t.up(), 0), Vec4(-t.forward(), 0), Vec4(t.position(), 1));
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    Vec2 size = targetSize();
    float aspect = size.y > 0 ? size.x / size.y : 1;
    float n = std::max(1e-3f, nearPlane);
    // Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 gives a far plane
    // of 0.31.
    float f = std::max(n + 1e-2f, farPlane);
    if (orthographic) {
        // Half the height, widened by the aspect: 5 at an aspect of 1.6 shows 16 units across and
        // 10 up.
        float h = std::max(1e-3f, orthographicSize);
        return glm::ortho(-h * aspect, h * aspect, -h, h, n, f);
    }
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, n, f);
}

bool Camera::showsLayer(int layer) const {
    // An empty list would resolve to a mask of 0, which shows nothing, so it is answered before
    // the mask is used.
    if (cullingMask.empty()) return true;
    refreshMask();
    return (mask_ & layerBit(layer)) != 0;
}

void Camera::refreshMask() const {
    // Comparing with the names last resolved lets code change cullingMask at any time, and logs an
    // unknown name once per change instead of on each query.
    if (cullingMask != maskFor_) {
        maskFor_ = cullingMask;
        mask_ = 0;
        for (const std::string& n : cullingMask) {
            int l = layerFromName(n);
            if (l < 0) logWarn("Camera on \"", object().name, "\": culling mask names no layer \"", n, "\"");
            mask_ |= layerBit(l);
        }
    }
}

CameraView Camera::viewSetup() const {
    CameraView v;
    v.view = viewMatrix();
    v.projection = projectionMatrix();
    v.position = transform().position();
    // The same limits as in projectionMatrix; change both together, or the planes stop matching
    // the projection.
    v.nearPlane = std::max(1e-3f, nearPlane);
    v.farPlane = std::max(v.nearPlane + 1e-2f, farPlane);
    v.clearColor = clearColor;
    v.clear = clearFlags == CameraClear::SolidColor;
    v.shadows = shadows;
    v.lamps = lamps;
    v.mirrored = true;
    return v;
}

Camera::Ray Camera::screenToRay(Vec2 p) const {
    Vec2 size = targetSize();
    // Maps pixels to -1..1: x = 320 on a 1280 wide target gives -0.5. A target without size counts
    // as its centre.
    Vec2 ndc{size.x > 0 ? p.x / size.x * 2 - 1 : 0, size.y > 0 ? p.y / size.y * 2 - 1 : 0};
    Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    // The same point on the near plane (-1) and on the far plane (1); after the division by w the
    // line between them is the ray.
    Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
    Vec3 nearPoint = Vec3(a) / a.w, farPoint = Vec3(b) / b.w;
    Vec3 d = farPoint - nearPoint;
    float len = glm::length(d);
    return {nearPoint, len > 0 ? d / len : transform().forward()};
}

Vec3 Camera::worldToScreen(const Vec3& world) const {
    Vec2 size = targetSize();
    Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1);
    float depthInFront = glm::dot(world - transform().position(), transform().forward());
    // In a perspective view w is zero in the plane through the camera, where the division has no
    // result, so the centre of the target is returned. Behind the camera w is negative and x and y
    // come out mirrored, so check z first.
    if (std::abs(clip.w) < 1e-6f) return {size.x * 0.5f, size.y * 0.5f, depthInFront};
    Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * size.x, (ndc.y * 0.5f + 0.5f) * size.y, depthInFront};
}

void Camera::describe(Type<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("near", &Camera::nearPlane)
        .field("far", &Camera::farPlane)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearColor", &Camera::clearColor)
        .field("clearFlags", &Camera::clearFlags)
        .field("targetTexture", &Camera::targetTexture)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("shadows", &Camera::shadows)
        .field("lamps", &Camera::lamps);
}
ZN_COMPONENT(Camera)

}  // namespace zn
