#pragma once
// One menu item's tween, played by name after `delay` seconds so the menu's items come in
// one after another.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class PlayUIAnim : public Component {
public:
    float delay = 0;

    static void describe(Type<PlayUIAnim>& t);
    // Toggles the tween on this object: opens the item when closed, closes it when open.
    void PlayAnim();
};

}  // namespace zn
