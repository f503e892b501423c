#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/ShaderSources.h"

namespace zn::gl {
namespace {

using shaders::kMaxLightsPerDraw;
using shaders::kMaxViewLights;

// What the lit shader reads per instance, in attribute order from location 4.
struct LitInstance {
    Mat4 model;
    Vec4 color;
    Vec4 emission;  // rgb emission, a smoothness
    Vec4 tiling;
    Vec4 lights0, lights1;  // indices into the view's lamps, -1 for none
};
static_assert(sizeof(LitInstance) == 9 * sizeof(Vec4));

struct Plane {
    Vec3 n;
    float d;
    float distance(const Vec3& p) const { return glm::dot(n, p) + d; }
};

// The six planes of a view-projection matrix, normals pointing inwards.
std::array<Plane, 6> frustumPlanes(const Mat4& m) {
    std::array<Plane, 6> planes;
    glm::mat4 t = glm::transpose(m);
    const Vec4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(Vec3(rows[i]));
        planes[size_t(i)] = {Vec3(rows[i]) / len, rows[i].w / len};
    }
    return planes;
}

bool sphereVisible(const std::array<Plane, 6>& planes, const Vec3& c, float r) {
    for (const Plane& p : planes)
        if (p.distance(c) < -r) return false;
    return true;
}

struct WorldSphere {
    Vec3 center;
    float radius;
};

WorldSphere worldSphere(const DrawItem& d) {
    if (d.cullRadius > 0) return {d.cullCenter, d.cullRadius};
    const Bounds& b = d.mesh->bounds();
    const Mat4& model = d.model;
    float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return {Vec3(model * Vec4(b.center(), 1)), glm::length(b.extents()) * scale};
}

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The sun: the brightest directional light of the queue.
const LightItem* findSun(const RenderQueue& q) {
    const LightItem* sun = nullptr;
    for (const LightItem& l : q.lights)
        if (l.type == LightType::Directional && l.intensity > 0 && (!sun || l.intensity > sun->intensity)) sun = &l;
    return sun;
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    if (!contextAlive()) return;
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (effectVao_) glDeleteVertexArrays(1, &effectVao_);
    if (effectVbo_) glDeleteBuffers(1, &effectVbo_);
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (litInstanceVbo_) glDeleteBuffers(1, &litInstanceVbo_);
}

bool SceneRenderer::init() {
    const std::string skinned = "#define SKINNED\n#define SKIN_JOINTS " + std::to_string(kMaxSkinJoints) + "\n";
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
    glGenBuffers(1, &instanceVbo_);
    glGenBuffers(1, &litInstanceVbo_);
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
    GLint target = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_VIEWPORT, viewport);

    const LightItem* sun = findSun(queue);
    SunShadow shadow;
    if (sun && sun->shadows != ShadowMode::None && view.shadows) {
        shadow = renderShadowMap(view, queue, *sun, env);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (view.clear) {
        // Clear only this view's rectangle: a second camera may draw over part of the frame.
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, view.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        if (env.skyGradient) drawSky(view, env);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glFrontFace(view.mirrored ? GL_CW : GL_CCW);
    drawOpaque(view, queue, env, sun, shadow);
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
    SunShadow out;
    int size = std::clamp(shadowMapSize, 256, 4096);
    if (!shadowMap_.ensureDepth(size, size)) return out;
    if (shadowFilter_ != sun.shadows) {
        // Hard shadows compare one texel; soft ones let the driver filter 2 x 2 per lookup.
        GLint filter = sun.shadows == ShadowMode::Hard ? GL_NEAREST : GL_LINEAR;
        glBindTexture(GL_TEXTURE_2D, shadowMap_.depthTexture());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        shadowFilter_ = sun.shadows;
    }

    // Bound the part of the view the shadows cover with a sphere, so the map does not
    // swim as the camera turns, and snap it to whole texels so it does not shimmer.
    float n = view.nearPlane, f = std::max(view.farPlane, n + 0.01f);
    float reach = std::clamp((std::max(env.shadowDistance, 1.0f) - n) / (f - n), 0.0f, 1.0f);
    Mat4 inv = glm::inverse(view.projection * view.view);
    Vec3 corners[8];
    Vec3 center(0);
    for (int i = 0; i < 4; ++i) {
        Vec2 xy{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f};
        Vec4 a = inv * Vec4(xy, -1, 1), b = inv * Vec4(xy, 1, 1);
        Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
        corners[i] = pa;
        corners[i + 4] = pa + (pb - pa) * reach;
    }
    for (const Vec3& c : corners) center += c / 8.0f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - center));
    radius = std::ceil(radius);

