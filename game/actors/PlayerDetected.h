#pragma once
// A vision zone of an enemy or a camera rig: a front cone that needs a clear line of
// sight, a rear zone that notices an upright player close behind, a security camera that
// fails the level, or a run-on-sight character that runs off while the level fails.
// Each zone fires once and then switches its own object off.
#include "engine/core/TypeRegistry.h"

namespace zn {

enum class VisionType : int32_t { FrontVision = 0, RearVision = 1, Camera = 2, RunOnSight = 3 };

class PlayerDetected : public Component {
public:
    static void describe(Type<PlayerDetected>& t);

    Object* parentEnemyObject = nullptr;
    VisionType visionType = VisionType::FrontVision;
    Object* caughtText = nullptr;
    Object* runOnSightTarget = nullptr;
    bool castLine = false;
    Object* hitObject = nullptr;  // the object of the last line-of-sight hit
    Object* playerScript = nullptr;  // the player object, found at scene load
    float initialNMASpeed = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void OnTriggerEnter(Collider& c) override;
    void OnTriggerStay(Collider& c) override;
    void OnTriggerExit(Collider& c) override;
    // Trigger contacts of the zone with another collider's object.
    void OnZoneEnter(Object& other);
    void OnZoneStay(Object& other);
    void OnZoneExit(Object& other);

    void AlertEnemy();

private:
    void detect(Object& detected);
    Component* level();
};

}  // namespace zn

ZN_ENUM_VALUES(zn::VisionType, {"FrontVision", 0}, {"RearVision", 1}, {"Camera", 2}, {"RunOnSight", 3})
