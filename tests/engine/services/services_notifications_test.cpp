// The desktop's local notifications: channels and the schedule survive a restart, what
// falls due while the game runs is shown once (and a repeat moves on), what fell due while
// it was closed is skipped, a damaged schedule file is set aside, and the desktop popup
// gets its texts as plain arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/data/Json.h"
#include "engine/services/DesktopNotifications.h"
#include "engine/services/DesktopPopup.h"
#include "engine/services/PlatformToast.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

using namespace notify;

// Times and intervals here are whole seconds, and fire times count from the Unix epoch.
constexpr int64_t kDay = 86400;
constexpr int64_t kStart = 1798192800;  // 2026-12-25 10:00:00 UTC

class NotificationsTest : public ::testing::Test {
protected:
    // Each call acts as a fresh start of the game on the same data folder. The previous instance
    // should be destroyed first, as the tests do with a block or reset().
    std::unique_ptr<DesktopNotifications> open() {
        DesktopNotifications::Options o;
        o.dataDir = dir.path();
        // The clock is read through the fixture, so a test can let days pass on an open instance.
        o.clock = [this] { return clock; };
        return std::make_unique<DesktopNotifications>(o);
    }
    static Channel channel() { return {"channel_id", "Default Channel", "Generic notifications", Importance::High}; }
    static Notification reminder(int64_t at, int64_t repeat) { return {"Come back", "The city waits", "icon_0", "icon_1", at, repeat}; }

    TempDir dir;
    int64_t clock = kStart;
};

TEST_F(NotificationsTest, ChannelsAndTheScheduleSurviveARestartAndCancelAllToo) {
    {
        auto n = open();
        // A refused schedule returns 0 and an accepted one a positive number. The refused one must
        // not turn up among the two entries counted after the restart.
        EXPECT_EQ(n->schedule(reminder(kStart + kDay, kDay), "channel_id"), 0) << "no such channel yet";
        n->registerChannel(channel());
        Channel renamed = channel();
        renamed.name = "Reminders";
        n->registerChannel(renamed);  // the same id again updates it
        EXPECT_GT(n->schedule(reminder(kStart + kDay, kDay), "channel_id"), 0);
        EXPECT_GT(n->schedule(reminder(kStart + 2 * kDay, 0), "channel_id"), 0);
    }
    auto n = open();
    ASSERT_EQ(n->channels().size(), 1u);
    EXPECT_EQ(n->channels()[0].name, "Reminders");
    EXPECT_EQ(n->channels()[0].importance, Importance::High);
    ASSERT_EQ(n->scheduled().size(), 2u);
    const Notification first = n->scheduled()[0].notification;
    EXPECT_EQ(first.fireTime, kStart + kDay);
    EXPECT_EQ(first.repeatInterval, kDay);
    EXPECT_EQ(first.title, "Come back");
    EXPECT_EQ(first.largeIcon, "icon_1");

    std::vector<Scheduled> listed;
    std::vector<Channel> channels;
    std::string error;
    // The schedule can also be read from the folder alone, without going through the open
    // instance.
    ASSERT_TRUE(readSchedule(dir.path(), listed, channels, error)) << error;
    EXPECT_EQ(listed.size(), 2u);

    n->cancelAll();
    n.reset();
    // A new instance is opened because the cancellation has to be on disk, not just in memory.
    EXPECT_TRUE(open()->scheduled().empty());
}

TEST_F(NotificationsTest, OneDueWhileTheGameRunsIsShownOnceAndARepeatMovesOn) {
    auto n = open();
    n->registerChannel(channel());
    n->schedule(reminder(kStart + 60, kDay), "channel_id");
    n->schedule(Notification{"Once", "", "", "", kStart + 120, 0}, "channel_id");
    // The toast count is not tied to this instance and may already be above zero, so only the
    // increase is checked.
    const int toasts = services::toastCount();
    n->deliverDue();
    EXPECT_EQ(n->deliveredCount(), 0) << "nothing is due yet";

    // At 130 s both entries are due, the repeating one set for 60 s and the single one for 120 s.
    clock = kStart + 130;
    n->deliverDue();
    // The second call at the same time must find nothing left to show.
    n->deliverDue();
    EXPECT_EQ(n->deliveredCount(), 2);
    EXPECT_EQ(services::toastCount(), toasts + 2);
    EXPECT_EQ(services::lastToast(), "Once");
    ASSERT_EQ(n->scheduled().size(), 1u) << "the one-shot is gone";
    // The next time is counted from the planned 60 s, not from the 130 s at which it was
    // delivered, so a late delivery does not shift the daily time.
    EXPECT_EQ(n->scheduled()[0].notification.fireTime, kStart + 60 + kDay);
    n.reset();
    auto again = open();
    ASSERT_EQ(again->scheduled().size(), 1u);
    EXPECT_EQ(again->scheduled()[0].notification.fireTime, kStart + 60 + kDay) << "the move is saved";
}

