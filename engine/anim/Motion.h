#pragma once
// Procedural motions: keyframes of bone rotations (Euler degrees, relative to the rig's
// rest pose) at phases 0..1 of the motion's length, sampled with a smooth spline.
// A pose is the rotation of every humanoid bone plus an offset of the hips.
#include <array>
#include <string>
#include <vector>

#include "engine/anim/HumanBones.h"
#include "engine/core/Math.h"

namespace zn {

struct MotionKey {
    float phase = 0;  // 0..1 of the motion length
    Vec3 value{0, 0, 0};
};
using MotionTrack = std::vector<MotionKey>;  // sorted by phase

struct Motion {
    std::string name;
    float length = 1;     // seconds at speed 1
    bool loop = true;
    float rootSpeed = 0;  // forward metres per second, applied when the animator moves the root
    std::array<MotionTrack, kHumanBoneCount> rotations;  // empty track: bone stays at rest
    MotionTrack hipsOffset;                              // metres, in the character's space
};

struct Pose {
    std::array<Quat, kHumanBoneCount> rotations;
    Vec3 hipsOffset{0, 0, 0};
    Pose() { rotations.fill(Quat(1, 0, 0, 0)); }
};

// A track's value at a phase. Looping tracks wrap around 1; others hold their end keys.
Vec3 sampleTrack(const MotionTrack& track, float phase, bool loop);
// The phase at a normalized time (loops repeat, others clamp to 0..1).
float motionPhase(const Motion& m, float normalizedTime);
void sampleMotion(const Motion& m, float normalizedTime, Pose& out);
// out = a blended towards b by weight w in 0..1 (per-bone normalized lerp, shortest arc).
void blendPose(const Pose& a, const Pose& b, float w, Pose& out);
// Adds `w` of `p` to an accumulating pose; finish with normalizePose.
void accumulatePose(Pose& acc, const Pose& p, float w, bool first);
void normalizePose(Pose& p);

}  // namespace zn
