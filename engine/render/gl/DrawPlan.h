#pragma once
// What the shadow and the lit pass draw, worked out on the CPU before any GL call: the
// lamps that reach a view, the meshes inside it in draw order with their instance records,
// the sun's shadow box and the casters inside it. Plain data, so the renderer's passes read
// as a list of steps and this part can be checked without a context.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/RenderData.h"
#include "engine/render/gl/ShaderSources.h"

namespace zn::gl {

struct Plane {
    Vec3 n;
    float d;
    float distance(const Vec3& p) const { return glm::dot(n, p) + d; }
};
using Frustum = std::array<Plane, 6>;

// The six planes of a view-projection matrix, normals pointing inwards.
Frustum frustumPlanes(const Mat4& viewProjection);
bool sphereVisible(const Frustum& planes, const Vec3& center, float radius);

// What the lit shader reads per instance, in attribute order from location 4.
struct LitInstance {
    Mat4 model;
    Vec4 color;
    Vec4 emission;  // rgb emission, a smoothness
    Vec4 tiling;
    Vec4 lights0, lights1;  // indices into the view's lamps, -1 for none
};
static_assert(sizeof(LitInstance) == 9 * sizeof(Vec4));

// A mesh inside the view, with the sphere it was culled by.
struct Visible {
    const DrawItem* item;
    Vec3 center;
    float radius;
    uint64_t sortKey;  // equal keys share mesh and texture and draw as one batch
    float nearness;    // distance from the eye to the sphere's surface (negative inside it)
};

// Point and spot lamps that reach the view; the brightest near the camera first when there
// are more than the shader holds.
std::vector<const LightItem*> lampsInView(const CameraView& view, const RenderQueue& queue, const Frustum& planes);
// The meshes inside the view, sorted into batches (skinned meshes last, a draw each), each
// batch nearest to `eye` first; `culled` counts those left out.
std::vector<Visible> visibleMeshes(const RenderQueue& queue, const Frustum& planes, const Vec3& eye, int& culled);
// One record per visible mesh, with the strongest lamps where it stands.
std::vector<LitInstance> litInstances(const std::vector<Visible>& visible, const std::vector<const LightItem*>& lamps);

// The uniform values the lit programs share for one view.
struct FrameLighting {
    Mat4 viewProj{1};
    Vec3 eye{0}, ambient{0};
    Vec4 fog{0};
    Vec3 sunDirection{0, 1, 0}, sunColor{0};
    int shadowMode = 0;  // 0 none, 1 hard, 2 soft
    float shadowStrength = 1;
    Mat4 shadowMatrix{1};
    float shadowTexel = 0;
    int lampCount = 0;
    Vec4 lampPosition[shaders::kMaxViewLights], lampColor[shaders::kMaxViewLights],
        lampDirection[shaders::kMaxViewLights];
};

// The sun's orthographic box around the part of the view the shadows cover.
struct ShadowBox {
    Mat4 lightMatrix{1};  // world to shadow clip space, snapped to whole texels
    Mat4 cullMatrix{1};   // the same without the snap, for finding casters
};
ShadowBox fitShadowBox(const CameraView& view, const Environment& env, const LightItem& sun, int mapSize);

// Shadow casters inside the box: rigid ones grouped by mesh, then the skinned ones within
// `skinnedReach` metres of `eye`. A skinned body is the costliest caster (its skinning runs
// again for the map) and a far one's map shadow is a few texels: beyond the reach its
// contact shadow grounds it alone.
struct Casters {
    std::vector<const DrawItem*> rigid, skinned;
    size_t size() const { return rigid.size() + skinned.size(); }
};
Casters collectCasters(const RenderQueue& queue, const Frustum& box, const Vec3& eye, float skinnedReach);

// The sun: the brightest directional light of the queue.
const LightItem* findSun(const RenderQueue& queue);

inline Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

}  // namespace zn::gl
