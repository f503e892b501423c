#pragma once
// The bot's way through a fight: it walks up behind each enemy that counts for the level
// (crouched near it, so a rear zone does not see it), knocks it out, and fights back when an
// enemy turns on it: with fists (or the hammer), or with the gun the player took, turning
// the camera onto the enemy and firing while the crosshair shows it. Level 1 is played with
// it alone; other levels' tactics use it for their fights.
#include <functional>

#include "engine/core/Math.h"
#include "game/bot/BotTactic.h"

namespace zn {

class EnemyAI;

class HuntEnemies : public BotTactic {
public:
    float approachDistance = 1.1f;  // how far behind an enemy the knock-out is started
    float crouchDistance = 6;       // crouch this close to an enemy that has not seen us
    float gunRange = 12;            // with a gun: how close it comes to an enemy that has seen it
    float aimHeight = 1.1f;         // where on an enemy the crosshair is put, above its feet
    // Which enemies to go for; by default every living one that counts for the level.
    std::function<bool(const EnemyAI&)> wanted;

    void play(BotHands& hands) override;
    // True while an enemy it goes for is still up.
    bool anyLeft() const;

private:
    enum class Phase { Hunting, Striking };
    EnemyAI* pickTarget(const BotHands& hands) const;
    bool counts(const EnemyAI& e) const;

    Phase phase_ = Phase::Hunting;
    double phaseStart_ = 0, lastPunch_ = -10;
    EnemyAI* target_ = nullptr;
};

}  // namespace zn
