#include "engine/anim/HumanoidRig.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HumanBones.h"
#include "engine/anim/RigLooks.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace zn {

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
        .field("drawParts", &HumanoidRig::drawParts);
}
ZN_COMPONENT(HumanoidRig)

namespace {
// The proportions are those of a 1.8 m figure; other heights scale them.
constexpr float kBaseHeight = 1.8f;

struct NoRefs : ReadContext {
    void objectRef(const std::string&, std::function<void(Object*)>) override {}
    bool prefabExists(const std::string&) override { return false; }
};

Value colorValue(const Color& c) { return ValueList{c.r, c.g, c.b, c.a}; }
Value vecValue(Vec3 v) { return ValueList{v.x, v.y, v.z}; }

// Sets a field by name on a component made through the registry; false when it has none.
bool setField(Component& c, const char* name, const Value& v) {
    const FieldInfo* f = c.type() ? c.type()->field(name) : nullptr;
    if (!f) return false;
    NoRefs ctx;
    try {
        f->read(c, v, ctx);
    } catch (const FieldError& e) {
        logWarn("HumanoidRig: ", c.typeName(), ".", name, ": ", e.what());
        return false;
    }
    return true;
}
}  // namespace

void HumanoidRig::Awake() { build(); }

Object* HumanoidRig::bone(const std::string& name) const {
    std::function<Object*(Transform&)> search = [&](Transform& t) -> Object* {
        for (Transform* c : t.children()) {
            if (c->object().name == name) return &c->object();
            if (Object* o = search(*c)) return o;
        }
        return nullptr;
    };
    return search(const_cast<Transform&>(transform()));
}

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
    if (!l->textureSet.empty()) textureSet = l->textureSet;
}

Object* HumanoidRig::makeBone(const char* name, Object* parent, Vec3 localPosition) {
    Object* o = object().scene()->createObject(name, &parent->transform());
    o->layer = object().layer;
    o->transform().localPosition = localPosition * scale_;
    return o;
}

void HumanoidRig::part(Object* bone, const char* name, const char* mesh, Vec3 size, Vec3 offset, const Color& color,
                       const std::string& texture) {
    if (!drawParts) return;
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
    setField(*r, "color", colorValue(color));
    setField(*r, "castShadows", true);
    if (!texture.empty()) setField(*r, "texture", texture);
}

