// A homing missile with nothing to seek flies straight on at its speed, and seeks again
// as soon as a target turns up; a target that is switched off is given up.
#include <gtest/gtest.h>

#include "game/world/missile.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class WorldMissileTest : public EngineTest {};

TEST_F(WorldMissileTest, WithNothingToSeekItFliesStraightThenTakesANewcomer) {
    loadText(R"({"objects": [
      {"name": "m", "position": [0, 1, 0], "components": [{"type": "missile"}]},
      {"name": "late", "tag": "Untagged", "position": [10, 1, 10]}]})");
    Object* m = scene().find("m");
    frames(60);
    EXPECT_NEAR(m->transform().position().z, 5.0f, 0.1f) << "5 units a second along its facing";
    EXPECT_NEAR(m->transform().position().x, 0.0f, 1e-4f);
    EXPECT_EQ(m->getComponent<missile>()->target, nullptr);
    // Something to seek appears: the missile turns to it.
    Object* late = scene().find("late");
    late->tag = "Enemy";
    frames(2);
    EXPECT_EQ(m->getComponent<missile>()->target, late);
    EXPECT_GT(m->transform().forward().x, 0.5f);
    // Switched off (a fallen enemy), it is given up for the next search.
    late->SetActive(false);
    frames(1);
    EXPECT_EQ(m->getComponent<missile>()->target, nullptr);
}

}  // namespace
}  // namespace zn::test
