#pragma once
// The renderer in the frame: opens the window, draws every enabled camera in depth order
// (into its render texture or the frame target), leaves the frame target bound for the UI,
// then takes screenshots and presents. A headless run does not add one; nothing in the
// game needs it to exist.
//
// Systems drawing after it (the UI) draw in render-size units with the viewport that
// render() leaves set: in a super-size screenshot frame the target and viewport are k
// times larger and the same drawing fills them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/Image.h"
#include "engine/render/RenderData.h"
#include "engine/render/Window.h"
#include "engine/render/gl/Bloom.h"
#include "engine/render/gl/EdgeSmoothing.h"
#include "engine/render/gl/FrameBuffer.h"
#include "engine/render/gl/SceneRenderer.h"

namespace zn {

class Camera;
class DevOverlay;
class MeshRenderer;
class EffectRenderer;
class Light;

class RenderSystem : public System {
public:
    explicit RenderSystem(const WindowOptions& options = {});
    ~RenderSystem() override;
    const char* systemName() const override { return "Render"; }
    // False when no window or GL context could be made (the reason is in the log).
    bool ok() const { return ready_; }

    void render() override;
    void endFrame() override;

    // Offscreen test and bot runs can draw only the frames a screenshot saves: the game
    // plays the same (nothing in it reads the picture), at a fraction of the software
    // rasteriser's cost. Off by default; a windowed run always draws.
    void setDrawOnlyForScreenshots(bool on) { onlyForScreenshots_ = on; }
    // Whether this frame is being drawn (systems drawing over the view ask).
    bool drawsThisFrame() const { return drawing_; }
    // Frees GL copies not drawn in the last frame and the textures nothing uses.
    void lowMemory() override;
    void sceneUnloading(Scene&) override;

    Window& window() { return *window_; }
    // The frame target of this frame (render size, or k times it for a super-size shot).
    gl::FrameBuffer& frameTarget() { return frame_; }
    Vec2 frameSize() const { return {float(frame_.width()), float(frame_.height())}; }
    int frameScale() const { return frameScale_; }

    void requestScreenshot(const std::string& path, int superSize);
    // The finished frame (after the UI), read back; for tests and tools.
    Image readFrame();

    const gl::RenderStats& stats() const { return lastStats_; }
    // Waits until the GL work queued so far is done (benchmarks time whole frames).
    void finish();
    DevOverlay* overlay() { return overlay_.get(); }

    static RenderSystem* current();

private:
    struct Shot {
        std::string path;
        int scale;
    };
    void gather();
    void drawCamera(Camera& camera, const gl::FrameBuffer& sceneTarget);

    std::unique_ptr<Window> window_;
    gl::SceneRenderer renderer_;
    gl::FrameBuffer frame_;
    gl::FrameBuffer multisampled_;  // the scene is drawn here when multisampling
    gl::FrameBuffer unsmoothed_;    // or here, before the edge-smoothing pass
    gl::FrameBuffer reduced_;       // or here, smaller than the frame, at a scene scale below 1
    gl::Bloom bloom_;
    gl::EdgeSmoothing edges_;
    int maxSamples_ = 0;
    bool softwareGl_ = false;  // every sample is shaded: smooth edges in a pass instead
    std::unique_ptr<DevOverlay> overlay_;
    std::vector<Shot> shots_;
    int frameScale_ = 1;
    bool ready_ = false;
    bool onlyForScreenshots_ = false;
    bool drawing_ = true;
    gl::RenderStats lastStats_;
    double gatherMs_ = 0;

    // What this frame shows, gathered once and filtered per camera.
    struct MeshEntry {
        DrawItem item;
        int layer;
        std::shared_ptr<Mesh> keep;
    };
    struct EffectEntry {
        EffectRenderer* effect;
        int layer;
    };
    struct Blob {
        Vec3 ground;  // under the body's centre, just above the street
        float radius;
        int layer;
    };
    void addBlobShadows(const Camera& camera, std::vector<EffectBatch>& out) const;
    std::vector<MeshEntry> meshes_;
    std::vector<Mat4> bones_;
    std::vector<Blob> blobs_;
    std::vector<EffectEntry> effectsList_;
    std::vector<LightItem> lights_;
    std::vector<Camera*> cameras_;
    RenderQueue queue_;
};

}  // namespace zn
