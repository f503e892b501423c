#pragma once
// A route follower without navigation (a walker, a traffic car): it drives forward along
// its facing at `speed` and turns about the vertical axis to face its current target;
// touching the marker (tagged "target") of its current target moves it on to the next
// target by its walk type.
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace zn {

class FollowList : public Component {
public:
    enum class WalkType {
        ReverseSequence = 0,  // a marker changes nothing
        RestartAgain = 1,     // after the last target: back to the first, heading for the second
        Loop = 2,             // after the last target: head for the first
    };

    static void describe(Type<FollowList>& t);

    Object* WP_Manager = nullptr;  // its children are the targets, for KidsFill
    std::vector<Object*> Targets;
    float speed = 3;
    int currentTarget = 0;
    WalkType _walkType = WalkType::ReverseSequence;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Picks the starting target: the nearest, except that a first target at distance 0
    // never keeps the choice (the next one is taken whatever its distance).
    void Distancesssss();
    // Targets := the children of WP_Manager, in order.
    void KidsFill();

    // Whether a "target" marker belongs to the current target (is it, or lies under it).
    bool reachedCurrent(const Object& marker) const;
};

}  // namespace zn

ZN_ENUM(zn::FollowList::WalkType, "ReverseSequence", "RestartAgain", "Loop")
