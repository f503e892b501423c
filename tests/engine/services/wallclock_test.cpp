// The calendar clock: ISO 8601 in and out, a fixed start that runs with the engine's real
// time, and advances.
#include <gtest/gtest.h>

#include "engine/services/WallClock.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

using namespace std::chrono;

TEST(WallClock, ReadsAndWritesTheRoundTripForm) {
    // Offsets are taken off to reach UTC, so 11:30 at +01:30 gives 10:00. The seventh fraction
    // digit is lost: .1234567 comes back as .1234560.
    struct Case {
        const char* text;
        const char* utc;  // nullptr: refused
    } cases[] = {
        {"2026-12-25T10:00:00Z", "2026-12-25T10:00:00.0000000Z"},
        {"2026-12-25T10:00:00.1234567Z", "2026-12-25T10:00:00.1234560Z"},
        {"2026-12-25T10:00:00", "2026-12-25T10:00:00.0000000Z"},
        {"2026-12-25T11:30:00+01:30", "2026-12-25T10:00:00.0000000Z"},
        {"2026-12-25T05:00:00-0500", "2026-12-25T10:00:00.0000000Z"},
        {"2024-02-29T23:59:59Z", "2024-02-29T23:59:59.0000000Z"},
        {"2026-02-29T10:00:00Z", nullptr},
        {"2026-12-25T24:00:00Z", nullptr},
        {"2026-12-25 10:00:00Z", nullptr},
        {"2026-12-25T10:00:00Zjunk", nullptr},
        {"2026-12-25T10:00:00.Z", nullptr},
        {"", nullptr},
        {"last tuesday", nullptr},
    };
    for (const Case& c : cases) {
        const auto t = wallclock::parseIso8601(c.text);
        if (!c.utc) {
            EXPECT_FALSE(t) << c.text;
            continue;
        }
        // Stops the test here on a failed parse, because the next line dereferences the result.
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(wallclock::formatIso8601(*t), c.utc) << c.text;
    }
}

TEST(WallClock, AdvancesAreAnAmountWithAUnit) {
    EXPECT_EQ(wallclock::parseAdvance("+30h"), hours(30));
    EXPECT_EQ(wallclock::parseAdvance("+90m"), minutes(90));
    EXPECT_EQ(wallclock::parseAdvance("+2d"), hours(48));
    EXPECT_EQ(wallclock::parseAdvance("-45s"), seconds(-45));
    // The refused forms lack a sign, an amount or a unit, or have a fraction, an unknown unit or
    // no text. The last is too large: in microseconds it would be about 3.6e20, beyond 64 bits.
    for (const char* bad : {"30h", "+h", "+30", "+3.5h", "+30y", "", "+99999999999h"}) EXPECT_FALSE(wallclock::parseAdvance(bad)) << bad;
}

class WallClockRun : public EngineTest {};

TEST_F(WallClockRun, AFixedStartRunsWithRealTimeAndMovesOnWithAdvances) {
    const auto start = *wallclock::parseIso8601("2026-12-25T10:00:00Z");
    wallclock::startAt(start);
    // Sixty frames of half a second make the 30 s seen in the next line.
    frames(60, 0.5f);
    EXPECT_EQ(wallclock::formatIso8601(wallclock::now()), "2026-12-25T10:00:30.0000000Z");
    // Thirty hours on top of 10:00:30 lead to 16:00:30 on the following day.
    wallclock::advance(hours(30));
    EXPECT_EQ(wallclock::formatIso8601(wallclock::now()), "2026-12-26T16:00:30.0000000Z");
    wallclock::reset();
    const auto device = time_point_cast<microseconds>(system_clock::now());
    // The two clock readings are taken at slightly different moments, hence the slack.
    EXPECT_LT(abs(wallclock::now() - device), seconds(5)) << "back on the device clock";
}

}  // namespace
}  // namespace zn::test
