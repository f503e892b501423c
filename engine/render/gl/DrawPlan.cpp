#include "engine/render/gl/DrawPlan.h"

#include <algorithm>
#include <cmath>

namespace zn::gl {

using shaders::kMaxLightsPerDraw;
using shaders::kMaxViewLights;

namespace {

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

}  // namespace

Frustum frustumPlanes(const Mat4& m) {
    Frustum planes;
    glm::mat4 t = glm::transpose(m);
    const Vec4 rows[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) {
        float len = glm::length(Vec3(rows[i]));
        planes[size_t(i)] = {Vec3(rows[i]) / len, rows[i].w / len};
    }
    return planes;
}

bool sphereVisible(const Frustum& planes, const Vec3& c, float r) {
    for (const Plane& p : planes)
        if (p.distance(c) < -r) return false;
    return true;
}

const LightItem* findSun(const RenderQueue& q) {
    const LightItem* sun = nullptr;
    for (const LightItem& l : q.lights)
        if (l.type == LightType::Directional && l.intensity > 0 && (!sun || l.intensity > sun->intensity)) sun = &l;
    return sun;
}

std::vector<const LightItem*> lampsInView(const CameraView& view, const RenderQueue& queue, const Frustum& planes) {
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
    return lamps;
}

std::vector<Visible> visibleMeshes(const RenderQueue& queue, const Frustum& planes, const Vec3& eye, int& culled) {
    std::vector<Visible> visible;
    visible.reserve(queue.opaque.size());
    for (const DrawItem& d : queue.opaque) {
        if (!d.mesh || d.mesh->indices.empty()) continue;
        if (d.skinned() && (d.firstBone < 0 || size_t(d.firstBone + d.boneCount) > queue.bones.size())) continue;
        WorldSphere s = worldSphere(d);
        if (!sphereVisible(planes, s.center, s.radius)) {
            ++culled;
            continue;
        }
        // Skinned meshes sort after the rest: each is a draw of its own with its joints.
        uint64_t tex = d.look.texture ? d.look.texture->id() : 0;
        uint64_t key = d.skinned() ? (uint64_t(1) << 63) | visible.size() : (tex << 32) | (d.mesh->id() & 0xffffffffu);
        visible.push_back({&d, s.center, s.radius, key, glm::length(s.center - eye) - s.radius});
    }
    // Within a batch the instances draw in record order, so the nearest go first: what they
    // cover fails the depth test before it is shaded. (Reordering the batches themselves
    // by distance shaded more, not less: a batch's nearest instance says little about the
    // rest of it, and the ground and the building fronts lead in key order.)
    std::sort(visible.begin(), visible.end(), [](const Visible& a, const Visible& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.nearness < b.nearness;
    });
    return visible;
}

std::vector<LitInstance> litInstances(const std::vector<Visible>& visible, const std::vector<const LightItem*>& lamps) {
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
            float dist = glm::length(l->position - v.center);
            float reachLeft = l->range + v.radius - dist;
            if (reachLeft > 0) reaching.push_back({l->intensity * reachLeft / (l->range + v.radius), int(i)});
        }
        size_t count = std::min(reaching.size(), size_t(kMaxLightsPerDraw));
        std::partial_sort(reaching.begin(), reaching.begin() + long(count), reaching.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        float slots[kMaxLightsPerDraw];
        for (int i = 0; i < kMaxLightsPerDraw; ++i) slots[i] = size_t(i) < count ? float(reaching[size_t(i)].second) : -1.0f;
        in.lights0 = Vec4(slots[0], slots[1], slots[2], slots[3]);
        in.lights1 = Vec4(slots[4], slots[5], slots[6], slots[7]);
    }
    return instances;
}

ShadowBox fitShadowBox(const CameraView& view, const Environment& env, const LightItem& sun, int mapSize) {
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
    ShadowBox box;
    box.cullMatrix = lightProj * lightView;
    Vec4 origin = box.cullMatrix * Vec4(0, 0, 0, 1);
    float texelsPerUnit = float(mapSize) * 0.5f;
    Vec2 snapped = glm::round(Vec2(origin) * texelsPerUnit) / texelsPerUnit;
    box.lightMatrix = glm::translate(Mat4(1), Vec3(snapped - Vec2(origin), 0)) * box.cullMatrix;
    return box;
}

Casters collectCasters(const RenderQueue& queue, const Frustum& planes, const Vec3& eye, float skinnedReach) {
    Casters out;
    for (const DrawItem& d : queue.opaque) {
        if (!d.castShadows || !d.mesh || d.mesh->indices.empty()) continue;
        WorldSphere s = worldSphere(d);
        // Casters between the sun and the box count too: skip only the near-plane test.
        bool inside = true;
        for (size_t i = 0; i < planes.size() && inside; ++i)
            if (i != 4 && planes[i].distance(s.center) < -s.radius) inside = false;
        if (!inside) continue;
        if (d.skinned() && glm::length(s.center - eye) - s.radius > skinnedReach) continue;
        (d.skinned() ? out.skinned : out.rigid).push_back(&d);
    }
    // A city block shares a few dozen shapes among hundreds of objects: grouped by mesh,
    // each group is one instanced draw.
    std::stable_sort(out.rigid.begin(), out.rigid.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->mesh->id() < b->mesh->id(); });
    return out;
}

}  // namespace zn::gl
