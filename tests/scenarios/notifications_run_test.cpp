// The reminder across runs of the real game: a pause schedules it, a later start still
// has it (and `zanter notifications` lists it), a pause and a resume replace it; with the
// calendar clock set, its times are the next day's, and one that falls due while the game
// runs shows as a toast.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(NotificationRuns, TheReminderIsKeptBetweenRunsAndReplacedByEachPauseAndResume) {
    TempDir data;
    // Each call overwrites the same s.jsonl and reuses the one data directory, so whatever a run
    // stores is there for the next. The temporary stream closes at the end of its statement, so
    // the script is complete before the game opens it.
    auto playWith = [&](const std::string& script) {
        std::ofstream(data.file("s.jsonl")) << script;
        std::string out;
        EXPECT_EQ(runZanter("--headless --offline --seconds 10 --script " + data.file("s.jsonl") + " --data-dir " + data.path(), &out), 0)
            << out;
    };
    auto listing = [&] {
        std::string out;
        EXPECT_EQ(runZanter("notifications --data-dir " + data.path(), &out), 0) << out;
        return out;
    };
    // An empty schedule is still a success: listing() expects status 0 here too.
    EXPECT_NE(listing().find("no notifications scheduled"), std::string::npos);

    playWith("{\"at\": 0.5, \"lifecycle\": \"background\"}\n{\"at\": 0.6, \"quit\": true}\n");
    const std::string first = listing();
    EXPECT_NE(first.find("channel channel_id: Default Channel (Generic notifications), importance 4"), std::string::npos) << first;
    EXPECT_EQ(countOf(first, "every 86400 s  channel_id  \"The night city misses you\""), 1) << first;
    // The leading newline ties the number to the start of a line, so an id such as 21 could not
    // match.
    EXPECT_NE(first.find("\n1  "), std::string::npos) << first;

    playWith("{\"at\": 0.5, \"quit\": true}\n");
    // Comparing the whole text also covers the id and the due time, so a start that rescheduled
    // the same reminder would show up here.
    EXPECT_EQ(listing(), first) << "a start without a pause leaves the schedule alone";

    playWith("{\"at\": 0.5, \"lifecycle\": \"background\"}\n{\"at\": 0.7, \"lifecycle\": \"foreground\"}\n{\"at\": 0.8, \"quit\": true}\n");
    const std::string replaced = listing();
    EXPECT_EQ(countOf(replaced, "every 86400 s"), 1) << replaced;
    // The ids go on counting across runs: the first run's pause took 1, this run's pause takes 2
    // and its resume 3.
    EXPECT_NE(replaced.find("\n3  "), std::string::npos) << "the third schedule replaced the first two: " << replaced;
}

// The listing prints local times; these runs read them in UTC.
class NotificationClockRuns : public ::testing::Test {
protected:
    // The old value is copied into a string because setenv may invalidate the pointer getenv
    // returned. The null test comes first, as a string can't be built from null.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (tz) savedTz_ = tz;
        setenv("TZ", "UTC", 1);
    }
    void TearDown() override {
        // A TZ that was unset is removed again rather than set to empty, so later tests in this
        // process see the environment they started with.
        if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
        else unsetenv("TZ");
    }
    // Every run starts at 10:00 UTC on 25 December, so the due times in the tests can be written
    // out exactly.
    void play(const std::string& script) {
        std::ofstream(data.file("s.jsonl")) << script;
        std::string out;
        EXPECT_EQ(runZanter("--headless --offline --clock 2026-12-25T10:00:00Z --seconds 10 --script " + data.file("s.jsonl") +
                                " --data-dir " + data.path(),
                            &out),
                  0)
            << out;
    }
    std::string listing() {
        std::string out;
        EXPECT_EQ(runZanter("notifications --data-dir " + data.path(), &out), 0) << out;
        return out;
    }
    TempDir data;

private:
    bool hadTz_ = false;
    std::string savedTz_;
};

TEST_F(NotificationClockRuns, LeavingAtTenAndComingBackAtSixMovesTheReminderToSixTomorrow) {
    play(R"({"at": 0.5, "lifecycle": "background"}
{"at": 0.7, "clock": "+8h"}
{"at": 0.8, "lifecycle": "foreground"}
{"at": 0.9, "quit": true}
)");
    const std::string list = listing();
    EXPECT_EQ(countOf(list, "every 86400 s"), 1) << list;
    // 10:00 plus the 8 hours is 18:00 at the resume, and 86400 s later is 18:00 on the 26th. The
    // pause alone would have left 10:00 on the 26th.
    EXPECT_NE(list.find("2026-12-26 18:00:00  every 86400 s"), std::string::npos) << list;
}

TEST_F(NotificationClockRuns, OneDueWhileTheGameRunsShowsAsAToastAndMovesOnADay) {
    // The resume sets the reminder for 10:00 on the 26th, and the 24-hour jump lands on that
    // moment. Quitting half a second later leaves frames in which the toast can appear.
    play(R"({"at": 0.5, "lifecycle": "background"}
{"at": 0.6, "lifecycle": "foreground"}
{"at": 1.0, "clock": "+24h"}
{"at": 1.5, "quit": true}
)");
    const std::string log = readTextFile(data.file("log.txt"));
    EXPECT_EQ(countOf(log, "toast: The night city misses you: The thugs are back on the streets."), 1) << log;
    const std::string list = listing();
    // Having fired on the 26th, the repeating reminder stays scheduled, one period of 86400 s
    // further on.
    EXPECT_NE(list.find("2026-12-27 10:00:00  every 86400 s"), std::string::npos) << list;
}

}  // namespace
}  // namespace zn::test
