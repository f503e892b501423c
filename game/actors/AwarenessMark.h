#pragma once
// The mark over an enemy's head while the player sneaks (crouches): a grey diamond while it
// knows nothing, a yellow one growing while the player stands in its field of view
// (suspicious), a red "!" once it has seen the player (alerted). The alert shows for a
// moment even when the player is not sneaking. Read from the enemy's vision zones and its
// EnemyAI every frame, drawn or not, so the moment of the alert is the game's own and a
// run that draws only some frames shows what a run drawing all of them shows. EnemyAI adds one.
#include "engine/render/EffectRenderer.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

enum class Awareness : int32_t { Unaware = 0, Suspicious = 1, Alerted = 2 };

class AwarenessMark : public EffectRenderer {
public:
    static void describe(Type<AwarenessMark>& t);

    float height = 2.2f;        // above the enemy's feet, when it has no head bone
    float size = 0.16f;         // half the mark's height in metres
    float alertShowSeconds = 2; // the "!" stays this long after the alert

    Awareness state() const;
    void LateUpdate() override;
    // Whether the mark is drawn now (player sneaking, or a fresh alert) and the enemy alive.
    bool shown() const;
    void buildEffects(const EffectCamera& camera, std::vector<EffectBatch>& out) override;

private:
    Awareness last_ = Awareness::Unaware;
    double alertedAt_ = -1e9;
};

}  // namespace zn
