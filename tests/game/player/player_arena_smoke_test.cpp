// The arena loads with the real templates and the player stands on the floor.
#include "engine/anim/Animator.h"
#include "packages/character/ThirdPersonController.h"
#include "tests/game/player/PlayerArena.h"

namespace zn::test {
namespace {

TEST_F(PlayerArenaTest, LoadsAndStands) {
    steps(30);
    EXPECT_EQ(animator->currentStateName(), "Free Movement");
    EXPECT_TRUE(motor->isGrounded);
    EXPECT_NEAR(player->transform().position().y, 0.0f, 0.02f);
    EXPECT_EQ(player->child(8)->name, "MinimapHeading");
    EXPECT_EQ(player->child(2)->name, "DeathMark");
}

}  // namespace
}  // namespace zn::test
