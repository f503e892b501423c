// Links: only web links with a host and the addresses the settings list go to the
// platform; a headless run only logs them. The screen of a run without a window.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Settings.h"
#include "engine/services/Device.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// An engine whose content folder lists a store-app link beside the web ones.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(content.file("settings.json")) << R"({"links": {
            "store": "https://play.google.com/store/apps/details?id=com.zanter.nightcity",
            "storeApp": "market://details?id=com.zanter.nightcity", "broken": 5}})";
        EngineConfig cfg;
        cfg.contentDir = content.path();
        cfg.headless = true;
        engine = std::make_unique<Engine>(cfg);
        reloadSettings();
    }
    void TearDown() override {
        engine.reset();
        reloadSettings();
    }
    TempDir content;
    std::unique_ptr<Engine> engine;
};

TEST_F(DeviceTest, OnlyWebLinksAndListedStoreLinksAreOpenedAndHeadlessRunsLogThem) {
    struct Case {
        std::string url;
        const char* logged;
    } cases[] = {
        {"https://zanter.games/privacy", "open URL (headless, not opened): https://zanter.games/privacy"},
        {"http://zanter.games", "open URL (headless, not opened): http://zanter.games"},
        {"market://details?id=com.zanter.nightcity", "open URL (headless, not opened): market://details"},
        {"market://details?id=com.other.game", "open URL refused"},  // a store link the settings do not list
        {"file:///etc/passwd", "open URL refused"},
        {"javascript:alert(1)", "open URL refused"},
        {"intent://scan/#Intent;scheme=zxing;end", "open URL refused"},
        {"https://", "open URL refused"},
        {"https:///etc/passwd", "open URL refused"},
        {"HTTPS://zanter.games", "open URL refused"},
        {"https://zanter.games/a b", "open URL refused"},
        {"https://zanter.games/\n--help", "open URL refused"},
        {std::string("https://zanter.games/\0x", 23), "open URL refused"},
        {"", "open URL refused"},
    };
    for (const Case& c : cases) {
        std::string log;
        logging::setCapture(&log);
        EXPECT_FALSE(device::openUrl(c.url)) << c.url;
        logging::setCapture(nullptr);
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.url << ": " << log;
    }
}

TEST_F(DeviceTest, AHeadlessRunIsALandscapePhoneScreenAndQuitEndsTheRunCleanly) {
    EXPECT_EQ(device::screenSize(), Vec2(1444, 650));
    device::quit("the player quit");
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 0);
}

}  // namespace
}  // namespace zn::test
