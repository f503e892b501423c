#include "app/Platform.h"

#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/services/AdSettings.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"

namespace zn {

bool displayAvailable() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* s = std::getenv(v); s && *s) return true;
    return false;
}

bool addPlatformSystems(Engine& engine, const Options& options) {
    engine.addSystem(std::make_unique<Prefs>(options.dataDir));
    engine.addSystem(std::make_unique<Analytics>(options.dataDir));
    engine.addSystem(std::make_unique<Input>());
    addSimulationSystems(engine);
    services::install(engine);
    if (!options.ads.empty()) ads::setFillMode(options.ads);
    return true;
}

}  // namespace zn
