#pragma once
// How the local ad network behaves: the "ads" object of content/settings.json, with the
// fill mode overridable from the command line (--ads fill|nofill|flaky).
#include <optional>
#include <string>

#include "engine/core/Value.h"

namespace zn::ads {

// "fill": every load fills; "nofill": every load fails; "flaky": each load fills or fails
// at random (from the run's seed, so a headless run repeats).
enum class FillMode { Fill, NoFill, Flaky };

std::optional<FillMode> parseFillMode(const std::string& text);
const char* fillModeName(FillMode mode);

struct AdSettings {
    float latency = 1.0f;                  // seconds of real time from a request to its outcome
    FillMode fill = FillMode::Fill;
    float interstitialCloseDelay = 2.0f;   // seconds before the house ad's close button appears
    float rewardedSeconds = 5.0f;          // length of the rewarded countdown
};

// Reads the "ads" object of the settings (null when absent). A missing key keeps the
// default; a bad value keeps the default with a log line naming the key.
AdSettings readAdSettings(const Value* ads);

// The command line's choice; applied to the running network at once and to any network
// installed later. False (with a log line) for an unknown mode, which changes nothing.
bool setFillMode(const std::string& mode);
std::optional<FillMode> fillModeOverride();
// Forgets the command line's choice (tests that set it).
void clearFillModeOverride();

}  // namespace zn::ads
