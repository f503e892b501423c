// Level 1 and the menu as a player hears them: a windowed run (offscreen video) recorded through SDL's
// disk audio driver while the bot plays, and a thug that sees the player; and headless runs
// that read the mix's levels and the steps from the dump. The game logs
// where in the recording each sound starts, so the recording is read against the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <vector>

#include "engine/audio/Synth.h"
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

// A music layer as it loops in the recording from `start` samples on.
struct Layer {
    std::vector<float> clip;
    long start = 0;
    float at(long i) const {
        const long n = long(clip.size());
        return clip[size_t((((i - start) % n) + n) % n)];
    }
};

// The layer's start that lines it up best with the recording over [from, to) seconds,
// searched within a mixer buffer either side of where the log puts it.
long alignLayer(const std::vector<float>& s, Layer layer, double from, double to) {
    long best = layer.start;
    double bestScore = -1;
    const long centre = layer.start;
    for (long off = -1200; off <= 1200; off += 1) {
        layer.start = centre + off;
        double c = 0, e = 0;
        for (size_t i = size_t(from * kRate); i < std::min(s.size(), size_t(to * kRate)); i += 3) {
            c += double(s[i]) * layer.at(long(i));
            e += double(layer.at(long(i))) * layer.at(long(i));
        }
        const double score = e > 0 ? c / std::sqrt(e) : 0;
        if (score > bestScore) bestScore = score, best = layer.start;
    }
    return best;
}

// How loud a lone layer plays over [from, to) seconds: its least-squares gain.
double layerGain(const std::vector<float>& s, const Layer& a, double from, double to) {
    double aa = 0, sa = 0;
    for (size_t i = size_t(from * kRate); i < std::min(s.size(), size_t(to * kRate)); ++i)
        aa += double(a.at(long(i))) * a.at(long(i)), sa += s[i] * double(a.at(long(i)));
    return aa > 0 ? sa / aa : 0.0;
}

