/*
 * Creates a humanoid skeleton as child objects and dresses it in one skinned mesh or in simple
 * shapes hung on the bones. Awake runs build, which settles the look, derives the scale from the
 * height, makes the bones, tries addSkinnedBody and otherwise adds the shapes one by one.
 * Positions and sizes are written for the base height and multiplied by scale_, so that must be
 * set first. Shape renderers are remembered in parts_, which lets SetLook repaint them later.
 */
#include "engine/anim/HumanoidRig.h"


#include "engine/anim/Animator.h"
#include "engine/core/ContentPath.h"
#include "engine/anim/HumanBones.h"
#include "engine/anim/RigLooks.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace zn {

// The strings are the names used by scene data and by-name calls, so renaming one breaks existing
// scenes even when the member stays the same.
void HumanoidRig::describe(Type<HumanoidRig>& t) {
    t.field("look", &HumanoidRig::look)
        .field("height", &HumanoidRig::height)
        .field("skinColor", &HumanoidRig::skinColor)
        .field("hairColor", &HumanoidRig::hairColor)
        .field("shirtColor", &HumanoidRig::shirtColor)
        .field("pantsColor", &HumanoidRig::pantsColor)
        .field("shoeColor", &HumanoidRig::shoeColor)
        .field("female", &HumanoidRig::female)
        .field("clown", &HumanoidRig::clown)
        .field("textureSet", &HumanoidRig::textureSet)
        .field("drawParts", &HumanoidRig::drawParts)
        .op("SetLook", &HumanoidRig::SetLook);
}
ZN_COMPONENT(HumanoidRig)

namespace {
// The proportions are those of a 1.8 m figure; other heights scale them.
constexpr float kBaseHeight = 1.8f;

Value colorValue(const Color& c) { return ValueList{c.r, c.g, c.b, c.a}; }
Value vecValue(Vec3 v) { return ValueList{v.x, v.y, v.z}; }

// Sets a field by name on a component made through the registry; false when it has none.
bool setField(Component& c, const char* name, const Value& v) { return c.hasField(name) && c.set(name, v); }
}  // namespace

void HumanoidRig::Awake() { build(); }

// Searches the whole subtree depth first and returns the first match, or null. Names must match
// exactly, prefix included, unlike in findHumanBone. Shape objects such as "part:Head" can be
// found too, but never the rig's own object.
Object* HumanoidRig::bone(const std::string& name) const {
    // A std::function because the lambda has to call itself by name.
    std::function<Object*(Transform&)> search = [&](Transform& t) -> Object* {
        for (Transform* c : t.children()) {
            if (c->object().name == name) return &c->object();
            if (Object* o = search(*c)) return o;
        }
        return nullptr;
    };
    return search(const_cast<Transform&>(transform()));
}

// Copies the named look over the component's own fields, so colours set in the scene are replaced.
// An empty or unknown look leaves them as they are.
void HumanoidRig::applyLook() {
    if (look.empty()) return;
    const RigLook* l = findRigLook(look);
    if (!l) {
        logWarn("HumanoidRig on ", object().name, ": no look named \"", look, "\"; keeping its own colours");
        return;
    }
    skinColor = l->skin;
    hairColor = l->hair;
    shirtColor = l->shirt;
    pantsColor = l->pants;
    shoeColor = l->shoes;
    female = l->female;
    clown = l->clown;
    // A look without a texture set keeps the current one.
    if (!l->textureSet.empty()) textureSet = l->textureSet;
}

// Takes the position relative to the parent at base height. For a 0.9 m figure scale_ is 0.5, so
// hips given at 0.98 are placed at 0.49.
Object* HumanoidRig::makeBone(const char* name, Object* parent, Vec3 localPosition) {
    Object* o = object().scene()->createObject(name, &parent->transform());
    o->layer = object().layer;
    o->transform().localPosition = localPosition * scale_;
    return o;
}

