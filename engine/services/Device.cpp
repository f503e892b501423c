#include "engine/services/Device.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zn::device {

namespace {
// About as long as a phone's default vibration.
constexpr Uint32 kVibrateMs = 400;
}  // namespace

bool openUrl(const std::string& url) {
    const bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0;
    if (!allowed) {
        logWarn("open URL refused (only http, https and market links): ", url);
        return false;
    }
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
            if (pad && SDL_GameControllerRumble(pad, 0xC000, 0xFFFF, kVibrateMs) == 0) buzzed = true;
        }
    }
    if (!buzzed) logInfo("vibrate: no gamepad that rumbles is connected");
    return buzzed;
}

}  // namespace zn::device
