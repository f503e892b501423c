#pragma once
// A gun's muzzle flash: shown by each shot, it switches itself off after a moment.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class MuzzleFlash : public Component {
public:
    static void describe(Type<MuzzleFlash>& t);

    float lifetime = 0.06f;  // seconds of game time

    void OnEnable() override;

private:
    Sequence fade();
};

}  // namespace zn
