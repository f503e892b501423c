// The character kit in the arena: responsive movement without sliding, walls, the
// follow camera's wall collision, damage and death, the recoil shake, the held gun.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Prefs.h"
#include "packages/character/ByName.h"
#include "game/level/GameManager.h"
#include "game/player/CameraShaking.h"
#include "game/player/PlayerScript.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/ThirdPersonInput.h"
#include "packages/character/WeaponInventory.h"
#include "tests/game/player/PlayerArena.h"

namespace zn::test {
namespace {

// A health bar: anything with "fillAmount" (the HUD uses an Image).
class FillProbe : public Component {
public:
    float fillAmount = 1;
    static void describe(Type<FillProbe>& t) { t.field("fillAmount", &FillProbe::fillAmount); }
};
ZN_COMPONENT(FillProbe)

class ControllerTest : public PlayerArenaTest {
protected:
    // Overrides are cleared here as well as in the tests, since a failed ASSERT can leave a test
    // before its own cleanup.
    void TearDown() override {
        input().clearAxisOverride("Horizontal");
        input().clearAxisOverride("Vertical");
        PlayerArenaTest::TearDown();
    }
    Vec3 pos() { return player->transform().position(); }
    // Ground speed only: falling or jumping does not count.
    float speed() { return glm::length(Vec3(motor->velocity().x, 0, motor->velocity().z)); }
    Object* cam() { return find("player_Cam"); }
};

// Five steps let the player settle, then five more (0.1 s) must be enough to reach full walking
// speed. After release a single step is allowed for stopping; from there the position may not
// change over ten more.
TEST_F(ControllerTest, ReachesWalkingSpeedQuicklyAndStopsDead) {
    steps(5);
    input().setAxisOverride("Vertical", 1);
    steps(5);  // a tenth of a second
    EXPECT_NEAR(speed(), motor->walkSpeed, 0.01f);
    EXPECT_GT(pos().z, 0.05f) << "up on the stick walks away from the camera";
    input().clearAxisOverride("Vertical");
    steps(1);
    Vec3 stopped = pos();
    steps(10);
    EXPECT_FLOAT_EQ(speed(), 0);
    EXPECT_LT(glm::length(pos() - stopped), 1e-4f) << "no sliding after the stick is let go";
}

TEST_F(ControllerTest, RunsWhenToggledAndCrouchWalksSlowly) {
    struct Case { bool run, crouch; float speed; const char* state; };
    // Each case sets both switches, so the crouching pass also turns off the running left by the
    // first one.
    for (Case c : {Case{true, false, 4.5f, "Free Movement"}, Case{false, true, 1.0f, "Free Crouch"}}) {
        player->getComponent<ThirdPersonInput>()->isRunning = c.run;
        motor->wantsToCrouch = c.crouch;
        input().setAxisOverride("Vertical", 1);
        seconds(0.6f);
        EXPECT_NEAR(speed(), c.speed, 0.01f) << c.state;
        EXPECT_EQ(animator->currentStateName(), c.state);
        EXPECT_EQ(motor->isCrouching, c.crouch);
        // Letting go for two steps makes the next case start from a stand.
        input().clearAxisOverride("Vertical");
        steps(2);
    }
}

TEST_F(ControllerTest, MovesRelativeToTheCameraAndTurnsToFaceTheWay) {
    // With the camera turned to 90 degrees, up on the stick means +x in the world. The player must
    // therefore move along x, stay near z = 0 and end up facing 90 as well.
    cam()->getComponent<ThirdPersonCamera>()->yaw = 90;  // the camera looks along +x
    steps(2);
    input().setAxisOverride("Vertical", 1);
    seconds(0.5f);
    EXPECT_GT(pos().x, 0.3f);
    EXPECT_NEAR(pos().z, 0.0f, 0.05f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 90, 1.0f);
}

// Each pass tries one switch alone: first the stick is off and movement unlocked, then the stick
// is on and movement locked. Either must be enough to hold the player.
TEST_F(ControllerTest, StickSwitchAndLockHoldThePlayer) {
    for (int which = 0; which < 2; ++which) {
        motor->stickEnabled = which != 0;
        player->getComponent<ThirdPersonInput>()->lockmovement = which == 1;
        input().setAxisOverride("Vertical", 1);
        Vec3 before = pos();
        seconds(0.5f);
        EXPECT_LT(glm::length(pos() - before), 1e-4f) << (which ? "locked" : "stick off");
    }
}

TEST_F(ControllerTest, WallsStopThePlayerAndLetItSlideAlong) {
    player->getComponent<ThirdPersonInput>()->isRunning = true;
    input().setAxisOverride("Vertical", 1);
    // Three seconds of running would cover over 13 units on open ground, so the player surely
    // reaches the wall.
    seconds(3);
    // The wall's near face is at z = 7.75. The player's centre has to stop one radius short of it,
    // at most 0.01 too deep and at most 0.1 too early.
    float wallFace = 8 - 0.25f;
    EXPECT_LT(pos().z, wallFace - motor->radius + 0.01f);
    EXPECT_GT(pos().z, wallFace - motor->radius - 0.1f);
    // Pushing into the wall at an angle slides along it.
    input().setAxisOverride("Horizontal", 1);
    // Measured from the place of contact, so only the sideways slide counts.
    float x = pos().x;
    seconds(0.5f);
    EXPECT_GT(pos().x, x + 0.5f);
    EXPECT_LT(pos().z, wallFace - motor->radius + 0.01f);
}

// A character standing in the way stops the player at its edge and a push at an angle
// slides round it; a knocked-out one (its capsule off) is walked over; one that stepped
// into the player lets it out gently instead of shoving it away in one frame.
TEST_F(ControllerTest, CharactersStopThePlayerWhoBrushesPastThem) {
    enemy2->getComponent("EnemyAI")->setEnabled(false);  // it stands where it is put
    auto* body = enemy2->getComponent<CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    // Two upright capsules touch when their axes are this far apart, so it is the closest the
    // player may come.
    const float reach = motor->radius + body->radius;
    // Distance between the two axes on the ground, without height.
    auto gap = [&] {
        const Vec3 d = pos() - enemy2->transform().position();
        return glm::length(Vec3(d.x, 0, d.z));
    };
    enemy2->transform().setPosition({0, 0, 3});
    steps(2);
    input().setAxisOverride("Vertical", 1);
    float closest = 100;
    // 150 steps are three seconds. The smallest gap is kept for every step, so even a brief
    // overlap on the way shows up in the final check.
    for (int i = 0; i < 150; ++i, steps(1)) closest = std::min(closest, gap());
    EXPECT_NEAR(gap(), reach, 0.02f) << "stopped at its edge";
    input().setAxisOverride("Horizontal", 0.6f);
    for (int i = 0; i < 150; ++i, steps(1)) closest = std::min(closest, gap());
    // The enemy stands at z = 3, so 3.2 is already past its axis.
    EXPECT_GT(pos().z, 3.2f) << "slid round it and walked on";
    EXPECT_GE(closest, reach - 0.01f) << "never inside it";
    input().clearAxisOverride("Horizontal");
    input().clearAxisOverride("Vertical");

    // Knocked out: the body lies where it fell and is no obstacle.
    player->transform().setPosition({0, 0, 0});
    player->transform().setEulerAngles({0, 0, 0});
    // Movement is relative to the camera, so it has to be put back behind the player as well;
    // otherwise up on the stick could still point along the earlier view.
    cam()->getComponent<ThirdPersonCamera>()->SnapBehindTarget();
    // Only the collider goes off. The enemy stays at z = 3, and passing 3.5 shows that the player
    // walked straight through that spot.
    body->setEnabled(false);
    steps(2);
    input().setAxisOverride("Vertical", 1);
    seconds(3);
    EXPECT_GT(pos().z, 3.5f);
    input().clearAxisOverride("Vertical");
    body->setEnabled(true);

    // Stepped into: eased out at easeOutSpeed, not thrown.
    player->transform().setPosition({0, 0, 2.8f});  // 0.2 from its axis
    // One step lasts 0.02 s, so the gap may grow from 0.2 by at most easeOutSpeed times 0.02. A
    // push straight to the edge in one frame would exceed that.
    steps(1);
    EXPECT_GT(gap(), 0.2f);
    EXPECT_LE(gap(), 0.2f + motor->easeOutSpeed * 0.02f + 1e-3f);
    seconds(1);
    EXPECT_NEAR(gap(), reach, 0.02f);
}

TEST_F(ControllerTest, JumpLeavesTheGroundAndLands) {
    steps(3);
    motor->jump();
    // Ten steps are 0.2 s, while the player is still in the air; the second that follows is long
    // enough to come down.
    steps(10);
    EXPECT_FALSE(motor->isGrounded);
    EXPECT_TRUE(motor->isAirborne);
    EXPECT_GT(pos().y, 0.3f);
    seconds(1);
    EXPECT_TRUE(motor->isGrounded);
    EXPECT_FALSE(motor->isAirborne);
    EXPECT_NEAR(pos().y, 0, 0.02f);
}

TEST_F(ControllerTest, FollowCameraPullsInFrontOfAWall) {
    // The wall's face at 7.75 is only 0.95 behind the player, far less than the camera's normal
    // distance of 3.4, so the camera has to come in.
    player->transform().setPosition({0, 0, 6.8f});
    player->transform().setEulerAngles({0, 180, 0});  // back to the wall
    cam()->getComponent<ThirdPersonCamera>()->SnapBehindTarget();
    seconds(0.5f);
    float wallFace = 8 - 0.25f;
    Vec3 c = cam()->transform().position();
    EXPECT_LT(c.z, wallFace - 0.15f) << "the camera stays on the player's side of the wall";
    EXPECT_GT(c.z, 6.8f) << "and behind the player";
    // Walking away from the wall, the camera backs out to its full distance.
    player->getComponent<ThirdPersonInput>()->isRunning = true;
    // The camera looks along -z here, so up on the stick leads away from the wall.
    input().setAxisOverride("Vertical", 1);
    seconds(1.5f);
    input().clearAxisOverride("Vertical");
    seconds(1.5f);
    // The pivot is 1.55 above the feet. With 0.55 to the side and 3.4 back, the full distance
    // comes to about 3.44.
    Vec3 pivot = pos() + Vec3(0, 1.55f, 0);
    EXPECT_NEAR(glm::length(cam()->transform().position() - pivot), glm::length(Vec3(0.55f, 0, 3.4f)), 0.1f);
}

// Someone standing at the player's shoulder, right where the camera's line back from
// the pivot passes: characters and trigger volumes leave the camera out at full
// distance, solid scenery (a wall, a parked car) pulls it in front of itself.
TEST_F(ControllerTest, FollowCameraLooksPastCharactersButNotPastScenery) {
    const Vec3 beside{0.9f, 0, -0.8f};  // behind the right shoulder, in the camera's way
    enum class Kind { Enemy, NavAgent, Trigger, Wall, ParkedCar };
    struct Case { const char* what; Kind kind; bool pullsIn; };
    const Case cases[] = {
        {"an enemy's capsule", Kind::Enemy, false},
        {"an untagged capsule with a NavMeshAgent", Kind::NavAgent, false},
        {"a trigger volume", Kind::Trigger, false},
        {"a wall", Kind::Wall, true},
        {"a parked car", Kind::ParkedCar, true},
    };
    auto* follow = cam()->getComponent<ThirdPersonCamera>();
    // The distance with nothing in the way, taken from the camera's own settings so that retuning
    // them does not break the test.
    const float full = glm::length(Vec3(follow->shoulderOffset, 0, follow->distance));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* thing = nullptr;
        if (c.kind == Kind::Enemy) {
            thing = enemy2;
            enemy2->getComponent("EnemyAI")->setEnabled(false);  // stands still
            thing->transform().setPosition(beside);
        } else {
            thing = scene().createObject(c.what);
            // The shapes are 1.8 high and centred on their object, so raising it by 0.9 makes them
            // stand on the floor. The enemy's position is at its feet and needs no lift.
            thing->transform().setPosition(beside + Vec3(0, 0.9f, 0));
            if (c.kind == Kind::NavAgent) {
                auto* capsule = thing->addComponent<CapsuleCollider>();
                capsule->radius = 0.3f;
                capsule->height = 1.8f;
                // The agent is disabled so that it cannot move the object; having the component
                // must be enough to mark it as a character.
                thing->addComponent<NavMeshAgent>()->setEnabled(false);
            } else {
                auto* box = thing->addComponent<BoxCollider>();
                box->size = {0.6f, 1.8f, 0.6f};
                // The trigger and the wall are the same box apart from this flag, so the flag
                // alone accounts for their different results.
                box->isTrigger = c.kind == Kind::Trigger;
                if (c.kind == Kind::ParkedCar) {
                    auto* body = thing->addComponent<Rigidbody>();
                    // A kinematic body without gravity stays where it is put. The case shows that
                    // having a Rigidbody does not make scenery count as a character.
                    body->isKinematic = true;
                    body->useGravity = false;
                }
            }
        }
        // The player and the camera start each case from the same pose, so a camera pulled in by
        // one case cannot affect the next.
        player->transform().setPosition({0, 0, 0});
        player->transform().setEulerAngles({0, 0, 0});
        follow->SnapBehindTarget();
        seconds(0.3f);
        Vec3 pivot = pos() + Vec3(0, follow->pivotHeight, 0);
        float away = glm::length(cam()->transform().position() - pivot);
        if (c.pullsIn) EXPECT_LT(away, full - 1.0f) << "the camera comes in front of it";
        else EXPECT_NEAR(away, full, 0.05f) << "the camera stays out behind the player";
        // The enemy belongs to the arena and is only moved out of the way; the objects made here
        // are destroyed. The next case then meets its own obstacle alone.
        if (c.kind == Kind::Enemy) thing->transform().setPosition({6, 0, 20});
        else scene().destroy(thing);
        steps(1);
    }
}

TEST_F(ControllerTest, LookInputOrbitsUnlessHeld) {
    auto* follow = cam()->getComponent<ThirdPersonCamera>();
    float yaw = follow->yaw;
    input().setAxisOverride("Mouse X", 1);
    steps(10);
    // A steady axis of 1 turns the camera by orbitSpeed degrees per frame, so ten frames add ten
    // times that. The sum is wrapped because yaw itself is kept wrapped.
    EXPECT_NEAR(follow->yaw, wrapDegrees(yaw + 10 * follow->orbitSpeed), 0.01f);
    // While this flag is set, the look axis must not turn the camera, even though the override is
    // still at 1.
    player->getComponent<ThirdPersonInput>()->canGetXY = true;
    float held = follow->yaw;
    steps(10);
    EXPECT_FLOAT_EQ(follow->yaw, held);
    input().clearAxisOverride("Mouse X");
}

TEST_F(ControllerTest, DamageLowersHealthFlashesAndReacts) {
    Object* bar = scene().createObject("HealthBar");
    auto* image = bar->addComponent<FillProbe>();
    Object* flash = scene().createObject("DamageFlash");
    flash->SetActive(false);
    motor->healthBar = bar;
    // The action names its method as text, so this also checks that damage runs the listed
    // actions: the flash starts hidden and must be active afterwards.
    motor->onDamaged = {Action{flash, "Object", "SetActive", Value(true)}};
    motor->Damage(30);
    // 30 off a full 100 leaves 70, and the bar shows the share that is left, 0.7.
    EXPECT_FLOAT_EQ(motor->health, 70);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.7f);
    EXPECT_TRUE(flash->activeSelf());
    EXPECT_EQ(animator->GetInteger("Recoil_ID"), 1);
    EXPECT_TRUE(waitForState("HitReaction"));
}

