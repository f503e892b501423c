#pragma once
#include "app/Options.h"

namespace zn {

// Runs the game (windowed or headless) as the options say; returns the exit status:
// 0 done, 1 a bot's level failed or ran out of time, 2 bad flag or script, 3 scene load error.
int runGame(const Options& options);
// `zanter prefs list|get KEY|set KEY VALUE [--text]|delete KEY|clear`.
int runPrefsCommand(const Options& options);
// `zanter notifications`: the channels and the schedule of the data folder, soonest first.
int runNotificationsCommand(const Options& options);

}  // namespace zn
