#pragma once
// Desktop keys for on-screen controls: each key in `keys` works the button at the same
// index in `buttons` as a finger would (down when the key goes down, up and click when it
// comes up), so a tap button clicks on release and a hold button is held with the key.
// Like a finger, a key reaches only a control that is shown and not covered: one key
// bound to the pause button and the pause panel's resume button works whichever of the
// two is on top.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class HudKeys : public Component {
public:
    std::vector<std::string> keys;
    std::vector<Object*> buttons;

    static void describe(Type<HudKeys>& t);
    void Start() override;
    void Update() override;

private:
    std::vector<bool> held_;  // the button at this index took the key's press
};

}  // namespace zn
