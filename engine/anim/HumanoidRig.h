#pragma once
// Builds a character below its object when it wakes: humanoid bones as child objects
// named "mixamorig:Hips", "mixamorig:Spine" ... "mixamorig:RightForeArm" in the usual
// order (under the hips: left leg, right leg, spine; under the upper spine: left
// shoulder, neck, right shoulder), and its body: for a look with a model
// (content/models/LOOK.glb) a SkinnedMeshRenderer on the object bent by those bones,
// otherwise simple shapes drawn by MeshRenderer components on child objects of the
// bones. An Animator on the same object then poses the bones.
//
// Scene fields: "look" (a named look such as "zanter1".."zanter6", "thug", "guard",
// "pedestrian_f"; overrides the colours), "height" in metres, the colours "skinColor",
// "hairColor", "shirtColor", "pantsColor", "shoeColor", "female", "clown",
// "textureSet" (parts get textures NAME_face, NAME_shirt, NAME_pants) and "drawParts".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class HumanoidRig : public Component {
public:
    static void describe(Type<HumanoidRig>& t);

    std::string look;
    float height = 1.8f;
    Color skinColor = Color::rgb(0.78f, 0.6f, 0.47f);
    Color hairColor = Color::rgb(0.1f, 0.07f, 0.05f);
    Color shirtColor = Color::rgb(0.4f, 0.4f, 0.45f);
    Color pantsColor = Color::rgb(0.2f, 0.22f, 0.3f);
    Color shoeColor = Color::rgb(0.08f, 0.08f, 0.08f);
    bool female = false;
    bool clown = false;
    std::string textureSet;
    bool drawParts = true;

    void Awake() override;
    // Makes the bones and parts unless the object already has them (a copy of a built rig).
    void build();
    bool built() const { return built_; }
    Object* bone(const std::string& name) const;
    // Dresses the built character in another look (the HUD dresses the chosen player).
    void SetLook(const std::string& lookName);
    // "models/LOOK.glb" when the look has a model file, else "".
    std::string modelPath() const;

private:
    enum class Role { Skin, Hair, Shirt, Pants, Shoes, Fixed };
    struct Part { Component* renderer; Role role; const char* texturePart; };
    void applyLook();
    bool addSkinnedBody();
    void paint(const Part& p);
    Object* makeBone(const char* name, Object* parent, Vec3 localPosition);
    void part(Object* bone, const char* name, const char* mesh, Vec3 size, Vec3 offset, Role role,
              const char* texturePart = nullptr, Color fixed = {});

    std::vector<Part> parts_;
    bool built_ = false;
    float scale_ = 1;
};

}  // namespace zn
