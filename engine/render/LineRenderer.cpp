/*
 * Keeps a list of points and turns it into one batch of camera-facing streaks, one per segment.
 * Points are first brought into world space, then measured, so that width and colour follow the
 * distance travelled along the whole line. Setters only change the list; the geometry is rebuilt
 * from it on each buildEffects() call.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

void LineRenderer::setPositionCount(int count) {
    if (count < 0) {
        logWarn("LineRenderer on \"", object().name, "\": position count ", count, " is negative, using 0");
        count = 0;
    }
    // Copied before the resize; it matters only when growing, since shrinking just cuts the tail.
    Vec3 fill = positions.empty() ? Vec3(0) : positions.back();
    positions.resize(size_t(count), fill);
}

void LineRenderer::setPosition(int index, const Vec3& p) {
    if (index < 0 || index >= positionCount()) {
        logWarn("LineRenderer on \"", object().name, "\": no position ", index, " of ", positionCount());
        return;
    }
    positions[size_t(index)] = p;
}

Vec3 LineRenderer::getPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[size_t(index)] : Vec3(0);
}

void LineRenderer::buildEffects(const EffectCamera& cam, std::vector<EffectBatch>& out) {
    if (positions.size() < 2) return;
    EffectBatch b;
    b.texture = textureByName(texture);
    b.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    Mat4 world = useWorldSpace ? Mat4(1) : transform().worldMatrix();
    // Total length so width and colour run along the line, not per segment.
    std::vector<Vec3> pts;
    pts.reserve(positions.size());
    for (const Vec3& p : positions) pts.push_back(Vec3(world * Vec4(p, 1)));
    // Distance from the first point to each point: points at 0, 1 and 4 on an axis give 0, 1, 4,
    // so the middle one gets a quarter of the blend.
    std::vector<float> along(pts.size(), 0);
    for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
    // When all points coincide the length is 0; dividing by 1 instead keeps the fractions at 0
    // rather than NaN.
    float total = along.back() > 0 ? along.back() : 1;
    Vec3 center(0);
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        float t0 = along[i] / total, t1 = along[i + 1] / total;
        Vec4 c0 = effects::rgba(effects::mix(startColor, endColor, t0));
        Vec4 c1 = effects::rgba(effects::mix(startColor, endColor, t1));
        // Width is constant within a segment and taken at its middle, while colour blends between
        // its ends. Going from 0 to 1 over two equal segments gives widths 0.25 and 0.75.
        float w = startWidth + (endWidth - startWidth) * (t0 + t1) * 0.5f;
        effects::addStreak(b, pts[i], pts[i + 1], std::max(0.0f, w), cam.position, c0, c1);
        center += pts[i];
    }
    // The whole line sorts as one item, by the distance to the mean of its segment start points;
    // the last point starts no segment, hence size() - 1.
    b.sortDepth = glm::length(center / float(pts.size() - 1) - cam.position);
    out.push_back(std::move(b));
}

void LineRenderer::describe(Type<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("additive", &LineRenderer::additive)
        .field("texture", &LineRenderer::texture)
        .op("SetPositionCount", &LineRenderer::setPositionCount)
        .op("SetPosition", &LineRenderer::setPosition);
}
ZN_COMPONENT(LineRenderer)

}  // namespace zn
