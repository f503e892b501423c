#pragma once
// Runs the real game binary for scenario tests, and checks on what it wrote.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zn::test {

// `zanter ARGS` with stderr folded into the output; the exit status, or -1 when it did not exit.
int runZanter(const std::string& args, std::string* output = nullptr);
// dump.jsonl of a data folder, one JSON object per dump.
std::vector<nlohmann::json> readDumps(const std::string& dataDir);
// A frame with something on it: not one flat colour, and not black.
void expectNotBlank(const std::string& pngPath);
// How often `needle` occurs in `text`.
int countOf(const std::string& text, const std::string& needle);

}  // namespace zn::test