    Vec3 toSun = -glm::normalize(sun.direction);
    Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const float behind = 100;  // tall buildings outside the sphere still throw their shadow into it
    Mat4 lightView = glm::lookAt(center + toSun * (radius + behind), center, up);
    Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.1f, 2 * radius + behind);
    Mat4 lightMatrix = lightProj * lightView;
    Vec4 origin = lightMatrix * Vec4(0, 0, 0, 1);
    float texelsPerUnit = float(size) * 0.5f;
    Vec2 snapped = glm::round(Vec2(origin) * texelsPerUnit) / texelsPerUnit;
    Mat4 snap = glm::translate(Mat4(1), Vec3(snapped - Vec2(origin), 0));
    lightMatrix = snap * lightMatrix;

    shadowMap_.bind();
    glFrontFace(GL_CCW);  // the light's view is a plain rotation
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A slope-scaled offset keeps lit faces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depth_.use();
    depth_.set("u_lightMatrix", lightMatrix);
    // Casters grouped by mesh: a city block shares a few dozen shapes among hundreds of
    // objects, and each group is one instanced draw.
    auto planes = frustumPlanes(lightProj * lightView);
    std::vector<std::pair<const Mesh*, Mat4>> casters;
    std::vector<const DrawItem*> skinnedCasters;
    for (const DrawItem& d : queue.opaque) {
        if (!d.castShadows || !d.mesh || d.mesh->indices.empty()) continue;
        WorldSphere s = worldSphere(d);
        // Casters between the sun and the box count too: skip only the near-plane test.
        bool inside = true;
        for (size_t i = 0; i < planes.size() && inside; ++i)
            if (i != 4 && planes[i].distance(s.center) < -s.radius) inside = false;
        if (!inside) continue;
        if (d.skinned()) skinnedCasters.push_back(&d);
        else casters.push_back({d.mesh, d.model});
    }
    std::stable_sort(casters.begin(), casters.end(),
                     [](const auto& a, const auto& b) { return a.first->id() < b.first->id(); });
    viewStats_.shadowCasters = int(casters.size() + skinnedCasters.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    std::vector<Mat4> models;
    models.reserve(casters.size() + skinnedCasters.size());
    for (const auto& c : casters) models.push_back(c.second);
    for (const DrawItem* d : skinnedCasters) models.push_back(d->model);
    if (models.size() > instanceCapacity_) {
        instanceCapacity_ = std::max(models.size(), instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(Mat4)), nullptr, GL_STREAM_DRAW);
    }
    if (!models.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(models.size() * sizeof(Mat4)), models.data());
    for (size_t first = 0; first < casters.size();) {
        size_t last = first;
        while (last < casters.size() && casters[last].first == casters[first].first) ++last;
        const GpuMesh& g = cache_.mesh(*casters[first].first);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(4 + i);
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                  reinterpret_cast<void*>(first * sizeof(Mat4) + i * sizeof(Vec4)));
            glVertexAttribDivisor(4 + i, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(last - first));
        first = last;
    }
    if (!skinnedCasters.empty()) {
        depthSkinned_.use();
        depthSkinned_.set("u_lightMatrix", lightMatrix);
        for (size_t k = 0; k < skinnedCasters.size(); ++k) {
            const DrawItem& d = *skinnedCasters[k];
            depthSkinned_.setArray("u_bones", &queue.bones[size_t(d.firstBone)], std::min(d.boneCount, kMaxSkinJoints));
            const GpuMesh& g = cache_.mesh(*d.mesh);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            const size_t at = (casters.size() + k) * sizeof(Mat4);
            for (GLuint i = 0; i < 4; ++i) {
                glEnableVertexAttribArray(4 + i);
                glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<void*>(at + i * sizeof(Vec4)));
                glVertexAttribDivisor(4 + i, 1);
            }
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, 1);
        }
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    const Mat4 bias{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    out.active = true;
    out.matrix = bias * lightMatrix;
    return out;
}

