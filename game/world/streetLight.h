#pragma once
// A street lamp that is lit while the player stands in its zone: the Light on its own
// object comes on when a "Player" collider enters and goes off when the last one leaves;
// an AudioSource on the same object (the ballast's hum) plays while it is lit.
#include "engine/core/TypeRegistry.h"

namespace zn {

class streetLight : public Component {
public:
    static void describe(Type<streetLight>& t);

    int playersInside = 0;  // "Player" colliders in the zone now

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace zn