void HumanoidRig::paint(const Part& p) {
    Color c;
    switch (p.role) {
        case Role::Skin: c = skinColor; break;
        case Role::Hair: c = hairColor; break;
        case Role::Shirt: c = shirtColor; break;
        case Role::Pants: c = pantsColor; break;
        case Role::Shoes: c = shoeColor; break;
        // Fixed parts got their colour when they were made, and a change of look leaves it alone.
        case Role::Fixed: return;
    }
    setField(*p.renderer, "color", colorValue(c));
    // The set "guard" and the part "face" give "guard_face". Without a set an empty name is
    // written, so that a texture set earlier does not remain.
    if (p.texturePart) setField(*p.renderer, "texture", textureSet.empty() ? std::string() : textureSet + "_" + p.texturePart);
}

// The file check uses the full content path, but the result is the relative one, which is what the
// renderer's "model" field receives.
std::string HumanoidRig::modelPath() const {
    if (look.empty()) return {};
    const std::string relative = "models/" + look + ".glb";
    return fileReadable(contentPath(relative)) ? relative : std::string();
}

// Changes the clothing only; bones and height stay. A skinned body gets another model, while
// shapes are repainted in place. Before build there is neither, so only the fields change and
// build picks them up.
void HumanoidRig::SetLook(const std::string& lookName) {
    look = lookName;
    applyLook();
    if (Component* body = object().getComponent("SkinnedMeshRenderer")) {
        const std::string model = modelPath();
        if (!model.empty()) setField(*body, "model", Value(model));
        else logWarn("HumanoidRig on ", object().name, ": no model for look \"", look, "\"; keeping the body it wears");
        return;
    }
    for (const Part& p : parts_)
        if (findLiveComponent(p.renderer->id()) == p.renderer) paint(p);
}

// Returns true when no shapes are needed, which includes drawParts being off: the rig then
// consists of bare bones. False tells build to add the simple shapes.
bool HumanoidRig::addSkinnedBody() {
    if (!drawParts) return true;
    const std::string model = modelPath();
    if (model.empty() || !TypeRegistry::get().find("SkinnedMeshRenderer")) return false;
    // Reuses a renderer already on the object, so a second one is not added beside it.
    Component* body = object().getComponent("SkinnedMeshRenderer");
    if (!body) body = object().addComponent("SkinnedMeshRenderer");
    if (!body) return false;
    setField(*body, "model", Value(model));
    setField(*body, "bindScale", Value(scale_));
    return true;
}

// Hangs one shape on a bone as a child object, with the offset measured from the bone. The fixed
// colour counts only for Role::Fixed; other roles take theirs from the look through paint.
void HumanoidRig::part(Object* bone, const char* name, const char* mesh, Vec3 size, Vec3 offset, Role role,
                       const char* texturePart, Color fixed) {
    if (!drawParts) return;
    // Shared by all rigs, so the missing type is logged once and not for each part of each
    // character.
    static bool warned = false;
    if (!TypeRegistry::get().find("MeshRenderer")) {
        if (!warned) logWarn("HumanoidRig: no MeshRenderer type is registered; characters are built without visible parts");
        warned = true;
        return;
    }
    Object* p = object().scene()->createObject(name, &bone->transform());
    p->layer = object().layer;
    p->transform().localPosition = offset * scale_;
    Component* r = p->addComponent("MeshRenderer");
    if (!r) return;
    setField(*r, "mesh", mesh);
    setField(*r, "size", vecValue(size * scale_));
    setField(*r, "castShadows", true);
    if (role == Role::Fixed) setField(*r, "color", colorValue(fixed));
    // Only the pointer to the texture name is stored, so callers must pass a string literal or
    // something that outlives the rig.
    parts_.push_back({r, role, texturePart});
    paint(parts_.back());
}

