#pragma once
// Draws a skinned model (content/models/NAME.glb) bent by the bones below its object: each
// joint of the model's skin follows the bone object of the same name ("mixamorig:Hips" ...),
// so whatever poses those bones (the Animator, a ragdoll) bends the one continuous body.
// On an object without bones below it (a piece worn on a body, such as a mask) it follows
// the bones of the nearest object above it that has them.
// Skinning runs on the GPU; the CPU only makes one matrix per joint, and only when the
// frame is drawn (headless runs never pay for it).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderData.h"
#include "engine/render/SkinnedModel.h"

namespace zn {

template <class T> class Type;
class Transform;

class SkinnedMeshRenderer : public Component {
public:
    std::string model;          // path below the content folder, e.g. "models/thug.glb"
    Color color{1, 1, 1, 1};    // multiplies the model's own colours
    float smoothness = 0.25f;
    bool castShadows = true;
    float bindScale = 1;        // the rig's size against the model's (a 1.9 m rig on a 1.8 m model: 1.9 / 1.8)
    float blobShadow = 0.45f;   // radius of the soft contact shadow on the ground, 0 for none

    // The model drawn now; nullptr (logged once) when the file cannot be used.
    std::shared_ptr<const SkinnedModel> currentModel();
    // One matrix per joint, from the model's bind pose to where the bones are now, in the
    // object's space. False when there is nothing to draw.
    bool jointMatrices(std::vector<Mat4>& out);
    // The body's centre and reach in the world (for culling and the contact shadow).
    Vec3 boundsCenter() const;
    float boundsRadius() const;
    SurfaceLook look() const;
    // Finds the bones again (after the rig below was rebuilt).
    void rebind() { bound_ = false; }

    static void describe(Type<SkinnedMeshRenderer>& t);

private:
    void bind();
    std::shared_ptr<const SkinnedModel> model_;
    std::string modelFor_ = "\x01";
    std::vector<Transform*> joints_;
    Transform* hips_ = nullptr;
    bool bound_ = false;
};

}  // namespace zn
