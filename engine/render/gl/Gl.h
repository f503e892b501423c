#pragma once
// The GL entry points for the renderer's own files. epoxy resolves them for whichever
// context the window made: desktop GL 3.3 core or GL ES 3.0.
#include <epoxy/gl.h>

namespace zn::gl {

// True when the current context is GL ES (phones, or ZN_GL=gles on a desktop).
bool isGles();
// Logs any pending GL errors with `where`; true when there were none.
bool checkErrors(const char* where);
// Whether a GL context is current. GL objects are only deleted while one is: a render
// texture that outlives the window just lets its handles go.
bool contextAlive();
void setContextAlive(bool alive);

}  // namespace zn::gl
