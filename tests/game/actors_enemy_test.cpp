// Enemies: hits and death, the kill report, follow-ups, partner warnings, protected
// characters, gun bursts, punch cycles and car impacts, in loaded scenes.
#include <gtest/gtest.h>

#include "game/actors/EnemyAI.h"
#include "game/actors/HealthManager.h"
#include "game/actors/NPCScript.h"
#include "game/actors/WeaponManagerScript.h"
#include "tests/game/actors_probes.h"

namespace zn::test {
namespace {

// One enemy "e" with 100 health among a level controller, a player and spare objects.
std::string enemyScene(const std::string& enemyFields, int levelEnemies = 5, int defeated = 0,
                       const std::string& extraObjects = "", const std::string& enemyChildren = "") {
    // The parts are joined as raw JSON. The enemy's fields get their leading comma here, and only
    // when there are some; the extra objects and children are pasted as they are, so a caller has
    // to start them with a comma. "spawnMe" and "onMe" start switched off and "offMe" on, so that
    // a follow-up shows as a change.
    return R"({"objects": [
      {"id": "GameManager", "name": "GameManager", "components": [{"type": "ProbeLevel", "levelEnemies": )" +
           std::to_string(levelEnemies) + R"(, "enemiesDefeated": )" + std::to_string(defeated) +
           R"(, "player": "player"}]},
      {"id": "player", "name": "player", "tag": "Player", "position": [0, 0, 5], "components": [{"type": "ProbePlayer"}]},
      {"id": "e", "name": "e", "tag": "Enemy", "components": [
        {"type": "HealthManager", "health": 100}, {"type": "ProbeAnimator"}, {"type": "ProbeNavAgent"},
        {"type": "ProbeFollow"}, {"type": "ProbeRagdoll"},
        {"type": "EnemyAI", "gameManager": "GameManager")" +
           (enemyFields.empty() ? "" : ", " + enemyFields) + R"(}],
       "children": [{"id": "radar", "name": "radarSprite", "components": [{"type": "SpriteRenderer"}]})" +
           enemyChildren + R"(]},
      {"id": "spawnMe", "name": "spawnMe", "active": false},
      {"id": "onMe", "name": "onMe", "active": false},
      {"id": "offMe", "name": "offMe"})" +
           extraObjects + "]}";
}

using EnemyTest = ActorsTest;

TEST_F(EnemyTest, ThreeGunHitsKillWithOneReportAndShutDown) {
    loadText(enemyScene(R"("instantiateObject": ["spawnMe"], "instantiateAfter": ["ThisEnemyKilled"],
                           "disableobject": ["offMe"], "disableAfter": ["ThisEnemyKilledDisableAfter"])"));
    steps(1);
    auto* e = get<EnemyAI>("e");
    auto* hm = get<HealthManager>("e");
    // The third argument asks for a ragdoll: it is false for these hits and true for the later one
    // that expects the ragdoll.
    e->GetHit(40, true, false);
    EXPECT_EQ(hm->health, 60);
    EXPECT_TRUE(e->playerDetected);
    // Being hit is enough to detect the player, and the follower is sent after the player straight
    // away.
    EXPECT_EQ(get<ProbeFollow>("e")->target, obj("player"));
    e->GetHit(40, true, false);
    EXPECT_EQ(hm->health, 20);
    EXPECT_FALSE(e->isDead);
    e->GetHit(40, true, false);
    // Three hits of 40 take 100 to -20, which has to be held at 0.
    EXPECT_EQ(hm->health, 0) << "an enemy's health never stays negative";
    EXPECT_TRUE(e->isDead);
    // The dead enemy gives up its "Enemy" tag, so a lookup by that tag no longer finds it.
    EXPECT_EQ(obj("e")->tag, "Untagged");
    EXPECT_EQ(level()->kills, 1);
    EXPECT_TRUE(anim("e")->flag("Dead"));
    EXPECT_EQ(anim("e")->count("GetHit"), 3);
    // From here on the component is disabled along with its agent and follower, yet direct calls
    // such as GetHit still run on it. That is why the second lethal hit below has any effect.
    EXPECT_FALSE(e->enabled());
    EXPECT_EQ(get<ProbeNavAgent>("e")->speed, 0);
    EXPECT_FALSE(get<ProbeNavAgent>("e")->enabled());
    EXPECT_FALSE(get<ProbeFollow>("e")->enabled());
    EXPECT_FALSE(get<ProbeRagdoll>("e")->isRagdoll) << "the gun does not ask for a ragdoll";
    EXPECT_FALSE(obj("radarSprite")->activeSelf()) << "radar mark hidden";
    int copies = 0;
    for (auto& o : scene().objects())
        if (o->name == "spawnMe" && o->activeSelf()) ++copies;
    EXPECT_EQ(copies, 1);
    EXPECT_FALSE(obj("offMe")->activeSelf());

    // A second lethal hit repeats the shutdown and the deactivations, never the report.
    obj("offMe")->SetActive(true);
    // Both objects are switched back on by hand so that the second hit has something to switch off
    // again.
    obj("radarSprite")->SetActive(true);
    e->GetHit(1000, false, true);
    EXPECT_EQ(level()->kills, 1);
    EXPECT_FALSE(obj("offMe")->activeSelf());
    EXPECT_FALSE(obj("radarSprite")->activeSelf());
    EXPECT_TRUE(get<ProbeRagdoll>("e")->isRagdoll);
    copies = 0;
    for (auto& o : scene().objects())
        if (o->name == "spawnMe" && o->activeSelf()) ++copies;
    EXPECT_EQ(copies, 1) << "templates are copied once";
}

// A blow sounds once: an ordinary hit plays a hit clip, the knock-out only its own heavy clip.
TEST_F(EnemyTest, TheKnockOutSoundsItsOwnClipAloneAndAHitItsHitClip) {
    struct Case {
        bool knockOut;
        std::vector<std::string> heard;
    };
    for (const Case& c : {Case{false, {"punch"}}, Case{true, {"knockout"}}}) {
        loadText(enemyScene(R"("getHitAudio": ["punch"])"));
        steps(1);
        auto* e = get<EnemyAI>("e");
        // The probe is added after the first step, just before the blow, so what it has played
        // comes from that blow alone.
        auto* voice = obj("e")->addComponent<ProbeAudio>();
        // The scene lists only "punch" as a hit clip. The knock-out must not play it as well, so
        // the whole list of clips heard is compared, not just its last entry.
        if (c.knockOut) e->CallGetHitFromAnimator();
        else e->GetHit(40, false, false);
        EXPECT_EQ(voice->played, c.heard) << "knock-out " << c.knockOut;
    }
}

TEST_F(EnemyTest, FollowUpConditionsReadTheCountAfterThisDeath) {
    struct Case {
        const char* what;
        const char* condition;
        // The scene starts with defeatedBefore, and a counted death adds one before the conditions
        // are read: 2 + 1 = 3 meets NumberOfEnemies 3, while 3 + 1 = 4 does not, so the test is
        // for equality and not "at least". AllEnemiesKilled compares with the level's total, 4 + 1
        // = 5.
        int count, levelEnemies, defeatedBefore;
        // When the death is not counted, the condition is still checked, but against the old
        // count: 2 meets 2 and does not meet 3.
        bool increment, expectOn;
    };
    const Case cases[] = {
        {"third defeated meets NumberOfEnemies 3", "NumberOfEnemies", 3, 5, 2, true, true},
        {"fourth defeated misses NumberOfEnemies 3", "NumberOfEnemies", 3, 5, 3, true, false},
        {"the last enemy meets AllEnemiesKilled", "AllEnemiesKilled", 0, 5, 4, true, true},
        {"the one before the last misses AllEnemiesKilled", "AllEnemiesKilled", 0, 5, 3, true, false},
        {"uncounted death compares the unchanged count", "NumberOfEnemies", 2, 5, 2, false, true},
        {"uncounted death never reaches 3 from 2", "NumberOfEnemies", 3, 5, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadText(enemyScene(std::string(R"("enableObject": ["onMe"], "enableAfter": [")") + c.condition +
                                R"("], "numberOfEnemies2": [)" + std::to_string(c.count) +
                                R"(], "incrementEnemiesKilled": )" + (c.increment ? "true" : "false"),
                            c.levelEnemies, c.defeatedBefore));
        steps(1);
        // One hit far above the 100 health, so the follow-ups run within this call and no step is
        // needed before the check.
        get<EnemyAI>("e")->GetHit(1000, false, false);
        EXPECT_EQ(obj("onMe")->activeSelf(), c.expectOn);
        // The probe counts reports made in this scene, not the enemies that were already defeated
        // when it was loaded.
        EXPECT_EQ(level()->kills, c.increment ? 1 : 0);
    }
}

TEST_F(EnemyTest, PartnersAreWarnedAsAlertPartnersAfterSays) {
    struct Case {
        const char* setting;
        // Whether partners are warned by detection and by a hit. "Killed" in fact answers to a
        // hit: the 10 damage used below leaves the enemy alive with 90.
        bool onDetection, onHit;
    };
    const Case cases[] = {{"Killed", false, true}, {"PlayerDetected", true, false}, {"Both", true, true}, {"None", false, false}};
    const std::string partners = R"(,
      {"id": "mate", "name": "mate", "tag": "Enemy", "components": [{"type": "HealthManager"}, {"type": "ProbeAnimator"},
        {"type": "ProbeFollow"}, {"type": "EnemyAI", "gameManager": "GameManager", "startAnim": "Sit"}]},
      {"id": "ped", "name": "ped", "tag": "NPC", "components": [{"type": "HealthManager"}, {"type": "ProbeAnimator"},
        {"type": "NPCScript", "gameManager": "GameManager"}]})";
    for (const Case& c : cases) {
        for (bool byHit : {false, true}) {
            SCOPED_TRACE(std::string(c.setting) + (byHit ? " hit" : " detection"));
            loadText(enemyScene(std::string(R"("partners": ["mate", "ped"], "alertPartnersAfter": ")") + c.setting + "\"",
                                5, 0, partners));
            steps(1);
            auto* e = get<EnemyAI>("e");
            if (byHit) e->GetHit(10, false, false);
            else e->AlertPartners();
            const bool expect = byHit ? c.onHit : c.onDetection;
            EXPECT_EQ(get<EnemyAI>("mate")->playerDetected, expect);
            // A warned enemy partner is sent after the player at once, while the pedestrian only
            // gets its panic flag.
            EXPECT_EQ(get<ProbeFollow>("mate")->target, expect ? obj("player") : nullptr);
            EXPECT_EQ(anim("ped")->flag("PanicStand"), expect);
            if (expect) {
                // The partner was loaded with a start animation, "Sit", and the warning has to end
                // it, or it would stay seated while in pursuit.
                EXPECT_FALSE(anim("mate")->flag("StartAnim"));
            }
            // Only a warning caused by a hit sets this flag. A detection leaves it false even
            // where the partners were warned.
            EXPECT_EQ(e->partnersAlerted, byHit && c.onHit);
        }
    }
}

TEST_F(EnemyTest, KilledWarnsAtTheFirstHitOnlyAndThePedestrianFleesFiveSecondsLater) {
    loadText(enemyScene(R"("partners": ["ped"], "alertPartnersAfter": "Killed")", 5, 0, R"(,
      {"id": "safe", "name": "safe", "position": [20, 0, 0]},
      {"id": "ped", "name": "ped", "tag": "NPC", "components": [{"type": "HealthManager"}, {"type": "ProbeAnimator"},
        {"type": "ProbeFollow"}, {"type": "ProbeNavAgent"}, {"type": "NPCScript", "gameManager": "GameManager", "safePoints": ["safe"]}]})"));
    steps(1);
    get<EnemyAI>("e")->GetHit(10, false, false);
    auto* ped = get<NPCScript>("ped");
    // The two waits, 4.9 s and then 0.2 s, put the delay between 4.9 and 5.1 s. Checking only the
    // end would let a flight that starts at once pass.
    seconds(4.9f);
    EXPECT_FALSE(ped->isRunToSafe);
    seconds(0.2f);
    EXPECT_TRUE(ped->isRunToSafe);
    EXPECT_EQ(get<ProbeFollow>("ped")->target, obj("safe"));
    // The flag is cleared by hand so that a second warning would show as a change. The wait of 6 s
    // after the second hit is longer than the 5 s delay, so a late flight would be caught too.
    ped->isRunToSafe = false;
    get<EnemyAI>("e")->GetHit(10, false, false);
    seconds(6);
    EXPECT_FALSE(ped->isRunToSafe) << "hits after the first warn nobody";
}

TEST_F(EnemyTest, AProtectedCharacterFailsTheLevelOneSecondAfterEveryHit) {
    loadText(enemyScene(R"("levelFailIfKilled": true)"));
    steps(1);
    auto* e = get<EnemyAI>("e");
    e->GetHit(5, false, false);
    // The failure comes by delay, between 0.9 and 1.1 s after the hit, and not within the hit
    // itself.
    seconds(0.9f);
    EXPECT_EQ(level()->failures, 0);
    seconds(0.2f);
    EXPECT_EQ(level()->failures, 1) << "a graze fails the level although it survives";
    EXPECT_FALSE(e->isDead);
    e->GetHit(5, false, false);
    seconds(1.1f);
    // The second hit brings a failure of its own; the earlier one does not use up the rule.
    EXPECT_EQ(level()->failures, 2);
}

TEST_F(EnemyTest, GunmanFiresABurstOfThreeThenOneEveryFiveSeconds) {
    loadText(enemyScene(R"("autoTargetPlayer": true, "turnSpeed": 0)", 5, 0, "", R"(,
      {"id": "gun", "name": "gun", "components": [{"type": "WeaponManagerScript"}]})"));
    get<ProbeNavAgent>("e")->remainingDistance = 1;  // in reach
    // Set by hand, so that the gunman counts as on target without a real line of fire having to be
    // worked out in the scene.
    get<WeaponManagerScript>("gun")->lookingAtEnemy = true;
    // This step already belongs to the burst: with the two that follow it makes the three steps
    // for three shots.
    steps(1);
    EXPECT_TRUE(anim("e")->flag("Aim"));
    steps(2);
    EXPECT_EQ(anim("e")->count("Fire"), 3) << "three consecutive steps on target";
    // The waits bracket the shots between bursts. The fourth comes between 4.9 and 5.1 s after the
    // burst, and the fifth between 9.9 and 10.2 s, about 5 s after the fourth.
    seconds(4.9f);
    EXPECT_EQ(anim("e")->count("Fire"), 3);
    seconds(0.2f);
    EXPECT_EQ(anim("e")->count("Fire"), 4);
    seconds(4.8f);
    EXPECT_EQ(anim("e")->count("Fire"), 4);
    seconds(0.3f);
    EXPECT_EQ(anim("e")->count("Fire"), 5);
    // Moving the reported distance from 1 to 5 takes the player out of reach, and one step is
    // enough to lower the aim.
    get<ProbeNavAgent>("e")->remainingDistance = 5;
    steps(1);
    EXPECT_FALSE(anim("e")->flag("Aim"));
    // It faces the player about the vertical axis only.
    const Vec3 fwd = obj("e")->transform().forward();
    // The enemy stands at the origin and the player at z 5, so facing the player means forward is
    // (0, 0, 1).
    EXPECT_NEAR(fwd.z, 1, 1e-3);
    EXPECT_NEAR(fwd.y, 0, 1e-3);
}

TEST_F(EnemyTest, ThugSquaresUpThenPunchesOnTheCycleUntilDeath) {
    loadText(enemyScene(R"("autoTargetPlayer": true, "reHitTime": 1, "turnSpeed": 240)"));
    obj("e")->transform().setEulerAngles({0, 180, 0});  // its back to the player
    get<ProbeNavAgent>("e")->remainingDistance = 1;
    steps(1);
    EXPECT_TRUE(anim("e")->flag("FightStance"));
    // The forward z starts at -1. A single step has to raise it a little, which shows that turning
    // has begun.
    EXPECT_GT(obj("e")->transform().forward().z, -0.999f) << "turning, not snapping";
    EXPECT_EQ(anim("e")->count("Punch"), 0);
    // The first punch waits for the reHitTime of 1 s: none after 0.9 s in the stance, one by 1.1
    // s.
    seconds(0.9f);
    EXPECT_EQ(anim("e")->count("Punch"), 0) << "no punch before the wind-up time";
    seconds(0.2f);
    EXPECT_EQ(anim("e")->count("Punch"), 1);
    // Half a turn at 240 degrees a second takes 0.75 s, so it is over by now.
    EXPECT_GT(obj("e")->transform().forward().z, 0.5f) << "it has turned to face the player";
    seconds(1.0f);
    // Punch and HitStick take turns about a second apart, so this one ends the cycle that began
    // with the first punch.
    EXPECT_EQ(anim("e")->count("HitStick"), 1);
    get<ProbeNavAgent>("e")->remainingDistance = 5;
    seconds(1.0f);
    // Out of reach the stance is dropped, but the timed cycle keeps going and brings the second
    // punch.
    EXPECT_FALSE(anim("e")->flag("FightStance"));
    EXPECT_EQ(anim("e")->count("Punch"), 2) << "the cycle runs on out of reach";
    get<EnemyAI>("e")->GetHit(1000, false, false);
    seconds(5);
    // Death comes after the second punch and before its HitStick. Five seconds are enough for
    // several more cycles, yet only the HitStick still owed arrives and no third punch starts.
    EXPECT_EQ(anim("e")->count("Punch"), 2);
    EXPECT_EQ(anim("e")->count("HitStick"), 2) << "the cycle under way still ends";
}

TEST_F(EnemyTest, PunchWindowAndHitProtectionTimes) {
    loadText(enemyScene(""));
    steps(1);
    auto* e = get<EnemyAI>("e");
    e->SetHittingTrue();
    // The window closes by itself between 1.4 and 1.6 s after it was opened.
    seconds(1.4f);
    EXPECT_TRUE(e->hitting);
    seconds(0.2f);
    EXPECT_FALSE(e->hitting);
    // Opened again so that the hit below meets an open window; no time passes, so the timer cannot
    // be what closes it.
    e->SetHittingTrue();
    e->GetHit(1, false, false);
    EXPECT_FALSE(e->hitting) << "a hit closes the window at once";
    e->SetCanBeHit();
    // The call does not make the enemy hittable at once: canBeHit is still false after 0.3 s and
    // true by 0.5 s.
    seconds(0.3f);
    EXPECT_FALSE(e->canBeHit);
    seconds(0.2f);
    EXPECT_TRUE(e->canBeHit);
}

TEST_F(EnemyTest, CarImpactKillsAndRagdollsOnlyAboveOneUnitPerSecond) {
    // One speed on each side of the limit, each in a freshly loaded scene, so the slow contact
    // cannot affect the fast one.
    for (float speed : {0.5f, 2.0f}) {
        SCOPED_TRACE(speed);
        loadText(enemyScene("", 5, 0, R"(,
          {"id": "car", "name": "car", "tag": "PlayerCar"})"));
        steps(1);
        // The contact is reported directly with its speed, so no physics has to bring the car to
        // the enemy. The car object matters for its "PlayerCar" tag.
        get<EnemyAI>("e")->OnBodyContact(*obj("car"), speed);
        const bool kill = speed > 1;
        EXPECT_EQ(get<EnemyAI>("e")->isDead, kill);
        // The slow contact must leave no trace, neither a ragdoll nor a reported kill, while the
        // fast one brings both along with the death.
        EXPECT_EQ(get<ProbeRagdoll>("e")->isRagdoll, kill);
        EXPECT_EQ(level()->kills, kill ? 1 : 0);
    }
}

}  // namespace
}  // namespace zn::test
