// Objective arrows, the radar's blips, the minimap camera, the minimap overlay and the
// voices kept across scene loads.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Prefs.h"
#include "game/frontend/AudioManager.h"
#include "game/frontend/GUIManager.h"
#include "game/level/GameManager.h"
#include "game/level/LookAt.h"
#include "game/level/Radar.h"
#include "game/level/SceneAccess.h"
#include "game/level/UIController.h"
#include "tests/game/level/LevelTestSupport.h"

namespace zn::test {
namespace {

// Loads a small scene per test and hands back the arrow component under test. The template
// parameter picks the flat or the 3D arrow, so both walk the same three slots: A at 0, nothing at
// 1, B at 2.
class ArrowTest : public EngineTest {
protected:
    // An arrow with targets A, an empty slot, B.
    template <class Arrow> Arrow* arrow(bool useArrow, bool disableAtEnd) {
        // The arrow sits at height 1 and both targets at height 5, so a flat aim and a true 3D aim
        // give different directions and the tests can tell them apart.
        loadText(R"({"objects": [
            {"name": "A", "position": [10, 5, 0]}, {"name": "B", "position": [0, 5, -10]},
            {"name": "Arrow", "position": [0, 1, 0]}]})");
        auto* a = scene().find("Arrow")->addComponent<Arrow>();
        a->targets = {scene().find("A"), nullptr, scene().find("B")};
        a->useArrow = useArrow;
        a->disableIfTargetsEnded = disableAtEnd;
        // The fields are set before this frame, so the component's first update already sees its
        // targets.
        frames(1);
        return a;
    }
};

// Walks slots 0, 1, 2 and past the end, then one step back. Visibility and currentTarget are
// checked separately because the last step changes the target without touching the visibility.
TEST_F(ArrowTest, WalksOverAnEmptySlotAndHidesAfterTheLast) {
    auto* a = arrow<LookAt2D>(true, true);
    Object& o = a->object();
    EXPECT_EQ(a->currentTarget, scene().find("A"));
    a->IncrementTarget();
    EXPECT_FALSE(o.activeSelf()) << "an empty slot hides the arrow";
    EXPECT_EQ(a->currentTarget, nullptr);
    a->IncrementTarget();
    EXPECT_TRUE(o.activeSelf()) << "shown again at B";
    EXPECT_EQ(a->currentTarget, scene().find("B"));
    EXPECT_EQ(a->currentTargetNumber, 2);
    // The turn happens in the frame update, not in IncrementTarget. B is 4 above the arrow and 10
    // away along -z, so a 3D aim would give f.y near 0.37, while the flat arrow must keep it at 0.
    frames(1);
    Vec3 f = o.transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-4) << "the flat arrow turns only about the vertical";
    EXPECT_NEAR(f.z, -1, 1e-4);
    a->IncrementTarget();
    EXPECT_FALSE(o.activeSelf()) << "hidden for good past the last target";
    // Null here is the empty slot 1. Had the earlier step moved the number on to 3, stepping back
    // would give B instead.
    a->DecrementTarget();
    EXPECT_EQ(a->currentTarget, nullptr) << "a step back points at the slot before";
    EXPECT_FALSE(o.activeSelf()) << "and leaves the visibility alone";
}

TEST_F(ArrowTest, PastTheLastWithoutDisablingKeepsPointingAndLookAtAims3D) {
    auto* a = arrow<LookAt>(true, false);
    frames(1);
    // A at (10, 5, 0) minus the arrow at (0, 1, 0) gives (10, 4, 0). Both vectors have unit
    // length, so a dot product of 1 means the same direction.
    const Vec3 toA = glm::normalize(Vec3(10, 4, 0));
    EXPECT_NEAR(glm::dot(a->object().transform().forward(), toA), 1, 1e-4) << "the 3D arrow points at A itself";
    // Jumps straight to B in slot 2, so the next increment is the one that runs off the end of the
    // list.
    a->SetCurrentTargetNumber(2);
    a->IncrementTarget();
    EXPECT_TRUE(a->object().activeSelf());
    EXPECT_EQ(a->currentTarget, scene().find("B"));
}

TEST_F(ArrowTest, LevelControllerAdvancesOnlyArrowsThatTakePart) {
    auto* a = arrow<LookAt>(false, true);  // LookAt's default: not in the objective flow
    auto* gm = scene().createObject("GameManager")->addComponent<GameManager>();
    gm->arrow = a;
    // Starts hidden, so any code that shows the arrow would be caught by the activeSelf check
    // below.
    a->object().SetActive(false);
    gm->UpdateArrows();
    gm->UpdateArrows();
    EXPECT_EQ(a->currentTargetNumber, 0);
    // These calls bypass the level controller. Two steps reach B, the slot where an arrow with
    // useArrow set is shown again; this one must stay hidden even there.
    a->IncrementTarget();
    a->IncrementTarget();
    EXPECT_FALSE(a->object().activeSelf()) << "an arrow out of the flow is never shown again by an advance";
    EXPECT_TRUE(LookAt2D().useArrow) << "the flat arrow takes part by default";
}

