/*
 * Turns a camera view and its render queue into GL calls. The shadow pass runs first because the
 * lit pass samples the depth it leaves; the sky and the blended effects come last because they
 * test against the depth of the opaque meshes. Instance records are uploaded in one go per pass
 * and each draw then picks its slice by index, so the order of the records has to match the order
 * of the draws. init() must succeed before drawView() draws, and endFrame() closes the frame by
 * ageing the GPU cache and zeroing the summed stats.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/ShaderSources.h"

namespace zn::gl {

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    // GL calls need a live context, so without one the deletes are skipped.
    if (!contextAlive()) return;
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (effectVao_) glDeleteVertexArrays(1, &effectVao_);
    if (effectVbo_) glDeleteBuffers(1, &effectVbo_);
}

bool SceneRenderer::init() {
    // These defines go only in front of vertex bodies, and build() puts the version line ahead of
    // them, as GLSL wants it first. The joint limit is the same constant that caps the bone
    // uploads in the draw loops.
    const std::string skinned = "#define SKINNED\n#define SKIN_JOINTS " + std::to_string(kMaxSkinJoints) + "\n";
    // The chain stops at the first program that fails; ready_ then stays false and drawView()
    // returns at once.
    ready_ = lit_.build("lit", shaders::kLitVertex, shaders::kLitFragment) &&
             depth_.build("depth", shaders::kDepthVertex, shaders::kDepthFragment) &&
             litSkinned_.build("lit skinned", skinned + shaders::kLitVertex, shaders::kLitFragment) &&
             depthSkinned_.build("depth skinned", skinned + shaders::kDepthVertex, shaders::kDepthFragment) &&
             effect_.build("effect", shaders::kEffectVertex, shaders::kEffectFragment) &&
             sky_.build("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    if (!ready_) return false;
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    instances_.create();
    litInstances_.create();
    // glVertexAttribPointer records the buffer bound at the time of the call, so both binds come
    // first. Slots 0, 2 and 3 are the position, uv and colour slots fixed in
    // ShaderProgram::build(); effects have no normal, so slot 1 stays off.
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), reinterpret_cast<void*>(offsetof(EffectVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    glBindVertexArray(0);
    // Sampler units are stored in the program, so setting them once is enough. Unit 1 has to agree
    // with the unit beginOpaquePass() binds the shadow map to.
    for (ShaderProgram* p : {&lit_, &litSkinned_}) {
        p->use();
        p->set("u_texture", 0);
        p->set("u_shadowMap", 1);
    }
    effect_.use();
    effect_.set("u_texture", 0);
    return checkErrors("renderer init");
}

void SceneRenderer::endFrame() {
    cache_.endFrame();
    frameStats_ = {};
}

void SceneRenderer::drawView(const CameraView& view, const RenderQueue& queue, const Environment& env) {
    if (!ready_) return;
    viewStats_ = {};
    // The shadow pass binds its own target, so the caller's framebuffer and viewport are read now
    // and put back after it.
    GLint target = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_VIEWPORT, viewport);

    const LightItem* sun = findSun(queue);
    SunShadow shadow;
    // When this is skipped or the map cannot be made, shadow stays inactive and the lit pass gets
    // shadow mode 0.
    if (sun && sun->shadows != ShadowMode::None && view.shadows) {
        shadow = renderShadowMap(view, queue, *sun, env);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    // glClear obeys the write masks, so a mask left off would keep old colour or depth in place.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (view.clear) {
        // Clear only this view's rectangle: a second camera may draw over part of the frame.
        glEnable(GL_SCISSOR_TEST);
        // glClear ignores the viewport; only the scissor box limits it.
        glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    } else {
        // The colours below stay, but depth restarts so that earlier drawing does not hide this
        // view's meshes.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Mirroring reverses the winding of triangles on screen. Without the switch, back-face culling
    // would drop the sides that face the camera.
    glFrontFace(view.mirrored ? GL_CW : GL_CCW);
    drawOpaque(view, queue, env, sun, shadow);
    // The sky after the opaque meshes: it is shaded only where none of them stands.
    if (view.clear && env.skyGradient) drawSky(view, env);
    drawEffects(view, queue, env);
    glFrontFace(GL_CCW);

    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    frameStats_.drawCalls += viewStats_.drawCalls;
    frameStats_.batches += viewStats_.batches;
    frameStats_.culled += viewStats_.culled;
    frameStats_.shadowCasters += viewStats_.shadowCasters;
    frameStats_.skinned += viewStats_.skinned;
    frameStats_.lightsInView += viewStats_.lightsInView;
    frameStats_.effectVertices += viewStats_.effectVertices;
    frameStats_.prepareMs += viewStats_.prepareMs;
}

SceneRenderer::SunShadow SceneRenderer::renderShadowMap(const CameraView& view, const RenderQueue& queue,
                                                        const LightItem& sun, const Environment& env) {
    const int size = std::clamp(shadowMapSize, 256, 4096);
    if (!prepareShadowTarget(size, sun.shadows)) return {};
    const ShadowBox box = fitShadowBox(view, env, sun, size);
    // Casters are culled against the light's box, not the camera's frustum, because a mesh outside
    // the view can still throw a shadow into it.
    const Casters casters = collectCasters(queue, frustumPlanes(box.cullMatrix), view.position, skinnedShadowReach);
    viewStats_.shadowCasters = int(casters.size());
    beginShadowPass();
    uploadCasterModels(casters);
    drawCasters(casters, queue, box.lightMatrix);
    endShadowPass();
    // Maps clip space from -1..1 to the 0..1 of texture lookups: -1 becomes 0, 0 becomes 0.5 and 1
    // stays 1. Matrices are column-major, so the last four numbers are the translation.
    const Mat4 bias{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    return {true, bias * box.lightMatrix};
}

bool SceneRenderer::prepareShadowTarget(int size, ShadowMode mode) {
    if (!shadowMap_.ensureDepth(size, size)) return false;
    // shadowFilter_ starts as None, a mode drawView() does not pass on, so the first call sets the
    // filter.
    if (shadowFilter_ != mode) {
        // Hard shadows compare one texel; soft ones let the driver filter 2 x 2 per lookup.
        GLint filter = mode == ShadowMode::Hard ? GL_NEAREST : GL_LINEAR;
        glBindTexture(GL_TEXTURE_2D, shadowMap_.depthTexture());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        shadowFilter_ = mode;
    }
    return true;
}

void SceneRenderer::beginShadowPass() {
    shadowMap_.bind();
    // drawView() sets the winding of the view itself only after this pass.
    glFrontFace(GL_CCW);  // the light's view is a plain rotation
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A slope-scaled offset keeps lit faces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes depth back by twice the polygon's depth slope plus four of the smallest depth steps;
    // a face square to the light gets just the four steps.
    glPolygonOffset(2.0f, 4.0f);
}

void SceneRenderer::uploadCasterModels(const Casters& casters) {
    // Static casters first, in their mesh groups, then the skinned ones: one record each.
    std::vector<Mat4> models;
    models.reserve(casters.size());
    for (const DrawItem* d : casters.rigid) models.push_back(d->model);
    for (const DrawItem* d : casters.skinned) models.push_back(d->model);
    instances_.upload(models.data(), models.size(), sizeof(Mat4));
}

void SceneRenderer::drawCasters(const Casters& casters, const RenderQueue& queue, const Mat4& lightMatrix) {
    depth_.use();
    depth_.set("u_lightMatrix", lightMatrix);
    // Each group of casters sharing a mesh is one instanced draw.
    for (size_t first = 0; first < casters.rigid.size();) {
        // Only neighbours are compared, so the list must arrive grouped by mesh to batch well.
        // Meshes A A B C C give three draws, starting at 0, 2 and 3.
        size_t last = first;
        while (last < casters.rigid.size() && casters.rigid[last]->mesh == casters.rigid[first]->mesh) ++last;
        drawInstanced(*casters.rigid[first]->mesh, instances_, first, last - first);
        first = last;
    }
    if (casters.skinned.empty()) return;
    depthSkinned_.use();
    // Uniforms belong to one program, so the matrix set on depth_ does not reach this one.
    depthSkinned_.set("u_lightMatrix", lightMatrix);
    for (size_t k = 0; k < casters.skinned.size(); ++k) {
        const DrawItem& d = *casters.skinned[k];
        // The poses of the whole queue share one array, and firstBone is where this caster's part
        // starts. A pose is a uniform, which is why skinned casters are drawn one at a time.
        depthSkinned_.setArray("u_bones", &queue.bones[size_t(d.firstBone)], std::min(d.boneCount, kMaxSkinJoints));
        // Skinned records follow the rigid ones: with 10 rigid casters, k = 2 reads record 12.
        drawInstanced(*d.mesh, instances_, casters.rigid.size() + k, 1);
    }
}

void SceneRenderer::endShadowPass() {
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::drawInstanced(const Mesh& mesh, const InstanceBuffer& records, size_t firstInstance,
                                  size_t count) {
    // Looked up before the vertex array is bound, since a first use or a new revision makes the
    // GPU copy at this point.
    const GpuMesh& g = cache_.mesh(mesh);
    glBindVertexArray(g.vao);
    // Attribute pointers belong to the vertex array, so each draw points its own at its slice.
    records.bindFrom(firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
}

void SceneRenderer::drawSky(const CameraView& view, const Environment& env) {
    Color top = view.clearColor;
    // Without fog the horizon is a lightened clear colour, capped at 1: a red of 0.1 gives 0.2,
    // while 0.6 would give 1.1 and becomes 1.
    Color horizon = env.fog.enabled ? env.fog.color
                                    : Color{std::min(1.0f, top.r * 1.8f + 0.02f), std::min(1.0f, top.g * 1.8f + 0.02f),
                                            std::min(1.0f, top.b * 1.6f + 0.03f), 1};
    // At the far plane, drawn where the depth is still clear.
    glEnable(GL_DEPTH_TEST);
    // Cleared depth equals the far plane's, so GL_LESS would reject the whole sky.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    sky_.use();
    // Going through mat3 drops the camera's translation, so the sky turns with the camera but does
    // not shift as it moves.
    sky_.set("u_inverseViewProj", glm::inverse(view.projection * Mat4(glm::mat3(view.view))));
    sky_.set("u_top", rgb(top));
    sky_.set("u_horizon", rgb(horizon));
    // Core GL refuses to draw without a vertex array, even though this one feeds no attributes and
    // the vertex shader has to make the three corners itself.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawOpaque(const CameraView& view, const RenderQueue& queue, const Environment& env,
                               const LightItem* sun, const SunShadow& shadow) {
    const auto prepareStart = std::chrono::steady_clock::now();
    const Mat4 viewProj = view.projection * view.view;
    const auto planes = frustumPlanes(viewProj);
    const std::vector<const LightItem*> lamps =
        view.lamps ? lampsInView(view, queue, planes) : std::vector<const LightItem*>{};
    viewStats_.lightsInView = int(lamps.size());
    const std::vector<Visible> visible = visibleMeshes(queue, planes, view.position, viewStats_.culled);
    // Record i belongs to visible[i], and drawLitBatches() uses positions in visible as record
    // indices, so neither list may be reordered alone. The same lamps list also fills the lighting
    // uniforms.
    const std::vector<LitInstance> records = litInstances(visible, lamps);
    viewStats_.prepareMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();

    litInstances_.upload(records.data(), records.size(), sizeof(LitInstance));
    const FrameLighting lighting = frameLighting(viewProj, view, env, lamps, sun, shadow);
    beginOpaquePass(shadow);
    drawLitBatches(visible, queue, lighting);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

FrameLighting SceneRenderer::frameLighting(const Mat4& viewProj, const CameraView& view,
                                                         const Environment& env,
                                                         const std::vector<const LightItem*>& lamps,
                                                         const LightItem* sun, const SunShadow& shadow) const {
    FrameLighting f;
    f.viewProj = viewProj;
    f.eye = view.position;
    f.ambient = rgb(env.ambient);
    // Density travels in w, so fog that is off is simply a density of 0.
    f.fog = env.fog.enabled ? Vec4(rgb(env.fog.color), std::max(0.0f, env.fog.density)) : Vec4(0);
    if (sun) {
        // Flipped to point towards the sun. The direction must not have zero length, or
        // normalising it breaks down.
        f.sunDirection = -glm::normalize(sun->direction);
        f.sunColor = rgb(sun->color) * std::max(0.0f, sun->intensity);
    }
    // shadow.active is set only on the path where drawView() found a sun, so sun is not null when
    // read here. Modes are 0 for none, 1 for hard and 2 for soft.
    f.shadowMode = shadow.active ? (sun->shadows == ShadowMode::Soft ? 2 : 1) : 0;
    f.shadowStrength = env.shadowStrength;
    f.shadowMatrix = shadow.matrix;
    // One texel in texture coordinates: 1/1024 for a map 1024 wide.
    f.shadowTexel = shadow.active ? 1.0f / float(shadowMap_.width()) : 0.0f;
    f.lampCount = int(lamps.size());
    for (size_t i = 0; i < lamps.size(); ++i) {
        const LightItem& l = *lamps[i];
        f.lampPosition[i] = Vec4(l.position, l.range);
        // The w component tells the shader the lamp's kind: 2 for a spot, 1 otherwise.
        f.lampColor[i] = Vec4(rgb(l.color) * l.intensity, l.type == LightType::Spot ? 2.0f : 1.0f);
        // spotAngle is the full cone in degrees, and the shader gets the cosine of half of it: 60
        // gives cos 30, about 0.866. The clamp keeps the half angle under 90 degrees and so the
        // cosine above 0.
        const float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
        f.lampDirection[i] = Vec4(glm::normalize(l.direction), std::cos(half));
    }
    return f;
}

void SceneRenderer::useLighting(ShaderProgram& p, const FrameLighting& f) {
    p.use();
    p.set("u_viewProj", f.viewProj);
    p.set("u_eye", f.eye);
    p.set("u_ambient", f.ambient);
    p.set("u_fog", f.fog);
    p.set("u_sunDirection", f.sunDirection);
    p.set("u_sunColor", f.sunColor);
    p.set("u_shadowMode", f.shadowMode);
    p.set("u_shadowStrength", f.shadowStrength);
    p.set("u_shadowMatrix", f.shadowMatrix);
    if (f.shadowMode) p.set("u_shadowTexel", Vec2(f.shadowTexel));
    // With no lamps setArray() sends nothing and the old values stay in the program, so
    // u_shadowMode and the lamp arrays are not reset alike.
    p.setArray("u_lightPosition", f.lampPosition, f.lampCount);
    p.setArray("u_lightColor", f.lampColor, f.lampCount);
    p.setArray("u_lightDirection", f.lampDirection, f.lampCount);
}

void SceneRenderer::beginOpaquePass(const SunShadow& shadow) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes without vertex colours read this constant instead.
    glVertexAttrib4f(3, 1, 1, 1, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow.active ? shadowMap_.depthTexture() : 0);
    // Later texture binds count on unit 0 being active; left on unit 1, they would replace the
    // shadow map.
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::drawLitBatches(const std::vector<Visible>& visible, const RenderQueue& queue,
                                   const FrameLighting& lighting) {
    useLighting(lit_, lighting);
    const auto white = textureByName("white");
    const Texture* boundTexture = nullptr;
    bool skinning = false;
    // Runs of equal sort keys share a mesh and a texture: one instanced draw each.
    for (size_t first = 0; first < visible.size();) {
        size_t last = first;
        while (last < visible.size() && visible[last].sortKey == visible[first].sortKey) ++last;
        const DrawItem& d = *visible[first].item;
        // skinning does not go back to false, so the sort has to put rigid items ahead of skinned
        // ones.
        if (d.skinned() && !skinning) {
            skinning = true;
            useLighting(litSkinned_, lighting);
            // u_emissionMask is stored per program, so forgetting the texture forces it to be set
            // on the new one, even if the same texture comes next.
            boundTexture = nullptr;
        }
        ShaderProgram& program = skinning ? litSkinned_ : lit_;
        if (skinning) {
            // Only the first item's pose is sent for a run, so skinned items need sort keys of
            // their own.
            program.setArray("u_bones", &queue.bones[size_t(d.firstBone)], std::min(d.boneCount, kMaxSkinJoints));
            ++viewStats_.skinned;
        }
        const Texture* tex = d.look.texture ? d.look.texture.get() : white.get();
        if (tex != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, cache_.texture(*tex));
            program.set("u_emissionMask", tex->alphaIsEmissionMask ? 1 : 0);
            boundTexture = tex;
        }
        drawInstanced(*d.mesh, litInstances_, first, last - first);
        // A run of five meshes adds 5 here but 1 to batches.
        viewStats_.drawCalls += int(last - first);
        ++viewStats_.batches;
        first = last;
    }
}

void SceneRenderer::drawEffects(const CameraView& view, const RenderQueue& queue, const Environment& env) {
    if (queue.effects.empty()) return;
    std::vector<const EffectBatch*> batches;
    size_t total = 0;
    for (const EffectBatch& b : queue.effects)
        if (!b.vertices.empty()) {
            batches.push_back(&b);
            total += b.vertices.size();
        }
    if (batches.empty()) return;
    // The result of blending depends on order, so larger depths go first. The stable sort keeps
    // batches of equal depth in queue order.
    std::stable_sort(batches.begin(), batches.end(),
                     [](const EffectBatch* a, const EffectBatch* b) { return a->sortDepth > b->sortDepth; });

    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    if (total > effectCapacity_) {
        // Capacity counts vertices, not bytes: 1000 held and 1200 needed gives 2000. glBufferData
        // discards the old contents, so it has to come before the writes below.
        effectCapacity_ = std::max(total, effectCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(effectCapacity_ * sizeof(EffectVertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    size_t offset = 0;
    std::vector<std::pair<const EffectBatch*, size_t>> ranges;
    for (const EffectBatch* b : batches) {
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset * sizeof(EffectVertex)),
                        GLsizeiptr(b->vertices.size() * sizeof(EffectVertex)), b->vertices.data());
        // Remembers the batch's first vertex for its draw: batches of 6 and 12 vertices start at 0
        // and 6.
        ranges.push_back({b, offset});
        offset += b->vertices.size();
    }
    viewStats_.effectVertices = int(total);

    effect_.use();
    effect_.set("u_viewProj", view.projection * view.view);
    effect_.set("u_eye", view.position);
    effect_.set("u_fogDensity", env.fog.enabled ? std::max(0.0f, env.fog.density) : 0.0f);
    glEnable(GL_BLEND);
    // Effects are tested against the depth of the meshes but write none, so they do not cut holes
    // in one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const auto white = textureByName("white");
    for (auto [b, first] : ranges) {
        // Additive batches add their colour as it is, with no alpha factor. The others use a
        // separate factor of 1 for alpha so that coverage builds up: 0.5 over 0.5 gives 0.75,
        // where the colour factors would give 0.5.
        if (b->blend == BlendMode::Additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        effect_.set("u_additive", b->blend == BlendMode::Additive ? 1 : 0);
        if (b->depthTest) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        glBindTexture(GL_TEXTURE_2D, cache_.texture(b->texture ? *b->texture : *white));
        glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(b->vertices.size()));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The last batch may have turned the depth test off.
    glEnable(GL_DEPTH_TEST);
}

}  // namespace zn::gl
