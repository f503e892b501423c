#pragma once
// What one camera view is made of, as plain data: the components fill these lists each
// frame and the GL renderer draws them. Tests and benchmarks can fill them directly.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace zn {

enum class LightType { Directional, Point, Spot };
enum class ShadowMode { None, Hard, Soft };

struct SurfaceLook {
    Color color{1, 1, 1, 1};
    Color emission{0, 0, 0, 1};
    std::shared_ptr<Texture> texture;  // null: white
    Vec2 tiling{1, 1};
    float smoothness = 0.1f;           // 0 matte .. 1 mirror-like highlights (wet asphalt)
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    Mat4 model{1};
    SurfaceLook look;
    bool castShadows = true;
    // A skinned mesh: its joint matrices are RenderQueue::bones[firstBone ..
    // firstBone + boneCount), and it is culled by the sphere below instead of its bind-pose
    // bounds (a body reaches beyond them when it moves).
    int firstBone = -1;
    int boneCount = 0;
    Vec3 cullCenter{0, 0, 0};
    float cullRadius = 0;
    bool skinned() const { return boneCount > 0; }
};

// The most joints one skinned draw takes (the shader's uniform array).
constexpr int kMaxSkinJoints = 48;

struct LightItem {
    LightType type = LightType::Point;
    Vec3 position{0, 0, 0};
    Vec3 direction{0, 0, 1};  // where the light shines (directional and spot)
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // full cone angle in degrees
    ShadowMode shadows = ShadowMode::None;
};

struct FogSettings {
    bool enabled = false;
    Color color{0.05f, 0.06f, 0.1f, 1};
    float density = 0.01f;  // exponential squared
};

struct Environment {
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    FogSettings fog;
    // Sky drawn behind everything: clear colour at the top fading to the fog colour at the
    // horizon. Off draws the plain clear colour.
    bool skyGradient = true;
    float shadowDistance = 60;   // metres from the camera that the sun's shadow map covers
    float shadowStrength = 0.85f;
};

enum class BlendMode { Alpha, Additive };

// Vertices of camera-facing effects (particles, lines, sprites, flares), in world space.
struct EffectVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
};

struct EffectBatch {
    std::shared_ptr<Texture> texture;
    BlendMode blend = BlendMode::Alpha;
    bool depthTest = true;
    std::vector<EffectVertex> vertices;  // triangles
    float sortDepth = 0;                 // distance from the camera, far batches drawn first
};

struct CameraView {
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 position{0, 0, 0};
    float nearPlane = 0.3f, farPlane = 1000;
    Color clearColor{0.02f, 0.03f, 0.07f, 1};
    bool clear = true;
    // A minimap draws neither: its map glows by its own colour, the same in any light, and
    // every lamp over the city would cost it a round of the light loop per pixel.
    bool shadows = true;
    bool lamps = true;
    // The engine's world is left-handed (+x right, +y up, +z forward) while GL view space
    // is right-handed: a camera's view matrix mirrors, which turns front faces clockwise.
    bool mirrored = false;
};

struct RenderQueue {
    std::vector<DrawItem> opaque;
    std::vector<LightItem> lights;
    std::vector<EffectBatch> effects;
    std::vector<Mat4> bones;  // joint matrices of the skinned items
    void clear() {
        opaque.clear();
        lights.clear();
        effects.clear();
        bones.clear();
    }
};

}  // namespace zn
