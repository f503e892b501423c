// The combat layer through the arena scene: weapon modes, zoom, special attacks, the
// locomotion test, delayed ends and melee shouts.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/level/UIController.h"
#include "game/player/PlayerScript.h"
#include "game/player/SpecialAttackZoneScript.h"
#include "packages/character/ByName.h"
#include "packages/character/ThirdPersonController.h"
#include "tests/game/player/PlayerArena.h"

namespace zn::test {
namespace {

// Sets up a player and a target in the arena, calls PlayerScript's combat methods directly, and
// reads the outcome from the script, motor, animator, camera, audio source and target. The fixture
// supplies camera and placement helpers on top of PlayerArenaTest, and the parameterised classes
// below run one test body over a table of cases. Attack results are often read right after the
// call, while delayed ends need simulated time to pass through seconds(). Tests of a special
// attack must place the target first, because the attack works on the zone's currentTarget.
class CombatTest : public PlayerArenaTest {
protected:
    float fov() { return find("player_Cam")->getComponent<Camera>()->fieldOfView; }
    void setFov(float f) { find("player_Cam")->getComponent<Camera>()->fieldOfView = f; }
    bool shown(const char* name) { return find(name)->activeSelf(); }
    // Puts the target `distance` ahead of the player in the direction `bearing` (degrees)
    // with its own yaw, and makes it the zone's target.
    void placeTarget(float bearing, float distance, float targetYaw) {
        // Bearing 0 is +z and 90 is +x, so bearing 90 at distance 3 gives an offset of (3, 0, 0).
        // The player's own height is kept.
        Vec3 p = player->transform().position();
        enemy->transform().setPosition(p + Vec3(std::sin(bearing * kDeg2Rad), 0, std::cos(bearing * kDeg2Rad)) * distance);
        enemy->transform().setEulerAngles({0, targetYaw, 0});
        // The target is assigned by hand, so an attack can be tested without moving anyone through
        // the zone's trigger or stepping physics first.
        ps->saz->currentTarget = enemy;
    }
    // This reads the local yaw, which equals the world yaw only while the object has no rotated
    // parent.
    float yawOf(Object* o) { return o->transform().localEulerAngles().y; }
};

// --- weapon mode --------------------------------------------------------------------

struct WeaponModeCase {
    // The label names the generated test through caseName and also marks the row in failure
    // messages.
    const char* label;
    int selected;
    WeaponState from;
    int presses;
    WeaponState state;
    bool attackBtn, meleeBtn, meleeMesh, fireBtn, gunMesh;
    float fov;  // 35 = left as it was
};
// gtest prints a case by its description, not its bytes.
void PrintTo(const WeaponModeCase& c, std::ostream* os) { *os << c.label; }

class WeaponModeTest : public CombatTest, public ::testing::WithParamInterface<WeaponModeCase> {};

// Starts every row from the same known HUD, mesh and camera state, so whatever differs afterwards
// comes from the presses alone.
TEST_P(WeaponModeTest, SetsButtonsMeshesAndCamera) {
    const WeaponModeCase& c = GetParam();
    steps(2);  // the HUD's start has armed the player for the stored weapon; start over
    // This has to follow the two steps above, since the HUD's start applies the stored weapon and
    // would override the row's choice.
    UIController::instance->selectedWeapons = c.selected;
    // The attack button starts shown and the other buttons and meshes hidden, so both the hiding
    // and the showing done by a press can be observed.
    find("Attack_Button")->SetActive(true);
    for (const char* n : {"MeleeButton1", "FireButton"}) find(n)->SetActive(false);
    ps->MeleeWeaponMesh->SetActive(false);
    ps->GunMesh->SetActive(false);
    ps->weaponState = c.from;
    // 35 is neither the 50 set on returning to bare hands nor the zoom's 20, so a row that still
    // reads 35 proves the press left the camera alone.
    setFov(35);

    // With the hammer and two presses the state goes None, Melee, None: the first press swaps in
    // the melee button and mesh, the second takes them away and sets the view to 50.
    for (int i = 0; i < c.presses; ++i) ps->SelectNextWeapon();

    // Compared as numbers so that a failure prints readably, including the row that expects the
    // value 3.
    EXPECT_EQ(int(ps->weaponState), int(c.state)) << c.label;
    EXPECT_EQ(shown("Attack_Button"), c.attackBtn) << c.label;
    EXPECT_EQ(shown("MeleeButton1"), c.meleeBtn) << c.label;
    EXPECT_EQ(ps->MeleeWeaponMesh->activeSelf(), c.meleeMesh) << c.label;
    EXPECT_EQ(shown("FireButton"), c.fireBtn) << c.label;
    EXPECT_EQ(ps->GunMesh->activeSelf(), c.gunMesh) << c.label;
    EXPECT_FLOAT_EQ(fov(), c.fov) << c.label;
}

// One press gives state Melee for the gun as well; selectedWeapons decides which button and mesh
// appear. With selection 0 the state still advances but nothing on screen changes, and from Gun a
// press only raises the value to 3.
INSTANTIATE_TEST_SUITE_P(
    Table, WeaponModeTest,
    ::testing::Values(
        WeaponModeCase{"hammer, one press", 1, WeaponState::None, 1, WeaponState::Melee, false, true, true, false, false, 35},
        WeaponModeCase{"hammer, two presses", 1, WeaponState::None, 2, WeaponState::None, true, false, false, false, false, 50},
        WeaponModeCase{"gun, one press", 5, WeaponState::None, 1, WeaponState::Melee, false, false, false, true, true, 35},
        WeaponModeCase{"gun, two presses", 5, WeaponState::None, 2, WeaponState::None, true, false, false, false, false, 50},
        WeaponModeCase{"no weapon selected", 0, WeaponState::None, 1, WeaponState::Melee, true, false, false, false, false, 35},
        WeaponModeCase{"gun mode only counts up", 5, WeaponState::Gun, 1, WeaponState(3), true, false, false, false, false, 35}),
    [](const auto& info) { return caseName(info.param.label); });

// Relies on value starting out false: the first call turns zoom on with a view of 20, the second
// turns it off with 50.
TEST_F(CombatTest, ZoomTogglesFieldOfViewAndLogs) {
    ps->onZoom();
    EXPECT_TRUE(ps->value);
    EXPECT_FLOAT_EQ(fov(), 20);
    // The log is searched as a whole, and the True and False texts differ, so the second check
    // cannot be met by the first call's message.
    EXPECT_NE(log.find("IsfringTrue"), std::string::npos) << log;
    ps->onZoom();
    EXPECT_FALSE(ps->value);
    EXPECT_FLOAT_EQ(fov(), 50);
    EXPECT_NE(log.find("IsfringFalse"), std::string::npos) << log;
}

// --- special attacks ----------------------------------------------------------------

struct YawCase {
    float playerYaw, targetYaw;
    // True expects the KnockOut flag, false expects CounterKnockOut; the test requires exactly one
    // of them to be set.
    bool knockOut;
    float targetYawAfter;  // the target faces the player, then turns by the attack's change
};
// gtest prints a case by its description, not its bytes.
void PrintTo(const YawCase& c, std::ostream* os) { *os << "player " << c.playerYaw << ", target " << c.targetYaw; }

class SpecialYawTest : public CombatTest, public ::testing::WithParamInterface<YawCase> {};

// The knock-out is chosen when the target's yaw lies from the player's yaw minus 90 to plus 90,
// compared without wrapping at 360. For player 350 and target 10 the lower bound is 260, so 10
// falls outside and the counter is chosen, although the two are only 20 degrees apart.
TEST_P(SpecialYawTest, ComparesRawYaws) {
    const YawCase& c = GetParam();
    // Using the player's expected yaw as the bearing means that turning toward the target must
    // produce exactly that yaw.
    placeTarget(c.playerYaw, 3.0f, c.targetYaw);
    ps->SpecialAttack();
    EXPECT_NEAR(yawOf(player), c.playerYaw, 0.01f);
    EXPECT_EQ(animator->GetBool("KnockOut"), c.knockOut);
    EXPECT_EQ(animator->GetBool("CounterKnockOut"), !c.knockOut);
    EXPECT_NEAR(yawOf(enemy), c.targetYawAfter, 0.05f);
}

// The last column is the yaw facing the player plus the attack's turn: 180 for a knock-out, minus
// 30 for a counter. Player 350 makes the target face 170, then 140; player 100 makes it face 280,
// then 460, which is 100.
INSTANTIATE_TEST_SUITE_P(Table, SpecialYawTest,
                         ::testing::Values(YawCase{350, 10, false, 140},  // 10 is not >= 260: counter
                                           YawCase{100, 190, true, 100},  // 190 <= 190 and >= 10
                                           YawCase{0, 0, true, 0},        // from straight behind
                                           YawCase{0, 180, false, 150}),  // face to face
                         [](const auto& info) {
                             // The cast to int drops the decimals, because std::to_string on a
                             // float writes a dot and gtest allows no dots in test names.
                             return "player" + std::to_string(int(info.param.playerYaw)) + "target" +
                                    std::to_string(int(info.param.targetYaw));
                         });

// op is the name of a PlayerScript method, run through call(), so one body can cover several
// attacks.
struct DistanceCase {
    bool crouched;
    const char* op;
    float forward;  // from 3 units away
};
// gtest prints a case by its description, not its bytes.
void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.op << (c.crouched ? ", crouched" : ""); }

class SpecialDistanceTest : public CombatTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(SpecialDistanceTest, StepsInToStrikingDistance) {
    const DistanceCase& c = GetParam();
    // The crouch has to be reached in the animator before the attack starts, because the step-in
    // distance depends on it.
    if (c.crouched) {
        motor->wantsToCrouch = true;
        ASSERT_TRUE(waitForState("Free Crouch"));
    }
    // Measured after the crouch wait, so movement during that wait does not count toward the
    // step-in.
    Vec3 start = player->transform().position();
    placeTarget(0, 3.0f, 0);
    // Asserted because a name that cannot be called would leave nothing to measure below.
    ASSERT_TRUE(ps->call(c.op));
    EXPECT_NEAR(glm::length(player->transform().position() - start), c.forward, 1e-3f) << c.op;
    EXPECT_FALSE(motor->stickEnabled);
    // The target is disarmed for good.
    EXPECT_FALSE(enemy->getComponent<CapsuleCollider>()->enabled());
    EXPECT_FALSE(enemy->find("EnemyVisionFront")->activeSelf());
}

// The step is 3 minus the gap the attack leaves: 0.6 standing, 0.4 crouched, 0.5932034 for the
// first counter and 1.0 for the second.
INSTANTIATE_TEST_SUITE_P(Table, SpecialDistanceTest,
                         ::testing::Values(DistanceCase{false, "KnockOutAttackStart", 2.4f},
                                           DistanceCase{true, "KnockOutAttackStart", 2.6f},
                                           DistanceCase{false, "CounterKnockOutAttack1Start", 3.0f - 0.5932034f},
                                           DistanceCase{false, "CounterKnockOutAttack2Start", 2.0f}),
                         [](const auto& info) {
                             return caseName(info.param.op) + (info.param.crouched ? "Crouched" : "");
                         });

TEST_F(CombatTest, KnockOutPlaysTheVictimClipAndEndsAfterFiveSeconds) {
    placeTarget(0, 3.0f, 0);
    ps->SpecialAttack();
    Animator* victim = enemy->getComponent<Animator>();
    // Read without a step in between, so the victim's clip must already be the current state when
    // SpecialAttack returns.
    EXPECT_EQ(victim->currentStateName(), "GetKnockOutAnim1");
    // 4.9 s and then 0.2 s more put the checks 0.1 s on either side of the five-second end.
    seconds(4.9f);
    EXPECT_EQ(ps->saz->currentTarget, enemy);
    EXPECT_EQ(animator->currentStateName(), "KnockOutAnim3");
    seconds(0.2f);
    EXPECT_EQ(ps->saz->currentTarget, nullptr) << "the end clears the zone's target";
    EXPECT_TRUE(motor->stickEnabled);
    EXPECT_FALSE(animator->GetBool("KnockOut"));
    // A second press does nothing until a target enters the zone again.
    Vec3 before = player->transform().position();
    ps->SpecialAttack();
    EXPECT_EQ(player->transform().position(), before);
}

// An attack started in the air is refused except for turning the player, and the refusal must
// leave no flag set and no end scheduled.
TEST_F(CombatTest, AttacksWaitForTheLocomotionStates) {
    placeTarget(90, 3.0f, 90);
    Vec3 targetPos = enemy->transform().position();
    motor->jump();
    ASSERT_TRUE(waitForState("Jump"));
    // Taken once the jump is under way. Only x is compared later, since the jump itself changes
    // the height and a step toward bearing 90 would show on x.
    Vec3 playerPos = player->transform().position();

    ps->SpecialAttack();
    EXPECT_NEAR(yawOf(player), 90, 0.01f) << "the player still turns toward the target";
    EXPECT_NEAR(yawOf(enemy), 90, 0.01f) << "but the target is not turned";
    EXPECT_EQ(enemy->transform().position(), targetPos);
    EXPECT_NEAR(player->transform().position().x, playerPos.x, 1e-4f) << "nor is the player moved in";
    EXPECT_TRUE(enemy->getComponent<CapsuleCollider>()->enabled()) << "nor is the target disarmed";

    ps->Melee1Start();
    EXPECT_FALSE(ps->isAttacking);
    ps->TauntStart();
    EXPECT_FALSE(ps->playingTaunt);
    EXPECT_TRUE(motor->stickEnabled) << "a refused taunt leaves the stick on";

    // Six seconds outlasts the longest delayed end, five seconds, and a scheduled knock-out end
    // would have cleared the target by then.
    seconds(6);  // nothing was scheduled: the target is still the zone's
    EXPECT_EQ(ps->saz->currentTarget, enemy);
}

struct DelayedEndCase {
    const char* start;
    float endsAfter;
    // The special attacks act on the zone's target, so one is placed for them; melee and taunt run
    // without one.
    bool needsTarget;
};
// gtest prints a case by its description, not its bytes.
void PrintTo(const DelayedEndCase& c, std::ostream* os) { *os << c.start; }

class DelayedEndTest : public CombatTest, public ::testing::WithParamInterface<DelayedEndCase> {};

// Brackets the end time from both sides: for a five-second action the stick must be off at 4.9 s
// and on at 5.1 s.
TEST_P(DelayedEndTest, TurnsTheStickBackOn) {
    const DelayedEndCase& c = GetParam();
    if (c.needsTarget) placeTarget(0, 3.0f, 0);
    ASSERT_TRUE(ps->call(c.start));
    EXPECT_FALSE(motor->stickEnabled) << c.start;
    seconds(c.endsAfter - 0.1f);
    EXPECT_FALSE(motor->stickEnabled) << c.start;
    seconds(0.2f);
    EXPECT_TRUE(motor->stickEnabled) << c.start;
    EXPECT_FALSE(ps->isAttacking || ps->playingTaunt) << c.start;
    // The stick and flags return on a timer, separately from the animator, so the state is waited
    // for instead of being read at once.
    EXPECT_TRUE(waitForState("Free Movement")) << c.start << ": the body returns to free movement";
}

INSTANTIATE_TEST_SUITE_P(Table, DelayedEndTest,
                         ::testing::Values(DelayedEndCase{"Melee1Start", 2, false}, DelayedEndCase{"Melee2Start", 2, false},
                                           DelayedEndCase{"Melee3Start", 5, false}, DelayedEndCase{"TauntStart", 3, false},
                                           DelayedEndCase{"KnockOutAttackStart", 5, true},
                                           DelayedEndCase{"CounterKnockOutAttack1Start", 3, true},
                                           DelayedEndCase{"CounterKnockOutAttack2Start", 2, true}),
                         [](const auto& info) { return caseName(info.param.start); });

// Melee 1's end fires two seconds after its start and switches the stick on without asking who
// switched it off. The waits of 1.0 and 1.1 s bring the clock to 2.1 s, just past that end.
TEST_F(CombatTest, AnEndTurnsTheStickOnEvenIfAnotherActionRuns) {
    ps->Melee1Start();
    seconds(1.0f);
    motor->stickEnabled = false;  // as another action would
    seconds(1.1f);
    EXPECT_TRUE(motor->stickEnabled);
}

// isAttacking blocks the second start, so the first swing's flag stays set and the second's is not
// raised.
TEST_F(CombatTest, SecondMeleePressWhileAttackingIsIgnored) {
    ps->Melee1Start();
    steps(1);
    ps->Melee2Start();
    EXPECT_TRUE(animator->GetBool("Melee1"));
    EXPECT_FALSE(animator->GetBool("Melee2"));
}

TEST_F(CombatTest, MeleeShoutsNeverOverlapAPlayingClip) {
    AudioSource* audio = player->getComponent<AudioSource>();
    ASSERT_EQ(ps->audioSource, audio);
    // With a single clip in the list, a shout can only be the grunt and can be counted by name.
    ps->meleeAttackAudios = {AudioClip::named("grunt")};
    AudioClip laugh = AudioClip::named("laugh_male");
    ASSERT_GT(AudioClip::named("grunt").length(), 0.2f);

    audio->PlayOneShot(laugh);
    // At 60 frames a second, a two-second laugh would run (2 - 0.1) * 60 = 114 frames. The cast
    // rounds down, so the clip is not overrun.
    frames(int((laugh.length() - 0.1f) * 60));  // the laugh's last tenth of a second
    ASSERT_TRUE(audio->isPlaying());
    ps->Melee3Start();  // melee 3 always shouts, but not over a clip still sounding
    EXPECT_TRUE(ps->isAttacking);
    // The swing itself is heard (its whoosh and the cloth), the shout is not.
    auto shouted = [&] {
        const auto& heard = audio->recentOneShots;
        return std::count(heard.begin(), heard.end(), "grunt");
    };
    EXPECT_EQ(shouted(), 0) << "no shout was started over the laugh";
    ASSERT_FALSE(audio->recentOneShots.empty());
    EXPECT_NE(std::find(audio->recentOneShots.begin(), audio->recentOneShots.end(), "whoosh2"), audio->recentOneShots.end());

    // Outlasts melee 3's five-second end, without which isAttacking would refuse the second swing.
    seconds(5.2f);
    ASSERT_TRUE(waitForState("Free Movement"));
    frames(30);  // the last swing's whoosh has died away
    ASSERT_FALSE(audio->isPlaying());
    ps->Melee3Start();
    steps(1);
    // The count was 0 after the first swing, so this single grunt belongs to the second.
    EXPECT_EQ(shouted(), 1) << "with the source quiet, melee 3 shouts";
}

TEST_F(CombatTest, DeadPlayerLeavesTheTargetAlert) {
    placeTarget(0, 2.0f, 0);
    motor->health = 0;
    steps(2);
    Animator* victim = enemy->getComponent<Animator>();
    // The victim may still be blending into Alert after two steps, so the state being entered
    // counts too.
    EXPECT_TRUE(victim->currentStateName() == "Alert" || victim->nextStateName() == "Alert");
    ps->SpecialMeleeAttack();
    EXPECT_FALSE(ps->isAttacking) << "a dead player does not attack";
}

}  // namespace
}  // namespace zn::test
