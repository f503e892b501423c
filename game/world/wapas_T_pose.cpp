/*
 * Fills two parallel sets of bone fields, one from each skeleton, then copies the reference pose
 * onto the character. One table drives this: each row holds an index path and pointers to the two
 * members it fills, so fillchar loops over bones without naming them. The lookup has to come
 * first, because the three copying passes read the fields it stored and pass over a bone when
 * either side is null.
 */
#include "game/world/wapas_T_pose.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace zn {

namespace {
// Both skeletons share the paths below the hip; only the hip's place under its root differs, hence
// two indices.
constexpr int kReferenceHip = 1;  // child of T_pose
constexpr int kCharacterHip = 9;  // child of Char_pose

// Goes down from the hip one child index at a time and stops at the first negative entry, so a
// path of all -1 gives the hip itself and {2, 0, -1, ...} gives child 0 of the hip's child 2. A
// null root, or a null child on the way, ends the walk with null.
Object* boneAt(Object* root, int hip, const std::array<int, 7>& path) {
    Object* o = root ? root->child(hip) : nullptr;
    for (int i : path) {
        if (i < 0 || !o) break;
        o = o->child(i);
    }
    return o;
}
}  // namespace

// Rows run from parent to child, and the copying passes rely on it: a child's world value is
// written after its parent's, so the parent's write in that pass cannot disturb it. Right_Hand
// uses all seven steps: 2 spine, 0 sp_1, 0 sp_2, 2 Rightshoulder, 0 Right_Arm, 0 Right_ForArm, 0
// Right_Hand.
const std::array<wapas_T_pose::Bone, wapas_T_pose::kBones>& wapas_T_pose::bones() {
    static const std::array<Bone, kBones> table = {{
        {"hip", {-1, -1, -1, -1, -1, -1, -1}, &wapas_T_pose::hip, &wapas_T_pose::_hip},
        {"spine", {2, -1, -1, -1, -1, -1, -1}, &wapas_T_pose::spine, &wapas_T_pose::_spine},
        {"sp_1", {2, 0, -1, -1, -1, -1, -1}, &wapas_T_pose::sp_1, &wapas_T_pose::_sp_1},
        {"sp_2", {2, 0, 0, -1, -1, -1, -1}, &wapas_T_pose::sp_2, &wapas_T_pose::_sp_2},
        {"leftshoulder", {2, 0, 0, 0, -1, -1, -1}, &wapas_T_pose::leftshoulder, &wapas_T_pose::_leftshoulder},
        {"left_Arm", {2, 0, 0, 0, 0, -1, -1}, &wapas_T_pose::left_Arm, &wapas_T_pose::_left_Arm},
        {"left_ForArm", {2, 0, 0, 0, 0, 0, -1}, &wapas_T_pose::left_ForArm, &wapas_T_pose::_left_ForArm},
        {"left_Hand", {2, 0, 0, 0, 0, 0, 0}, &wapas_T_pose::left_Hand, &wapas_T_pose::_left_Hand},
        {"Rightshoulder", {2, 0, 0, 2, -1, -1, -1}, &wapas_T_pose::Rightshoulder, &wapas_T_pose::_Rightshoulder},
        {"Right_Arm", {2, 0, 0, 2, 0, -1, -1}, &wapas_T_pose::Right_Arm, &wapas_T_pose::_Right_Arm},
        {"Right_ForArm", {2, 0, 0, 2, 0, 0, -1}, &wapas_T_pose::Right_ForArm, &wapas_T_pose::_Right_ForArm},
        {"Right_Hand", {2, 0, 0, 2, 0, 0, 0}, &wapas_T_pose::Right_Hand, &wapas_T_pose::_Right_Hand},
        {"leftUpLeg", {0, -1, -1, -1, -1, -1, -1}, &wapas_T_pose::leftUpLeg, &wapas_T_pose::_leftUpLeg},
        {"leftLeg", {0, 0, -1, -1, -1, -1, -1}, &wapas_T_pose::leftLeg, &wapas_T_pose::_leftLeg},
        {"leftfoot", {0, 0, 0, -1, -1, -1, -1}, &wapas_T_pose::leftfoot, &wapas_T_pose::_leftfoot},
        {"RightUpLeg", {1, -1, -1, -1, -1, -1, -1}, &wapas_T_pose::RightUpLeg, &wapas_T_pose::_RightUpLeg},
        {"RightLeg", {1, 0, -1, -1, -1, -1, -1}, &wapas_T_pose::RightLeg, &wapas_T_pose::_RightLeg},
        {"Rightfoot", {1, 0, 0, -1, -1, -1, -1}, &wapas_T_pose::Rightfoot, &wapas_T_pose::_Rightfoot},
    }};
    return table;
}