// motor->healthBar stays unset here, so the damage has to reach the level's UIController. Its two
// fields are pointed at probes first; 25 off 100 must then show as 0.75.
TEST_F(ControllerTest, WithoutItsOwnBarDamageGoesToTheLevelHud) {
    Object* fill = scene().createObject("healthFill");
    auto* probe = fill->addComponent<FillProbe>();
    Object* flash = scene().createObject("damageFlash");
    flash->SetActive(false);
    Component* hud = byname::findInScene("UIController");
    byname::setField(hud, "healthFill", Value(fill));
    byname::setField(hud, "damageFlash", Value(flash));
    motor->Damage(25);
    EXPECT_FLOAT_EQ(probe->fillAmount, 0.75f);
    EXPECT_TRUE(flash->activeSelf());
    seconds(0.5f);
    EXPECT_FALSE(flash->activeSelf()) << "the HUD's flash fades by itself";
}

TEST_F(ControllerTest, DeathShowsTheThirdChildAndFailsTheLevel) {
    motor->Damage(100);
    EXPECT_TRUE(motor->isDead);
    // The third child must still be hidden at 1.2 s and be shown by 1.3 s, which pins its delay to
    // that tenth of a second.
    seconds(1.2f);
    EXPECT_FALSE(player->child(2)->activeSelf());
    seconds(0.1f);
    EXPECT_TRUE(player->child(2)->activeSelf());
    // Asks the scheduler which sequences the level controller is running, since the failure has no
    // visible effect yet at this point.
    auto names = engine->scheduler().runningNames(gm);
    EXPECT_NE(std::find(names.begin(), names.end(), "LevelFailed"), names.end());
    // The failed sequence waits its 4 s before the HUD is called.
    input().setAxisOverride("Vertical", 1);
    Vec3 at = pos();
    seconds(0.5f);
    EXPECT_LT(glm::length(pos() - at), 1e-4f) << "the dead do not walk";
}

