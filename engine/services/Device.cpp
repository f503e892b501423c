/*
 * Vets and opens links, rumbles gamepads, passes on a quit request and reports the screen size.
 * Both openUrl and vibrate stop early, with a log line, when there is no engine or it runs
 * headless. The screen size comes from a replaceable callback held in a function-local static.
 */
#include "engine/services/Device.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Settings.h"

namespace zn::device {

namespace {

// About as long as a phone's default vibration.
constexpr Uint32 kVibrateMs = 400;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool webAddress(const std::string& url) {
    for (const char* scheme : {"https://", "http://"}) {
        if (!startsWith(url, scheme)) continue;
        const size_t host = std::string(scheme).size();
        return host < url.size() && url[host] != '/' && url[host] != ':' && url[host] != '@';
    }
    return false;
}

// The whole string must match a listed value, so a listed address with anything appended is not
// accepted through this route.
bool listedInSettings(const std::string& url) {
    const Value* links = setting("links");
    if (!links || !links->isMap()) return false;
    for (const auto& [name, value] : links->asMap())
        if (value.isString() && value.asString() == url) return true;
    return false;
}

}  // namespace

// The character test runs before the settings lookup, so a listed address containing a space is
// refused as well.
bool urlAllowed(const std::string& url) {
    if (url.empty()) return false;
    // Blanks, control characters and non-ASCII bytes never belong in a link we open.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return false;
    return webAddress(url) || listedInSettings(url);
}

bool openUrl(const std::string& url) {
    if (!urlAllowed(url)) {
        logWarn("open URL refused (only http(s) links and the addresses in the settings): ", url);
        return false;
    }
    // Coming after the link check, this lets a headless run still report a refused link as
    // refused.
    if (!Engine::exists() || Engine::current().config().headless) {
        logInfo("open URL (headless, not opened): ", url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        logWarn("open URL failed: ", url, ": ", SDL_GetError());
        return false;
    }
    logInfo("open URL: ", url);
    return true;
}

bool vibrate() {
    if (!Engine::exists() || Engine::current().config().headless) {
        logInfo("vibrate (headless, nothing to buzz)");
        return false;
    }
    bool buzzed = false;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            // The input system opened every connected pad; this only finds it again.
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            // One pad that accepts the rumble is enough for true; a failure on another does not
            // undo it. The low-frequency motor runs at about three quarters (0xC000 of 0xFFFF),
            // the high-frequency one at full strength.
            if (pad && SDL_GameControllerRumble(pad, 0xC000, 0xFFFF, kVibrateMs) == 0) buzzed = true;
        }
    }
    if (!buzzed) logInfo("vibrate: no gamepad that rumbles is connected");
    return buzzed;
}

void quit(const std::string& reason) {
    if (Engine::exists()) Engine::current().requestQuit(0, reason);
}

namespace {
std::function<Vec2()>& screenSource() {
    static std::function<Vec2()> source;
    return source;
}
}  // namespace

Vec2 screenSize() {
    if (screenSource()) {
        const Vec2 s = screenSource()();
        // A source that reports a zero or negative side counts as having no answer, so callers get
        // the default size instead.
        if (s.x > 0 && s.y > 0) return s;
    }
    return {1444, 650};
}

void setScreenSizeSource(std::function<Vec2()> source) { screenSource() = std::move(source); }

}  // namespace zn::device
