#pragma once
// Device and application services the game asks for: opening a link in the browser or the
// store app, a short vibration, quitting, the screen size. Headless runs only log a link
// or a buzz, so tests can see them without a browser or a gamepad. Internet reachability
// is in Reachability.h.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace zn::device {

// Whether a link may go to the platform: an http(s) address with a host, or one of the
// addresses listed under "links" in content/settings.json (store-app links such as
// market://). Anything else (file:, javascript:, intent:, blanks and control characters)
// is refused, so a damaged setting or scene value cannot start another program.
bool urlAllowed(const std::string& url);
// Opens an allowed link through the platform (SDL_OpenURL, no shell); a refused one is
// logged. Returns whether the platform took the link (never in a headless run).
bool openUrl(const std::string& url);

// One short buzz: the phone's vibrator, on a desktop the rumble of every connected
// gamepad. Where there is nothing to buzz the request is logged. Returns whether
// something buzzed.
bool vibrate();

// Ends the run after this frame with status 0, as the platform's quit does.
void quit(const std::string& reason);

// The screen the game is shown on, in window pixels: what the app's source says (the
// window), or 1444 x 650 where there is none (headless runs model a landscape phone).
Vec2 screenSize();
// The app hands over the window's size here (the window lives in engine/render, which
// services do not include); an empty function returns to the default.
void setScreenSizeSource(std::function<Vec2()> source);

}  // namespace zn::device