// The fields are registered by hand, not from the table, so a new bone needs a row there, a pair
// here and a higher kBones.
void wapas_T_pose::describe(Type<wapas_T_pose>& t) {
    t.field("T_pose", &wapas_T_pose::T_pose).field("Char_pose", &wapas_T_pose::Char_pose);
    t.field("hip", &wapas_T_pose::hip).field("_hip", &wapas_T_pose::_hip);
    t.field("spine", &wapas_T_pose::spine).field("_spine", &wapas_T_pose::_spine);
    t.field("sp_1", &wapas_T_pose::sp_1).field("_sp_1", &wapas_T_pose::_sp_1);
    t.field("sp_2", &wapas_T_pose::sp_2).field("_sp_2", &wapas_T_pose::_sp_2);
    t.field("leftshoulder", &wapas_T_pose::leftshoulder).field("_leftshoulder", &wapas_T_pose::_leftshoulder);
    t.field("left_Arm", &wapas_T_pose::left_Arm).field("_left_Arm", &wapas_T_pose::_left_Arm);
    t.field("left_ForArm", &wapas_T_pose::left_ForArm).field("_left_ForArm", &wapas_T_pose::_left_ForArm);
    t.field("left_Hand", &wapas_T_pose::left_Hand).field("_left_Hand", &wapas_T_pose::_left_Hand);
    t.field("Rightshoulder", &wapas_T_pose::Rightshoulder).field("_Rightshoulder", &wapas_T_pose::_Rightshoulder);
    t.field("Right_Arm", &wapas_T_pose::Right_Arm).field("_Right_Arm", &wapas_T_pose::_Right_Arm);
    t.field("Right_ForArm", &wapas_T_pose::Right_ForArm).field("_Right_ForArm", &wapas_T_pose::_Right_ForArm);
    t.field("Right_Hand", &wapas_T_pose::Right_Hand).field("_Right_Hand", &wapas_T_pose::_Right_Hand);
    t.field("leftUpLeg", &wapas_T_pose::leftUpLeg).field("_leftUpLeg", &wapas_T_pose::_leftUpLeg);
    t.field("leftLeg", &wapas_T_pose::leftLeg).field("_leftLeg", &wapas_T_pose::_leftLeg);
    t.field("leftfoot", &wapas_T_pose::leftfoot).field("_leftfoot", &wapas_T_pose::_leftfoot);
    t.field("RightUpLeg", &wapas_T_pose::RightUpLeg).field("_RightUpLeg", &wapas_T_pose::_RightUpLeg);
    t.field("RightLeg", &wapas_T_pose::RightLeg).field("_RightLeg", &wapas_T_pose::_RightLeg);
    t.field("Rightfoot", &wapas_T_pose::Rightfoot).field("_Rightfoot", &wapas_T_pose::_Rightfoot);
    t.op("fillchar", &wapas_T_pose::fillchar);
}
ZN_COMPONENT(wapas_T_pose)

void wapas_T_pose::fillchar() {
    int missing = 0;
    for (const Bone& b : bones()) {
        // Both fields are overwritten on each run, with null when the bone is not found, so values
        // set beforehand do not survive. A bone absent from both skeletons counts once.
        this->*b.reference = boneAt(T_pose, kReferenceHip, b.path);
        this->*b.character = boneAt(Char_pose, kCharacterHip, b.path);
        if (!(this->*b.reference) || !(this->*b.character)) ++missing;
    }
    if (missing)
        logWarn(object().name, ": ", missing, " of ", kBones, " bones are missing from the skeletons; those keep their pose");
    // Positions first, then rotations: a parent's rotation carries its children along.
    for (const Bone& b : bones())
        if (this->*b.reference && this->*b.character)
            (this->*b.character)->transform().setPosition((this->*b.reference)->transform().position());
    for (const Bone& b : bones())
        if (this->*b.reference && this->*b.character)
            (this->*b.character)->transform().setRotation((this->*b.reference)->transform().rotation());
    // Scale is copied as a local value, so scaling above the character's hip still applies on top.
    for (const Bone& b : bones())
        if (this->*b.reference && this->*b.character)
            (this->*b.character)->transform().localScale = (this->*b.reference)->transform().localScale;
}

}  // namespace zn
