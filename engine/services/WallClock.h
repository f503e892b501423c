#pragma once
// The device's calendar clock (UTC), for rules that count days and hours between runs of
// the game, such as the daily reward. Game time and real frame time live in Time; this is
// the date on the device.
//
// A test or a demo can start the clock at a fixed instant (`--clock 2026-12-25T10:00:00Z`):
// it then runs on with the engine's real time, so a headless run sees the same dates on
// every machine, and `advance` moves it forward (the script verb "clock": "+30h").
#include <chrono>
#include <optional>
#include <string>

namespace zn::wallclock {

using Clock = std::chrono::system_clock;
using TimePoint = std::chrono::time_point<Clock, std::chrono::microseconds>;

// The date and time now: the device clock, or the fixed start plus the real time since the
// engine started, plus every advance.
TimePoint now();
// Starts the clock at `start` (see above); a later call replaces it.
void startAt(TimePoint start);
// Moves the clock forward (or back with a negative amount) from now on.
void advance(std::chrono::microseconds by);
// Back to the device clock with no advance.
void reset();

// ISO 8601 date-times: "2026-12-25T10:00:00Z", with optional fractional seconds and an
// offset "+01:00" / "-0530" (no designator reads as UTC). nullopt for anything else,
// including impossible dates.
std::optional<TimePoint> parseIso8601(const std::string& text);
// The round-trip form with seven fractional digits, always in UTC:
// "2026-12-25T10:00:00.0000000Z".
std::string formatIso8601(TimePoint t);
// "+30h", "+90m", "+45s", "+2d", "-1h": an amount with a unit; nullopt when not one.
std::optional<std::chrono::microseconds> parseAdvance(const std::string& text);

}  // namespace zn::wallclock
