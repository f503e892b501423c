/*
 * Maps humanoid bone ids to object names, parents and mirror bones. The two tables are indexed by
 * the enum value and mirrorBone counts on the distance between the left and right blocks, so a
 * change to the order of HumanBone must be carried into all of them.
 */
#include "engine/anim/HumanBones.h"

namespace zn {
namespace {
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "mixamorig:Hips", "mixamorig:Spine", "mixamorig:Spine1", "mixamorig:Spine2", "mixamorig:Neck",
    "mixamorig:Head", "mixamorig:LeftShoulder", "mixamorig:LeftArm", "mixamorig:LeftForeArm",
    "mixamorig:LeftHand", "mixamorig:RightShoulder", "mixamorig:RightArm", "mixamorig:RightForeArm",
    "mixamorig:RightHand", "mixamorig:LeftUpLeg", "mixamorig:LeftLeg", "mixamorig:LeftFoot",
    "mixamorig:LeftToeBase", "mixamorig:RightUpLeg", "mixamorig:RightLeg", "mixamorig:RightFoot",
    "mixamorig:RightToeBase"};

using B = HumanBone;
// Each parent has a lower id than its children, so one pass in id order meets parents first.
constexpr std::array<HumanBone, kHumanBoneCount> kParents = {
    B::Count, B::Hips, B::Spine, B::Spine1, B::Spine2, B::Neck,
    B::Spine2, B::LeftShoulder, B::LeftArm, B::LeftForeArm,
    B::Spine2, B::RightShoulder, B::RightArm, B::RightForeArm,
    B::Hips, B::LeftUpLeg, B::LeftLeg, B::LeftFoot,
    B::Hips, B::RightUpLeg, B::RightLeg, B::RightFoot};
constexpr std::string_view kPrefix = "mixamorig:";
}  // namespace

// The views cover whole string literals, so data() is null-terminated; HumanoidRig relies on this
// to pass names as C strings.
std::string_view humanBoneName(HumanBone b) {
    int i = int(b);
    return i >= 0 && i < kHumanBoneCount ? kNames[i] : std::string_view("none");
}

HumanBone findHumanBone(std::string_view name) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        std::string_view full = kNames[i];
        // Cutting the 10-character prefix leaves "Hips" from "mixamorig:Hips". The match is exact,
        // so "hips" finds nothing.
        if (name == full || name == full.substr(kPrefix.size())) return HumanBone(i);
    }
    return HumanBone::Count;
}

HumanBone humanBoneParent(HumanBone b) {
    int i = int(b);
    return i >= 0 && i < kHumanBoneCount ? kParents[i] : HumanBone::Count;
}

HumanBone mirrorBone(HumanBone b) {
    int i = int(b);
    // Arms and legs are blocks of four, left before right, so the partner is four ids away:
    // LeftForeArm is 8 and RightForeArm is 12.
    if (i >= int(B::LeftShoulder) && i <= int(B::LeftHand)) return HumanBone(i + 4);
    if (i >= int(B::RightShoulder) && i <= int(B::RightHand)) return HumanBone(i - 4);
    if (i >= int(B::LeftUpLeg) && i <= int(B::LeftToeBase)) return HumanBone(i + 4);
    if (i >= int(B::RightUpLeg) && i <= int(B::RightToeBase)) return HumanBone(i - 4);
    return b;
}

}  // namespace zn
