#pragma once
// Reads SDL's events each frame and feeds zn::Input: keys by SDL's key names, the mouse
// as finger 0 and "Mouse 0..2", touch fingers, gamepads (SDL_GameController: left stick
// to "Horizontal"/"Vertical", right stick to "Mouse X"/"Mouse Y", buttons as "Gamepad A"
// ...), the Android back key as "AC Back" (held by "Cancel"). Every event goes to the
// window first (the app sets onWindowEvent to the window's handler: resizes, F11, the
// developer overlay); closing the window asks the engine to quit. Add it after Input.
// Input sits below the renderer and the UI: what it needs of them comes in through the hooks.
#include <functional>
#include <map>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace zn {

class EventPump : public System {
public:
    EventPump();
    ~EventPump() override;
    const char* systemName() const override { return "EventPump"; }
    void beginFrame() override;

    // Gets every raw SDL_Event before input does.
    std::function<void(const void* sdlEvent)> onWindowEvent;
    // Window pixel (origin top left, y down) to render pixels (origin bottom left, y up);
    // unset or empty: the whole window taken as a target of renderSize().
    std::function<std::optional<Vec2>(Vec2 windowPixel)> windowToRender;
    // The render target's size in pixels; unset: kDefaultRenderSize.
    std::function<Vec2()> renderSize;
    static constexpr Vec2 kDefaultRenderSize{1444, 650};

    // Handles one event as if SDL had delivered it (tests).
    void handle(const void* sdlEvent);

private:
    Vec2 toRender(unsigned windowId, Vec2 windowPixel) const;
    Vec2 targetSize() const;
    int fingerId(long long sdlFinger, bool create);
    std::map<long long, int> fingers_;  // SDL finger id -> our id (1, 2, ...)
    std::map<int, void*> controllers_;  // joystick instance id -> SDL_GameController*
    bool sdlInitialised_ = false;
};

}  // namespace zn