TEST_F(NotificationsTest, WhatFellDueWhileTheGameWasClosedIsSkippedNotShown) {
    {
        auto n = open();
        n->registerChannel(channel());
        // A repeating and a single reminder share the same due time, which shows how each is
        // treated after a long absence.
        n->schedule(reminder(kStart + kDay, kDay), "channel_id");
        n->schedule(reminder(kStart + kDay, 0), "channel_id");
    }
    // The daily times fall on days 1, 2, 3 and 4 after the start. Day 3 passed five seconds ago,
    // so the repeat lands on day 4, while the single one is dropped.
    clock = kStart + 3 * kDay + 5;  // three days later
    auto n = open();
    n->deliverDue();
    EXPECT_EQ(n->deliveredCount(), 0);
    ASSERT_EQ(n->scheduled().size(), 1u);
    EXPECT_EQ(n->scheduled()[0].notification.fireTime, kStart + 4 * kDay) << "the next daily time after now";
}

TEST_F(NotificationsTest, ADamagedScheduleFileIsSetAsideAndAFreshOneStarts) {
    // The junk sits under the schedule's own file name before the first open, so opening has to
    // cope with it.
    std::ofstream(dir.file("notifications.sqlite3")) << "this is not a database, just some bytes of junk\n";
    auto n = open();
    EXPECT_FALSE(n->movedAside().empty());
    EXPECT_TRUE(std::filesystem::exists(n->movedAside()));
    n->registerChannel(channel());
    EXPECT_GT(n->schedule(reminder(kStart + kDay, kDay), "channel_id"), 0);
    // Reopening shows that the replacement file is a working one that keeps its entries.
    n.reset();
    EXPECT_EQ(open()->scheduled().size(), 1u);
}

TEST(NotificationTimes, NextDayKeepsTheLocalClockTimeAcrossADaylightSavingChange) {
    const char* old = std::getenv("TZ");
    // The value is copied because the pointer from getenv may no longer be valid after setenv.
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    // Makes the C library take up the changed zone.
    tzset();
    struct Case {
        int64_t at, next;
    } cases[] = {
        {1798192800, 1798192800 + 86400},        // 25 Dec 11:00 -> 26 Dec 11:00
        {1806145200, 1806145200 + 23 * 3600},    // 27 Mar 2027 12:00 CET -> 28 Mar 12:00 CEST (a 23 h day)
        {1824890400, 1824890400 + 25 * 3600},    // 30 Oct 2027 12:00 CEST -> 31 Oct 12:00 CET (a 25 h day)
    };
    // On the two change days a plain 24 hours would miss by one: 12:00 CET on 27 March would
    // become 13:00 CEST instead of 12:00.
    for (const Case& c : cases) EXPECT_EQ(sameLocalTimeNextDay(c.at), c.next) << localTimeText(c.at);
    EXPECT_EQ(localTimeText(1798192800), "2026-12-25 11:00:00");
    // A variable that was unset before is removed again, since an empty TZ is not the same as
    // none.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(DesktopPopup, NotifySendGetsTheTextsAsPlainArgumentsAndIsOptional) {
    TempDir bin;
    const std::string record = bin.file("args.txt");
    {
        std::ofstream stub(bin.file("notify-send"));
        stub << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << record << "\n";
    }
    // Without the execute permission the file could not be run as a program.
    chmod(bin.file("notify-send").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";

    // With only this folder on the path, a notify-send installed on the machine cannot be picked
    // up.
    setenv("PATH", bin.path().c_str(), 1);
    EXPECT_EQ(findNotifySend(), bin.file("notify-send"));
    // The title looks like an option and the text like shell commands; both must arrive unchanged,
    // after the "--" that ends the options.
    ASSERT_TRUE(showDesktopPopup("--help", "$(touch /tmp/zn-pwned); `id` & more"));
    // The call does not wait for the program to finish, so the test polls for up to 3 s.
    for (int i = 0; i < 300 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the file before the loop has written to it, so its existence alone does
    // not mean that the text is complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(readTextFile(record), "--app-name=Zanter\n--\n--help\n$(touch /tmp/zn-pwned); `id` & more\n");

    // The path holds an empty entry, a relative one and a temporary folder; none of them may yield
    // a program.
    setenv("PATH", (":relative:" + TempDir().path()).c_str(), 1);
    EXPECT_EQ(findNotifySend(), "");
    EXPECT_FALSE(showDesktopPopup("title", "text"));
    setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace zn::test
