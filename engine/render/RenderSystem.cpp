/*
 * Runs a frame from scene objects to the window. render() picks the frame size, gathers what the
 * enabled components want drawn, draws each camera and leaves the finished 3D view in frame_,
 * still bound so that the UI can be drawn over it. endFrame() then takes screenshots, copies
 * frame_ to the window and swaps. The lists filled by gather() are shared by all cameras of the
 * frame, and each camera filters them by layer into queue_. The order matters: endFrame() relies
 * on drawing_ and frameScale_ as render() left them.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DevOverlay.h"
#include "engine/render/EffectRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Gl.h"

namespace zn {
namespace {

// Set at the end of a successful constructor, so it points to a system that finished its setup, or
// to nothing.
RenderSystem* g_current = nullptr;

Environment environmentFromSettings() {
    const RenderSettings& s = renderSettings();
    Environment e;
    e.ambient = s.ambientLight;
    e.fog.enabled = s.fog;
    e.fog.color = s.fogColor;
    e.fog.density = s.fogDensity;
    e.skyGradient = s.skyGradient;
    e.shadowDistance = s.shadowDistance;
    e.shadowStrength = s.shadowStrength;
    return e;
}

}  // namespace

RenderSystem* RenderSystem::current() { return g_current; }

// True means that the request was passed on, not that a file exists: the PNG is written in
// endFrame().
bool requestScreenshot(const std::string& path, int superSize) {
    RenderSystem* r = RenderSystem::current();
    if (!r || !r->ok()) {
        logWarn("screenshot ", path, " skipped: nothing is rendered in this run");
        return false;
    }
    r->requestScreenshot(path, superSize);
    return true;
}

// An early return leaves ready_ false and g_current unset, so render() and endFrame() do nothing.
// Glow and edge smoothing are optional: their failure is only logged.
RenderSystem::RenderSystem(const WindowOptions& options) : window_(std::make_unique<Window>(options)) {
    if (!window_->ok()) return;
    if (!renderer_.init()) return;
    if (!bloom_.init()) logWarn("renderer: no glow (its programs do not build)");
    if (!edges_.init()) logWarn("renderer: no edge smoothing (its program does not build)");
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
        const std::string renderer = name;
        // These are software rasterizers, which run on the CPU; render() then uses the
        // edge-smoothing pass instead of multisampling.
        softwareGl_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                      renderer.find("SwiftShader") != std::string::npos;
    }
    if (Engine::exists()) setTextureFolder(Engine::current().config().contentDir + "/textures");
    overlay_ = std::make_unique<DevOverlay>(*window_);
    ready_ = true;
    g_current = this;
}

RenderSystem::~RenderSystem() {
    // Another system may have registered itself since; that one must stay current.
    if (g_current == this) g_current = nullptr;
}

// Without this the fog and ambient light of one scene would carry over into the next.
void RenderSystem::sceneUnloading(Scene&) { renderSettings().reset(); }

void RenderSystem::requestScreenshot(const std::string& path, int superSize) {
    if (path.empty()) {
        logWarn("screenshot: no path given, skipped");
        return;
    }
    if (superSize < 1 || superSize > 8) {
        logWarn("screenshot ", path, ": size factor ", superSize, " outside 1..8, using ", std::clamp(superSize, 1, 8));
        superSize = std::clamp(superSize, 1, 8);
    }
    shots_.push_back({path, superSize});
}

// Takes a snapshot of the active, enabled components. Mesh entries share ownership of their mesh,
// but effectsList_ and cameras_ hold plain pointers, so they are good only for the frame in which
// they were gathered.
void RenderSystem::gather() {
    meshes_.clear();
    bones_.clear();
    blobs_.clear();
    effectsList_.clear();
    lights_.clear();
    cameras_.clear();
    if (!Engine::exists()) return;
    // Declared outside the loop so that skinned objects reuse one buffer.
    std::vector<Mat4> joints;
    Engine::current().scenes().forEachScene([&](Scene& scene) {
        for (const auto& o : scene.objects()) {
            if (!o->activeInHierarchy() || o->destroyed()) continue;
            for (const auto& c : o->components()) {
                if (!c->enabled()) continue;
                Component* comp = c.get();
                // The tests form a chain, so a component lands in the first list that fits and is
                // not tried against the rest.
                if (auto* mr = dynamic_cast<MeshRenderer*>(comp)) {
                    std::shared_ptr<Mesh> mesh = mr->currentMesh();
                    if (!mesh) continue;
                    MeshEntry e;
                    e.item.mesh = mesh.get();
                    e.item.model = o->transform().worldMatrix();
                    e.item.look = mr->look();
                    e.item.castShadows = mr->castShadows;
                    e.layer = o->layer;
                    // The draw item holds only a raw pointer; this shared one keeps the mesh alive
                    // if its renderer switches to another during the frame.
                    e.keep = std::move(mesh);
                    meshes_.push_back(std::move(e));
                } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(comp)) {
                    // Without a pose there is nothing to draw, and boneCount 0 would make the item
                    // count as unskinned.
                    if (!sr->jointMatrices(joints) || joints.empty()) continue;
                    std::shared_ptr<const SkinnedModel> model = sr->currentModel();
                    MeshEntry e;
                    e.item.mesh = model->mesh.get();
                    e.item.model = o->transform().worldMatrix();
                    e.item.look = sr->look();
                    e.item.castShadows = sr->castShadows;
                    // The offset has to be taken before the joints are appended. With two bodies
                    // of 20 joints, the first gets firstBone 0 and the second 20.
                    e.item.firstBone = int(bones_.size());
                    e.item.boneCount = int(joints.size());
                    e.item.cullCenter = sr->boundsCenter();
                    e.item.cullRadius = sr->boundsRadius();
                    bones_.insert(bones_.end(), joints.begin(), joints.end());
                    e.layer = o->layer;
                    e.keep = model->mesh;
                    meshes_.push_back(std::move(e));
                    if (sr->blobShadow > 0) {
                        const Vec3 c = sr->boundsCenter();
                        // Centred under the body's current bounds, but at the height of the
                        // object's origin. The 3 cm lift keeps the disc from flickering against a
                        // ground surface at that height.
                        blobs_.push_back({{c.x, o->transform().position().y + 0.03f, c.z}, sr->blobShadow, o->layer});
                    }
                } else if (auto* fx = dynamic_cast<EffectRenderer*>(comp)) {
                    effectsList_.push_back({fx, o->layer});
                } else if (auto* light = dynamic_cast<Light*>(comp)) {
                    lights_.push_back(light->item());
                } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
                    cameras_.push_back(cam);
                }
            }
        }
    });
    // A camera with a higher depth draws later and so over the others; stable sorting keeps gather
    // order for equal depths.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

// Draws one view into the camera's own render texture or into the target that render() chose for
// the frame.
void RenderSystem::drawCamera(Camera& camera, const gl::FrameBuffer& sceneTarget) {
    if (!camera.targetTexture.empty()) {
        RenderTexture* rt = RenderTexture::find(camera.targetTexture);
        gl::FrameBuffer* target = rt ? rt->target() : nullptr;
        if (!target) {
            static std::set<std::string> warned;
            // The set is shared by all cameras, so each missing name is logged once per run and
            // not every frame.
            if (warned.insert(camera.targetTexture).second)
                logWarn("Camera on \"", camera.object().name, "\": no render texture named \"", camera.targetTexture,
                        "\"; the camera draws nothing");
            return;
        }
        target->bind();
    } else {
        sceneTarget.bind();
    }
    queue_.clear();
    for (const MeshEntry& m : meshes_)
        if (camera.showsLayer(m.layer)) queue_.opaque.push_back(m.item);
    // Copied, so that switching shadows off below leaves the gathered lights untouched.
    queue_.lights = lights_;
    if (!renderQuality().shadows)
        for (LightItem& l : queue_.lights) l.shadows = ShadowMode::None;
    // Copied whole even when layers hide some bodies, because firstBone indexes into the full
    // list.
    queue_.bones = bones_;
    const Transform& t = camera.transform();
    EffectCamera ec{t.position(), t.right(), t.up(), t.forward()};
    // Built anew for each camera, since the quads and streaks face the eye.
    for (const EffectEntry& e : effectsList_)
        if (camera.showsLayer(e.layer)) e.effect->buildEffects(ec, queue_.effects);
    const CameraView view = camera.viewSetup();
    // A view without shadows, such as a minimap, gets no discs either.
    if (view.shadows) addBlobShadows(camera, queue_.effects);
    renderer_.drawView(view, queue_, environmentFromSettings());
}

// A soft dark disc on the street under every body: it grounds the characters beyond the
// shadow map's reach, and under the lamps (which cast no shadows) nearer too.
void RenderSystem::addBlobShadows(const Camera& camera, std::vector<EffectBatch>& out) const {
    if (blobs_.empty()) return;
    const RenderSettings& s = renderSettings();
    const Vec3 eye = camera.transform().position();
    EffectBatch b;
    b.texture = textureByName("softdot");
    b.blend = BlendMode::Alpha;
    b.sortDepth = 1e9f;  // before every other effect
    for (const Blob& blob : blobs_) {
        if (!camera.showsLayer(blob.layer)) continue;
        const float d = glm::length(blob.ground - eye);
        // Lighter where the shadow map already draws the body's shadow.
        const float beyond = std::clamp((d - s.shadowDistance * 0.8f) / (s.shadowDistance * 0.2f + 1e-3f), 0.0f, 1.0f);
        // With a shadow distance of 60, beyond is 0 up to 48 m and reaches 1 at about 60 m, so
        // alpha goes from 0.45 to 0.75; at 54 m it is about 0.6.
        const float alpha = 0.45f + 0.3f * beyond;
        const float r = blob.radius;
        const Vec4 c(0, 0, 0, alpha);
        const Vec3 p = blob.ground;
        // The quad lies flat on the xz plane, unlike the other effects, which turn to the camera.
        const EffectVertex v[4] = {{p + Vec3(-r, 0, -r), {0, 0}, c},
                                   {p + Vec3(r, 0, -r), {1, 0}, c},
                                   {p + Vec3(r, 0, r), {1, 1}, c},
                                   {p + Vec3(-r, 0, r), {0, 1}, c}};
        // Two triangles that share the diagonal from v[0] to v[2].
        b.vertices.insert(b.vertices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    }
    if (!b.vertices.empty()) out.push_back(std::move(b));
}

void RenderSystem::render() {
    // Kept in a member because endFrame() must skip the same frames. With onlyForScreenshots_ a
    // frame is drawn only while a shot is waiting.
    drawing_ = ready_ && (!onlyForScreenshots_ || !shots_.empty());
    if (!drawing_) return;
    // A super-size screenshot makes this whole frame, the UI included, k times larger.
    frameScale_ = 1;
    // The oldest shot decides the size. With shots of scale 1 and 2 queued, this frame is drawn at
    // 1 and the next at 2.
    if (!shots_.empty()) frameScale_ = shots_.front().scale;
    Vec2 size = window_->renderSize() * float(frameScale_);
    // If a target of the enlarged size cannot be made, the frame falls back to its normal size; if
    // that fails too, there is nothing to draw into.
    if (!frame_.ensureColor(int(size.x), int(size.y))) {
        frameScale_ = 1;
        size = window_->renderSize();
        if (!frame_.ensureColor(int(size.x), int(size.y))) return;
    }
    const auto gatherStart = std::chrono::steady_clock::now();
    gather();
    gatherMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gatherStart).count();
    // Anti-aliasing: on a GPU the cameras draw into a multisampled copy of the frame
    // target, resolved into it; on software GL (or without multisampling) into a plain
    // copy that the edge-smoothing pass draws into the frame target. Then the glow, then
    // the UI. Without either, at a scene scale below 1 (low quality), into a smaller copy
    // stretched over the frame target.
    const RenderQuality& quality = renderQuality();
    // Never asks for more samples than the GL reports.
    const int samples = std::min(quality.msaaSamples, maxSamples_);
    // The target is created last, only when the other conditions hold; if it fails, the
    // edge-smoothing path below takes over.
    const bool msaa = quality.antiAliasing && !softwareGl_ && samples > 1 &&
                      multisampled_.ensureMultisample(frame_.width(), frame_.height(), samples);
    // Where the view is not multisampled it may be drawn smaller (the scene scale) and made
    // full size by the edge-smoothing pass, or else by a filtered stretch.
    const float scale = msaa ? 1.0f : std::clamp(quality.sceneScale, 0.25f, 1.0f);
    // A 1280x720 frame at scale 0.85 is drawn at 1088x612, and at the low quality's 0.6 at
    // 768x432.
    const int viewWidth = std::max(1, int(std::lround(float(frame_.width()) * scale)));
    const int viewHeight = std::max(1, int(std::lround(float(frame_.height()) * scale)));
    const bool smooth = quality.antiAliasing && !msaa && unsmoothed_.ensureColor(viewWidth, viewHeight);
    // At a scale of practically 1 the stretch would only copy, so the view goes straight into
    // frame_.
    const bool reduced = !msaa && !smooth && scale < 0.999f && reduced_.ensureColor(viewWidth, viewHeight);
    const gl::FrameBuffer& sceneTarget = msaa ? multisampled_ : smooth ? unsmoothed_ : reduced ? reduced_ : frame_;
    // Cleared here because a camera may choose not to clear, and there may be no camera at all.
    sceneTarget.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (Camera* c : cameras_) drawCamera(*c, sceneTarget);
    if (msaa) multisampled_.resolveInto(frame_);
    if (reduced) {
        reduced_.stretchInto(frame_);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);  // the UI draws on a clean depth buffer
    }
    if (smooth) {
        // One full-size pass smooths the edges, adds the glow and makes a smaller view full size.
        const unsigned glow = quality.bloom ? bloom_.prepare(unsmoothed_) : 0;
        edges_.apply(unsmoothed_, frame_, glow, bloom_.intensity);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);  // the UI draws on a clean depth buffer
    } else if (quality.bloom) {
        bloom_.apply(frame_);
    }
    // The passes above may leave another target bound, and the UI is drawn into whichever is bound
    // next.
    frame_.bind();
    gl::checkErrors("render");
}

void RenderSystem::finish() {
    if (ready_) glFinish();
}

// Gives an empty image when setup failed or no frame target exists yet.
Image RenderSystem::readFrame() {
    if (!ready_ || !frame_.valid()) return {};
    return gl::readPixels(frame_.framebuffer(), frame_.width(), frame_.height());
}

void RenderSystem::lowMemory() {
    renderer_.cache().endFrame(1);
    logInfo("render: ", dropUnusedTextures(), " unused textures dropped");
}

// Shots are read from frame_ before the window is touched, and the developer overlay is drawn
// after the copy, so the overlay does not appear in them.
void RenderSystem::endFrame() {
    if (!ready_ || !frame_.valid()) return;
    if (!drawing_) return;
    if (!shots_.empty()) {
        Image img = readFrame();
        // Shots of this frame's size are taken now; others wait for a frame of theirs.
        std::vector<Shot> later;
        for (const Shot& s : shots_) {
            if (s.scale != frameScale_) {
                later.push_back(s);
                continue;
            }
            // A shot whose file cannot be written is not queued again.
            if (img.writePng(s.path)) logInfo("screenshot ", s.path, " (", img.width, "x", img.height, ")");
        }
        shots_ = std::move(later);
    }
    lastStats_ = renderer_.frameStats();
    // Gathering happens outside the renderer, so its time is added to the preparation time here.
    lastStats_.prepareMs += gatherMs_;
    window_->blitToWindow(frame_.framebuffer(), frame_.width(), frame_.height());
    if (overlay_) overlay_->draw();
    window_->swap();
    renderer_.endFrame();
    meshes_.clear();  // let go of meshes dropped during the frame
    bones_.clear();
}

}  // namespace zn
