#pragma once
// Whole-file reads for everything the game loads (content, scripts, the data folder's
// files). They go through SDL's RWops: on a desktop a plain file, on a phone also an asset
// packed inside the APK, which is no file (std::ifstream and stat cannot see it). One path,
// so the phone build reads exactly what the desktop reads.
#include <string>

namespace zn {

// The file's bytes in `out`; false (out left empty) when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& out);
// Whether the file can be opened for reading (an asset counts).
bool fileReadable(const std::string& path);

}  // namespace zn
