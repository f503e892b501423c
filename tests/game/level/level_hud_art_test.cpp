// The HUD's art that follows the game: the objective counters show only the counts the
// level uses, stacked from the top of their box; the WEAPON and driving-style buttons wear
// the icon of what the HUD shows now.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameManager.h"
#include "game/level/ShownIcon.h"
#include "game/level/UIController.h"
#include "tests/game/level/LevelTestSupport.h"

namespace zn::test {
namespace {

class LevelHudArtTest : public LevelTest {
protected:
    // The sprite the button's icon wears now.
    std::string iconOf(const std::string& button) {
        const ShownIcon* s = obj(button)->getComponent<ShownIcon>();
        if (!s || !s->icon || !s->icon->getComponent<UiImage>()) return "no icon";
        return s->icon->getComponent<UiImage>()->sprite;
    }
    RectTransform& rect(const std::string& name) { return *obj(name)->getComponent<RectTransform>(); }
};

TEST_F(LevelHudArtTest, OnlyTheCountersALevelUsesShow) {
    struct Case {
        int buildIndex, enemies, cars;
        float cash;
        bool kills, carsShown, cashShown;
    } cases[] = {
        {2, 4, 0, 0, true, false, false},     // level 1: knock-outs only
        {3, 0, 3, 0, false, true, false},     // cars only
        {5, 3, 0, 300, true, false, true},    // knock-outs and cash, no cars between them
        {11, 5, 2, 300, true, true, true},    // everything
        {10, 4, 2, 0, true, true, true},      // cash counted without a target
        {6, 0, 0, 0, false, false, false},    // nothing to count: no box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buildIndex);
        loadLevel(c.buildIndex);
        gm().levelEnemies = c.enemies;
        gm().levelCars = c.cars;
        gm().cashRequired = c.cash;
        run(0.1);
        EXPECT_EQ(obj("KillsCounter")->activeSelf(), c.kills);
        EXPECT_EQ(obj("CarsCounter")->activeSelf(), c.carsShown);
        EXPECT_EQ(obj("CashCounter")->activeSelf(), c.cashShown);
        const int rows = int(c.kills) + int(c.carsShown) + int(c.cashShown);
        EXPECT_EQ(obj("Objectives")->activeSelf(), rows > 0);
        if (rows == 0) continue;
        // The box fits its rows, and the rows stand one under the other from its top
        // (offsets from the box's top edge, where the rows are anchored).
        const RectTransform& box = rect("Objectives");
        EXPECT_FLOAT_EQ(box.offsetMax.y - box.offsetMin.y, 6 + 6 + 40.0f * float(rows));
        float top = -6;
        for (const char* row : {"KillsCounter", "CarsCounter", "CashCounter"}) {
            if (!obj(row)->activeSelf()) continue;
            SCOPED_TRACE(row);
            const RectTransform& r = rect(row);
            EXPECT_EQ(r.anchorMin.y, 1.0f);
            EXPECT_EQ(r.anchorMax.y, 1.0f);
            EXPECT_FLOAT_EQ(r.offsetMax.y, top);
            EXPECT_FLOAT_EQ(r.offsetMin.y, top - 40);
            top -= 40;
        }
    }
}

TEST_F(LevelHudArtTest, TheWeaponButtonWearsTheIconOfTheAttackShown) {
    loadLevel();
    run(0.1);
    obj("Controllers")->SetActive(true);  // as after the opening
    const std::pair<const char*, const char*> attacks[] = {
        {"punchbutton", "hud_punch"}, {"MeleeButton1", "hud_hammer"}, {"FireButton", "hud_gun"}};
    for (int press = 0; press < 4; ++press) {
        SCOPED_TRACE(press);
        int shown = 0;
        for (const auto& [button, icon] : attacks)
            if (obj(button)->activeSelf()) {
                ++shown;
                EXPECT_EQ(iconOf("WeaponButton"), icon);
            }
        EXPECT_EQ(shown, 1) << "one attack button at a time";
        gm().WeaponSelected();
        run(0.05);
    }
}

TEST_F(LevelHudArtTest, TheDrivingStyleButtonWearsTheIconOfTheControlsShown) {
    loadLevel();
    run(0.1);
    obj("Controllers")->SetActive(true);  // as in a car
    obj("vehicleControls")->SetActive(true);
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        const bool wheel = obj("steerUI_Car")->activeSelf();
        EXPECT_NE(wheel, obj("buttonUI_Car")->activeSelf());
        EXPECT_EQ(iconOf("DriveStyleButton"), wheel ? "hud_wheel" : "hud_arrows");
        hud().ChangeDriveInput();
        run(0.05);
    }
}

}  // namespace
}  // namespace zn::test
