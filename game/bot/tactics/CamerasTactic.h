#pragma once
// Level 4, the cameras: page through the briefing, put on the police uniform, take the
// cash that lies nearer than any enemy (the east alley's), then the door guard and the
// gunmen in the yard, nearest first, and the cash left in the yard. Every walk between them goes round the security cameras' cones
// (WalkPastCameras); the fights are HuntEnemies', upright once the uniform is on.
#include "game/bot/BotTactic.h"
#include "game/bot/HuntEnemies.h"
#include "game/bot/ReadBriefing.h"
#include "game/bot/WalkPastCameras.h"

namespace zn {

class Disguise;
class EnemyAI;
class MoneyScript;

class CamerasTactic : public BotTactic {
public:
    CamerasTactic();
    void play(BotHands& hands) override;

private:
    MoneyScript* nearestCash(const Vec3& from) const;
    EnemyAI* nearestEnemy(const Vec3& from) const;

    ReadBriefing briefing_;
    WalkPastCameras walk_;
    HuntEnemies hunt_;
    EnemyAI* target_ = nullptr;
    bool midShot_ = false, fought_ = false;
};

}  // namespace zn
