#pragma once
// A breakable prop (a fuse box, say): gunshots and hammer swings knock 2.5 off its health;
// the first hit that finds it at 1 or less breaks it, which switches scene objects on and
// off, can move the objective arrows on and can put out a building's glow.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class GameManager;
class MeshRenderer;

class PropHealth : public Component {
public:
    static void describe(Type<PropHealth>& t);

    static constexpr float kDamagePerHit = 2.5f;
    static constexpr float kBreakAtOrBelow = 1.0f;

    GameManager* gameManager = nullptr;
    float propHealth = 0;
    bool updateArrow = false;
    std::vector<Object*> enabledObjects;
    std::vector<Object*> disabledObjects;
    bool isDestroyed = false;
    AudioClip hitSound;  // played on the prop's audio source by every hit that does not break it
    MeshRenderer* supermarketEnvironment = nullptr;  // its glow goes out when the prop breaks

    // One hit, from the player's gun (tag "FuseBox") or a hammer swing.
    void Ondamage();
    void OnTriggerEnter(Collider& other) override;

private:
    void breakProp();
};

}  // namespace zn
