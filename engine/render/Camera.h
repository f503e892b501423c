#pragma once
// A view into the scene. Every enabled camera draws each frame in depth order (lowest
// first) into the frame or into its target render texture, showing only the layers of
// its culling mask. A camera works without a window too: rays and screen points then use
// the default render size.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderData.h"

namespace zn {

template <class T> class Type;
class RenderTexture;

enum class CameraClear { SolidColor, Depth };

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000;
    float depth = 0;
    // Layer names this camera shows; empty shows every layer.
    std::vector<std::string> cullingMask;
    Color clearColor{0.02f, 0.03f, 0.07f, 1};
    CameraClear clearFlags = CameraClear::SolidColor;
    std::string targetTexture;  // name of a RenderTexture; "" draws into the frame
    bool orthographic = false;
    float orthographicSize = 5;  // half the view height in world units
    bool shadows = true;         // false skips the sun's shadow pass and the bodies' blob shadows
    bool lamps = true;           // false lights this view by the sun and the ambient light only

    struct Ray {
        Vec3 origin;
        Vec3 direction;  // unit length
    };
    // A render-target pixel (origin bottom-left, y up) to a ray from the near plane.
    Ray screenToRay(Vec2 screenPoint) const;
    // A world point to render-target pixels (x, y) and its distance in front of the
    // camera (z, negative behind it).
    Vec3 worldToScreen(const Vec3& world) const;

    // Pixel size of what this camera draws into.
    Vec2 targetSize() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // Whether an object on `layer` shows in this camera.
    bool showsLayer(int layer) const;
    CameraView viewSetup() const;

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr when none.
    static Camera* main();
    // Every camera that exists, enabled or not, in creation order.
    static const std::vector<Camera*>& all();

    Camera();
    ~Camera() override;
    void Awake() override { refreshMask(); }
    static void describe(Type<Camera>& t);

private:
    // Resolves the layer names (logging unknown ones) when they changed.
    void refreshMask() const;
    mutable std::vector<std::string> maskFor_{"\x01"};
    mutable uint32_t mask_ = ~0u;
};

}  // namespace zn
