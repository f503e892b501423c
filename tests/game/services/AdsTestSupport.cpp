/*
 * Drives the ad tests: it builds a local ad network and an analytics SDK on the headless engine,
 * loads a scene with the facade and steps frames of a tenth of a second. Both services write JSON
 * lines into the test's folder, and the helpers parse those files to show what was asked or sent.
 * The network is created on the first scene load, so settings must be changed before that.
 */
#include "tests/game/services/AdsTestSupport.h"

#include <fstream>

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/services/AdSettings.h"
#include "engine/services/AnalyticsSdk.h"
#include "game/services/AdsManager.h"

namespace zn::test {

ZN_COMPONENT(RewardWatcher)

void KeyPresser::beginFrame() {
    // The release comes before the next press, so the same key queued twice gives two separate
    // presses: the second frame lifts it and pushes it down again.
    if (!held.empty()) {
        input().keyUp(held);
        held.clear();
    }
    if (!downs.empty()) {
        held = downs.front();
        downs.pop_front();
        input().keyDown(held);
    }
}

void AdsTest::SetUp() {
    EngineTest::SetUp();
    ads::clearFillModeOverride();
    ASSERT_EQ(AdsManager::Instance, nullptr) << "a facade survived its engine";
    keys = engine->addSystem(std::make_unique<KeyPresser>());
    settings.latency = 0.5f;
    settings.interstitialCloseDelay = 1.0f;
    settings.rewardedSeconds = 2.0f;
}

void AdsTest::makeNetwork() {
    ads::LocalAdNetwork::Options o;
    o.settings = settings;
    o.logPath = dir.file("ads.jsonl");
    network = engine->addSystem(std::make_unique<ads::LocalAdNetwork>(o));
    engine->addSystem(std::make_unique<analytics::AnalyticsSdk>(dir.path(), true));
}

void AdsTest::TearDown() {
    EngineTest::TearDown();
    EXPECT_EQ(AdsManager::Instance, nullptr);
}

void AdsTest::run(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number loses no
    // frame: 2.2 seconds gives int(22.5), 22 frames.
    int n = int(seconds * 10 + 0.5);
    frames(n, 0.1f);
}

void AdsTest::loadFacadeScene(const std::string& more, int buildIndex) {
    if (!network) makeNetwork();
    std::string objects = R"({"name": "Ads", "components": [{"type": "AdsManager"}]})";
    if (!more.empty()) objects += ", " + more;
    loadText(R"({"name": "ads", "objects": [)" + objects + "]}", buildIndex);
    frames(1, 0.1f);
}

std::vector<nlohmann::json> AdsTest::adCalls(const std::string& call) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : readLines(dir.file("ads.jsonl"))) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (call.empty() || j["call"] == call) out.push_back(j);
    }
    return out;
}

std::vector<nlohmann::json> AdsTest::analyticsEvents() {
    std::vector<nlohmann::json> out;
    for (const std::string& line : readLines(dir.file("analytics.jsonl"))) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace zn::test
