#pragma once
// Whole-file writes that a kill or a power loss cannot leave half done: the bytes go to a
// temporary file beside the target, are synced to the disk, and then renamed over the
// target (and the folder synced), so a reader sees either the old file or the new one.
// Every file the game writes into its data folder goes through here.
#include <cstddef>
#include <string>
#include <string_view>

namespace zn {

// Writes `bytes` to `path`, creating its folder. False with the reason in `error` (the old
// file, if any, is left as it was).
bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);
bool writeFileAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);

// The last step of the same discipline for a file another library wrote (a database copy):
// syncs `temp`, renames it over `path` and syncs the folder.
bool replaceFileDurably(const std::string& temp, const std::string& path, std::string* error = nullptr);

}  // namespace zn
