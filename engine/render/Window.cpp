/*
 * Opens an SDL window with a GL context, keeps a render size that follows the window's shape, and
 * copies finished frames to the screen. Construction picks a video driver, tries two kinds of
 * context in turn, and publishes the window as current only once one works. Size changes from
 * events and from method calls meet in updateRenderSize, whose result the mouse conversion then
 * uses. Without a window, the size queries fall back to the render size and the drawing calls do
 * nothing.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"

namespace zn {
namespace {

// Not an owner: it names the window opened last and is cleared by that window's destructor.
Window* g_current = nullptr;

// With no display at all SDL would try Wayland and X and fail: use the offscreen
// driver, which still gives a real GL context.
void chooseVideoDriver() {
    // A driver chosen through the environment wins. The hint must be set before SDL's video
    // starts, as the driver is picked then.
    if (std::getenv("SDL_VIDEODRIVER")) return;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

void setContextAttributes(bool gles) {
    // Clears what a failed first attempt asked for, so the second starts from SDL's defaults.
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the window only receives finished frames
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

Window* Window::current() { return g_current; }

Vec2 currentRenderSize() { return g_current ? g_current->renderSize() : defaultRenderSize(); }

Window::Window(const WindowOptions& options) : renderHeight_(options.renderHeight > 0 ? options.renderHeight : 650) {
    if (options.renderHeight <= 0) logWarn("window: render height ", options.renderHeight, " is not positive, using 650");
    chooseVideoDriver();
    // On failure both handles stay null, so ok() is false and the destructor leaves the subsystem
    // alone.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError("window: SDL video does not start: ", SDL_GetError());
        return;
    }
    int w = options.width > 0 ? options.width : 1444;
    int h = options.height > 0 ? options.height : 650;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    fullscreen_ = options.fullscreen;

    const char* want = std::getenv("ZN_GL");
    const bool esFirst = want && std::strcmp(want, "gles") == 0;
    // Runs twice at most: desktop GL then ES, or the reverse with ZN_GL=gles. The window is made
    // anew each time because SDL applies the attributes when it creates one.
    for (bool gles : {esFirst, !esFirst}) {
        setContextAttributes(gles);
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) {
            logWarn("window: cannot open a ", gles ? "GL ES 3.0" : "GL 3.3", " window: ", SDL_GetError());
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = gles;
            break;
        }
        logWarn("window: no ", gles ? "GL ES 3.0" : "GL 3.3 core", " context: ", SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!ok()) {
        logError("window: no GL context could be made");
        // Undone here because the destructor only quits the subsystem when a window or context
        // exists.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // A real screen paces frames by its refresh; offscreen runs (tests, benchmarks) go flat out.
    const char* vsync = std::getenv("ZN_VSYNC");
    bool offscreen = std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0;
    // Acts on the current context, so it has to follow SDL_GL_MakeCurrent. ZN_VSYNC=0 turns the
    // wait off on a real screen too.
    SDL_GL_SetSwapInterval(offscreen || (vsync && std::strcmp(vsync, "0") == 0) ? 0 : 1);
    updateRenderSize();
    g_current = this;
    gl::setContextAlive(true);
    logInfo("window: ", SDL_GetCurrentVideoDriver(), " driver, ", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            " on ", reinterpret_cast<const char*>(glGetString(GL_RENDERER)), ", render size ", int(renderSize_.x), "x",
            int(renderSize_.y));
}

// The alive flag drops before the context goes, so objects destroyed later, such as Bloom, skip
// their GL deletes. The context is deleted before the window it was made for.
Window::~Window() {
    if (g_current == this) g_current = nullptr;
    if (context_) gl::setContextAlive(false);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 Window::windowSize() const {
    if (!window_) return renderSize_;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

void Window::updateRenderSize() {
    Vec2 ws = windowSize();
    if (ws.x <= 0 || ws.y <= 0) return;  // minimised: keep the last size
    float aspect = ws.x / ws.y;
    // The height is fixed and the width follows: a 1600x900 window at 650 lines gives 1155.6,
    // rounded to 1156. The floor of 1 keeps a very narrow window from yielding width 0.
    renderSize_ = {std::max(1.0f, std::round(float(renderHeight_) * aspect)), float(renderHeight_)};
}

Vec2 Window::windowToRender(Vec2 p) const {
    Vec2 ws = windowSize();
    if (ws.x <= 0 || ws.y <= 0) return {0, 0};
    // Scales both axes and flips y: in a 1600x900 window with a 1156x650 target, (800, 225)
    // becomes (578, 487.5).
    return {p.x * renderSize_.x / ws.x, (ws.y - p.y) * renderSize_.y / ws.y};
}

void Window::handleEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        updateRenderSize();
    } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        toggleFullscreen();
        return;
    }
    // Resizes reach the hook as well, after the render size is updated; only the F11 press that
    // toggles is kept back.
    if (hook_) hook_(sdlEvent, hookUser_);
}

void Window::toggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logWarn("window: full screen switch failed: ", SDL_GetError());
        // Puts the flag back so fullscreen() still matches the window.
        fullscreen_ = !fullscreen_;
    }
    updateRenderSize();
}

void Window::setSize(int width, int height) {
    if (!window_) return;
    if (width <= 0 || height <= 0) {
        logWarn("window: size ", width, "x", height, " is not positive, ignored");
        return;
    }
    SDL_SetWindowSize(window_, width, height);
    // Updated at once, so a caller reading renderSize() next need not wait for the resize event.
    updateRenderSize();
}

Vec2 Window::drawableSize() const {
    if (!window_) return renderSize_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {float(w), float(h)};
}

// Stretches the colour to the whole drawable, which may have more pixels than the window has
// units. It leaves the window's own framebuffer bound with a matching viewport, so overlays can
// draw straight away, before swap().
void Window::blitToWindow(unsigned framebuffer, int width, int height) {
    if (!ok()) return;
    Vec2 d = drawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, int(d.x), int(d.y), GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, int(d.x), int(d.y));
}

void Window::swap() {
    if (ok()) SDL_GL_SwapWindow(window_);
}

}  // namespace zn
