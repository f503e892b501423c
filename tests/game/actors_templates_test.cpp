// The opponent templates the levels place: each loads, wakes and is wired to itself.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/actors/EnemyAI.h"
#include "game/actors/EnemyHealthBarScript.h"
#include "game/actors/HealthManager.h"
#include "game/actors/PlayerDetected.h"
#include "game/actors/WeaponManagerScript.h"
#include "tests/game/actors_probes.h"

namespace zn::test {
namespace {

using TemplatesTest = ActorsTest;

// All the templates share one scene, so a reference that resolves to another character instead of
// its own copy is caught.
TEST_F(TemplatesTest, EveryTemplateLoadsAndIsWiredToItself) {
    const char* names[] = {"thug", "guard", "gunman", "pedestrian", "captive", "shooter_enemy", "bystander",
                           "security_camera", "run_on_sight"};
    std::string objects = R"({"id": "GameManager", "name": "GameManager", "components": [{"type": "ProbeLevel"}]})";
    float x = 0;
    for (const char* n : names) {
        // The entry sets an id but no name, and the checks look objects up by the bare template
        // name, so each template has to name its root after itself.
        objects += std::string(R"(, {"template": ")") + n + R"(", "id": "i_)" + n + R"(", "position": [)" +
                   std::to_string(x) + ", 0, 0]}";
        x += 5;
    }
    loadText(R"({"objects": [)" + objects + "]}");
    steps(3);
    for (const char* n : names) {
        SCOPED_TRACE(n);
        Object* root = obj(n);
        ASSERT_NE(root, nullptr);
        // A template without health bars or zones passes these two loops with nothing checked; the
        // lines after the outer loop therefore name the parts that particular templates must have.
        for (auto* bar : root->getComponentsInChildren<EnemyHealthBarScript>()) {
            EXPECT_EQ(bar->hm, root->getComponent<HealthManager>()) << "the bar shows its own character";
            EXPECT_GT(bar->maxHealth, 0);
        }
        for (auto* zone : root->getComponentsInChildren<PlayerDetected>())
            EXPECT_EQ(zone->parentEnemyObject, root) << "zones belong to their own copy";
        if (auto* a = root->getComponent<Animator>()) {
            EXPECT_TRUE(a->hasController());
            EXPECT_NE(root->find("mixamorig:Hips"), nullptr);
        }
    }
    EXPECT_NE(obj("gunman")->getComponent<EnemyAI>()->wms, nullptr) << "a gunman finds its gun";
    // The counterpart of the gunman's check: a thug placed in the same scene must not pick up the
    // gunman's weapon manager.
    EXPECT_EQ(obj("thug")->getComponent<EnemyAI>()->wms, nullptr);
    EXPECT_NE(obj("thug")->find("EnemyVisionFront"), nullptr);
}

}  // namespace
}  // namespace zn::test
