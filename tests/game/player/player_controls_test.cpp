// The attack keys the HUD's buttons hold: "Fire1" attacks with what is in the hand,
// "E" is the special attack, "T" the taunt.
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "game/player/PlayerScript.h"
#include "game/player/SpecialAttackZoneScript.h"
#include "game/player/Victims.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/WeaponInventory.h"
#include "tests/game/player/PlayerArena.h"

namespace zn::test {
namespace {

class AttackKeysTest : public PlayerArenaTest {
protected:
    void SetUp() override {
        PlayerArenaTest::SetUp();
        steps(2);  // the HUD's start has shown the stored weapon (the hammer); start bare-handed
        ps->MeleeWeaponMesh->SetActive(false);
        ps->GunMesh->SetActive(false);
    }
    void press(const char* key) { keyDown(key); steps(1); }
    void release(const char* key) { keyUp(key); steps(1); }
};

TEST_F(AttackKeysTest, BareHandsPunch) {
    press("Fire1");
    release("Fire1");
    EXPECT_TRUE(waitForState("PunchCombo"));
    EXPECT_FALSE(ps->isAttacking) << "the punch is the kit's own attack, not the hammer combo";
}

TEST_F(AttackKeysTest, TheHammerSwingsTheCombo) {
    ps->MeleeWeaponMesh->SetActive(true);
    press("Fire1");
    release("Fire1");
    EXPECT_TRUE(ps->isAttacking);
}

TEST_F(AttackKeysTest, AHeldGunFiresUntilLetGo) {
    player->getComponent<WeaponInventory>()->changeWeapon(1);  // the pistol, 25 a shot
    ps->GunMesh->SetActive(true);
    enemy2->transform().setPosition({0, 0, 4});
    aimCamera({0, 1.2f, 1}, {0, 1.0f, 4});
    press("Fire1");
    EXPECT_TRUE(ps->isFiring);
    EXPECT_EQ(victims::health(enemy2), 75) << "the first shot at the press";
    // The recoil hands the camera back to the follow camera: keep it on the target.
    for (int i = 0; i < 35; ++i) {
        aimCamera({0, 1.2f, 1}, {0, 1.0f, 4});
        steps(1);
    }
    EXPECT_EQ(victims::health(enemy2), 25) << "a shot every 0.3 s while held";
    release("Fire1");
    EXPECT_FALSE(ps->isFiring);
    seconds(1);
    EXPECT_EQ(victims::health(enemy2), 25) << "no shot after the release";
    EXPECT_EQ(ps->crosshair->transform().localScale, Vec3(0.4f));
}

TEST_F(AttackKeysTest, SpecialAndTauntKeys) {
    enemy->transform().setPosition({0, 0, 3});
    ps->saz->currentTarget = enemy;
    press("E");
    release("E");
    EXPECT_TRUE(animator->GetBool("KnockOut"));
    seconds(5.2f);
    ASSERT_TRUE(waitForState("Free Movement"));
    press("T");
    release("T");
    EXPECT_TRUE(ps->playingTaunt);
}

}  // namespace
}  // namespace zn::test