void HumanoidRig::build() {
    // Without a scene no objects can be created. built_ stays false in that case, so a later call
    // can still do the work.
    if (built_ || !object().scene()) return;
    if (Transform* existing = transform().find(std::string(humanBoneName(HumanBone::Hips)))) {
        (void)existing;  // a copy of a built rig brings its bones (and its body) along
        built_ = true;
        return;
    }
    applyLook();
    // Written as a negated range so that NaN, which fails both comparisons, is replaced as well.
    // The limits themselves are excluded: 0.2 and 10 both become 1.8.
    if (!(height > 0.2f && height < 10.0f)) {
        logWarn("HumanoidRig on ", object().name, ": height ", height, " is out of range; using ", kBaseHeight);
        height = kBaseHeight;
    }
    scale_ = height / kBaseHeight;
    const float shoulderW = female ? 0.15f : 0.17f;
    auto n = [](HumanBone b) { return humanBoneName(b).data(); };
    using B = HumanBone;

    // This height follows from the leg chain: 0.98 - 0.05 - 0.43 - 0.42 puts the ankle at 0.08 and
    // the toes at 0.02, so the feet stand just above the object's origin. Changing one leg length
    // means adjusting this too.
    Object* hips = makeBone(n(B::Hips), &object(), {0, 0.98f, 0});
    // Legs first, then the spine, as imported humanoid skeletons order them.
    Object* legs[2][4];
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? -1.0f : 1.0f;  // left is -x
        B up = side == 0 ? B::LeftUpLeg : B::RightUpLeg;
        legs[side][0] = makeBone(n(up), hips, {sx * 0.09f, -0.05f, 0});
        // Counts on the enum listing each leg as upper leg, leg, foot, toe base without gaps. The
        // arms below use the same scheme from the shoulder on.
        legs[side][1] = makeBone(n(B(int(up) + 1)), legs[side][0], {0, -0.43f, 0});
        legs[side][2] = makeBone(n(B(int(up) + 2)), legs[side][1], {0, -0.42f, 0});
        legs[side][3] = makeBone(n(B(int(up) + 3)), legs[side][2], {0, -0.06f, 0.12f});
    }
    Object* spine = makeBone(n(B::Spine), hips, {0, 0.1f, 0});
    Object* spine1 = makeBone(n(B::Spine1), spine, {0, 0.12f, 0});
    Object* spine2 = makeBone(n(B::Spine2), spine1, {0, 0.12f, 0});
    Object* arms[2][4];
    Object* neck = nullptr;
    for (int side = 0; side < 2; ++side) {
        // Made between the two shoulders so that the children of the upper spine come in the order
        // left shoulder, neck, right shoulder.
        if (side == 1) neck = makeBone(n(B::Neck), spine2, {0, 0.16f, 0});
        float sx = side == 0 ? -1.0f : 1.0f;
        B sh = side == 0 ? B::LeftShoulder : B::RightShoulder;
        arms[side][0] = makeBone(n(sh), spine2, {sx * 0.06f, 0.12f, 0});
        // Subtracting the shoulder's own 0.06 puts the arm at shoulderW from the centre line: 0.06
        // + 0.11 = 0.17, or 0.15 for the female figure.
        arms[side][1] = makeBone(n(B(int(sh) + 1)), arms[side][0], {sx * (shoulderW - 0.06f), -0.02f, 0});
        arms[side][2] = makeBone(n(B(int(sh) + 2)), arms[side][1], {0, -0.28f, 0});
        arms[side][3] = makeBone(n(B(int(sh) + 3)), arms[side][2], {0, -0.25f, 0});
    }
    // The offsets from hips to head add up to 0.98 + 0.1 + 0.12 + 0.12 + 0.16 + 0.09 = 1.57 at
    // base height, which leaves the rest of the 1.8 for the head shape.
    Object* head = makeBone(n(B::Head), neck, {0, 0.09f, 0});

    // A look with a model wears one continuous skinned body; otherwise the rig is dressed
    // in simple shapes on its bones.
    if (addSkinnedBody()) {
        built_ = true;
        // An Animator on this object may have looked for bones before they existed, so it has to
        // bind again now that the skeleton is complete.
        if (Animator* a = object().getComponent<Animator>()) a->rebind();
        return;
    }

    // Parts: boxes for the trunk, capsules for limbs, spheres for head and hands.
    const float chestW = female ? 0.32f : 0.38f;
    part(hips, "part:Pelvis", "box", {0.3f, 0.16f, 0.19f}, {0, 0, 0}, Role::Pants, "pants");
    part(spine, "part:Belly", "box", {0.29f, 0.14f, 0.18f}, {0, 0.06f, 0}, Role::Shirt, "shirt");
    part(spine1, "part:Ribs", "box", {chestW - 0.04f, 0.14f, 0.2f}, {0, 0.06f, 0}, Role::Shirt, "shirt");
    part(spine2, "part:Chest", "box", {chestW, 0.2f, 0.22f}, {0, 0.08f, 0}, Role::Shirt, "shirt");
    part(neck, "part:Neck", "cylinder", {0.09f, 0.1f, 0.09f}, {0, 0.04f, 0}, Role::Skin);
    part(head, "part:Head", "sphere", {0.21f, 0.25f, 0.23f}, {0, 0.11f, 0.01f}, Role::Skin, "face");
    part(head, "part:Hair", "sphere", {0.225f, 0.13f, 0.24f}, {0, 0.19f, -0.01f}, Role::Hair);
    // female and clown choose shapes only here, while building. A later SetLook recolours the
    // parts but does not add or remove any.
    if (female) part(head, "part:HairBack", "box", {0.2f, 0.26f, 0.08f}, {0, 0.04f, -0.1f}, Role::Hair);
    const Color eye = Color::rgb(0.05f, 0.05f, 0.08f);
    // The eyes are Role::Fixed, so they keep this colour in every look.
    part(head, "part:LeftEye", "sphere", {0.035f, 0.04f, 0.02f}, {-0.045f, 0.14f, 0.115f}, Role::Fixed, nullptr, eye);
    part(head, "part:RightEye", "sphere", {0.035f, 0.04f, 0.02f}, {0.045f, 0.14f, 0.115f}, Role::Fixed, nullptr, eye);
    if (clown) {
        part(head, "part:Nose", "sphere", {0.06f, 0.06f, 0.06f}, {0, 0.1f, 0.125f}, Role::Fixed, nullptr,
             Color::rgb(0.95f, 0.05f, 0.05f));
        part(head, "part:Mouth", "box", {0.08f, 0.02f, 0.02f}, {0, 0.05f, 0.11f}, Role::Fixed, nullptr,
             Color::rgb(0.8f, 0.05f, 0.1f));
    } else {
        part(head, "part:Nose", "sphere", {0.03f, 0.045f, 0.04f}, {0, 0.1f, 0.125f}, Role::Skin);
    }
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        part(arms[side][1], left ? "part:LeftUpperArm" : "part:RightUpperArm", "capsule", {0.1f, 0.3f, 0.1f},
             {0, -0.14f, 0}, Role::Shirt, "shirt");
        // A clown's sleeves reach the wrist, so the forearm takes the shirt colour instead of
        // skin, though without a shirt texture.
        part(arms[side][2], left ? "part:LeftForeArm" : "part:RightForeArm", "capsule", {0.085f, 0.27f, 0.085f},
             {0, -0.13f, 0}, clown ? Role::Shirt : Role::Skin);
        // Clowns wear white gloves.
        if (clown)
            part(arms[side][3], left ? "part:LeftHand" : "part:RightHand", "sphere", {0.09f, 0.11f, 0.06f},
                 {0, -0.05f, 0}, Role::Fixed, nullptr, Color::rgb(0.97f, 0.97f, 0.97f));
        else
            part(arms[side][3], left ? "part:LeftHand" : "part:RightHand", "sphere", {0.09f, 0.11f, 0.06f},
                 {0, -0.05f, 0}, Role::Skin);
        part(legs[side][0], left ? "part:LeftThigh" : "part:RightThigh", "capsule", {0.15f, 0.46f, 0.15f},
             {0, -0.21f, 0}, Role::Pants, "pants");
        part(legs[side][1], left ? "part:LeftShin" : "part:RightShin", "capsule", {0.12f, 0.44f, 0.12f},
             {0, -0.21f, 0}, Role::Pants, "pants");
        part(legs[side][2], left ? "part:LeftShoe" : "part:RightShoe", "box",
             clown ? Vec3{0.12f, 0.08f, 0.3f} : Vec3{0.1f, 0.07f, 0.24f}, {0, -0.03f, 0.06f}, Role::Shoes);
    }
    built_ = true;
    if (Animator* a = object().getComponent<Animator>()) a->rebind();
}

}  // namespace zn
