/*
 * Gives a calendar time that is either the system clock or a fixed instant carried on by the
 * engine's real time, with a running adjustment added, and converts times to and from text.
 * startAt(), advance() and reset() change one process-wide State, and now() works out its answer
 * from it on each call. The parsers leave that State alone, so applying a parsed value is up to
 * the caller.
 */
#include "engine/services/WallClock.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Engine.h"

namespace zn::wallclock {
namespace {

using std::chrono::microseconds;

struct State {
    std::optional<TimePoint> fixedStart;  // the clock's instant at engine real time 0
    microseconds advanced{0};
};
State& state() {
    static State s;
    return s;
}

microseconds engineRealTime() {
    // Without an engine a fixed clock stands still, apart from advance().
    if (!Engine::exists()) return microseconds(0);
    return microseconds(static_cast<long long>(Engine::current().time().unscaledTime * 1e6));
}

// Reads exactly `n` digits at `i`; -1 when they are not there.
int digits(const std::string& s, size_t& i, int n) {
    if (i + size_t(n) > s.size()) return -1;
    int v = 0;
    for (int k = 0; k < n; ++k) {
        // `i` has already moved past the digits read before the bad one, so a caller must give up
        // on -1, as parseIso8601 does.
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
        v = v * 10 + (s[i++] - '0');
    }
    return v;
}

bool expect(const std::string& s, size_t& i, char c) {
    if (i >= s.size() || s[i] != c) return false;
    ++i;
    return true;
}

}  // namespace

TimePoint now() {
    const State& s = state();
    const TimePoint base = s.fixedStart ? *s.fixedStart + engineRealTime()
                                        : std::chrono::time_point_cast<microseconds>(Clock::now());
    return base + s.advanced;
}

// Taking off the elapsed real time makes now() return `start` at this moment: with 5 s on the
// engine's clock, a start of 10:00:00 is stored as 09:59:55. Earlier advances are dropped.
void startAt(TimePoint start) {
    // The fixed instant is where the clock stands now, whatever real time has passed.
    state().fixedStart = start - engineRealTime();
    state().advanced = microseconds(0);
}

void advance(microseconds by) { state().advanced += by; }

void reset() { state() = State{}; }

std::optional<TimePoint> parseIso8601(const std::string& text) {
    using namespace std::chrono;
    size_t i = 0;
    const int y = digits(text, i, 4);
    if (y < 0 || !expect(text, i, '-')) return std::nullopt;
    const int mo = digits(text, i, 2);
    if (mo < 0 || !expect(text, i, '-')) return std::nullopt;
    const int d = digits(text, i, 2);
    if (d < 0 || !expect(text, i, 'T')) return std::nullopt;
    const int h = digits(text, i, 2);
    if (h < 0 || !expect(text, i, ':')) return std::nullopt;
    const int mi = digits(text, i, 2);
    if (mi < 0 || !expect(text, i, ':')) return std::nullopt;
    const int se = digits(text, i, 2);
    if (se < 0) return std::nullopt;
    const year_month_day date{year(y), month(unsigned(mo)), day(unsigned(d))};
    // date.ok() refuses days such as 30 February, which the digit checks let through. A leap
    // second written as 60 is refused too.
    if (!date.ok() || h > 23 || mi > 59 || se > 59) return std::nullopt;

    long long micros = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int n = 0;
        long long scale = 100000;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // ".25" gives 2 * 100000 + 5 * 10000 = 250000 microseconds. After six digits the scale
            // is 0, so later digits are read but dropped, which lets the seven-digit form of
            // formatIso8601 parse.
            if (scale > 0) micros += (text[i] - '0') * scale;
            scale /= 10;
            ++i;
            ++n;
        }
        if (n == 0) return std::nullopt;
    }
    minutes offset{0};
    if (i < text.size()) {
        const char sign = text[i];
        if (sign == 'Z' && i + 1 == text.size()) {
            ++i;
        } else if (sign == '+' || sign == '-') {
            ++i;
            const int oh = digits(text, i, 2);
            if (oh < 0) return std::nullopt;
            if (i < text.size() && text[i] == ':') ++i;
            const int om = digits(text, i, 2);
            if (om < 0 || oh > 23 || om > 59) return std::nullopt;
            // The offset is how far local time is ahead of UTC, so it is subtracted at the end:
            // 10:00 at "+01:00" is 09:00 UTC, and 10:00 at "-0530" (-330 minutes) is 15:30 UTC.
            offset = minutes(oh * 60 + om) * (sign == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    if (i != text.size()) return std::nullopt;
    const TimePoint local = time_point_cast<microseconds>(sys_days(date)) + hours(h) + minutes(mi) + seconds(se) +
                            microseconds(micros);
    return local - offset;
}

std::string formatIso8601(TimePoint t) {
    using namespace std::chrono;
    // floor rounds towards the past, so the time of day stays non-negative for instants before
    // 1970 as well.
    const auto dayStart = floor<days>(t);
    const year_month_day date{dayStart};
    const hh_mm_ss<microseconds> tod{t - dayStart};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%07lldZ", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()), int(tod.hours().count()), int(tod.minutes().count()), int(tod.seconds().count()),
                  static_cast<long long>(tod.subseconds().count()) * 10);
    return buf;
}

std::optional<std::chrono::microseconds> parseAdvance(const std::string& text) {
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    const char unit = text.back();
    const std::string number = text.substr(1, text.size() - 2);
    // Nine digits at most, so std::stoll cannot throw on the range. "+30h" becomes 30 * 3600 =
    // 108000 seconds, and "-1h" becomes -3600 seconds.
    if (number.empty() || number.size() > 9) return std::nullopt;
    for (char c : number)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    long long seconds = std::stoll(number);
    switch (unit) {
        case 's': break;
        case 'm': seconds *= 60; break;
        case 'h': seconds *= 3600; break;
        case 'd': seconds *= 86400; break;
        default: return std::nullopt;
    }
    return std::chrono::microseconds(seconds * 1000000 * (text[0] == '-' ? -1 : 1));
}

}  // namespace zn::wallclock
