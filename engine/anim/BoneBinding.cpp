/*
 * Finds the human bones below a root, records their rest pose and writes motion poses onto them.
 * bind has to run before apply, while the figure stands in its rest pose, and again when bones are
 * replaced, because only raw pointers are kept.
 */
#include "engine/anim/BoneBinding.h"

#include "engine/core/Object.h"

namespace zn {
namespace {
// The hips height the motions' hip offsets are written for.
constexpr float kReferenceHipsHeight = 1.0f;

// Depth first, and the first object with a given bone name wins; later duplicates are ignored.
void collect(Transform& t, std::array<Transform*, kHumanBoneCount>& out) {
    for (Transform* c : t.children()) {
        HumanBone b = findHumanBone(c->object().name);
        if (b != HumanBone::Count && !out[int(b)]) out[int(b)] = c;
        collect(*c, out);
    }
}
}  // namespace

void BoneBinding::bind(Transform& root) {
    bones.fill(nullptr);
    collect(root, bones);
    count = 0;
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (bones[i]) {
            rest[i] = bones[i]->localRotation;
            ++count;
        }
    if (Transform* hips = bones[int(HumanBone::Hips)]) {
        restHips = hips->localPosition;
        // Hips at 0.49 give 0.49, so a half-size figure moves about half as far. At 0.1 or below
        // the height is no usable measure and offsets apply unscaled.
        hipsScale = restHips.y > 0.1f ? restHips.y / kReferenceHipsHeight : 1.0f;
    }
}

void BoneBinding::apply(const Pose& pose) const {
    if (count == 0) return;
    // Starts from the stored rest rotation, not the current one, so repeated calls do not
    // accumulate.
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (Transform* b = bones[i]) b->localRotation = rest[i] * pose.rotations[i];
    if (Transform* hips = bones[int(HumanBone::Hips)]) hips->localPosition = restHips + pose.hipsOffset * hipsScale;
}

}  // namespace zn
