#pragma once
// Puts a blip 30 units above every tracked object and, for an object farther than
// `switchDistance`, shows a rim blip on the radar's edge in its direction instead. Blips
// switch between the "Radar" layer (seen by the minimap camera) and "Invisible".
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Radar : public Component {
public:
    std::vector<Object*> trackedObjects;
    std::vector<Object*> radarObjects;   // own blips, one per tracked object, same order
    Prefab radarPrefab;                  // a blip: an object with a child "radarSprite"
    std::vector<Object*> borderObjects;  // rim blips, one per tracked object, same order
    float switchDistance = 10;           // the radar's radius in world units
    Object* helpTransform = nullptr;     // turned towards far blips to place rim blips

    static constexpr float kBlipHeight = 30;

    static void describe(Type<Radar>& t);
    void Start() override;
    void FixedUpdate() override;

    void createRadarObjects();

private:
    // The blips go with their tracked objects (a cash pickup taken, a car wrecked), so each
    // is looked up by id before use rather than trusted as a pointer.
    std::vector<uint64_t> radarIds_, borderIds_;
    Object* liveBlip(std::vector<Object*>& blips, const std::vector<uint64_t>& ids, size_t i);
};

}  // namespace zn
