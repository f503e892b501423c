#pragma once
// The phone's silent mode (its ringer set to silent or vibrate): a game played on a phone in
// silent mode makes no sound, and sounds again when silent mode ends. Nothing stored
// changes: the player's sound settings stay as they are.
//
// On Android the ringer mode is read from the platform's AudioManager once a second (see
// docs/android.md); a desktop has no silent mode. The --silent-mode flag (the run starts in
// silent mode) and the script verb {"silentMode": "on" | "off"} set it in any run, so tests
// can flip it mid-run. Whoever plays the sound is told of each change through `onChange`
// (the app hands it to the audio device; services do not include audio).
#include <functional>
#include <optional>

#include "engine/core/System.h"

namespace zn::device {

class SilentMode : public System {
public:
    explicit SilentMode(std::function<void(bool silent)> onChange);
    const char* systemName() const override { return "SilentMode"; }
    void beginFrame() override;

    // Silent mode now: the override when one is set, else the platform's.
    bool on() const { return override_.value_or(platform_); }
    // Forces silent mode on or off; nullopt returns to the platform's.
    void setOverride(std::optional<bool> silent);

private:
    void tell();

    std::function<void(bool)> onChange_;
    std::optional<bool> override_;
    bool platform_ = false;
    bool told_ = false;       // onChange_ has had an answer
    bool lastTold_ = false;
    double nextPoll_ = 0;
};

// The running engine's answer (false when the run has no SilentMode system).
bool silentMode();
// For the app's flag and scripts: forces the running engine's silent mode.
void setSilentModeOverride(std::optional<bool> silent);
// The platform's own answer: the Android ringer mode; false where there is none.
bool platformSilentMode();

}  // namespace zn::device
