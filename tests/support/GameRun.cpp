/*
 * Starts the game as a child process and judges it from outside: by its exit status, its printed
 * output and the files it leaves in the data folder. Each scenario helper builds an argument
 * string for runZanter, writing a script file first where it needs one, and looks at dumps,
 * analytics, prefs or frames only after the process has ended. The data folder is the only thing
 * that passes between run and checks, so a helper that makes its own TempDir starts from nothing,
 * while one given a folder works on whatever is there.
 */
#include "tests/support/GameRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "engine/render/Image.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {

int runZanter(const std::string& args, std::string* output) {
    // popen gives this string to the shell, which splits it at spaces, so paths inside args must
    // not contain any.
    const std::string cmd = std::string(ZN_ZANTER_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The loop has read to end of file by now, so a long output cannot block the child on a full
    // pipe. pclose waits for the process and returns a wait status, which has to be decoded before
    // it compares with an exit code; an end by signal becomes -1.
    const int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string expectBotWinsOnFreshInstall(int index, int levelNo) {
    TempDir dir;
    std::string out;
    const int code = runZanter("--headless --scene " + std::to_string(index) + " --bot --seconds 300 --data-dir " + dir.path(), &out);
    // Prints the last 3000 characters: an output of 5000 starts at 2000, a shorter one at 0, since
    // the unsigned subtraction would wrap.
    EXPECT_EQ(code, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
    // Opened after the run, so it sees what the game saved. The -1 defaults match neither expected
    // number, which makes a missing key fail.
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), index);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 1000);
    const std::string level = "Level" + std::to_string(levelNo);
    // Compares the whole list, so an extra event such as a restart or a failure breaks the test as
    // much as a missing one.
    EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:" + level, "Complete:" + level}));
    return out;
}

std::string tailOf(const std::string& out, size_t n) { return out.size() > n ? out.substr(out.size() - n) : out; }

std::vector<std::string> expectSameRunForSeed(int index, uint64_t seed, double seconds, const std::string& dumps,
                                              size_t expected) {
    // Each call has its own folder, so the second run cannot pick up saves or dumps of the first.
    // The folder goes when the lambda returns, which is why the values are copied out as text.
    auto run = [&] {
        TempDir dir;
        // The unnamed stream closes at the end of the statement, so the script is fully on disk
        // before the game opens it.
        std::ofstream(dir.file("d.jsonl")) << dumps << "\n"
                                           << R"({"at": )" << seconds << R"(, "quit": true})" << "\n";
        std::string out;
        // The time limit lies 30 seconds past the script's quit: with `seconds` 40 the script
        // quits at 40 and the limit is 70, so normally the quit ends the run.
        EXPECT_EQ(runZanter("--headless --seed " + std::to_string(seed) + " --scene " + std::to_string(index) +
                                " --bot --seconds " + std::to_string(seconds + 30) + " --script " + dir.file("d.jsonl") +
                                " --data-dir " + dir.path(),
                            &out),
                  0)
            << tailOf(out);
        std::vector<std::string> values;
        for (const auto& d : readDumps(dir.path())) values.push_back(d["values"].dump());
        return values;
    };
    const auto first = run();
    // Two runs that dumped nothing would compare equal, so the count is checked as well.
    EXPECT_EQ(first.size(), expected) << "dumps of the first run";
    EXPECT_EQ(first, run()) << "the second run with seed " << seed;
    return first;
}

void expectBotFramesNotBlank(const std::string& dataDir, int index, int fps, double seconds, const std::string& script,
                             const std::vector<std::string>& shots) {
    const std::string scriptPath = dataDir + "/frames.jsonl";
    std::ofstream(scriptPath) << script << "\n";
    std::string out;
    // ASSERT leaves the function on a bad exit status, so frames of a failed run are not examined.
    ASSERT_EQ(runZanter("--offscreen --shots-only --fps " + std::to_string(fps) + " --scene " + std::to_string(index) +
                            " --bot --seconds " + std::to_string(seconds) + " --script " + scriptPath + " --data-dir " +
                            dataDir,
                        &out),
              0)
        << tailOf(out);
    // A missing or unreadable frame ends only its own expectNotBlank call; the loop still checks
    // the others.
    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        expectNotBlank(dataDir + "/" + shot);
    }
}

std::vector<nlohmann::json> playLevelDumps(const std::string& dataDir, int index, double seconds,
                                           const std::vector<std::string>& script) {
    const std::string scriptPath = dataDir + "/s.jsonl";
    {
        // The inner block closes the stream, and so flushes the script, before the game starts.
        std::ofstream out(scriptPath);
        for (const std::string& line : script) out << line << "\n";
    }
    std::string out;
    EXPECT_EQ(runZanter("--headless --scene " + std::to_string(index) + " --seconds " + std::to_string(seconds) +
                            " --script " + scriptPath + " --data-dir " + dataDir,
                        &out),
              0)
        << tailOf(out);
    std::vector<nlohmann::json> values;
    for (const auto& d : readDumps(dataDir)) values.push_back(d["values"]);
    return values;
}

namespace {
std::vector<std::string> progression(const std::string& dataDir, bool withValue) {
    std::vector<std::string> out;
    // Keeps the log's order, which callers rely on when they compare sequences.
    for (auto& r : readAnalyticsLog(dataDir + "/analytics.jsonl"))
        if (r.event == "LevelProgression") out.push_back(withValue ? r.param + ":" + r.value : r.param);
    return out;
}
}  // namespace

std::vector<std::string> progressionSteps(const std::string& dataDir) { return progression(dataDir, false); }
std::vector<std::string> levelProgression(const std::string& dataDir) { return progression(dataDir, true); }

// Samples each seventh pixel both ways and tests the mean and the variance of their brightness; a
// 70 x 70 image gives 100 samples.
void expectNotBlank(const std::string& path) {
    Image img = Image::readPng(path);
    // Has to stop here on an empty image, as with no samples the divisions by `n` below would be
    // by zero.
    ASSERT_FALSE(img.empty()) << path;
    double sum = 0, sumSq = 0;
    int n = 0;
    for (int y = 0; y < img.height; y += 7)
        for (int x = 0; x < img.width; x += 7) {
            const Color c = img.pixel(x, y);
            const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            sum += l;
            sumSq += l * l;
            ++n;
        }
    // Variance is the mean of the squares less the square of the mean. Half the samples at 0 and
    // half at 0.2 give a mean of 0.1 and a variance of 0.02 - 0.01 = 0.01, which passes both
    // checks; a flat 0.5 gives about 0 and fails the second.
    const double mean = sum / n, var = sumSq / n - mean * mean;
    EXPECT_GT(mean, 0.02) << path << " is black";
    EXPECT_GT(var, 1e-4) << path << " is one flat colour";
}

std::vector<nlohmann::json> readDumps(const std::string& dataDir) {
    std::vector<nlohmann::json> d;
    // A dump file that is absent gives an empty list, but a line that is not valid JSON throws.
    for (auto& l : readLines(dataDir + "/dump.jsonl")) d.push_back(nlohmann::json::parse(l));
    return d;
}

// Counts matches that do not overlap: "aa" is found twice in "aaaa". `needle` must not be empty,
// because the search advances by its length.
int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

}  // namespace zn::test
