#pragma once
// Puts a character's skeleton into the pose of a reference skeleton: fillchar finds the 18
// bones of each by child index under its root (the reference hip is child 1 of `T_pose`,
// the character's child 9 of `Char_pose`), then copies world positions, then world
// rotations, then local scales, bone by bone.
#include <array>

#include "engine/core/TypeRegistry.h"

namespace zn {

class wapas_T_pose : public Component {
public:
    static void describe(Type<wapas_T_pose>& t);

    static constexpr int kBones = 18;

    Object* T_pose = nullptr;
    Object* Char_pose = nullptr;
    // Reference bones, then the character's (the same names with a leading underscore).
    Object* hip = nullptr, *spine = nullptr, *sp_1 = nullptr, *sp_2 = nullptr, *leftshoulder = nullptr, *left_Arm = nullptr;
    Object* left_ForArm = nullptr, *left_Hand = nullptr, *Rightshoulder = nullptr, *Right_Arm = nullptr, *Right_ForArm = nullptr, *Right_Hand = nullptr;
    Object* leftUpLeg = nullptr, *leftLeg = nullptr, *leftfoot = nullptr, *RightUpLeg = nullptr, *RightLeg = nullptr, *Rightfoot = nullptr;
    Object* _hip = nullptr, *_spine = nullptr, *_sp_1 = nullptr, *_sp_2 = nullptr, *_leftshoulder = nullptr, *_left_Arm = nullptr;
    Object* _left_ForArm = nullptr, *_left_Hand = nullptr, *_Rightshoulder = nullptr, *_Right_Arm = nullptr, *_Right_ForArm = nullptr, *_Right_Hand = nullptr;
    Object* _leftUpLeg = nullptr, *_leftLeg = nullptr, *_leftfoot = nullptr, *_RightUpLeg = nullptr, *_RightLeg = nullptr, *_Rightfoot = nullptr;

    void fillchar();

    // A bone's name, its child index path under the hip and its two fields.
    struct Bone {
        const char* name;
        std::array<int, 7> path;  // under the hip; -1 ends it
        Object* wapas_T_pose::*reference;
        Object* wapas_T_pose::*character;
    };
    static const std::array<Bone, kBones>& bones();
};

}  // namespace zn
