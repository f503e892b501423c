#pragma once
// Draws camera views described as plain data (RenderData.h) with GL: the sun's shadow
// map, the sky, lit opaque meshes with the lamps that reach each one, then blended
// effects. It draws into whatever target is bound, over the viewport that is set.
#include <memory>
#include <vector>

#include "engine/render/RenderData.h"
#include "engine/render/gl/DrawPlan.h"
#include "engine/render/gl/FrameBuffer.h"
#include "engine/render/gl/GpuCache.h"
#include "engine/render/gl/InstanceBuffer.h"
#include "engine/render/gl/Shader.h"

namespace zn::gl {

struct RenderStats {
    int drawCalls = 0;      // opaque meshes drawn
    int batches = 0;        // instanced draws they took
    int culled = 0;         // opaque meshes outside the view
    int shadowCasters = 0;  // meshes drawn into the shadow map
    int skinned = 0;        // skinned meshes drawn (one draw each)
    int lightsInView = 0;   // point and spot lights that reach the view
    int effectVertices = 0;
    double prepareMs = 0;   // CPU time of culling, lamp picking and sorting (not GL calls)
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    // Builds the programs; false (logged) when the context cannot compile them.
    bool init();

    void drawView(const CameraView& view, const RenderQueue& queue, const Environment& env);
    // Frees GPU copies that were not used for a while.
    void endFrame();

    // The stats of the last drawView, summed over views since the last endFrame.
    const RenderStats& frameStats() const { return frameStats_; }
    const RenderStats& viewStats() const { return viewStats_; }
    GpuCache& cache() { return cache_; }
    int shadowMapSize = 1024;
    float skinnedShadowReach = 15;  // metres from the camera within which bodies cast into the map

private:
    struct SunShadow {
        bool active = false;
        Mat4 matrix{1};
    };
    // The sun's shadow map: fit the box, find the casters, draw their depth.
    SunShadow renderShadowMap(const CameraView& view, const RenderQueue& queue, const LightItem& sun,
                              const Environment& env);
    bool prepareShadowTarget(int size, ShadowMode mode);
    void beginShadowPass();
    void uploadCasterModels(const Casters& casters);
    void drawCasters(const Casters& casters, const RenderQueue& queue, const Mat4& lightMatrix);
    void endShadowPass();

    void drawSky(const CameraView& view, const Environment& env);

    // Lit opaque meshes: pick the lamps, cull and sort, build the records, set the frame's
    // lighting, draw the batches.
    void drawOpaque(const CameraView& view, const RenderQueue& queue, const Environment& env, const LightItem* sun,
                    const SunShadow& shadow);
    FrameLighting frameLighting(const Mat4& viewProj, const CameraView& view, const Environment& env,
                                const std::vector<const LightItem*>& lamps, const LightItem* sun,
                                const SunShadow& shadow) const;
    static void useLighting(ShaderProgram& program, const FrameLighting& lighting);
    void beginOpaquePass(const SunShadow& shadow);
    void drawLitBatches(const std::vector<Visible>& visible, const RenderQueue& queue, const FrameLighting& lighting);

    void drawEffects(const CameraView& view, const RenderQueue& queue, const Environment& env);
    // One instanced draw of `count` records of `records` from `firstInstance` on.
    void drawInstanced(const Mesh& mesh, const InstanceBuffer& records, size_t firstInstance, size_t count);

    ShaderProgram lit_, depth_, effect_, sky_;
    ShaderProgram litSkinned_, depthSkinned_;  // the same with linear-blend skinning
    FrameBuffer shadowMap_;
    GpuCache cache_;
    unsigned emptyVao_ = 0, effectVao_ = 0, effectVbo_ = 0;
    InstanceBuffer instances_;     // shadow casters: a model matrix each
    InstanceBuffer litInstances_;  // lit meshes: a LitInstance each
    size_t effectCapacity_ = 0;
    ShadowMode shadowFilter_ = ShadowMode::None;
    RenderStats viewStats_, frameStats_;
    bool ready_ = false;
};

}  // namespace zn::gl
