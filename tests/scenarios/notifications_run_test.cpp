// The reminder across runs of the real game: a pause schedules it, a later start still
// has it (and `zanter notifications` lists it), a pause and a resume replace it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(NotificationRuns, TheReminderIsKeptBetweenRunsAndReplacedByEachPauseAndResume) {
    TempDir data;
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
    EXPECT_NE(listing().find("no notifications scheduled"), std::string::npos);

    playWith("{\"at\": 0.5, \"lifecycle\": \"background\"}\n{\"at\": 0.6, \"quit\": true}\n");
    const std::string first = listing();
    EXPECT_NE(first.find("channel channel_id: Default Channel (Generic notifications), importance 4"), std::string::npos) << first;
    EXPECT_EQ(countOf(first, "every 86400 s  channel_id  \"The night city misses you\""), 1) << first;
    EXPECT_NE(first.find("\n1  "), std::string::npos) << first;

    playWith("{\"at\": 0.5, \"quit\": true}\n");
    EXPECT_EQ(listing(), first) << "a start without a pause leaves the schedule alone";

    playWith("{\"at\": 0.5, \"lifecycle\": \"background\"}\n{\"at\": 0.7, \"lifecycle\": \"foreground\"}\n{\"at\": 0.8, \"quit\": true}\n");
    const std::string replaced = listing();
    EXPECT_EQ(countOf(replaced, "every 86400 s"), 1) << replaced;
    EXPECT_NE(replaced.find("\n3  "), std::string::npos) << "the third schedule replaced the first two: " << replaced;
}

}  // namespace
}  // namespace zn::test
