#pragma once
// Scenario tests that run the real game binary, and checks of the frames it writes.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zn::test {

// Runs `zanter ARGS` (stderr joined to stdout); its exit status, -1 when it did not exit.
int runZanter(const std::string& args, std::string* output = nullptr);

// Plays build index `index` with the level bot (headless) on a fresh data folder and checks it
// wins and is paid as a first completion: "EarnedCoins" 1000, "LevelsUnlocked" `index`, and
// the "LevelProgression" events Started then Complete for "Level<levelNo>". The run's output.
std::string expectBotWinsOnFreshInstall(int index, int levelNo);

// The last `n` characters of a run's output: enough to see why it failed.
std::string tailOf(const std::string& out, size_t n = 3000);

// Two headless bot runs of build index `index` with one seed, each with the script
// `dumps` (its dump lines; the run stops at `seconds`), must dump the same values at the
// same frames. The first run's dumps, as JSON text each, for further checks; `expected` of them.
std::vector<std::string> expectSameRunForSeed(int index, uint64_t seed, double seconds, const std::string& dumps,
                                              size_t expected);

// The level bot plays build index `index` offscreen into `dataDir`, drawing only the frames
// it saves, at `fps` with `script` (which usually shortens the level); the run must end in a
// win and each of `shots` (frames in the data folder) be not blank.
void expectBotFramesNotBlank(const std::string& dataDir, int index, int fps, double seconds, const std::string& script,
                             const std::vector<std::string>& shots = {"bot_briefing.png", "bot_mid.png",
                                                                      "bot_complete.png"});

// Plays build index `index` headless in `dataDir` for `seconds` with `script` (one JSON
// command per line); the run must end well. The values of its dumps, in order.
std::vector<nlohmann::json> playLevelDumps(const std::string& dataDir, int index, double seconds,
                                           const std::vector<std::string>& script);

// The "LevelProgression" analytics events of a data folder, in order: each as its parameter
// ("Started", "Complete", "Failed"), or with its value too ("Started:Level4").
std::vector<std::string> progressionSteps(const std::string& dataDir);
std::vector<std::string> levelProgression(const std::string& dataDir);

// A frame with something on it: not one flat colour, and not black.
void expectNotBlank(const std::string& pngPath);

// dump.jsonl of a data folder, one JSON object per dump.
std::vector<nlohmann::json> readDumps(const std::string& dataDir);
// How often `needle` occurs in `text`.
int countOf(const std::string& text, const std::string& needle);

}  // namespace zn::test
