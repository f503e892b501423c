#pragma once
// A HUD element that snaps its top and right edges onto its anchors (offsetMax 0, 0) at
// start and again 0.25 s later, after the layout of the first frames has settled.
#include "engine/core/TypeRegistry.h"

namespace zn {

class setPosition : public Component {
public:
    static void describe(Type<setPosition>& t);
    void Start() override;
    Sequence snapAgain();

private:
    void snap();
};

}  // namespace zn