TEST_F(ControllerTest, RecoilShakeEndsAtOnceFirstThenLastsASecond) {
    auto* shake = cam()->getComponent<CameraShaking>();
    auto* follow = cam()->getComponent<ThirdPersonCamera>();
    steps(2);
    // The shot switches the follow camera off in the same call, before a frame has run, so that it
    // does not fight the shake over the camera's position.
    ps->WeaponFire();  // no gun held: only the camera side of the shot
    EXPECT_FALSE(follow->enabled());
    // The rest position is read right after the shot and before the first shaken frame. The shake
    // must restore exactly this value when it ends.
    Vec3 home = cam()->transform().localPosition;
    steps(1);
    EXPECT_FALSE(shake->shaketrue) << "shakeDuration 0: the first request ends on its first frame";
    EXPECT_TRUE(follow->enabled());
    EXPECT_EQ(cam()->transform().localPosition, home);

    ps->WeaponFire();
    home = cam()->transform().localPosition;
    // The second shake is looked at halfway, at 0.5 s, and again at 1.1 s, after its second is
    // over. In between the camera may stray from its rest position by no more than shakeAmount.
    seconds(0.5f);
    EXPECT_TRUE(shake->shaketrue);
    EXPECT_GT(glm::length(cam()->transform().localPosition - home), 0.0f);
    EXPECT_LE(glm::length(cam()->transform().localPosition - home), shake->shakeAmount + 1e-4f);
    seconds(0.6f);
    EXPECT_FALSE(shake->shaketrue);
    EXPECT_EQ(cam()->transform().localPosition, home);
    EXPECT_TRUE(follow->enabled());
}