// How loud each layer plays over [from, to) seconds: the least-squares gains of the two
// layers in the recording. Ambience, voices and hits do not correlate with either.
std::pair<double, double> layerGains(const std::vector<float>& s, const Layer& a, const Layer& b, double from,
                                     double to) {
    double aa = 0, bb = 0, ab = 0, sa = 0, sb = 0;
    for (size_t i = size_t(from * kRate); i < std::min(s.size(), size_t(to * kRate)); ++i) {
        const double x = a.at(long(i)), y = b.at(long(i));
        aa += x * x, bb += y * y, ab += x * y, sa += s[i] * x, sb += s[i] * y;
    }
    const double det = aa * bb - ab * ab;
    if (det <= 0) return {0, 0};
    return {(sa * bb - sb * ab) / det, (sb * aa - sa * ab) / det};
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
    ASSERT_TRUE(code == 0 || code == 1) << tailOf(out);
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
    // Both layers loop from where the log says they started; each is found in the recording
    // by its own waveform, so the mix's other sounds do not blur the reading.
    Layer calm{synth::generate("music_calm").samples, 0}, tense{synth::generate("music_tense").samples, 0};
    calm.start = long(std::lround(logged(out, R"(audio: music_calm at ([0-9.]+) s)") * kRate));
    tense.start = long(std::lround(logged(out, R"(audio: music_tense at ([0-9.]+) s)") * kRate));
    ASSERT_FALSE(calm.clip.empty() || tense.clip.empty());
    calm.start = alignLayer(s, calm, 1, std::min(4.0, tenseAt));
    tense.start = alignLayer(s, tense, fullAt, fullAt + 3);
    const auto [calmBefore, tenseBefore] = layerGains(s, calm, tense, std::max(0.5, tenseAt - 5), tenseAt);
    const auto [calmAfter, tenseAfter] = layerGains(s, calm, tense, fullAt, fullAt + 5);
    std::printf("music layers (calm, tense): before the alert %.3f %.3f, after %.3f %.3f\n", calmBefore, tenseBefore,
                calmAfter, tenseAfter);
    EXPECT_GT(calmBefore, 0.05) << "the calm layer is not heard before the alert";
    EXPECT_LT(std::fabs(tenseBefore), 0.2 * calmBefore) << "the tense layer leaks in before the alert";
    EXPECT_GT(tenseAfter, 0.05) << "the tense layer is not heard after the alert";
    EXPECT_LT(std::fabs(calmAfter), 0.2 * tenseAfter) << "the calm layer stays after the alert";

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

namespace zn::test {
namespace {

// The mix follows the game: ambience and music play in the level, the pause panel ducks the
// music and stops the ambience, a full-screen ad (shown on pause when one fills) silences
// both.
TEST(Level1Sound, TheMixFollowsPauseAdsAndAlerts) {
    struct Case {
        const char* ads;
        bool adCovers;
    };
    for (const Case c : {Case{"nofill", false}, Case{"fill", true}}) {
        TempDir dir;
        std::ofstream(dir.file("mix.jsonl")) << R"({"at": 3, "press": "PlayButton"}
{"at": 4, "dump": ["Soundscape.Soundscape.bedLevel", "Soundscape.Soundscape.musicLevel", "Soundscape.Soundscape.tenseLeads"]}
{"at": 4.5, "press": "PauseButton"}
{"at": 5, "dump": ["Soundscape.Soundscape.bedLevel", "Soundscape.Soundscape.musicLevel"]}
{"at": 5.1, "quit": true})";
        std::string out;
        ASSERT_EQ(runZanter(std::string("--headless --ads ") + c.ads + " --scene 2 --seconds 8 --script " +
                                dir.file("mix.jsonl") + " --data-dir " + dir.path(),
                            &out),
                  0)
            << out;
        const auto dumps = readDumps(dir.path());
        ASSERT_EQ(dumps.size(), 2u) << c.ads;
        const auto& playing = dumps[0]["values"];
        const auto& paused = dumps[1]["values"];
        EXPECT_GT(playing["Soundscape.Soundscape.bedLevel"].get<float>(), 0.1f);
        EXPECT_GT(playing["Soundscape.Soundscape.musicLevel"].get<float>(), 0.1f);
        EXPECT_FALSE(playing["Soundscape.Soundscape.tenseLeads"].get<bool>());
        EXPECT_EQ(paused["Soundscape.Soundscape.bedLevel"].get<float>(), 0.0f) << c.ads;
        const float music = paused["Soundscape.Soundscape.musicLevel"].get<float>();
        if (c.adCovers) {
            EXPECT_EQ(music, 0.0f);
        } else {
            EXPECT_GT(music, 0.0f);
            EXPECT_LT(music, 0.5f * playing["Soundscape.Soundscape.musicLevel"].get<float>());
        }
    }
}

TEST(Level1Sound, InTheRainEachLightningFlashIsFollowedByItsThunder) {
    TempDir dir;
    std::ifstream in(ZN_SOURCE_DIR "/content/scenes/2_level1.json");
    std::string level((std::istreambuf_iterator<char>(in)), {});
    const std::string gm = R"({"type": "GameManager", )";
    ASSERT_NE(level.find(gm), std::string::npos);
    level.replace(level.find(gm), gm.size(), gm + R"("rain": true, )");
    std::ofstream(dir.file("2_rain.json")) << level;
    std::ofstream(dir.file("s.jsonl")) << R"({"at": 3, "press": "PlayButton"}
{"at": 29, "dump": ["GameManager.GameManager.lightningFlashes", "Soundscape.Soundscape.thunderRolls"]})"
                                       << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--headless --scene-file " + dir.file("2_rain.json") + " --seconds 30 --script " +
                            dir.file("s.jsonl") + " --data-dir " + dir.path(),
                        &out),
              0)
        << out;
    // Every roll comes one to two and a half seconds after a flash, and no flash goes unheard
    // (but the last, whose roll may still be on its way).
    std::ifstream logFile(dir.file("log.txt"));
    const std::string log((std::istreambuf_iterator<char>(logFile)), {});
    std::vector<double> flashes, rolls;
    const std::regex flash(R"(lightning at ([0-9.]+) s)"), roll(R"(soundscape: thunder at ([0-9.]+) s)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), flash); it != std::sregex_iterator(); ++it)
        flashes.push_back(std::stod((*it)[1]));
    for (auto it = std::sregex_iterator(log.begin(), log.end(), roll); it != std::sregex_iterator(); ++it)
        rolls.push_back(std::stod((*it)[1]));
    ASSERT_GE(flashes.size(), 2u) << log;
    ASSERT_GE(rolls.size() + 1, flashes.size()) << log;
    ASSERT_LE(rolls.size(), flashes.size()) << log;
    for (size_t i = 0; i < rolls.size(); ++i) {
        EXPECT_GE(rolls[i] - flashes[i], 0.99) << "roll " << i;
        EXPECT_LE(rolls[i] - flashes[i], 2.5 + 2.0 / 60) << "roll " << i;  // within a frame or two
    }
    const auto dumps = readDumps(dir.path());
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["values"]["Soundscape.Soundscape.thunderRolls"].get<int>(), int(rolls.size()));
}

}  // namespace
}  // namespace zn::test

namespace zn::test {
namespace {

// The menu recorded: its theme plays over the city from the first half second on.
TEST(MenuSound, TheThemePlaysOverTheCity) {
    TempDir dir;
    const std::string recording = dir.file("menu.raw");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    std::string out;
    const int code = runZanter("-v --scene 1 --ads nofill --seconds 5 --data-dir " + dir.file("data"), &out);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_EQ(code, 0) << tailOf(out);
    if (out.find("audio: disk at 44100 Hz, 2 channels") == std::string::npos)
        GTEST_SKIP() << "no disk audio driver at 44100 Hz stereo here";
    const std::vector<float> s = readRecording(recording);
    const double seconds = double(s.size()) / kRate;
    ASSERT_GT(seconds, 4.0);
    int windows = 0, sounding = 0;
    for (double t = 0.5; t + 0.5 <= seconds; t += 0.5, ++windows) sounding += rms(s, t, t + 0.5) > 0.003;
    EXPECT_GE(sounding, int(std::ceil(0.95 * windows))) << sounding << " of " << windows << " half seconds sound";
    Layer theme{synth::generate("music_menu").samples, 0};
    theme.start = long(std::lround(logged(out, R"(audio: music_menu at ([0-9.]+) s)") * kRate));
    ASSERT_GE(theme.start, 0) << "the menu theme never started";
    theme.start = alignLayer(s, theme, 1, seconds);
    EXPECT_GT(layerGain(s, theme, 1, seconds), 0.05) << "the theme is not heard";
}

}  // namespace
}  // namespace zn::test
