#pragma once
// Device and application services the game asks for: opening a link in the browser or the
// store app, and a short vibration. Headless runs only log the request, so tests can see
// it without a browser or a gamepad.
#include <string>

namespace zn::device {

// Opens http(s) and market links; anything else is refused (logged) so a damaged
// setting cannot start another program. Returns whether the platform took the link.
bool openUrl(const std::string& url);

// One short buzz: the phone's vibrator, on a desktop the rumble of every connected
// gamepad. Where there is nothing to buzz the request is logged. Returns whether
// something buzzed.
bool vibrate();

}  // namespace zn::device
