/*
 * Drains SDL's event queue once a frame and turns each event into calls on Input or the engine.
 * Positions are converted from window pixels, y down, to render pixels, y up, before Input sees
 * them. SDL's finger and joystick ids are mapped in two tables that live as long as the pump.
 * Press and release edges fall into the current frame because handling an event switches the
 * engine's input phase on for its duration.
 */
#include "engine/input/EventPump.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace zn {

namespace {
// Deflection below this reads as zero, so a stick that does not rest exactly at its centre causes
// no drift. Triggers pass through the same filter.
constexpr float kStickDeadZone = 0.2f;
constexpr float kLookStickSpeed = 2.0f;  // "Mouse X/Y" at full right-stick deflection

// The raw range is lopsided: -32768 / 32767 lies just below -1, hence the clamp. Values past the
// dead zone are not rescaled, so the output steps from 0 straight to about 0.2.
float stick(Sint16 raw) {
    const float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    return std::fabs(v) < kStickDeadZone ? 0.0f : v;
}
}  // namespace

EventPump::EventPump() {
    // Android's back button as a key ("AC Back") instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // When this fails the flag stays false: beginFrame() then polls nothing and the destructor
    // leaves the subsystems alone, while handle() can still be called directly.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0) sdlInitialised_ = true;
    else logWarn("input: SDL events unavailable: ", SDL_GetError());
}