TEST_F(ControllerTest, InventoryHoldsOneGunAndNoneOutsideItsSlots) {
    auto* inv = player->getComponent<WeaponInventory>();
    // Slots count from 1, so slot 4 shows weapons[3]. Going from slot to slot also checks that the
    // gun held before is put away, and 0, 8, 9 and -1 must leave the hands empty.
    for (int slot : {0, 1, 4, 7, 8, 9, -1}) {
        inv->changeWeapon(slot);
        for (int i = 0; i < int(inv->weapons.size()); ++i)
            EXPECT_EQ(inv->weapons[size_t(i)]->activeSelf(), i + 1 == slot) << "slot " << slot << ", gun " << i + 1;
        EXPECT_EQ(inv->held() != nullptr, slot >= 1 && slot <= 7);
    }
}

}  // namespace
}  // namespace zn::test

namespace zn::test {
namespace {

TEST_F(ControllerTest, TheFemaleBodyPlaysWhenChosen) {
    prefs().SetInt("SelectedCharacter", 6);
    // SetUp has already loaded the arena with the default body. The choice is read during loading,
    // so the arena is loaded again and player, motor and animator now refer to the female body.
    load();
    EXPECT_EQ(player->name, "femalezanter");
    EXPECT_FALSE(find("zanterMale")->activeInHierarchy());
    EXPECT_EQ(cam()->getComponent<ThirdPersonCamera>()->target, player);
    input().setAxisOverride("Vertical", 1);
    seconds(0.5f);
    EXPECT_GT(pos().z, 0.5f);
    // With two bodies in the arena, an animator taken from the hidden one would not show what the
    // player sees.
    EXPECT_EQ(animator->object().name, "femalezanter") << "the shown body's own animator";
    EXPECT_EQ(player->child(3)->name, "Female_Hammer");
}

TEST_F(ControllerTest, PunchesHitWithTheVictimsOwnDamageOncePerSwing) {
    steps(2);
    ps->MeleeWeaponMesh->SetActive(false);  // bare hands: the hammer's own volume stays out of it
    enemy->transform().setPosition(pos() + Vec3(0, 0, 0.7f));
    byname::setField(byname::component(enemy, "EnemyAI"), "damage_value", 15);
    steps(1);
    motor->Punch();
    seconds(0.15f);
    EXPECT_EQ(animator->currentStateName(), "PunchCombo");
    // Health is read only after the whole swing is over, so a fist striking more than once would
    // show in the total.
    ASSERT_TRUE(waitForState("Free Movement"));
    int hp = int(byname::number(byname::component(enemy, "HealthManager"), "health"));
    EXPECT_EQ(hp, 70) << "each fist strikes once per swing, with the victim's own damage_value";
    // The airborne flag is set by hand while the player stands on the ground, so the flag alone
    // must refuse the punch.
    motor->isAirborne = true;  // busy: no punch
    motor->Punch();
    steps(10);
    EXPECT_EQ(animator->currentStateName(), "Free Movement");
}

}  // namespace
}  // namespace zn::test