void SceneRenderer::drawSky(const CameraView& view, const Environment& env) {
    Color top = view.clearColor;
    Color horizon = env.fog.enabled ? env.fog.color
                                    : Color{std::min(1.0f, top.r * 1.8f + 0.02f), std::min(1.0f, top.g * 1.8f + 0.02f),
                                            std::min(1.0f, top.b * 1.6f + 0.03f), 1};
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky_.use();
    sky_.set("u_inverseViewProj", glm::inverse(view.projection * Mat4(glm::mat3(view.view))));
    sky_.set("u_top", rgb(top));
    sky_.set("u_horizon", rgb(horizon));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawOpaque(const CameraView& view, const RenderQueue& queue, const Environment& env,
                               const LightItem* sun, const SunShadow& shadow) {
    const auto prepareStart = std::chrono::steady_clock::now();
    const Mat4 viewProj = view.projection * view.view;
    const auto planes = frustumPlanes(viewProj);

    // Lamps that reach the view, the brightest near the camera first when there are more
    // than the shader holds.
    std::vector<const LightItem*> lamps;
    for (const LightItem& l : queue.lights)
        if (l.type != LightType::Directional && l.intensity > 0 && l.range > 0 &&
            sphereVisible(planes, l.position, l.range))
            lamps.push_back(&l);
    if (lamps.size() > size_t(kMaxViewLights)) {
        auto weight = [&](const LightItem* l) {
            return l->intensity * l->range / (1 + glm::length(l->position - view.position));
        };
        std::partial_sort(lamps.begin(), lamps.begin() + kMaxViewLights, lamps.end(),
                          [&](const LightItem* a, const LightItem* b) { return weight(a) > weight(b); });
        lamps.resize(size_t(kMaxViewLights));
    }
    viewStats_.lightsInView = int(lamps.size());

    struct Visible {
        const DrawItem* item;
        WorldSphere sphere;
        uint64_t sortKey;
    };
    std::vector<Visible> visible;
    visible.reserve(queue.opaque.size());
    for (const DrawItem& d : queue.opaque) {
        if (!d.mesh || d.mesh->indices.empty()) continue;
        if (d.skinned() && (d.firstBone < 0 || size_t(d.firstBone + d.boneCount) > queue.bones.size())) continue;
        WorldSphere s = worldSphere(d);
        if (!sphereVisible(planes, s.center, s.radius)) {
            ++viewStats_.culled;
            continue;
        }
        // Skinned meshes sort after the rest: each is a draw of its own with its joints.
        uint64_t tex = d.look.texture ? d.look.texture->id() : 0;
        uint64_t key = d.skinned() ? (uint64_t(1) << 63) | visible.size() : (tex << 32) | (d.mesh->id() & 0xffffffffu);
        visible.push_back({&d, s, key});
    }
    std::sort(visible.begin(), visible.end(), [](const Visible& a, const Visible& b) { return a.sortKey < b.sortKey; });

    // One instance record per mesh; meshes sharing a shape and texture draw together.
    std::vector<LitInstance> instances(visible.size());
    std::vector<std::pair<float, int>> reaching;
    for (size_t n = 0; n < visible.size(); ++n) {
        const Visible& v = visible[n];
        const SurfaceLook& look = v.item->look;
        LitInstance& in = instances[n];
        in.model = v.item->model;
        in.color = Vec4(look.color.r, look.color.g, look.color.b, look.color.a);
        in.emission = Vec4(rgb(look.emission), std::clamp(look.smoothness, 0.0f, 1.0f));
        in.tiling = Vec4(look.tiling, 0, 0);
        // The strongest lamps at this mesh, by how much of their range is left there.
        reaching.clear();
        for (size_t i = 0; i < lamps.size(); ++i) {
            const LightItem* l = lamps[i];
            float dist = glm::length(l->position - v.sphere.center);
            float reachLeft = l->range + v.sphere.radius - dist;
            if (reachLeft > 0) reaching.push_back({l->intensity * reachLeft / (l->range + v.sphere.radius), int(i)});
        }
        size_t count = std::min(reaching.size(), size_t(kMaxLightsPerDraw));
        std::partial_sort(reaching.begin(), reaching.begin() + long(count), reaching.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        float slots[kMaxLightsPerDraw];
        for (int i = 0; i < kMaxLightsPerDraw; ++i) slots[i] = size_t(i) < count ? float(reaching[size_t(i)].second) : -1.0f;
        in.lights0 = Vec4(slots[0], slots[1], slots[2], slots[3]);
        in.lights1 = Vec4(slots[4], slots[5], slots[6], slots[7]);
    }
    viewStats_.prepareMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    Vec4 lightPos[kMaxViewLights], lightColor[kMaxViewLights], lightDir[kMaxViewLights];
    for (size_t i = 0; i < lamps.size(); ++i) {
        const LightItem& l = *lamps[i];
        lightPos[i] = Vec4(l.position, l.range);
        lightColor[i] = Vec4(rgb(l.color) * l.intensity, l.type == LightType::Spot ? 2.0f : 1.0f);
        float half = std::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
        lightDir[i] = Vec4(glm::normalize(l.direction), std::cos(half));
    }
    auto setFrame = [&](ShaderProgram& p) {
        p.use();
        p.set("u_viewProj", viewProj);
        p.set("u_eye", view.position);
        p.set("u_ambient", rgb(env.ambient));
        p.set("u_fog", env.fog.enabled ? Vec4(rgb(env.fog.color), std::max(0.0f, env.fog.density)) : Vec4(0));
        if (sun) {
            p.set("u_sunDirection", -glm::normalize(sun->direction));
            p.set("u_sunColor", rgb(sun->color) * std::max(0.0f, sun->intensity));
        } else {
            p.set("u_sunColor", Vec3(0));
        }
        p.set("u_shadowMode", shadow.active ? (sun->shadows == ShadowMode::Soft ? 2 : 1) : 0);
        p.set("u_shadowStrength", env.shadowStrength);
        p.set("u_shadowMatrix", shadow.matrix);
        if (shadow.active) p.set("u_shadowTexel", Vec2(1.0f / float(shadowMap_.width())));
        p.setArray("u_lightPosition", lightPos, int(lamps.size()));
        p.setArray("u_lightColor", lightColor, int(lamps.size()));
        p.setArray("u_lightDirection", lightDir, int(lamps.size()));
    };
    setFrame(lit_);
    // Meshes without vertex colours read this constant instead.
    glVertexAttrib4f(3, 1, 1, 1, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow.active ? shadowMap_.depthTexture() : 0);
    glActiveTexture(GL_TEXTURE0);

    glBindBuffer(GL_ARRAY_BUFFER, litInstanceVbo_);
    if (instances.size() > litInstanceCapacity_) {
        litInstanceCapacity_ = std::max(instances.size(), litInstanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(litInstanceCapacity_ * sizeof(LitInstance)), nullptr, GL_STREAM_DRAW);
    }
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(LitInstance)), instances.data());

    const auto white = textureByName("white");
    const Texture* boundTexture = nullptr;
    bool skinning = false;
    for (size_t first = 0; first < visible.size();) {
        size_t last = first;
        while (last < visible.size() && visible[last].sortKey == visible[first].sortKey) ++last;
        const DrawItem& d = *visible[first].item;
        if (d.skinned() && !skinning) {
            skinning = true;
            setFrame(litSkinned_);
            boundTexture = nullptr;
        }
        ShaderProgram& program = skinning ? litSkinned_ : lit_;
        if (skinning) {
            program.setArray("u_bones", &queue.bones[size_t(d.firstBone)], std::min(d.boneCount, kMaxSkinJoints));
            ++viewStats_.skinned;
        }
        const Texture* tex = d.look.texture ? d.look.texture.get() : white.get();
        if (tex != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, cache_.texture(*tex));
            program.set("u_emissionMask", tex->alphaIsEmissionMask ? 1 : 0);
            boundTexture = tex;
        }
        const GpuMesh& g = cache_.mesh(*d.mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, litInstanceVbo_);
        const size_t base = first * sizeof(LitInstance);
        for (GLuint i = 0; i < 9; ++i) {
            glEnableVertexAttribArray(4 + i);
            glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, sizeof(LitInstance),
                                  reinterpret_cast<void*>(base + i * sizeof(Vec4)));
            glVertexAttribDivisor(4 + i, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(last - first));
        viewStats_.drawCalls += int(last - first);
        ++viewStats_.batches;
        first = last;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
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
    std::stable_sort(batches.begin(), batches.end(),
                     [](const EffectBatch* a, const EffectBatch* b) { return a->sortDepth > b->sortDepth; });

    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    if (total > effectCapacity_) {
        effectCapacity_ = std::max(total, effectCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(effectCapacity_ * sizeof(EffectVertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    size_t offset = 0;
    std::vector<std::pair<const EffectBatch*, size_t>> ranges;
    for (const EffectBatch* b : batches) {
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset * sizeof(EffectVertex)),
                        GLsizeiptr(b->vertices.size() * sizeof(EffectVertex)), b->vertices.data());
        ranges.push_back({b, offset});
        offset += b->vertices.size();
    }
    viewStats_.effectVertices = int(total);

    effect_.use();
    effect_.set("u_viewProj", view.projection * view.view);
    effect_.set("u_eye", view.position);
    effect_.set("u_fogDensity", env.fog.enabled ? std::max(0.0f, env.fog.density) : 0.0f);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const auto white = textureByName("white");
    for (auto [b, first] : ranges) {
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
    glEnable(GL_DEPTH_TEST);
}

}  // namespace zn::gl
