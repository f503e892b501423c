#pragma once
// A headless engine with the local ad network and the analytics SDK, and helpers to read
// what the network was asked (ads.jsonl) and what the game sent (analytics.jsonl).
#include <nlohmann/json.hpp>

#include <deque>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/services/LocalAdNetwork.h"
#include "game/services/IRewardedVideoListener.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {

// Presses keys at the start of a frame, after the input system rolled its flags over.
class KeyPresser : public System {
public:
    const char* systemName() const override { return "KeyPresser"; }
    void beginFrame() override;
    std::deque<std::string> downs;  // one key goes down per frame
    std::string held;               // released the frame after it went down
};

// Counts completed rewarded videos.
class RewardWatcher : public Component, public IRewardedVideoListener {
public:
    int rewards = 0;
    void RewardedVideoComplete() override { ++rewards; }
};

class AdsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs frames until `seconds` of real time have passed (tenths of a second each).
    void run(double seconds);
    ads::LocalAdNetwork& net() { return *network; }
    std::vector<nlohmann::json> adCalls(const std::string& call = {});
    std::vector<nlohmann::json> analyticsEvents();
    // Loads a scene holding the facade (and `more` objects, JSON text) and lets it start.
    void loadFacadeScene(const std::string& more = {}, int buildIndex = 2);

    ads::AdSettings settings;  // change before calling makeNetwork
    void makeNetwork();
    ads::LocalAdNetwork* network = nullptr;
    KeyPresser* keys = nullptr;
};

}  // namespace zn::test
