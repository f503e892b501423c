// The analytics start-up: a dependency check off the main loop whose result comes back
// on a frame, making analytics ready or logging why not.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsSdk.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

class AnalyticsSdkTest : public EngineTest {
protected:
    // The captured string is a local of the test body and is already gone here, so the capture is
    // dropped before the base teardown can log anything.
    void TearDown() override {
        logging::setCapture(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(AnalyticsSdkTest, ReadyWhenTheSinkCanWrite) {
    // The engine takes over the system, and the raw pointer is kept only to query it.
    auto* sdk = engine->addSystem(std::make_unique<analytics::AnalyticsSdk>(dir.path(), true));
    analytics::startSdk();
    EXPECT_FALSE(sdk->ready()) << "the result arrives on a later frame, not inside the call";
    EXPECT_TRUE(sdk->checkPending());
    frames(1);
    EXPECT_TRUE(sdk->ready());
    EXPECT_FALSE(sdk->checkPending());
}

TEST_F(AnalyticsSdkTest, OtherStatusIsLoggedAndEventsStillFlow) {
    // A plain file stands where the SDK expects a folder, which makes the check fail without
    // relying on file permissions.
    std::string notAFolder = dir.file("plain-file");
    std::ofstream(notAFolder) << "x";
    auto* sdk = engine->addSystem(std::make_unique<analytics::AnalyticsSdk>(notAFolder, true));
    std::string logged;
    logging::setCapture(&logged);
    analytics::startSdk();
    frames(2);
    EXPECT_FALSE(sdk->ready());
    EXPECT_NE(logged.find("Could not resolve all analytics dependencies: unavailable"), std::string::npos) << logged;
    EXPECT_NE(logged.find("plain-file"), std::string::npos) << "the status names what is missing";

    logAnalyticsEvent("TestEvents", "Test", "T");  // the sink does not wait for the SDK
    // The event goes to the fixture's own folder, so it is written although ready() is still
    // false.
    EXPECT_EQ(readLines(dir.file("analytics.jsonl")).size(), 1u);
}

TEST_F(AnalyticsSdkTest, WithoutTheSdkStartingDoesNothing) {
    std::string logged;
    logging::setCapture(&logged);
    // No AnalyticsSdk was added to this engine, so the call has nothing to start and only logs
    // that.
    analytics::startSdk();
    frames(1);
    EXPECT_EQ(analytics::sdk(), nullptr);
    EXPECT_NE(logged.find("no analytics SDK"), std::string::npos);
}

}  // namespace
}  // namespace zn::test