// The radar needs its blip template from the fixture content folder.
class RadarTest : public EngineTest {
protected:
    // The content folder is handed to the engine in its config, so the base fixture's engine is
    // dropped and a new one built. The base SetUp still runs first, and the temporary data folder
    // is reused. Prefs and Input have to be added again because systems belong to one engine.
    void SetUp() override {
        EngineTest::SetUp();
        engine.reset();
        EngineConfig cfg;
        cfg.contentDir = ZN_FIXTURES_DIR "/level";
        cfg.dataDir = dir.path();
        cfg.headless = true;
        engine = std::make_unique<Engine>(cfg);
        engine->addSystem(std::make_unique<Prefs>(dir.path()));
        engine->addSystem(std::make_unique<Input>());
    }
};

// The Thug is 30 away along x and the radius is 20, so the rim blip belongs at (20, 30, 0), on the
// line towards the Thug and at the radar's own height. The Thug's own blip also takes height 30,
// although the Thug stands at 0.
TEST_F(RadarTest, FarObjectShowsItsRimBlipExactlyAtTheRadius) {
    loadText(R"({"objects": [
        {"name": "Minimap", "position": [0, 30, 0], "components": [{"type": "Radar", "radarPrefab": "level_blip",
          "switchDistance": 20, "trackedObjects": ["Thug"], "helpTransform": "Helper"}], "children": [{"name": "Helper"}]},
        {"name": "Thug", "position": [30, 0, 0]}]})");
    frames(2);
    auto* radar = scene().find("Minimap")->getComponent<Radar>();
    ASSERT_EQ(radar->radarObjects.size(), 1u);
    ASSERT_EQ(radar->borderObjects.size(), 1u);
    Object* own = radar->radarObjects[0];
    Object* rim = radar->borderObjects[0];
    EXPECT_EQ(own->parent(), scene().find("Thug")) << "blips ride with their objects";
    EXPECT_NEAR(own->transform().position().y, 30, 1e-4);
    const Vec3 r = rim->transform().position();
    EXPECT_NEAR(distance(r, Vec3(0, 30, 0)), 20, 1e-3) << "10 beyond the radius: the rim blip at exactly 20";
    EXPECT_NEAR(r.x, 20, 1e-3);
    EXPECT_NEAR(r.z, 0, 1e-3);
    // Blips are switched by layer rather than by activation. The sprite child is checked too,
    // because a layer set on the parent alone would leave the child on its old one.
    const int shown = layerFromName("Radar"), hidden = layerFromName("Invisible");
    EXPECT_EQ(rim->layer, shown);
    EXPECT_EQ(rim->find("radarSprite")->layer, shown);
    EXPECT_EQ(own->layer, hidden);
    EXPECT_EQ(own->find("radarSprite")->layer, hidden);

    // 15 is inside the radius of 20, so the two blips must swap layers without being created
    // again: own and rim still point at the same objects.
    scene().find("Thug")->transform().setPosition({15, 0, 0});
    frames(2);
    EXPECT_EQ(own->layer, shown) << "within the radius its own blip takes over";
    EXPECT_EQ(rim->layer, hidden);
    EXPECT_EQ(rim->find("radarSprite")->layer, hidden);
}

TEST_F(RadarTest, NoTrackedObjectsNoBlipsAndEmptySlotsKeepTheListsAligned) {
    loadText(R"({"objects": [{"name": "Minimap", "components": [{"type": "Radar", "radarPrefab": "level_blip"}]}]})");
    frames(3);
    auto* radar = scene().find("Minimap")->getComponent<Radar>();
    EXPECT_TRUE(radar->radarObjects.empty());
    EXPECT_TRUE(radar->borderObjects.empty());

    // The null entry must keep its place: index 1 in trackedObjects has to be index 1 in
    // radarObjects. The Car is about 1.4 away on the ground, near enough for its own blip to be
    // the visible one.
    loadText(R"({"objects": [{"name": "Minimap", "position": [0, 30, 0], "components": [{"type": "Radar", "radarPrefab": "level_blip",
        "trackedObjects": [null, "Car"]}]}, {"name": "Car", "position": [1, 0, 1]}]})");
    frames(3);
    // Looked up again, since the earlier pointer belongs to the scene loaded before.
    radar = scene().find("Minimap")->getComponent<Radar>();
    ASSERT_EQ(radar->radarObjects.size(), 2u);
    EXPECT_EQ(radar->radarObjects[0], nullptr);
    ASSERT_NE(radar->radarObjects[1], nullptr);
    EXPECT_EQ(radar->radarObjects[1]->layer, layerFromName("Radar"));
}

