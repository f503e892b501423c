#include "tests/support/GameRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "engine/render/Image.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {

int runZanter(const std::string& args, std::string* output) {
    const std::string cmd = std::string(ZN_ZANTER_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string expectBotWinsOnFreshInstall(int index, int levelNo) {
    TempDir dir;
    std::string out;
    const int code = runZanter("--headless --scene " + std::to_string(index) + " --bot --seconds 300 --data-dir " + dir.path(), &out);
    EXPECT_EQ(code, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), index);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 1000);
    std::vector<std::string> progression;
    for (auto& r : readAnalyticsLog(dir.file("analytics.jsonl")))
        if (r.event == "LevelProgression") progression.push_back(r.param + ":" + r.value);
    const std::string level = "Level" + std::to_string(levelNo);
    EXPECT_EQ(progression, (std::vector<std::string>{"Started:" + level, "Complete:" + level}));
    return out;
}

void expectNotBlank(const std::string& path) {
    Image img = Image::readPng(path);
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
    const double mean = sum / n, var = sumSq / n - mean * mean;
    EXPECT_GT(mean, 0.02) << path << " is black";
    EXPECT_GT(var, 1e-4) << path << " is one flat colour";
}

std::vector<nlohmann::json> readDumps(const std::string& dataDir) {
    std::vector<nlohmann::json> d;
    for (auto& l : readLines(dataDir + "/dump.jsonl")) d.push_back(nlohmann::json::parse(l));
    return d;
}

int countOf(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

}  // namespace zn::test
