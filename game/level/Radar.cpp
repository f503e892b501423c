/*
 * Makes two blips per tracked object at start, one that stays over the object and one for the
 * radar's edge, then picks which of the two is visible at each fixed step by changing layers. The
 * blip lists and the id lists share one index per tracked object, so a slot is emptied but never
 * removed. Each blip is looked up again by id before it is used, because it may have been
 * destroyed since the last step.
 */
#include "game/level/Radar.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/SceneLoader.h"

namespace zn {

void Radar::describe(Type<Radar>& t) {
    t.field("trackedObjects", &Radar::trackedObjects)
        .field("radarObjects", &Radar::radarObjects)
        .field("radarPrefab", &Radar::radarPrefab)
        .requiredWhen("the blip copied above each tracked object", [](const Radar& r) { return !r.trackedObjects.empty(); })
        .field("borderObjects", &Radar::borderObjects)
        .field("switchDistance", &Radar::switchDistance)
        .field("helpTransform", &Radar::helpTransform)
        .op("createRadarObjects", &Radar::createRadarObjects);
}
ZN_COMPONENT(Radar)

void Radar::Start() { createRadarObjects(); }

namespace {

Object* makeBlip(const Prefab& prefab, Object& tracked) {
    const Vec3 p = tracked.transform().position();
    Object* blip = instantiate(prefab, p, Quat{1, 0, 0, 0}, &tracked.transform());
    // The height is set, not added: an object at (4, 2, 7) gets its blip at (4, 30, 7).
    if (blip) blip->transform().setPosition({p.x, Radar::kBlipHeight, p.z});
    return blip;
}

void putOnLayer(Object* blip, int layer) {
    if (!blip) return;
    blip->layer = layer;
    // The sprite child carries a layer of its own, so it is changed together with the blip.
    if (Object* sprite = blip->find("radarSprite")) sprite->layer = layer;
}

}  // namespace

void Radar::createRadarObjects() {
    if (!radarPrefab && !trackedObjects.empty()) logWarn("Radar ", object().name, ": no radarPrefab; no blips");
    for (Object* tracked : trackedObjects) {
        // A missing tracked object keeps its slot so the three lists stay aligned.
        Object* own = tracked && radarPrefab ? makeBlip(radarPrefab, *tracked) : nullptr;
        Object* rim = tracked && radarPrefab ? makeBlip(radarPrefab, *tracked) : nullptr;
        radarObjects.push_back(own);
        borderObjects.push_back(rim);
        // Id 0 marks a slot that got no blip; liveBlip returns null for it without a lookup.
        radarIds_.push_back(own ? own->id() : 0);
        borderIds_.push_back(rim ? rim->id() : 0);
    }
}

Object* Radar::liveBlip(std::vector<Object*>& blips, const std::vector<uint64_t>& ids, size_t i) {
    Object* live = i < ids.size() && ids[i] ? findLiveObject(ids[i]) : nullptr;
    // The stored pointer is only compared, never followed, so a stale one does no harm here.
    if (!live || live != blips[i] || live->destroyed()) {
        blips[i] = nullptr;  // gone with its tracked object: the slot stays, empty
        return nullptr;
    }
    return live;
}

void Radar::FixedUpdate() {
    // Both layer numbers are looked up at the first step and then shared by all radars.
    static const int shown = layerFromName("Radar");
    static const int hidden = layerFromName("Invisible");
    const Vec3 centre = transform().position();
    const size_t n = std::min(radarObjects.size(), borderObjects.size());
    for (size_t i = 0; i < n; ++i) {
        Object* own = liveBlip(radarObjects, radarIds_, i);
        Object* rim = liveBlip(borderObjects, borderIds_, i);
        if (!own || !rim) continue;
        const Vec3 at = own->transform().position();
        // The distance is three-dimensional and runs to the blip, so height counts: 6 across and 8
        // up make 10, which is not above the default switchDistance of 10, and the object's own
        // blip stays visible.
        if (distance(at, centre) > switchDistance) {
            Vec3 dir;
            if (helpTransform) {
                helpTransform->transform().lookAt(at);
                dir = helpTransform->transform().forward();
            } else {
                dir = glm::normalize(at - centre);
            }
            // With the centre at (0, 30, 0), switchDistance 10 and a blip at (30, 30, 40), the
            // direction is (0.6, 0, 0.8) and the rim blip lands at (6, 30, 8).
            rim->transform().setPosition(centre + switchDistance * dir);
            putOnLayer(rim, shown);
            putOnLayer(own, hidden);
        } else {
            putOnLayer(rim, hidden);
            putOnLayer(own, shown);
        }
    }
}

}  // namespace zn
