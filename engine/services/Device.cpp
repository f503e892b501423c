#include "engine/services/Device.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zn::device {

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

}  // namespace zn::device
