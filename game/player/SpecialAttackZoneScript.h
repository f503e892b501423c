#pragma once
// A trigger volume carried by the player that picks the target of the special attacks:
// the last character of `targetTags` to enter it. Its leaving clears the target and
// greys out the HUD's special-attack button; others leaving change nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class SpecialAttackZoneScript : public Component {
public:
    static void describe(Type<SpecialAttackZoneScript>& t);

    std::vector<std::string> targetTags;
    Object* Special_button = nullptr;  // the HUD's special-attack button
    Object* currentTarget = nullptr;

    void entered(Object& other);
    void left(Object& other);
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void setButton(bool interactable);
};

}  // namespace zn
