#pragma once
// The GL entry points for the renderer's own files. epoxy resolves them for whichever
// context the window made: desktop GL 3.3 core or GL ES 3.0.
#include <epoxy/gl.h>

namespace zn::gl {

// True when the current context is GL ES (phones, or ZN_GL=gles on a desktop).
bool isGles();
// Logs any pending GL errors with `where`; true when there were none.
bool checkErrors(const char* where);

}  // namespace zn::gl
