// The reminder of the real splash scene: every pause and every resume replaces the one
// scheduled notification with one for the same clock time tomorrow, repeating daily; a
// second copy of the component (the splash loaded again) removes itself and schedules
// nothing of its own.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/SceneManager.h"
#include "engine/services/DesktopNotifications.h"
#include "game/frontend/LOcalNotification.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

using namespace notify;

// Seconds since 1970 of a local clock time on 25 Dec 2026.
int64_t christmasAt(int hour) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 25;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return int64_t(std::mktime(&t));
}

class LocalNotificationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DesktopNotifications::Options o;
        o.dataDir = dir.path();
        o.clock = [this] { return clock; };
        notes = engine->addSystem(std::make_unique<DesktopNotifications>(o));
    }
    void loadSplash() {
        std::string error;
        ASSERT_TRUE(engine->scenes().loadFileNow(ZN_SOURCE_DIR "/content/scenes/0_splash.json", 0, &error)) << error;
        frames(2);
    }
    int liveCopies() {
        int n = 0;
        engine->scenes().forEachScene([&](Scene& s) {
            for (auto& o : s.objects())
                if (!o->destroyed() && o->getComponent<LOcalNotification>()) ++n;
        });
        return n;
    }

    DesktopNotifications* notes = nullptr;
    int64_t clock = christmasAt(10);
};

TEST_F(LocalNotificationTest, LeavingAtTenSchedulesTenTomorrowAndReturningAtSixReschedules) {
    loadSplash();
    EXPECT_TRUE(notes->scheduled().empty()) << "the scene's start schedules nothing";
    engine->applicationPause(true);
    ASSERT_EQ(notes->scheduled().size(), 1u);
    const Scheduled first = notes->scheduled()[0];
    EXPECT_EQ(first.channel, "channel_id");
    EXPECT_EQ(localTimeText(first.notification.fireTime), "2026-12-26 10:00:00");
    EXPECT_EQ(first.notification.repeatInterval, 86400);
    EXPECT_EQ(first.notification.title, "The night city misses you");
    EXPECT_EQ(first.notification.smallIcon, "icon_0");
    EXPECT_EQ(first.notification.largeIcon, "icon_1");
    ASSERT_EQ(notes->channels().size(), 1u);
    const Channel ch = notes->channels()[0];
    EXPECT_EQ(ch.name, "Default Channel");
    EXPECT_EQ(ch.description, "Generic notifications");
    EXPECT_EQ(ch.importance, Importance::High);
    EXPECT_FALSE(ch.canBypassDnd || ch.canShowBadge || ch.enableLights || ch.enableVibration);

    clock = christmasAt(18);
    engine->applicationPause(false);
    ASSERT_EQ(notes->scheduled().size(), 1u) << "the 10:00 one was cancelled";
    EXPECT_NE(notes->scheduled()[0].id, first.id);
    EXPECT_EQ(localTimeText(notes->scheduled()[0].notification.fireTime), "2026-12-26 18:00:00");
}

TEST_F(LocalNotificationTest, ASecondCopyRemovesItselfAndTheFirstLivesOnAcrossLoads) {
    loadSplash();
    LOcalNotification* first = LOcalNotification::instanceNotification;
    ASSERT_NE(first, nullptr);
    engine->applicationPause(true);
    const int id = notes->scheduled().at(0).id;

    loadSplash();  // the splash again: its copy of the component meets the kept one
    EXPECT_EQ(LOcalNotification::instanceNotification, first);
    EXPECT_EQ(liveCopies(), 1);
    ASSERT_EQ(notes->scheduled().size(), 1u);
    EXPECT_EQ(notes->scheduled()[0].id, id) << "the copy scheduled nothing";

    engine->applicationPause(false);
    EXPECT_EQ(notes->scheduled().size(), 1u) << "one reminder, not one per copy";
}

}  // namespace
}  // namespace zn::test