EventPump::~EventPump() {
    // Controllers must be closed while their subsystem is still running, so this comes before the
    // quit.
    for (auto& [id, gc] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(gc));
    if (sdlInitialised_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void EventPump::beginFrame() {
    if (!sdlInitialised_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(&e);
}

Vec2 EventPump::toRender(unsigned windowId, Vec2 px) const {
    // The hook's answer wins; an empty result falls through to plain scaling over the whole
    // window.
    if (windowToRender)
        if (std::optional<Vec2> p = windowToRender(px)) return *p;
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    const Vec2 render = targetSize();
    // Without a known window size the pixels are taken as render pixels, with only y flipped; this
    // also avoids dividing by zero.
    if (w <= 0 || h <= 0) return {px.x, render.y - px.y};
    // With a 722x325 window and a 1444x650 target, pixel (100, 25) becomes (200, 600).
    return {px.x * render.x / float(w), render.y - px.y * render.y / float(h)};
}

Vec2 EventPump::targetSize() const { return renderSize ? renderSize() : kDefaultRenderSize; }

// Returns the small id for an SDL finger, or -1 when it is unknown and create is false. With
// fingers 1 and 2 down, lifting the first frees 1 and the next touch gets it. Counting starts at 1
// because Input uses finger 0 for the mouse.
int EventPump::fingerId(long long sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;  // the smallest free id, so ids stay small and are reused
    for (;; ++id) {
        bool taken = false;
        for (auto& entry : fingers_) taken = taken || entry.second == id;
        if (!taken) break;
    }
    fingers_[sdlFinger] = id;
    return id;
}

void EventPump::handle(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    Input& in = input();
    // Platform events are this frame's input wherever they are handled from.
    struct InputPhase {
        // Remembers the earlier value rather than simply clearing it, so handling an event inside
        // a running input phase does not end that phase. The destructor restores it on every way
        // out of the function.
        bool was = false;
        InputPhase() { if (Engine::exists()) { was = time().inInputPhase; time().inInputPhase = true; } }
        ~InputPhase() { if (Engine::exists()) time().inInputPhase = was; }
    } phase;
    // The window sees everything first: resizes, F11, and the developer overlay's needs.
    if (onWindowEvent) onWindowEvent(&e);
    switch (e.type) {
        case SDL_QUIT:
            if (Engine::exists()) Engine::current().requestQuit(0, "window closed");
            break;
        case SDL_WINDOWEVENT:
            // A desktop window that loses focus is an app sent to the background.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Key and finger releases that happen while the app is away may never be
                // delivered, so everything held is let go here, before the pause is announced.
                in.releaseAll();
                if (Engine::exists()) Engine::current().applicationPause(true);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                if (Engine::exists()) Engine::current().applicationPause(false);
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            in.releaseAll();
            if (Engine::exists()) Engine::current().applicationPause(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            if (Engine::exists()) Engine::current().applicationPause(false);
            break;
        case SDL_APP_LOWMEMORY:
            if (Engine::exists()) Engine::current().lowMemory();
            break;
        case SDL_APP_TERMINATING:
            // The phone ends the app: save now, there may be no later frame.
            if (Engine::exists()) {
                Engine::current().applicationPause(true);
                Engine::current().applicationQuit();
                Engine::current().requestQuit(0, "terminated by the platform");
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            // SDL returns an empty name for keys it has no name for; those are dropped.
            if (!name || !*name) break;
            if (e.type == SDL_KEYDOWN) in.keyDown(name);
            else in.keyUp(name);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches come as fingers
            // The button state comes from the motion event itself, so a press or release that was
            // missed is made up for by the next movement.
            in.setPointer(toRender(e.motion.windowID, {float(e.motion.x), float(e.motion.y)}),
                          (e.motion.state & SDL_BUTTON_LMASK) != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Vec2 p = toRender(e.button.windowID, {float(e.button.x), float(e.button.y)});
            if (e.button.button == SDL_BUTTON_LEFT) in.setPointer(p, down);
            else {
                const char* key = e.button.button == SDL_BUTTON_RIGHT ? "Mouse 1" : e.button.button == SDL_BUTTON_MIDDLE ? "Mouse 2" : nullptr;
                if (key) down ? in.keyDown(key) : in.keyUp(key);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse comes as the mouse
            // Finger positions are 0..1 of the touched window.
            int w = 0, h = 0;
            SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID);
            if (!win) win = SDL_GetKeyboardFocus();
            if (win) SDL_GetWindowSize(win, &w, &h);
            const Vec2 render = targetSize();
            const Vec2 p = w > 0 && h > 0 ? toRender(e.tfinger.windowID, {e.tfinger.x * w, e.tfinger.y * h})
                                          : Vec2(e.tfinger.x * render.x, (1 - e.tfinger.y) * render.y);
            // Only a touch-down may create an id. A move or lift of a finger that was never seen
            // going down gets -1 and is ignored.
            const int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) in.fingerDown(id, p);
            else if (e.type == SDL_FINGERMOTION) in.fingerMove(id, p);
            else {
                in.fingerUp(id, p);
                // Frees the id for the next touch; it must come after fingerUp(), which still
                // reports under that id.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* gc = SDL_GameControllerOpen(e.cdevice.which)) {
                // The added event carries a device index but the removed event an instance id, so
                // the table is keyed by the instance id to make the later lookup work.
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc))] = gc;
                logInfo("input: gamepad connected: ", SDL_GameControllerName(gc));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
                controllers_.erase(it);
                // An unplugged stick sends no further motion, so its last deflection would
                // otherwise stay in the axes for good.
                in.setDeviceAxis("Horizontal", 0);
                in.setDeviceAxis("Vertical", 0);
                in.setDeviceAxis("Mouse X", 0);
                in.setDeviceAxis("Mouse Y", 0);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* b = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
            if (!b) break;
            // SDL's button names are lower case, such as "a"; Input ignores case, so "Gamepad A"
            // matches as well.
            const std::string key = std::string("Gamepad ") + b;
            e.type == SDL_CONTROLLERBUTTONDOWN ? in.keyDown(key) : in.keyUp(key);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const float v = stick(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: in.setDeviceAxis("Horizontal", v); break;
                case SDL_CONTROLLER_AXIS_LEFTY: in.setDeviceAxis("Vertical", -v); break;  // SDL's y is down
                case SDL_CONTROLLER_AXIS_RIGHTX: in.setDeviceAxis("Mouse X", v * kLookStickSpeed); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: in.setDeviceAxis("Mouse Y", -v * kLookStickSpeed); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    // The trigger acts as a key that is down past half travel. Each motion event
                    // repeats the call, which is harmless: Input records an edge only when the
                    // held state really changes.
                    v > 0.5f ? in.keyDown("Gamepad RightTrigger") : in.keyUp("Gamepad RightTrigger");
                    break;
                default: break;
            }
            break;
        }
        default: break;
    }
}

}  // namespace zn
