#include "app/Platform.h"

#include <cstdlib>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/EventPump.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/services/AdSettings.h"
#include "engine/services/Analytics.h"
#include "engine/services/Device.h"
#include "engine/services/Reachability.h"
#include "engine/services/Services.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"

namespace zn {

namespace {
// Input reaches the window (made later, by the renderer) and the UI's target size only
// through these hooks, so engine/input needs neither.
std::unique_ptr<EventPump> makeEventPump() {
    auto pump = std::make_unique<EventPump>();
    pump->onWindowEvent = [](const void* e) {
        if (Window* w = Window::current()) w->handleEvent(e);
    };
    pump->windowToRender = [](Vec2 px) -> std::optional<Vec2> {
        if (Window* w = Window::current()) return w->windowToRender(px);
        return std::nullopt;
    };
    pump->renderSize = [] { return ui::renderSize(); };
    return pump;
}
}  // namespace

bool addPlatformSystems(Engine& engine, const Options& options) {
    engine.addSystem(std::make_unique<Prefs>(options.dataDir));
    engine.addSystem(std::make_unique<Analytics>(options.dataDir));
    engine.addSystem(std::make_unique<Input>());
    if (!options.headless) engine.addSystem(makeEventPump());
    addSimulationSystems(engine);
    engine.addSystem(std::make_unique<AudioSystem>());
    if (!options.headless || options.offscreen) {
        // The window and the renderer; systems that draw over the 3D view come after it.
        if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto render = std::make_unique<RenderSystem>();
        if (!render->ok()) {
            logError("no window could be opened for a windowed run (try --headless)");
            return false;
        }
        render->setDrawOnlyForScreenshots(options.drawOnlyScreenshots);
        engine.addSystem(std::move(render));
    }
    // The UI lays out and takes presses headless too; it draws only where there is GL and
    // the view under it is drawn.
    auto ui = std::make_unique<UiSystem>();
    if (RenderSystem* render = engine.system<RenderSystem>())
        ui->setDrawWhen([render] { return render->drawsThisFrame(); });
    engine.addSystem(std::move(ui));
    services::install(engine);
    if (!options.ads.empty()) ads::setFillMode(options.ads);
    if (options.online) device::setNetworkOverride(options.online);
    device::setScreenSizeSource([]() -> Vec2 {
        if (Window* w = Window::current()) return w->windowSize();
        return {0, 0};
    });
    return true;
}

}  // namespace zn
