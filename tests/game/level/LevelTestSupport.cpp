/*
 * Builds the world the level tests run in and reads back what the game did there. Each set-up adds
 * a local ad network and an analytics service that log to JSON-lines files in the test's own
 * folder, then fills the build list with fixture scenes. A test loads a level, drives it through
 * the controller or the HUD, advances time in fixed steps with run, and looks at objects, labels
 * or the parsed logs. The logs grow over the whole test and are read afresh on each query, so a
 * test that wants the effect of one action notes the count beforehand.
 */
#include "tests/game/level/LevelTestSupport.h"

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsSdk.h"
#include "engine/services/LocalAdNetwork.h"
#include "game/frontend/AudioManager.h"
#include "game/level/GameManager.h"
#include "game/level/SceneAccess.h"
#include "game/level/UIController.h"
#include "game/services/AdsManager.h"

namespace zn::test {

void LevelTestPlayer::describe(Type<LevelTestPlayer>& t) {
    t.field("lockmovement", &LevelTestPlayer::lockmovement)
        .field("canGetXY", &LevelTestPlayer::canGetXY)
        .field("ZoomInput", &LevelTestPlayer::ZoomInput)
        .field("isRunning", &LevelTestPlayer::isRunning)
        .field("wantsToCrouch", &LevelTestPlayer::wantsToCrouch)
        .field("wantsToReload", &LevelTestPlayer::wantsToReload)
        .field("heldSlot", &LevelTestPlayer::heldSlot)
        .op("changeWeapon", &LevelTestPlayer::changeWeapon);
}
void LevelTestFollow::describe(Type<LevelTestFollow>& t) { t.field("target", &LevelTestFollow::target); }
ZN_COMPONENT(LevelTestPlayer)
ZN_COMPONENT(LevelTestCrosshair)
ZN_COMPONENT(LevelTestFollow)

std::string LevelTest::fixture(const std::string& name) { return std::string(ZN_FIXTURES_DIR) + "/level/" + name; }

void LevelTest::SetUp() {
    // The base set-up comes first because the lines below use its engine and its folder.
    EngineTest::SetUp();
    ads::LocalAdNetwork::Options o;
    o.settings.latency = 0.1f;
    o.settings.interstitialCloseDelay = 0.5f;
    o.logPath = dir.file("ads.jsonl");
    engine->addSystem(std::make_unique<ads::LocalAdNetwork>(o));
    engine->addSystem(std::make_unique<analytics::AnalyticsSdk>(dir.path(), true));
    SceneManager& sm = engine->scenes();
    sm.setBuildEntry(1, fixture("menu.json"));
    for (int i = 2; i <= 11; ++i) sm.setBuildEntry(i, fixture("level.json"));
    // The flag is static and outlives a scene, so each test begins from the same known value,
    // whatever the test before left in it.
    UIController::isSteering = true;
}

void LevelTest::TearDown() {
    EngineTest::TearDown();
    // These checks follow the base teardown because the singletons are expected to be null only
    // once the engine's scene is gone.
    EXPECT_EQ(GameManager::instance, nullptr) << "the level controller outlived its scene";
    EXPECT_EQ(UIController::instance, nullptr);
    EXPECT_EQ(AudioManager::instance, nullptr);
}

Scene& LevelTest::loadLevel(int buildIndex) {
    std::string error;
    EXPECT_TRUE(engine->scenes().loadFileNow(fixture("level.json"), buildIndex, &error)) << error;
    return scene();
}

Scene& LevelTest::loadLevelWithAds(int buildIndex) {
    loadText(R"({"name": "ads", "objects": [{"name": "Ads", "components": [{"type": "AdsManager"}]}]})", 1);
    run(0.5);  // the SDK starts and fills the interstitial
    return loadLevel(buildIndex);
}

void LevelTest::run(double seconds, float dt) {
    // Rounds to the nearest frame count. 0.05f is slightly more than 0.05, so 0.1 / dt comes out
    // just under 2 and plain truncation would run one frame; adding 0.5 gives the 2 frames meant.
    const int n = int(seconds / dt + 0.5);
    frames(n, dt);
}

GameManager& LevelTest::gm() {
    GameManager* g = scene().findComponent<GameManager>(true);
    EXPECT_NE(g, nullptr);
    return *g;
}

UIController& LevelTest::hud() {
    UIController* u = scene().findComponent<UIController>(true);
    EXPECT_NE(u, nullptr);
    return *u;
}

Object* LevelTest::obj(const std::string& nameOrPath) {
    Object* o = engine->scenes().find(nameOrPath, true);
    EXPECT_NE(o, nullptr) << "no object " << nameOrPath;
    return o;
}

bool LevelTest::active(const std::string& nameOrPath) {
    Object* o = obj(nameOrPath);
    // obj records a failure for an unknown name, so a mistyped name fails the test instead of
    // passing as inactive.
    return o && o->activeInHierarchy();
}

std::string LevelTest::text(const std::string& nameOrPath) { return access::getText(obj(nameOrPath)); }

std::vector<nlohmann::json> LevelTest::analyticsEvents() {
    std::vector<nlohmann::json> out;
    for (const std::string& line : readLines(dir.file("analytics.jsonl"))) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<std::string> LevelTest::progression() {
    std::vector<std::string> out;
    for (auto& e : analyticsEvents())
        if (e["event"] == "LevelProgression") out.push_back(e["param"].get<std::string>());
    return out;
}

std::vector<nlohmann::json> LevelTest::adCalls(const std::string& call) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : readLines(dir.file("ads.jsonl"))) {
        nlohmann::json j = nlohmann::json::parse(line);
        // An empty call name, the default, keeps every line.
        if (call.empty() || j["call"] == call) out.push_back(j);
    }
    return out;
}

std::vector<std::string> LevelTest::adShows() {
    std::vector<std::string> out;
    for (auto& j : adCalls()) {
        const std::string c = j["call"];
        if (c != "showBanner" && c != "hideBanner" && c != "isInterstitialAvailable") continue;
        // A null placement is written as "-", so such a request still takes its place in the
        // order.
        out.push_back(c + " " + (j["placement"].is_null() ? std::string("-") : std::to_string(j["placement"].get<int>())));
    }
    return out;
}

}  // namespace zn::test
