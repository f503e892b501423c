#pragma once
// A HUD button whose icon tells which of several things is shown now: the WEAPON button
// wears the icon of the attack button the weapon mode shows (fists, hammer or gun), the
// driving-style button the icon of the steering controls on screen (wheel or buttons).
// Every frame `icon`'s Image takes the sprite at the place of the first of `objects`
// that is active itself; with none active the icon keeps its sprite.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ShownIcon : public Component {
public:
    Object* icon = nullptr;
    std::vector<Object*> objects;
    std::vector<std::string> sprites;  // one per object

    static void describe(Type<ShownIcon>& t);
    void OnEnable() override { follow(); }
    void LateUpdate() override { follow(); }

private:
    void follow();
};

}  // namespace zn
