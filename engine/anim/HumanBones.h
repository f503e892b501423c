#pragma once
// The fixed bone set of a humanoid character. Motions key rotations by these ids, rigs
// name their bone objects after them, and the animator binds them by name once.
#include <array>
#include <string_view>

namespace zn {

enum class HumanBone : int {
    Hips, Spine, Spine1, Spine2, Neck, Head,
    LeftShoulder, LeftArm, LeftForeArm, LeftHand,
    RightShoulder, RightArm, RightForeArm, RightHand,
    LeftUpLeg, LeftLeg, LeftFoot, LeftToeBase,
    RightUpLeg, RightLeg, RightFoot, RightToeBase,
    Count
};
constexpr int kHumanBoneCount = int(HumanBone::Count);

// "mixamorig:Hips" and so on: the object names of the bones.
std::string_view humanBoneName(HumanBone b);
// The bone for an object name, with or without the "mixamorig:" prefix; Count when none.
HumanBone findHumanBone(std::string_view name);
// The bone a bone hangs from; Count for the hips.
HumanBone humanBoneParent(HumanBone b);
// The mirror bone (left <-> right); itself on the centre line.
HumanBone mirrorBone(HumanBone b);

}  // namespace zn
