// Shooter-kit characters: CharacterHealth's rules and the kit's motor, fighter and
// investigation components firing real shots through hit registration.
#include <gtest/gtest.h>

#include "game/actors/CharacterHealth.h"
#include "packages/shooter/AIFighter.h"
#include "packages/shooter/AIInvestigation.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/ShooterWeapon.h"
#include "tests/game/actors_probes.h"

namespace zn::test {
namespace {

using ShooterTest = ActorsTest;

// A shooter-AI enemy "s" (fighter and investigation disabled unless `aiOn`) and a player
// body 10 units in front of it: by default a shooter-kit body with its own CharacterHealth.
const char* const kShooterBody = R"({"type": "CharacterMotor"}, {"type": "CharacterHealth"})";
// The scene is spliced together as text, so the arguments must be valid JSON fragments.
// `healthFields` takes fields without a leading comma; one is added only when the string isn't
// empty. `playerBody` must hold at least one component, because a comma and the Rigidbody follow
// it. `levelEnemies` and `defeated` set how many kills the level still needs.
std::string shooterScene(const std::string& healthFields, bool aiOn = false, int levelEnemies = 5, int defeated = 0,
                         const std::string& playerBody = kShooterBody) {
    const std::string on = aiOn ? "true" : "false";
    return R"({"objects": [
      {"id": "GameManager", "name": "GameManager", "components": [{"type": "ProbeLevel", "player": "player", "levelEnemies": )" +
           std::to_string(levelEnemies) + R"(, "enemiesDefeated": )" + std::to_string(defeated) + R"(}]},
      {"id": "player", "name": "player", "tag": "Player", "position": [0, 0, 10], "components": [
        )" + playerBody + R"(, {"type": "Rigidbody", "isKinematic": true},
        {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2}]},
      {"id": "n1", "name": "n1", "components": [{"type": "ProbeNote", "label": "foran"}]},
      {"id": "n2", "name": "n2", "components": [{"type": "ProbeNote", "label": "last"}]},
      {"id": "drop", "name": "drop", "active": false, "components": [{"type": "ProbeNote", "label": "copy"}]},
      {"id": "car", "name": "car", "tag": "PlayerCar"},
      {"id": "hammer", "name": "hammer", "tag": "Hammer"},
      {"id": "s", "name": "s", "tag": "Enemy", "components": [
        {"type": "CharacterMotor", "isEquipped": true},
        {"type": "AIFighter", "enabled": )" + on + R"(}, {"type": "AIInvestigation", "enabled": )" + on + R"(},
        {"type": "CharacterHealth", "instantiateObject": ["drop"],
         "eventSystemForan": [{"target": "n1", "component": "ProbeNote", "operation": "Note"}],
         "eventSystem": [{"target": "n2", "component": "ProbeNote", "operation": "Note"}])" +
           (healthFields.empty() ? "" : ", " + healthFields) + R"(}],
       "children": [{"name": "radarSprite", "components": [{"type": "SpriteRenderer"}]},
                    {"name": "gun", "position": [0, 1.2, 0.5], "components": [{"type": "ShooterWeapon", "damage": 30}]}]}]})";
}

// The contact handler is called directly with a chosen speed, so the car needs neither a collider
// nor motion. The limit itself is covered: at 3.0 the enemy keeps its 100 health, at 3.5 it drops
// to 0 and counts as one kill for the level.
TEST_F(ShooterTest, ACarKillsOnlyAboveThreeUnitsPerSecond) {
    for (float speed : {3.0f, 3.5f}) {
        SCOPED_TRACE(speed);
        loadText(shooterScene(""));
        steps(1);
        auto* h = get<CharacterHealth>("s");
        h->OnContactBegin(*obj("car"), speed);
        const bool dies = speed > 3;
        EXPECT_EQ(h->Health, dies ? 0 : 100);
        EXPECT_EQ(level()->increments, dies ? 1 : 0);
        EXPECT_EQ(obj("radarSprite")->activeSelf(), !dies);
        EXPECT_FALSE(get<CharacterMotor>("s")->isAlive == dies);
        // This waits just past the delay. The survivor of the 3.0 case goes through the same wait,
        // so a deactivation that ignored health would show up there.
        seconds(5.1f);
        EXPECT_EQ(obj("s")->activeSelf(), !dies) << "deactivated 5 s after death";
    }
}

// The swing starts on the player's CharacterHealth while the contact goes to the enemy's, so the
// state has to carry from one character to the other. Both contacts have speed 0, which leaves the
// swing as the only difference between them.
TEST_F(ShooterTest, AHammerKillsOnlyDuringTheSwing) {
    loadText(shooterScene(""));
    steps(1);
    auto* h = get<CharacterHealth>("s");
    h->OnContactBegin(*obj("hammer"), 0);
    EXPECT_EQ(h->Health, 100);
    get<CharacterHealth>("player")->MeleeAttackStart();
    h->OnContactBegin(*obj("hammer"), 0);
    EXPECT_EQ(h->Health, 0);
}

TEST_F(ShooterTest, NPCAttackDrawsTheWeaponEvenAtZeroDamage) {
    loadText(shooterScene(R"("NPC_attack": true)"));
    // The scene gives the enemy an equipped weapon; unless it is put away first, the check for the
    // draw would hold without one.
    get<CharacterMotor>("s")->isEquipped = false;
    steps(1);
    get<CharacterHealth>("s")->Deal(0);
    EXPECT_TRUE(get<AIFighter>("s")->enabled());
    EXPECT_TRUE(get<AIInvestigation>("s")->enabled());
    EXPECT_TRUE(get<CharacterMotor>("s")->isEquipped);
    EXPECT_EQ(get<CharacterHealth>("s")->Health, 100);
}

TEST_F(ShooterTest, RegenerationStopsAtMaxHealthAndReportsRealChangesOnly) {
    loadText(shooterScene(R"("Health": 95, "Regeneration": 10)"));
    std::vector<float> changes;
    get<CharacterHealth>("s")->Changed.push_back([&](float v) { changes.push_back(v); });
    seconds(1.0f);
    EXPECT_EQ(get<CharacterHealth>("s")->Health, 100);
    // The 5 missing points are regained within the first second. The count taken here must not
    // grow during the next one, which catches an update that keeps reporting 100.
    const size_t n = changes.size();
    EXPECT_GT(n, 0u);
    EXPECT_EQ(changes.back(), 100);
    seconds(1.0f);
    EXPECT_EQ(changes.size(), n) << "no change reported at the cap";
}

TEST_F(ShooterTest, LastKillRunsForanThenCopiesThenTheLevelEvents) {
    // Four of the five enemies are already defeated, so this kill is the one that also sets off
    // the level's last events.
    loadText(shooterScene("", false, 5, 4));
    steps(1);
    // Clearing after the first step leaves only the notes made by the death to compare.
    // `copy:enabled` comes from a copy of the inactive `drop` object.
    ProbeNote::notes.clear();
    int died = 0;
    get<CharacterHealth>("s")->Died.push_back([&] { ++died; });
    get<CharacterHealth>("s")->Deal(500);
    EXPECT_EQ(ProbeNote::notes, (std::vector<std::string>{"foran", "copy:enabled", "last"}));
    EXPECT_EQ(died, 1);
    get<CharacterMotor>("s")->Die();
    EXPECT_EQ(died, 1) << "Died is raised once";
}

TEST_F(ShooterTest, ThePlayersBodyDiesWithoutLevelRules) {
    loadText(shooterScene(""));
    steps(1);
    int died = 0;
    get<CharacterHealth>("player")->Died.push_back([&] { ++died; });
    get<CharacterHealth>("player")->Deal(100);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(level()->increments, 0);
    // Six seconds outlast the 5 s after which a dead enemy is deactivated, so a player still
    // active here has escaped that rule.
    seconds(6);
    EXPECT_TRUE(obj("player")->activeSelf());
    EXPECT_EQ(CharacterHealth::Get(obj("player")), get<CharacterHealth>("player"));
    get<CharacterHealth>("player")->Heal(50);
    EXPECT_TRUE(get<CharacterMotor>("player")->isAlive) << "healing resurrects";
    EXPECT_FALSE(get<CharacterHealth>("player")->isDead);
    get<CharacterHealth>("player")->setEnabled(false);
    EXPECT_FALSE(CharacterHealth::Contains(obj("player")));
}

TEST_F(ShooterTest, AFightersShotsHurtThePlayerBodyOfTheCharacterKit) {
    // The levels' player has no CharacterHealth: its controller's damage operation takes
    // the shot (ProbePlayer stands in for the controller).
    loadText(shooterScene("", true, 5, 0, R"({"type": "ProbePlayer"})"));
    seconds(2);
    EXPECT_GT(get<ShooterWeapon>("gun")->shotsFired, 0);
    // Health is tied to the shot count: one shot must leave 70, two must leave 40. A miss, a
    // double hit or a different damage value breaks the equality.
    EXPECT_EQ(get<ProbePlayer>("player")->health, 100 - 30 * get<ShooterWeapon>("gun")->shotsFired);
}

TEST_F(ShooterTest, TheFighterStaysIdleWhileDisabledAndShootsThePlayerWhenEnabled) {
    loadText(shooterScene("", false));
    // The disabled phase is the baseline: with the player 10 units straight ahead, two seconds
    // must pass without a shot or any movement. The second half changes nothing but the two
    // enabled flags.
    seconds(2);
    auto* playerHealth = get<CharacterHealth>("player");
    EXPECT_EQ(playerHealth->Health, 100);
    EXPECT_EQ(get<ShooterWeapon>("gun")->shotsFired, 0);
    EXPECT_EQ(obj("s")->transform().position(), Vec3(0, 0, 0));

    get<AIFighter>("s")->setEnabled(true);
    get<AIInvestigation>("s")->setEnabled(true);
    seconds(2);
    EXPECT_TRUE(get<AIFighter>("s")->canSeeTarget);
    EXPECT_GT(get<ShooterWeapon>("gun")->shotsFired, 0);
    EXPECT_LT(playerHealth->Health, 100) << "the shots go through CharacterHealth.Deal";
    EXPECT_GT(obj("s")->transform().position().z, 0.5f) << "it closes in to fighting distance";
}

TEST_F(ShooterTest, APlayerWhoRunsAcrossTheAimIsNotHit) {
    // The player sprints sideways at 8 units per second, 6 units away: faster than a
    // fighter turning at 60 degrees per second follows, not faster than an instant one.
    for (float turn : {60.0f, 0.0f}) {
        SCOPED_TRACE(turn);
        loadText(shooterScene("", true));
        // A turn speed of 0 means turning at once. That pass is the control: it shows the same run
        // can be hit, so the miss at 60 comes from the turn limit.
        get<AIFighter>("s")->turnSpeed = turn;
        get<AIInvestigation>("s")->setEnabled(false);
        Object* p = obj("player");
        // One hundred steps of 0.16 units carry the player from x = -8 to x = 7.84. Seen from the
        // origin, its direction changes fastest at x = 0, by 8 / 6 radians or about 76 degrees per
        // second, which is more than the 60 allowed.
        for (int i = 0; i < 100; ++i) {
            p->transform().setPosition(Vec3(-8 + 0.16f * float(i), 0, 6));
            steps(1);
        }
        if (turn > 0) {
            EXPECT_EQ(get<CharacterHealth>("player")->Health, 100);
        } else {
            EXPECT_LT(get<CharacterHealth>("player")->Health, 100);
        }
    }
}

}  // namespace
}  // namespace zn::test
