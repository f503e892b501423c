#pragma once
// A small vocabulary for writing motions as data: keys for one bone, a left bone with its
// mirrored right twin (optionally half a cycle later), held poses.
//
// Angle conventions (degrees, relative to the rest pose: standing, arms hanging down,
// facing +Z, the character's right at +X):
//   Arm/UpLeg  x-: swing forward            Arm (left) z-: raise sideways
//   ForeArm    x-: bend the elbow            Leg x+: bend the knee
//   Foot       x-: toes up                   Spine/Head x+: bend forward, y+: turn right
// Mirroring a left-side key for the right side flips y and z.
#include <initializer_list>

#include "engine/anim/Motion.h"

namespace zn {

class MotionBuilder {
public:
    MotionBuilder(const char* name, float length, bool loop, float rootSpeed = 0) {
        m_.name = name;
        m_.length = length;
        m_.loop = loop;
        m_.rootSpeed = rootSpeed;
    }
    using Keys = std::initializer_list<MotionKey>;

    MotionBuilder& bone(HumanBone b, Keys keys) {
        m_.rotations[int(b)].assign(keys);
        return *this;
    }
    // One held rotation.
    MotionBuilder& hold(HumanBone b, Vec3 euler) { return bone(b, {{0, euler}}); }
    // The left bone gets `keys`, its right twin the mirror image shifted by `phaseShift`.
    MotionBuilder& pair(HumanBone left, Keys keys, float phaseShift = 0) {
        bone(left, keys);
        MotionTrack& r = m_.rotations[int(mirrorBone(left))];
        r.clear();
        for (MotionKey k : keys) {
            float p = k.phase + phaseShift;
            if (m_.loop) p -= float(int(p));
            r.push_back({p, {k.value.x, -k.value.y, -k.value.z}});
        }
        std::sort(r.begin(), r.end(), [](const MotionKey& a, const MotionKey& b) { return a.phase < b.phase; });
        return *this;
    }
    MotionBuilder& holdPair(HumanBone left, Vec3 euler) { return pair(left, {{0, euler}}); }
    MotionBuilder& hips(Keys keys) {
        m_.hipsOffset.assign(keys);
        return *this;
    }
    Motion build() { return std::move(m_); }

private:
    Motion m_;
};

}  // namespace zn
