// What the player's attacks touch: the special zone's target, melee protection against
// shots, the view ray and the crosshair, the enemy forearm rule, the sight list and the
// destination zone, through the arena's physics.
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/CharacterHealth.h"
#include "packages/shooter/AIFighter.h"
#include "packages/shooter/CharacterMotor.h"
#include "engine/ui/Button.h"
#include "game/level/GameManager.h"
#include "game/player/HitCheck.h"
#include "game/player/PlayerAttackCheck.h"
#include "game/player/PlayerScript.h"
#include "game/player/SpecialAttackZoneScript.h"
#include "game/player/Victims.h"
#include "packages/character/ByName.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/WeaponInventory.h"
#include "game/player/PlayerWeaponScript.h"
#include "tests/game/player/PlayerArena.h"
#include "tests/game/player/PlayerStandIns.h"

namespace zn::test {
namespace {

// Checks what the player's and the enemies' attacks touch, either by moving bodies through the
// arena's triggers or by calling a hit volume's entered() directly to test its rules alone. Shots
// are aimed by placing the camera, then fired through PlayerScript or the held weapon, and results
// are read from health values, crosshair objects and the log. Moves and aims are followed by a few
// steps where triggers or the crosshair must react. Most tests first let the scene settle for a
// few steps, and gun tests must call holdPistol before firing.
class HitsTest : public PlayerArenaTest {
protected:
    void put(Object* o, Vec3 p) { o->transform().setPosition(p); }
    int health(Object* o) { return victims::health(o, -1); }
    bool specialButtonOn() { return find("Special_button")->getComponent<Button>()->interactable; }
    PlayerAttackCheck* hammer() {
        return player->find("MeleeWeaponMesh/HammerCollider")->getComponent<PlayerAttackCheck>();
    }
    // Slot 1 is the pistol with 25 damage a shot. Selecting it in the inventory does not stand in
    // for showing GunMesh, so both are done here.
    void holdPistol() {
        player->getComponent<WeaponInventory>()->changeWeapon(1);
        ps->GunMesh->SetActive(true);
    }
};

// Follows two enemies through the zone: the latest to enter becomes the target, and when that one
// leaves the target is cleared instead of falling back to the one still inside. The button follows
// the target.
TEST_F(HitsTest, SpecialZoneTargetsTheLastCharacterToEnter) {
    steps(2);
    EXPECT_EQ(ps->saz->currentTarget, nullptr);
    put(enemy, {0, 0, 1.0f});
    // Each move is followed by steps because enter and exit events arrive only when physics runs.
    steps(2);
    EXPECT_EQ(ps->saz->currentTarget, enemy);
    EXPECT_TRUE(specialButtonOn());
    put(enemy2, {0.3f, 0, 1.2f});
    steps(2);
    EXPECT_EQ(ps->saz->currentTarget, enemy2) << "the last to enter replaces the first";
    put(enemy2, {6, 0, 20});
    steps(2);
    EXPECT_EQ(ps->saz->currentTarget, nullptr) << "no target, although the first is still inside";
    EXPECT_FALSE(specialButtonOn());
    // The first enemy's exit comes when there is already no target, and must leave it that way.
    put(enemy, {0, 0, 20});
    steps(2);
    EXPECT_EQ(ps->saz->currentTarget, nullptr);
}

TEST_F(HitsTest, SpecialMeleeHitsKeepAShortProtectionThatShotsIgnore) {
    steps(2);
    // Two hammer hits within 0.4 s count once.
    ps->meleeHitting = true;
    // Calling entered() directly skips the trigger, so the time between hits is exactly what the
    // test sets. One hit takes 50 of the enemy's 100.
    hammer()->entered(*enemy);
    seconds(0.2f);
    hammer()->entered(*enemy);
    EXPECT_EQ(health(enemy), 50);
    seconds(0.3f);
    // This is 0.5 s after the hit that counted but only 0.3 s after the ignored one, so it also
    // shows that an ignored hit does not restart the 0.4 s protection.
    hammer()->entered(*enemy);
    EXPECT_EQ(health(enemy), 0) << "after 0.4 s the enemy can be hit again";

    // Two shots within 0.4 s both land.
    holdPistol();
    put(enemy2, {0, 0, 4});
    steps(1);
    aimCamera({0, 1.2f, 1}, {0, 1.0f, 4});
    victims::setCanBeHit(victims::enemy(enemy2));
    ps->WeaponFire();
    // Only two steps pass between the shots, far less than the 0.4 s that would block a second
    // hammer hit.
    steps(2);
    aimCamera({0, 1.2f, 1}, {0, 1.0f, 4});  // the recoil has handed the camera back to the follow camera
    ps->WeaponFire();
    // 100 - 25 - 25 = 50; a protected second shot would have left 75.
    EXPECT_EQ(health(enemy2), 50) << "pistol damage 25, twice";
    EXPECT_NE(log.find("COllider:Thug 2"), std::string::npos) << log;
}

// Takes away one condition at a time: the open window, the right kind of volume, then a listed
// tag. The same enemy is used throughout, so any hit that slipped through would remain visible in
// its health.
TEST_F(HitsTest, HammerDealsDamageOnlyInsideTheHitWindowAndHandsNever) {
    steps(2);
    ps->meleeHitting = false;
    hammer()->entered(*enemy);
    EXPECT_EQ(health(enemy), 100) << "window closed";

    ps->meleeHitting = true;
    // The window is open here, so the volume's kind is the only thing that can refuse these four
    // hits.
    for (HittingObject part : {HittingObject::rightHand, HittingObject::leftHand, HittingObject::rightFoot,
                               HittingObject::leftFoot}) {
        hammer()->hittingObject = part;
        hammer()->entered(*enemy);
    }
    EXPECT_EQ(health(enemy), 100) << "hand and foot volumes never deal damage";

    // Back to the kind that does deal damage, so that the tag list alone decides the next hit.
    hammer()->hittingObject = HittingObject::specialMelee;
    hammer()->targetTags = {"NPC"};
    hammer()->entered(*enemy);
    EXPECT_EQ(health(enemy), 100) << "tags outside targetTags are ignored";
}

TEST_F(HitsTest, HammerStrikesThroughTheTriggerDuringASwing) {
    steps(2);
    // The hammer's collider is a child of this mesh and takes no part in physics while the mesh is
    // inactive.
    ps->MeleeWeaponMesh->SetActive(true);
    steps(1);
    ps->meleeHitting = true;
    // Read after a step with the mesh active, so the enemy is placed where the hammer actually is.
    Vec3 at = player->find("MeleeWeaponMesh/HammerCollider")->transform().position();
    // The enemy's origin goes 0.9 below the hammer so that the volume meets its body instead of
    // its feet.
    put(enemy, at - Vec3(0, 0.9f, 0));
    steps(3);
    // The overlap lasts several steps, yet only one hit of 50 is taken.
    EXPECT_EQ(health(enemy), 50);
    EXPECT_NE(log.find("Player hit"), std::string::npos);
}

// The view ray ends at the first collider, so the wall between the camera and the enemy takes the
// shot: its name is logged and the crosshair stays plain.
TEST_F(HitsTest, AWallInFrontOfTheEnemyStopsTheShot) {
    steps(2);
    holdPistol();
    put(enemy2, {0, 0, 10});
    aimCamera({0, 1.2f, 1}, {0, 1.0f, 10});
    steps(2);
    ps->WeaponFire();
    EXPECT_EQ(health(enemy2), 100);
    EXPECT_NE(log.find("COllider:Wall"), std::string::npos);
    EXPECT_TRUE(ps->crosshair->activeSelf());
    EXPECT_FALSE(ps->crosshairgreen->activeSelf());
}

// Builds a target from the shooter kit's components alone, to prove that a shot can reach
// CharacterHealth without an EnemyAI on the object.
TEST_F(HitsTest, AShotHurtsAShooterKitGunmanThatHasNoEnemyAI) {
    steps(2);
    holdPistol();
    auto* gun = player->getComponent<WeaponInventory>()->held()->getComponent<PlayerWeaponScript>();
    Object* gunman = scene().createObject("Gunman");
    gunman->tag = "Enemy";
    gunman->transform().localPosition = {0, 0, 5};
    gunman->addComponent<CharacterMotor>();
    // Present but disabled, so the gunman does not act on its own while the test steps.
    gunman->addComponent<AIFighter>()->setEnabled(false);
    auto* health = gunman->addComponent<CharacterHealth>();
    auto* body = gunman->addComponent<CapsuleCollider>();
    // Centre 0.9 and height 1.8 make the capsule span 0 to 1.8 above the origin, so the level ray
    // at height 1 meets it.
    body->center = {0, 0.9f, 0};
    body->height = 1.8f;
    // Kinematic, so gravity and contacts do not move the gunman out of the line of fire.
    gunman->addComponent<Rigidbody>()->isKinematic = true;
    aimCamera({0, 1, 1}, {0, 1, 5});
    steps(2);
    gun->Fire();
    // The damage is taken from the weapon itself, so the check holds if the pistol's value is
    // changed.
    EXPECT_FLOAT_EQ(health->Health, 100.0f - float(gun->damage));
}

// Looks at the sky once after an enemy and once after the wall. Only both together show that a ray
// without a hit keeps the last crosshair, instead of picking a fixed one.
TEST_F(HitsTest, CrosshairTurnsGreenOnTargetsAndStaysOnTheSky) {
    steps(2);
    holdPistol();
    put(enemy2, {0, 0, 4});
    aimCamera({0, 1.2f, 1}, {0, 1.0f, 4});
    steps(2);
    EXPECT_TRUE(ps->crosshairgreen->activeSelf());
    EXPECT_FALSE(ps->crosshair->activeSelf());

    aimCamera({0, 1.2f, 1}, {0, 30, 2});  // the sky
    steps(2);
    EXPECT_TRUE(ps->crosshairgreen->activeSelf()) << "the sky leaves the crosshair as it was";

    aimCamera({0, 1.2f, 1}, {2, 1.5f, 8});  // the wall
    steps(2);
    EXPECT_FALSE(ps->crosshairgreen->activeSelf());
    EXPECT_TRUE(ps->crosshair->activeSelf());

    aimCamera({0, 1.2f, 1}, {0, 30, 2});
    steps(2);
    EXPECT_TRUE(ps->crosshair->activeSelf());
    EXPECT_FALSE(ps->crosshairgreen->activeSelf());
}

// Every rule of the gun, each on a target of its own straight ahead of the camera.
struct ShotCase {
    const char* label;
    const char* name;
    // The tag goes on the object with the collider, which for a car part is the child and not the
    // car's root.
    const char* tag;
    bool carOnParent;  // the collider is a part of a car whose CarScript is on the root
    const char* victimType;  // the hit component on the target: "CarScript", "NPCScript", "PropHealth" or ""
    bool green;              // a rule matches: the crosshair turns green and the shot lands
};
// gtest prints a case by its description, not its bytes.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.label; }

class ShotRuleTest : public HitsTest, public ::testing::WithParamInterface<ShotCase> {};

// Each row builds one target five units ahead, then checks the crosshair, the turn of the player
// and the damage against the same green flag, since all three must agree on whether a rule
// matched.
TEST_P(ShotRuleTest, HitsByTheFirstMatchingRule) {
    const ShotCase& c = GetParam();
    steps(2);
    holdPistol();
    auto* gun = player->getComponent<WeaponInventory>()->held()->getComponent<PlayerWeaponScript>();
    // Set by hand so the table can tell a tag that is not listed from a listed tag that no rule
    // accepts.
    gun->enemyTags = {"Enemy", "NPC", "PlayerCar", "FuseBox", "Police"};

    Object* root = scene().createObject(c.carOnParent ? "Car" : c.name);
    root->transform().localPosition = {0, 1, 5};
    Object* hit = root;
    if (c.carOnParent) {
        hit = scene().createObject(c.name, &root->transform());
        // No offset from the root, so the part sits at (0, 1, 5) like the single-object targets
        // and the same aim fits.
        hit->transform().localPosition = {0, 0, 0};
    }
    hit->tag = c.tag;
    hit->addComponent<BoxCollider>()->size = {1.5f, 1.5f, 0.5f};
    // Health and the victim component go on the root for a car part, so the shot has to find them
    // from the child it hit.
    Object* owner = c.carOnParent ? root : hit;
    Component* health = owner->addComponent("HealthManager");
    byname::setField(health, "health", 100);
    // Tests the first character: an empty type adds no component, which leaves the target with
    // health but no rule to match.
    if (*c.victimType) owner->addComponent(c.victimType);
    aimCamera({0, 1, 1}, {0, 1, 5});
    // Starts with the plain crosshair, so a green one can only come from this row's aim.
    ps->crosshair->SetActive(true);
    ps->crosshairgreen->SetActive(false);
    steps(2);
    EXPECT_EQ(ps->crosshairgreen->activeSelf(), c.green) << c.label;

    // Turned 90 degrees away from the target, which lies at yaw 0, so facing it afterwards must be
    // the work of the shot. The camera keeps its aim.
    player->transform().setEulerAngles({0, 90, 0});
    gun->Fire();
    // deltaAngle measures across the wrap, so a yaw of 359.8 counts as 0.2 away from 0.
    bool turned = std::abs(deltaAngle(player->transform().eulerAngles().y, 0)) < 0.5f;
    EXPECT_EQ(turned, c.green) << c.label << ": the player faces what it shoots";
    const std::string type = c.victimType;
    // A prop takes its damage through PropHealth, so the HealthManager number is not compared for
    // it. The count of damage calls can be read only from StandInProp.
    if (type == "PropHealth") {
        if (isStandIn("PropHealth")) {
            EXPECT_EQ(static_cast<StandInProp*>(byname::component(owner, "PropHealth"))->damaged, 1) << c.label;
        }
    } else {
        // A matching rule takes one pistol shot of 25 from 100; without a match the health is
        // untouched.
        EXPECT_EQ(int(byname::number(health, "health")), c.green ? 75 : 100) << c.label;
    }
}

// The last two rows are near misses: the van's tag is listed but no victim component is there, and
// the untagged swat has the right name and component but fails on its tag.
INSTANTIATE_TEST_SUITE_P(
    Table, ShotRuleTest,
    ::testing::Values(ShotCase{"swat by name", "swat (1)", "Police", false, "CarScript", true},
                      ShotCase{"car part", "Door", "PlayerCar", true, "CarScript", true},
                      ShotCase{"pedestrian", "Walker", "NPC", false, "NPCScript", true},
                      ShotCase{"fuse box", "Fuse", "FuseBox", false, "PropHealth", true},
                      ShotCase{"listed tag, no rule", "Van", "Police", false, "", false},
                      ShotCase{"unlisted tag", "swat (1)", "Untagged", false, "CarScript", false}),
    [](const auto& info) { return caseName(info.param.label); });

struct ForearmCase {
    const char* boneName;
    bool hurts;
};
// gtest prints a case by its description, not its bytes.
void PrintTo(const ForearmCase& c, std::ostream* os) { *os << c.boneName; }

class ForearmTest : public HitsTest, public ::testing::WithParamInterface<ForearmCase> {};

// Opens the punch window by hand and calls entered() on a bone of the given name, so the name
// alone decides the result. A punch that lands takes 15 from 100 and closes the window.
TEST_P(ForearmTest, OnlyForearmBonesPunch) {
    steps(2);
    Object* arm = scene().createObject(GetParam().boneName, &enemy->transform());
    auto* check = arm->addComponent<HitCheck>();
    check->eai = enemy;
    check->HitObjectTags = {"Player"};
    check->damage = 15;
    Component* ai = victims::enemy(enemy);
    byname::setField(ai, "hitting", true);
    EXPECT_EQ(check->entered(*player), GetParam().hurts);
    EXPECT_FLOAT_EQ(motor->health, GetParam().hurts ? 85.0f : 100.0f);
    if (GetParam().hurts) {
        EXPECT_FALSE(byname::flag(ai, "hitting")) << "one punch hurts at most once";
        // The window was closed by the first punch, so a second contact returns false and the
        // health stays at 85.
        EXPECT_FALSE(check->entered(*player));
        EXPECT_FLOAT_EQ(motor->health, 85.0f);
    }
}

// The whole name must match: a missing prefix or an added " (1)" is refused just like another
// bone.
INSTANTIATE_TEST_SUITE_P(Table, ForearmTest,
                         ::testing::Values(ForearmCase{"mixamorig:RightForeArm", true},
                                           ForearmCase{"mixamorig:LeftForeArm", true},
                                           ForearmCase{"mixamorig:RightHand", false}, ForearmCase{"RightForeArm", false},
                                           ForearmCase{"mixamorig:RightForeArm (1)", false}),
                         [](const auto& info) { return caseName(info.param.boneName); });

// Uses a valid bone name and lets one other condition fail at a time: first the window, then the
// tag, then the player's life.
TEST_F(HitsTest, ForearmNeedsThePunchWindowAndALivingPlayer) {
    steps(2);
    Object* arm = scene().createObject("mixamorig:LeftForeArm", &enemy->transform());
    auto* check = arm->addComponent<HitCheck>();
    check->eai = enemy;
    check->HitObjectTags = {"Player"};
    check->damage = 15;
    EXPECT_FALSE(check->entered(*player)) << "punch window closed";
    byname::setField(victims::enemy(enemy), "hitting", true);
    check->HitObjectTags = {"OtherPlayer"};
    EXPECT_FALSE(check->entered(*player)) << "tag not listed";
    // The right tag is restored so that the player's death is the only reason left to refuse.
    check->HitObjectTags = {"Player"};
    motor->health = 0;
    EXPECT_FALSE(check->entered(*player)) << "the player is dead";
}

TEST_F(HitsTest, SightListKeepsLivingEnemiesInside) {
    steps(3);
    // Counts entries instead of just looking for one, so an enemy listed twice would fail the
    // checks for 1.
    auto inSight = [&](Object* o) {
        return std::count(ps->enemiesInSight.begin(), ps->enemiesInSight.end(), o);
    };
    // 6 units ahead is inside the sight volume and 40 is outside it.
    put(enemy, {0, 0, 6});
    steps(2);
    EXPECT_EQ(inSight(enemy), 1);
    put(enemy, {0, 0, 40});
    steps(2);
    EXPECT_EQ(inSight(enemy), 0);
    put(enemy, {0, 0, 6});
    steps(2);
    // The damage of 1000 is far above the enemy's health, so it dies while still listed. Its new
    // tag makes the later exit go unnoticed, and the entry stays.
    victims::getHit(victims::enemy(enemy), 1000, false, false);  // dies inside: retagged
    put(enemy, {0, 0, 40});
    steps(2);
    EXPECT_EQ(inSight(enemy), 1) << "a dead enemy's exit is not seen";
}

TEST_F(HitsTest, EnteringTheDestinationZoneCompletesTheLevel) {
    Object* zone = scene().createObject("Destination");
    zone->tag = "Target";
    zone->transform().localPosition = {0, 1, 3};
    auto* box = zone->addComponent<BoxCollider>();
    box->isTrigger = true;
    // Lets physics run with the zone in place and the player still outside, so the check below
    // rules out a level that ends merely because the zone exists.
    steps(2);
    EXPECT_FALSE(gm->ended);
    // Moves the player under the zone's centre; the following steps let the trigger report the
    // entry.
    put(player, {0, 0, 3});
    steps(3);
    EXPECT_TRUE(gm->ended) << "CallLevelComplete(2) has begun the complete sequence";
}

}  // namespace
}  // namespace zn::test
