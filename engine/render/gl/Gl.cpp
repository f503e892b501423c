/*
 * Keeps the flag that says whether GL objects may be deleted, and wraps small context queries.
 */
#include "engine/render/gl/Gl.h"

#include "engine/core/Log.h"

namespace zn::gl {

namespace {
bool g_contextAlive = false;
}

bool contextAlive() { return g_contextAlive; }
void setContextAlive(bool alive) { g_contextAlive = alive; }

bool isGles() { return !epoxy_is_desktop_gl(); }

bool checkErrors(const char* where) {
    bool clean = true;
    // GL can hold several error flags and returns one per call, so read until empty.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        logError("GL error 0x", std::hex, e, " at ", where);
        clean = false;
    }
    return clean;
}

}  // namespace zn::gl
