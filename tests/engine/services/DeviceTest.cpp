// Links: only web and store links go to the platform; a headless run only logs them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/Device.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// This adds nothing to EngineTest beyond a suite name of its own.
class DeviceTest : public EngineTest {};

TEST_F(DeviceTest, OnlyWebAndStoreLinksAreOpenedAndHeadlessRunsLogThem) {
    struct Case {
        const char* url;
        // This is a fragment to find in the log, so the market row stops before the query part and
        // leaves it unchecked.
        const char* logged;
    } cases[] = {
        {"https://zanter.games/privacy", "open URL (headless, not opened): https://zanter.games/privacy"},
        {"market://details?id=com.zanter", "open URL (headless, not opened): market://details"},
        {"file:///etc/passwd", "open URL refused"},
        {"javascript:alert(1)", "open URL refused"},
        {"", "open URL refused"},
    };
    for (const Case& c : cases) {
        std::string log;
        logging::setCapture(&log);
        // The result is false for allowed links too, so only the log text tells them from refused
        // ones.
        EXPECT_FALSE(device::openUrl(c.url)) << c.url;
        // The capture ends before its string leaves scope.
        logging::setCapture(nullptr);
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.url << ": " << log;
    }
}

}  // namespace
}  // namespace zn::test
