#pragma once
// Scenario tests that run the real game binary, and checks of the frames it writes.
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

// A frame with something on it: not one flat colour, and not black.
void expectNotBlank(const std::string& pngPath);

// dump.jsonl of a data folder, one JSON object per dump.
std::vector<nlohmann::json> readDumps(const std::string& dataDir);
// How often `needle` occurs in `text`.
int countOf(const std::string& text, const std::string& needle);

}  // namespace zn::test
