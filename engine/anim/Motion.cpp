/*
 * Turns keyframed motions into bone poses and mixes those poses. sampleMotion reduces the time to
 * one phase, then evaluates each bone track and the hips track at it, which needs keys in
 * ascending phase. Two poses go through blendPose; a longer mix starts accumulatePose with first
 * set, adds the other poses, and ends with normalizePose.
 */
#include "engine/anim/Motion.h"

#include <cmath>

namespace zn {
namespace {
// Uniform Catmull-Rom: passes through its keys, so a held pose stays exact.
Vec3 catmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}
}  // namespace

Vec3 sampleTrack(const MotionTrack& k, float phase, bool loop) {
    const int n = int(k.size());
    if (n == 0) return {0, 0, 0};
    if (n == 1) return k[0].value;
    if (!loop) {
        if (phase <= k[0].phase) return k[0].value;
        if (phase >= k[n - 1].phase) return k[n - 1].value;
    }
    // Segment i .. i+1 (indices wrap for loops), with the phase span between them.
    int i = n - 1;
    for (int j = 0; j < n - 1; ++j)
        if (phase < k[j + 1].phase) { i = j; break; }
    float t1 = k[i].phase, t2;
    int i2;
    if (loop && (phase < k[0].phase || i == n - 1)) {
        // Wrapping segment from the last key to the first one of the next cycle.
        i = n - 1;
        i2 = 0;
        t1 = k[n - 1].phase;
        t2 = k[0].phase + 1.0f;
        // Move the phase into the same cycle as t2. With keys at 0.2 and 0.6, phase 0.1 becomes
        // 1.1 inside a span of 0.6 to 1.2, so u is about 0.83.
        if (phase < k[0].phase) phase += 1.0f;
    } else {
        i2 = i + 1;
        t2 = k[i2].phase;
    }
    auto at = [&](int idx) -> const Vec3& {
        if (loop) return k[((idx % n) + n) % n].value;
        return k[std::clamp(idx, 0, n - 1)].value;
    };
    float span = t2 - t1;
    // Keys that share a phase leave no span; u then stays 0 instead of dividing by zero.
    float u = span > 1e-6f ? std::clamp((phase - t1) / span, 0.0f, 1.0f) : 0.0f;
    return catmullRom(at(i - 1), at(i), at(i2), at(i2 + 1), u);
}

float motionPhase(const Motion& m, float normalizedTime) {
    if (m.loop) {
        // Subtracting the floor also wraps negative times: -0.25 gives 0.75.
        float f = normalizedTime - std::floor(normalizedTime);
        return f;
    }
    return clamp01(normalizedTime);
}

void sampleMotion(const Motion& m, float normalizedTime, Pose& out) {
    float phase = motionPhase(m, normalizedTime);
    for (int b = 0; b < kHumanBoneCount; ++b) {
        const MotionTrack& t = m.rotations[b];
        out.rotations[b] = t.empty() ? Quat(1, 0, 0, 0) : eulerDegrees(sampleTrack(t, phase, m.loop));
    }
    out.hipsOffset = sampleTrack(m.hipsOffset, phase, m.loop);
}

// Each value is read before it is written, so out may be a or b itself.
void blendPose(const Pose& a, const Pose& b, float w, Pose& out) {
    w = clamp01(w);
    for (int i = 0; i < kHumanBoneCount; ++i) {
        Quat qb = b.rotations[i];
        if (glm::dot(a.rotations[i], qb) < 0) qb = -qb;
        out.rotations[i] = glm::normalize(a.rotations[i] * (1 - w) + qb * w);
    }
    out.hipsOffset = a.hipsOffset * (1 - w) + b.hipsOffset * w;
}

void accumulatePose(Pose& acc, const Pose& p, float w, bool first) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        if (first) {
            acc.rotations[i] = p.rotations[i] * w;
            continue;
        }
        Quat q = p.rotations[i];
        // q and -q are the same rotation; matching the sign of the running sum stops them from
        // cancelling.
        if (glm::dot(acc.rotations[i], q) < 0) q = -q;
        acc.rotations[i] += q * w;
    }
    // normalizePose leaves the hips as summed, so the weights must add up to 1: two poses at
    // weight 1 would double the offset.
    acc.hipsOffset = first ? p.hipsOffset * w : acc.hipsOffset + p.hipsOffset * w;
}

void normalizePose(Pose& p) {
    for (auto& q : p.rotations) {
        float len = glm::length(q);
        q = len > 1e-6f ? q / len : Quat(1, 0, 0, 0);
    }
}

}  // namespace zn
