#pragma once
// The humanoid bones found below an object, with their rest pose, and how a motion
// pose is put onto them.
#include <array>

#include "engine/anim/Motion.h"
#include "engine/core/Transform.h"

namespace zn {

struct BoneBinding {
    std::array<Transform*, kHumanBoneCount> bones{};
    std::array<Quat, kHumanBoneCount> rest{};
    Vec3 restHips{0, 0, 0};
    float hipsScale = 1;
    int count = 0;

    // Finds bones by name anywhere below `root` ("mixamorig:Hips" or "Hips").
    void bind(Transform& root);
    // Rotations relative to the rest pose; the hips offset scaled to the figure's height.
    void apply(const Pose& pose) const;
};

}  // namespace zn