void HumanoidRig::build() {
    if (built_ || !object().scene()) return;
    if (Transform* existing = transform().find(std::string(humanBoneName(HumanBone::Hips)))) {
        (void)existing;  // a copy of a built rig brings its bones along
        built_ = true;
        return;
    }
    applyLook();
    if (!(height > 0.2f && height < 10.0f)) {
        logWarn("HumanoidRig on ", object().name, ": height ", height, " is out of range; using ", kBaseHeight);
        height = kBaseHeight;
    }
    scale_ = height / kBaseHeight;
    const float shoulderW = female ? 0.15f : 0.17f;
    const std::string tex = textureSet;
    auto texOf = [&](const char* part) { return tex.empty() ? std::string() : tex + "_" + part; };
    auto n = [](HumanBone b) { return humanBoneName(b).data(); };
    using B = HumanBone;

    Object* hips = makeBone(n(B::Hips), &object(), {0, 0.98f, 0});
    // Legs first, then the spine, as imported humanoid skeletons order them.
    Object* legs[2][4];
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? -1.0f : 1.0f;  // left is -x
        B up = side == 0 ? B::LeftUpLeg : B::RightUpLeg;
        legs[side][0] = makeBone(n(up), hips, {sx * 0.09f, -0.05f, 0});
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
        if (side == 1) neck = makeBone(n(B::Neck), spine2, {0, 0.16f, 0});
        float sx = side == 0 ? -1.0f : 1.0f;
        B sh = side == 0 ? B::LeftShoulder : B::RightShoulder;
        arms[side][0] = makeBone(n(sh), spine2, {sx * 0.06f, 0.12f, 0});
        arms[side][1] = makeBone(n(B(int(sh) + 1)), arms[side][0], {sx * (shoulderW - 0.06f), -0.02f, 0});
        arms[side][2] = makeBone(n(B(int(sh) + 2)), arms[side][1], {0, -0.28f, 0});
        arms[side][3] = makeBone(n(B(int(sh) + 3)), arms[side][2], {0, -0.25f, 0});
    }
    Object* head = makeBone(n(B::Head), neck, {0, 0.09f, 0});

    // Parts: boxes for the trunk, capsules for limbs, spheres for head and hands.
    const float chestW = female ? 0.32f : 0.38f;
    part(hips, "part:Pelvis", "box", {0.3f, 0.16f, 0.19f}, {0, 0, 0}, pantsColor, texOf("pants"));
    part(spine, "part:Belly", "box", {0.29f, 0.14f, 0.18f}, {0, 0.06f, 0}, shirtColor, texOf("shirt"));
    part(spine1, "part:Ribs", "box", {chestW - 0.04f, 0.14f, 0.2f}, {0, 0.06f, 0}, shirtColor, texOf("shirt"));
    part(spine2, "part:Chest", "box", {chestW, 0.2f, 0.22f}, {0, 0.08f, 0}, shirtColor, texOf("shirt"));
    part(neck, "part:Neck", "cylinder", {0.09f, 0.1f, 0.09f}, {0, 0.04f, 0}, skinColor);
    part(head, "part:Head", "sphere", {0.21f, 0.25f, 0.23f}, {0, 0.11f, 0.01f}, skinColor, texOf("face"));
    part(head, "part:Hair", "sphere", {0.225f, 0.13f, 0.24f}, {0, 0.19f, -0.01f}, hairColor);
    if (female) part(head, "part:HairBack", "box", {0.2f, 0.26f, 0.08f}, {0, 0.04f, -0.1f}, hairColor);
    const Color eye = Color::rgb(0.05f, 0.05f, 0.08f);
    part(head, "part:LeftEye", "sphere", {0.035f, 0.04f, 0.02f}, {-0.045f, 0.14f, 0.115f}, eye);
    part(head, "part:RightEye", "sphere", {0.035f, 0.04f, 0.02f}, {0.045f, 0.14f, 0.115f}, eye);
    part(head, "part:Nose", "sphere", clown ? Vec3{0.06f, 0.06f, 0.06f} : Vec3{0.03f, 0.045f, 0.04f},
         {0, 0.1f, 0.125f}, clown ? Color::rgb(0.95f, 0.05f, 0.05f) : skinColor);
    if (clown) part(head, "part:Mouth", "box", {0.08f, 0.02f, 0.02f}, {0, 0.05f, 0.11f}, Color::rgb(0.8f, 0.05f, 0.1f));
    const Color hand = clown ? Color::rgb(0.97f, 0.97f, 0.97f) : skinColor;  // clowns wear white gloves
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        part(arms[side][1], left ? "part:LeftUpperArm" : "part:RightUpperArm", "capsule", {0.1f, 0.3f, 0.1f},
             {0, -0.14f, 0}, shirtColor, texOf("shirt"));
        part(arms[side][2], left ? "part:LeftForeArm" : "part:RightForeArm", "capsule", {0.085f, 0.27f, 0.085f},
             {0, -0.13f, 0}, clown ? shirtColor : skinColor);
        part(arms[side][3], left ? "part:LeftHand" : "part:RightHand", "sphere", {0.09f, 0.11f, 0.06f},
             {0, -0.05f, 0}, hand);
        part(legs[side][0], left ? "part:LeftThigh" : "part:RightThigh", "capsule", {0.15f, 0.46f, 0.15f},
             {0, -0.21f, 0}, pantsColor, texOf("pants"));
        part(legs[side][1], left ? "part:LeftShin" : "part:RightShin", "capsule", {0.12f, 0.44f, 0.12f},
             {0, -0.21f, 0}, pantsColor, texOf("pants"));
        part(legs[side][2], left ? "part:LeftShoe" : "part:RightShoe", "box",
             clown ? Vec3{0.12f, 0.08f, 0.3f} : Vec3{0.1f, 0.07f, 0.24f}, {0, -0.03f, 0.06f}, shoeColor);
    }
    built_ = true;
    if (Animator* a = object().getComponent<Animator>()) a->rebind();
}

}  // namespace zn
