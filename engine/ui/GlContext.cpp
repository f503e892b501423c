/*
 * Pairs SDL's current context with its window's id; with no context the id stays at its defaults
 * and current() is false.
 */
#include "engine/ui/GlContext.h"

#include <SDL.h>

namespace zn::ui {

GlContextId currentGlContext() {
    GlContextId id;
    id.context = SDL_GL_GetCurrentContext();
    if (!id.context) return id;
    if (SDL_Window* w = SDL_GL_GetCurrentWindow()) id.window = SDL_GetWindowID(w);
    return id;
}

}  // namespace zn::ui
