// Level 1 as a player hears it: a windowed run (offscreen video) recorded through SDL's
// disk audio driver while the bot plays, and a thug that sees the player. The game logs
// where in the recording each sound starts, so the recording is read against the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

constexpr int kRate = 44100;

// The recording as mono samples (-1..1) of the stereo 16-bit stream the mixer writes.
std::vector<float> readRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> mono(bytes.size() / 4);
    for (size_t i = 0; i < mono.size(); ++i) {
        int16_t l, r;
        std::memcpy(&l, &bytes[4 * i], 2);
        std::memcpy(&r, &bytes[4 * i + 2], 2);
        mono[i] = (float(l) + float(r)) / 65536.0f;
    }
    return mono;
}

double rms(const std::vector<float>& s, double from, double to) {
    const size_t a = size_t(std::max(0.0, from) * kRate), b = std::min(s.size(), size_t(to * kRate));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

// Loudness of the sample-to-sample change: high in the clicks and scuffs of a step.
double edge(const std::vector<float>& s, double from, double to) {
    const size_t a = size_t(std::max(1.0 / kRate, from) * kRate), b = std::min(s.size(), size_t(to * kRate));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
}

// How strongly the low end throbs on the beat: autocorrelation of the bass energy in
// 25 ms frames at one and two beats (0.5 s, 1 s). A drum on every beat gives a high
// figure; pads and road rumble give a low one.
double beatPulse(const std::vector<float>& s, double from, double to) {
    const size_t a = size_t(from * kRate), b = std::min(s.size(), size_t(to * kRate)), frame = kRate / 40;
    const double alpha = 1 - std::exp(-2 * M_PI * 150.0 / kRate);
    std::vector<double> e;
    double y = 0, acc = 0;
    for (size_t i = a; i < b; ++i) {
        y += alpha * (s[i] - y);
        acc += y * y;
        if ((i - a) % frame == frame - 1) e.push_back(acc), acc = 0;
    }
    if (e.size() < 60) return 0;
    double mean = 0;
    for (double v : e) mean += v;
    mean /= double(e.size());
    double var = 0;
    for (double& v : e) v -= mean, var += v * v;
    auto at = [&](size_t lag) {
        double c = 0;
        for (size_t i = 0; i + lag < e.size(); ++i) c += e[i] * e[i + lag];
        return c / var;
    };
    return 0.5 * (at(20) + at(40));
}

double logged(const std::string& out, const std::string& pattern) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(pattern))) return -1;
    return std::stod(m[1]);
}

TEST(Level1Sound, ARecordedFightHasAmbienceMusicThatTurnsTenseAndSteps) {
    TempDir dir;
    // The bot plays; at 6 s the player stands in front of the walking thug, who sees him.
    std::ofstream(dir.file("alert.jsonl")) << R"({"at": 6, "teleport": "zanterMale", "to": [17, 0, 1]})";
    const std::string recording = dir.file("play.raw");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    std::string out;
    const int code = runZanter("-v --scene 2 --bot --seconds 14 --script " + dir.file("alert.jsonl") + " --data-dir " +
                                   dir.file("data"),
                               &out);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_TRUE(code == 0 || code == 1) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    if (out.find("audio: disk at 44100 Hz, 2 channels") == std::string::npos)
        GTEST_SKIP() << "no disk audio driver at 44100 Hz stereo here";
    const std::vector<float> s = readRecording(recording);
    const double seconds = double(s.size()) / kRate;
    ASSERT_GT(seconds, 10.0);

    // Sound in nearly every half second: the ambience and the music never leave a hole.
    int windows = 0, sounding = 0;
    for (double t = 0; t + 0.5 <= seconds; t += 0.5, ++windows) sounding += rms(s, t, t + 0.5) > 0.003;  // -50 dBFS
    EXPECT_GE(sounding, int(std::ceil(0.95 * windows))) << sounding << " of " << windows << " half seconds sound";

    // The thug's bark and the music's turn to the tense layer, which throbs on the beat.
    EXPECT_GE(logged(out, R"(audio: bark at ([0-9.]+))"), 0) << "no alert bark";
    const double tenseAt = logged(out, R"(soundscape: music tense at [0-9.]+ s \(audio ([0-9.]+) s\))");
    ASSERT_GT(tenseAt, 0) << "the music never turned tense";
    const double fullAt = logged(out, R"(soundscape: tense layer in full at [0-9.]+ s \(audio ([0-9.]+) s\))");
    ASSERT_GT(fullAt, tenseAt);
    ASSERT_LT(fullAt + 5, seconds);
    const double calmPulse = beatPulse(s, tenseAt - 6, tenseAt), tensePulse = beatPulse(s, fullAt, fullAt + 5);
    EXPECT_GT(tensePulse, 0.1) << "calm " << calmPulse;
    EXPECT_GT(tensePulse, calmPulse + 0.08);

    // Every logged step is heard: the recording's edge rises where the step starts.
    std::vector<double> ratios;
    const std::regex step(R"(audio: footstep\d? at ([0-9.]+) s)");
    for (std::sregex_iterator it(out.begin(), out.end(), step), end; it != end; ++it) {
        const double at = std::stod((*it)[1]);
        ratios.push_back(edge(s, at, at + 0.06) / std::max(1e-9, edge(s, at - 0.1, at - 0.02)));
    }
    ASSERT_GE(ratios.size(), 10u) << "too few footsteps while the bot walks";
    std::sort(ratios.begin(), ratios.end());
    EXPECT_GT(ratios[ratios.size() / 2], 2.0) << "steps drown in the mix";
}

}  // namespace
}  // namespace zn::test

namespace zn::test {
namespace {

// The player's steps follow the walk cycle: a full push on the stick walks, two foot
// contacts a one-second cycle; standing still makes none even as the idle blend runs.
TEST(Level1Sound, StepsFollowTheWalkCycle) {
    struct Case {
        float stick;
        int steps;  // in four seconds of steady movement
    };
    for (const Case c : {Case{1.0f, 8}, Case{0.0f, 0}}) {
        TempDir dir;
        std::ofstream(dir.file("walk.jsonl"))
            << R"({"at": 3, "press": "PlayButton"}
{"at": 4, "axis": "Vertical", "value": )" << c.stick << R"(}
{"at": 5, "dump": ["zanterMale.Footsteps.steps"]}
{"at": 9, "dump": ["zanterMale.Footsteps.steps"]}
{"at": 9.1, "quit": true})";
        std::string out;
        ASSERT_EQ(runZanter("--headless --scene 2 --seconds 12 --script " + dir.file("walk.jsonl") + " --data-dir " +
                                dir.path(),
                            &out),
                  0)
            << out;
        const auto dumps = readDumps(dir.path());
        ASSERT_EQ(dumps.size(), 2u);
        const int steps = dumps[1]["values"]["zanterMale.Footsteps.steps"].get<int>() -
                          dumps[0]["values"]["zanterMale.Footsteps.steps"].get<int>();
        EXPECT_NEAR(steps, c.steps, 1) << "stick " << c.stick;
    }
}

}  // namespace
}  // namespace zn::test