namespace zn::test {
namespace {

struct RequestCase {
    CharacterAction action;
    const char* flag;
    const char* startFrom;  // a state the request may start from
    const char* refusedFrom;  // one it may not start from
    const char* endFrom;    // a state its end is allowed from ("" when it always ends)
};
// gtest prints a case by its description, not its bytes.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.flag; }

// Takes its cases from the table below and the arena from ControllerTest, so every row gets a
// freshly loaded player.
class RequestTableTest : public ControllerTest, public ::testing::WithParamInterface<RequestCase> {};

// Goes through one action's full life: refused from a wrong state, started from a right one, kept
// going when the end comes too early, then ended. The flag, IsJumping and isAirborne have to
// change together, or the player would stay locked out of its own moves.
TEST_P(RequestTableTest, StartAndEndFollowTheStateTests) {
    const RequestCase& c = GetParam();
    // Play puts the animator straight into the state, so no real attack has to be acted out. A
    // refused request must leave no trace in the flag or in isAirborne.
    animator->Play(c.refusedFrom);
    EXPECT_FALSE(motor->startAction(c.action));
    EXPECT_FALSE(animator->GetBool(c.flag));
    EXPECT_FALSE(motor->isAirborne);

    animator->Play(c.startFrom);
    EXPECT_TRUE(motor->startAction(c.action));
    EXPECT_TRUE(animator->GetBool(c.flag));
    EXPECT_TRUE(animator->GetBool("IsJumping"));
    EXPECT_TRUE(motor->isAirborne) << "an action blocks the controller's own moves";

    if (*c.endFrom) {
        animator->Play("HitReaction");  // not the end state: the end request does nothing
        // A refused end must change nothing, so the action is still running when the right state
        // comes.
        EXPECT_FALSE(motor->endAction(c.action));
        EXPECT_TRUE(animator->GetBool(c.flag));
        EXPECT_TRUE(motor->isAirborne);
        animator->Play(c.endFrom);
    } else {
        animator->Play("HitReaction");  // melee ends from anywhere
    }
    EXPECT_TRUE(motor->endAction(c.action));
    EXPECT_FALSE(animator->GetBool(c.flag));
    EXPECT_FALSE(animator->GetBool("IsJumping"));
    EXPECT_FALSE(motor->isAirborne);
}

// Read a row as action, flag, start state, refused state, end state: KnockOut starts from Free
// Crouch, is refused from Jump and ends from KnockOutAnim3. The flag also becomes the test's name,
// so it must be unique among the rows, as gtest does not accept duplicate names.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestTableTest,
    ::testing::Values(RequestCase{CharacterAction::Firing, "Firing", "Free Movement", "Free Crouch", "Fire"},
                      RequestCase{CharacterAction::KnockOut, "KnockOut", "Free Crouch", "Jump", "KnockOutAnim3"},
                      RequestCase{CharacterAction::CounterKnockOut, "CounterKnockOut", "Free Movement", "Fire",
                                  "CounterKnockOutAnim1"},
                      RequestCase{CharacterAction::CounterKnockOut2, "CounterKnockOut2", "Free Crouch", "Jump",
                                  "CounterKnockOut2Anim1"},
                      RequestCase{CharacterAction::Taunt, "Taunt", "Free Movement", "PunchCombo", "TauntAnim1"},
                      RequestCase{CharacterAction::Melee2, "Melee2", "Free Crouch", "Jump", ""}),
    [](const auto& info) { return caseName(info.param.flag); });

}  // namespace
}  // namespace zn::test