class LevelPartsTest : public LevelTest {};

TEST_F(LevelPartsTest, MinimapCameraFollowsThePlayerAndTakesTheViewsHeading) {
    loadLevel();
    run(0.1);
    Object* cam = obj("MinimapCamera");
    // Fetched by type name and set through the field name below, so the test needs no header for
    // this component.
    auto* mini = cam->getComponent("miniCameraScript");
    ASSERT_NE(mini, nullptr);
    Object* td = scene().createObject("ViewHeading");
    td->transform().setEulerAngles({0, 135, 0});
    access::setField(mini, "TD_Cam", Value(td));
    // The player stands at height 2, yet the camera must stay at 60 and not go to 62: only x and z
    // are followed.
    obj("ZanterMale")->transform().setPosition({7, 2, -4});
    run(0.1);
    const Vec3 p = cam->transform().position();
    EXPECT_NEAR(p.x, 7, 1e-4);
    EXPECT_NEAR(p.y, 60, 1e-4) << "its own height";
    EXPECT_NEAR(p.z, -4, 1e-4);
    EXPECT_NEAR(cam->transform().eulerAngles().y, 135, 1e-2);
    EXPECT_NEAR(cam->transform().eulerAngles().x, 90, 1e-2) << "its own pitch";
}

// The expected edges are fractions of the screen: x runs from 0.81 to 0.99 of 1920 (1555.2 to
// 1900.8) and y from 0.02 to 0.30 of 1080 (21.6 to 324).
TEST_F(LevelPartsTest, OverlayRectangleOnA1920x1080Screen) {
    GUIManager g;
    const auto r = g.overlayRect({1920, 1080});
    EXPECT_NEAR(r.x, 1555.2, 1e-3);
    EXPECT_NEAR(r.x + r.width, 1900.8, 1e-3);
    EXPECT_NEAR(r.y, 21.6, 1e-3);
    EXPECT_NEAR(r.y + r.height, 324, 1e-3);
    g.rectOffset = {1, 2};  // broken scene data falls back to the initial rectangle
    EXPECT_NEAR(g.overlayRect({1920, 1080}).x, 1555.2, 1e-3);
}

TEST_F(LevelPartsTest, OneAudioManagerAfterASecondSceneAndTheLaughOfTheCharacter) {
    for (int character : {6, 3}) {
        SCOPED_TRACE(character);
        // The choice is stored before the level loads. 6 selects the female laugh, and 3 stands
        // for the other characters, which get the male one.
        prefs().SetInt("SelectedCharacter", character);
        loadLevel();
        run(0.1);
        AudioManager* first = AudioManager::instance;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->ui, &hud()) << "AudioSet links it to the level's HUD";
        EXPECT_EQ(obj("FemaleLaugh")->getComponent<AudioSource>()->clip.name(), "laugh_female");
        loadLevel(3);  // the next level holds its own copy
        run(0.2);
        // The second level brings its own AudioManager, so the same pointer here shows that the
        // first one won and the newcomer gave way.
        EXPECT_EQ(AudioManager::instance, first);
        int count = 0;
        // Counts over every loaded scene, because the surviving manager need not live in the
        // newest one.
        engine->scenes().forEachScene([&](Scene& s) { count += int(s.findComponents<AudioManager>(true).size()); });
        EXPECT_EQ(count, 1);
        EXPECT_EQ(first->ui, &hud()) << "relinked to the new HUD";
        gm().CallLevelComplete(0);
        run(0.1);
        auto* female = obj("Voices/FemaleLaugh")->getComponent<AudioSource>();
        auto* male = obj("Voices/MaleLaugh")->getComponent<AudioSource>();
        EXPECT_EQ(female->isPlaying(), character == 6);
        EXPECT_EQ(male->isPlaying(), character != 6);
        // No frame runs between this call and the checks, so the laughs must stop inside
        // LoadNextLevel itself.
        hud().LoadNextLevel();
        EXPECT_FALSE(female->isPlaying());
        EXPECT_FALSE(male->isPlaying());
        // Clears this pass's scenes, the kept manager included, so that the next character starts
        // from a fresh load.
        engine->scenes().unloadAll();
        frames(1);
    }
}

}  // namespace
}  // namespace zn::test
