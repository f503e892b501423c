/*
 * Turns the current pose of a bone hierarchy into one matrix per model joint. jointMatrices()
 * drives the work: it refreshes the model if its path changed, binds joints to bone objects by
 * name if needed, then combines each bone's world matrix with the model's inverse bind matrix. The
 * bone pointers are kept between frames, so a rebuilt rig needs rebind() before the next call.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <functional>

#include "engine/core/ContentPath.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

std::shared_ptr<const SkinnedModel> SkinnedMeshRenderer::currentModel() {
    if (model != modelFor_) {
        modelFor_ = model;
        bound_ = false;
        model_ = nullptr;
        if (!model.empty()) {
            std::string error;
            model_ = loadSkinnedModel(contentPath(model), &error);
            // loadSkinnedModel gives a reason only on the first failure of a path, so a second
            // object naming the same bad file stays quiet.
            if (!model_ && !error.empty()) logWarn("SkinnedMeshRenderer on \"", object().name, "\": ", error, "; drawing nothing");
        }
    }
    return model_;
}

void SkinnedMeshRenderer::bind() {
    bound_ = true;
    joints_.clear();
    hips_ = nullptr;
    if (!model_) return;
    // Bone objects by name anywhere below this object, found once.
    std::function<Transform*(Transform&, const std::string&)> find = [&](Transform& t, const std::string& name) -> Transform* {
        for (Transform* c : t.children()) {
            if (c->object().name == name) return c;
            if (Transform* f = find(*c, name)) return f;
        }
        return nullptr;
    };
    // A piece worn on a body (a nose, a mask) has no bones of its own: it takes those of
    // the nearest object above it that has them.
    Transform* rig = &transform();
    // The first joint name stands for the whole rig: the climb stops at the nearest ancestor with
    // that bone somewhere below it, or at the root.
    if (!model_->jointNames.empty())
        while (!find(*rig, model_->jointNames.front()) && rig->parent()) rig = rig->parent();
    int missing = 0;
    for (const std::string& name : model_->jointNames) {
        Transform* t = find(*rig, name);
        if (!t) ++missing;
        // A missing bone still takes a null slot, so joints_[i] keeps matching inverseBind[i].
        joints_.push_back(t);
    }
    if (!joints_.empty()) hips_ = joints_.front();
    if (missing)
        logWarn("SkinnedMeshRenderer on \"", object().name, "\": ", missing, " of ", joints_.size(),
                " joints have no bone object below it; those parts keep their bind pose");
}

bool SkinnedMeshRenderer::jointMatrices(std::vector<Mat4>& out) {
    if (!currentModel()) return false;
    if (!bound_) bind();
    const Mat4 toObject = glm::inverse(transform().worldMatrix());
    const Mat4 scale = glm::scale(Mat4(1), Vec3(bindScale > 0 ? bindScale : 1));
    out.resize(joints_.size());
    for (size_t i = 0; i < joints_.size(); ++i) {
        // Read right to left: the vertex goes into its joint's space, then grows to the rig's
        // size. With bindScale 1.9 / 1.8, a point 0.18 from the joint lands 0.19 from it.
        const Mat4 bindToRig = scale * model_->inverseBind[i];
        // toObject takes the object's own placement back out, leaving the matrices in object
        // space.
        out[i] = joints_[i] ? toObject * joints_[i]->worldMatrix() * bindToRig : scale;
    }
    return true;
}

// Until bind() has found the hips, the centre is a point 0.9 above the object's origin, scaled by
// bindScale.
Vec3 SkinnedMeshRenderer::boundsCenter() const {
    // The hips lead the body wherever it goes (a ragdoll flies off its object's origin).
    return hips_ ? hips_->position() : transform().position() + Vec3(0, 0.9f * bindScale, 0);
}

float SkinnedMeshRenderer::boundsRadius() const { return 1.25f * (bindScale > 0 ? bindScale : 1); }

SurfaceLook SkinnedMeshRenderer::look() const {
    SurfaceLook l;
    l.color = color;
    l.smoothness = smoothness;
    return l;
}

void SkinnedMeshRenderer::describe(Type<SkinnedMeshRenderer>& t) {
    t.field("model", &SkinnedMeshRenderer::model)
        .field("color", &SkinnedMeshRenderer::color)
        .field("smoothness", &SkinnedMeshRenderer::smoothness)
        .field("castShadows", &SkinnedMeshRenderer::castShadows)
        .field("bindScale", &SkinnedMeshRenderer::bindScale)
        .field("blobShadow", &SkinnedMeshRenderer::blobShadow);
}
ZN_COMPONENT(SkinnedMeshRenderer)

}  // namespace zn
