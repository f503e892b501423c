#include "game/actors/ForearmVolumes.h"

#include <functional>

#include "engine/anim/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/EnemyAI.h"
#include "packages/shooter/Peer.h"

namespace zn {

void ForearmVolumes::describe(Type<ForearmVolumes>& t) {
    t.field("damage", &ForearmVolumes::damage)
        .field("HitObjectTags", &ForearmVolumes::HitObjectTags)
        .field("size", &ForearmVolumes::size)
        .field("center", &ForearmVolumes::center)
        .op("disableAll", &ForearmVolumes::disableAll);
}
ZN_COMPONENT(ForearmVolumes)

namespace {
// The player's side owns the hit rule; it is reached by its registered name.
constexpr const char* kHitCheck = "HitCheck";

// Right first: EnemyAI.forearm names one arm, and the rig's punches lead with either.
const char* const kForearms[] = {"mixamorig:RightForeArm", "mixamorig:LeftForeArm"};

// The bone itself: the first object of that name below `root`, depth first, parents
// before their children (so a bone is found before the volume named after it).
Object* findBone(Object& root, const std::string& name) {
    for (Transform* c : root.transform().children()) {
        if (c->object().name == name) return &c->object();
        if (Object* o = findBone(c->object(), name)) return o;
    }
    return nullptr;
}
}  // namespace

Object* ForearmVolumes::volumeOn(Object& bone, float rigScale) {
    // A copy of a built character brings its volumes along: keep them, re-point them.
    if (Object* existing = bone.find(bone.name); existing && existing->getComponent(kHitCheck)) return existing;

    Object* v = scene()->createObject(bone.name, &bone.transform());
    v->SetActive(false);  // shape, body and hit rule in place before physics sees it
    v->layer = object().layer;
    auto* box = v->addComponent<BoxCollider>();
    box->isTrigger = true;
    box->navigationStatic = false;
    box->size = size * rigScale;
    box->center = center * rigScale;
    auto* body = v->addComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    v->addComponent(kHitCheck);
    v->SetActive(true);
    return v;
}

void ForearmVolumes::Awake() {
    volumes_.clear();
    if (!scene()) return;
    static bool warnedType = false;
    if (!TypeRegistry::get().find(kHitCheck)) {
        if (!warnedType) logWarn("ForearmVolumes: no component type ", kHitCheck, " is registered; punches will hurt no one");
        warnedType = true;
        return;
    }
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) {
        logWarn("ForearmVolumes on ", object().name, ": size must be positive; using the default box");
        size = ForearmVolumes{}.size;
    }
    // The rig makes its bones in its own Awake, which may come after this one.
    float rigScale = 1;
    if (auto* rig = object().getComponent<HumanoidRig>()) {
        rig->build();
        rigScale = rig->height / 1.8f;
    }
    auto* ai = object().getComponent<EnemyAI>();
    for (const char* name : kForearms) {
        Object* bone = findBone(object(), name);
        if (!bone) continue;
        Object* v = volumeOn(*bone, rigScale);
        Component* hit = v->getComponent(kHitCheck);
        peer::set(hit, "eai", Value(&object()));
        peer::set(hit, "damage", Value(damage));
        ValueList tags;
        for (const std::string& t : HitObjectTags) tags.push_back(t);
        peer::set(hit, "HitObjectTags", Value(tags));
        volumes_.push_back(v);
    }
    if (volumes_.empty()) {
        logWarn("ForearmVolumes on ", object().name, ": no forearm bones; this character cannot punch");
        return;
    }
    if (ai && !ai->forearm) ai->forearm = volumes_.front();
}

void ForearmVolumes::disableAll() {
    for (Object* v : volumes_)
        if (findLiveObject(v->id()) == v) peer::setEnabled(peer::find(*v, kHitCheck), false);
}

}  // namespace zn
