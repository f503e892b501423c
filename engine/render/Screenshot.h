#pragma once
// Screenshots of the frame as PNG files. `superSize` k renders that frame at k times the
// render size (the UI included) before it is scaled to the window. Works only where a
// renderer runs; in a headless run it logs and returns false.
#include <string>

namespace zn {

// Asks for a screenshot of the frame being made; written at the end of the frame.
bool requestScreenshot(const std::string& path, int superSize = 1);

}  // namespace zn
