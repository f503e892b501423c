#pragma once
// A hit volume on the player's body or melee weapon. Only the special melee weapon's
// volume deals damage, and only while the player's melee hit window is open; a victim
// then keeps a short protection (0.4 s) against further hits of this kind.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class PlayerScript;

enum class HittingObject { rightHand = 0, leftHand = 1, rightFoot = 2, leftFoot = 3, specialMelee = 4 };

class PlayerAttackCheck : public Component {
public:
    static void describe(Type<PlayerAttackCheck>& t);

    HittingObject hittingObject = HittingObject::rightHand;
    PlayerScript* ps = nullptr;
    std::vector<std::string> targetTags;
    int damage = 50;
    bool showBlood = true;
    bool activateRagdoll = false;

    void entered(Object& other);
    // The hit itself, on the object a collider belongs to.
    void ApplyDamage(Object& victim);
    void OnTriggerEnter(Collider& other) override;
    void Start() override;
};

}  // namespace zn

ZN_ENUM(zn::HittingObject, "rightHand", "leftHand", "rightFoot", "leftFoot", "specialMelee")
