#pragma once
// The game window and its GL context. The game draws at a fixed render height of 650
// lines with the window's aspect into an offscreen target, which is scaled to the window
// when the frame is presented. The same code runs on SDL's offscreen driver (CI, tests,
// benchmarks) where the "window" is an EGL surface with no display.
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;

namespace zn {

struct WindowOptions {
    std::string title = "Zanter";
    int width = 1444;
    int height = 650;
    bool fullscreen = false;
    bool resizable = true;
    bool hidden = false;
    int renderHeight = 650;  // lines of the render target
};

class Window {
public:
    // Opens the window and a GL 3.3 core context, falling back to GL ES 3.0 (ZN_GL=gles
    // asks for ES first). Check ok(): a failed open logs why and leaves no window current.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return window_ != nullptr && context_ != nullptr; }
    bool isGles() const { return gles_; }

    // Size of the render target: renderHeight lines, width from the window's aspect.
    Vec2 renderSize() const { return renderSize_; }
    // Size of the window in window coordinates (what SDL events use).
    Vec2 windowSize() const;
    // A window pixel (origin top-left, y down) to render-target pixels (origin
    // bottom-left of the render area, y up).
    Vec2 windowToRender(Vec2 windowPixel) const;

    // Window events: resizes update the render size; F11 toggles full screen. Other
    // events are passed on to the developer overlay when it wants them.
    void handleEvent(const void* sdlEvent);
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    // Resizes the window (and the render size with it).
    void setSize(int width, int height);

    // Scales the finished frame (a framebuffer of renderSize or a multiple) to the window
    // and shows it: blit, then swap. Overlays drawn at window resolution go in between.
    void present(unsigned framebuffer, int width, int height) {
        blitToWindow(framebuffer, width, height);
        swap();
    }
    void blitToWindow(unsigned framebuffer, int width, int height);
    void swap();
    // Drawable size in pixels (larger than windowSize on high-density screens).
    Vec2 drawableSize() const;

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }

    // The open window, nullptr in headless runs.
    static Window* current();

    // A handler the developer overlay installs to see raw SDL events; returns true when
    // it used the event.
    using EventHook = bool (*)(const void* sdlEvent, void* user);
    void setEventHook(EventHook hook, void* user) { hook_ = hook; hookUser_ = user; }

private:
    void updateRenderSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
    int renderHeight_ = 650;
    Vec2 renderSize_{1444, 650};
    EventHook hook_ = nullptr;
    void* hookUser_ = nullptr;
};

// The render size a game without a window assumes (the 650-line target of a 20:9 phone).
inline Vec2 defaultRenderSize() { return {1444, 650}; }
// The render size of the open window, or the default when there is none.
Vec2 currentRenderSize();

}  // namespace zn
