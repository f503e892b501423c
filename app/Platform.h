#pragma once
// Which engine systems a run gets: a window, GL, sound and real input when windowed; the
// same game with scripted input and no window or sound when headless.
#include "app/Options.h"

namespace zn {

class Engine;

// Adds the systems in frame order. Returns false (with a log line) when a window was
// asked for and cannot be opened.
bool addPlatformSystems(Engine& engine, const Options& options);

}  // namespace zn
