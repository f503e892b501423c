/*
 * Uploads a finished UI mesh to GL and draws it command by command, each command with its own
 * texture. GL objects are made on the first draw that has something to show, and made again when
 * the current context differs from the one they were built in. Compiling, linking and buffer setup
 * therefore hang off draw, and a failure there is remembered so that later draws return early.
 * Callers need a current GL context only for the drawing itself; without one, draw does nothing.
 */
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace zn::ui {

namespace {

// Neither shader body has a #version line, because init puts the one for the running GL in front,
// where GLSL requires it. The locations 0, 1 and 2 must match the attribute indices in init. With
// uScale = 2 / canvas size, x = 750 on a canvas 1000 wide becomes 750 * 0.002 - 1 = 0.5.
const char* kVertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScale;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos * uScale - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentBody = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uTextured;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextured != 0) c *= texture(uTex, vUv);
    fragColor = c;
}
)";

// Returns 0 on failure, a value GL never uses for a real shader, so init can test the result
// directly. On success the caller owns the shader.
unsigned compile(unsigned kind, const std::string& src) {
    unsigned s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        logError("UI shader does not compile: ", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

bool UiRenderer::glAvailable() { return SDL_GL_GetCurrentContext() != nullptr; }

// The result never drops below 1: a viewport 1300 high over a 650 canvas gives 2, one 325 high
// gives 1. The context test comes first because the viewport query needs a context.
float UiRenderer::viewportScale(Vec2 canvasSize) {
    if (!glAvailable() || canvasSize.y <= 0) return 1;
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    return vp[3] > 0 ? std::max(1.0f, float(vp[3]) / canvasSize.y) : 1.0f;
}

// GL names are plain numbers that belong to one context. Deleting them under another could destroy
// unrelated objects with the same numbers, so they are left alone there.
UiRenderer::~UiRenderer() {
    if (!context_.current() || currentGlContext() != context_) return;
    glDeleteProgram(program_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::init() {
    // This test has to precede the one on program_: a failed link leaves program_ non-zero, and it
    // would pass for a usable program. It also keeps the error from being logged every frame.
    if (failed_) return false;
    const GlContextId ctx = currentGlContext();
    if (program_ && ctx == context_) return true;
    // A new context (a test opened another window): the old names mean nothing there.
    program_ = vao_ = vbo_ = ebo_ = 0;
    context_ = ctx;
    const bool desktop = epoxy_is_desktop_gl();
    // Positions need full floats on phones: mediump cannot address every pixel of a wide screen.
    const std::string vsHeader = desktop ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
    const std::string fsHeader = desktop ? "#version 330 core\n" : "#version 300 es\nprecision mediump float;\n";
    unsigned vs = compile(GL_VERTEX_SHADER, vsHeader + kVertexBody);
    unsigned fs = compile(GL_FRAGMENT_SHADER, fsHeader + kFragmentBody);
    if (!vs || !fs) { failed_ = true; return false; }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion here and lives on as long as the program
    // needs it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        logError("UI shader does not link");
        failed_ = true;
        return false;
    }
    uScale_ = glGetUniformLocation(program_, "uScale");
    uTex_ = glGetUniformLocation(program_, "uTex");
    uTextured_ = glGetUniformLocation(program_, "uTextured");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array records the element buffer binding and the attribute layout. Each
    // glVertexAttribPointer call takes the buffer bound to GL_ARRAY_BUFFER at that moment, so both
    // buffers are bound first.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), (void*)offsetof(UiVertex, uv));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the four colour bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), (void*)offsetof(UiVertex, rgba));
    glBindVertexArray(0);
    return true;
}

void UiRenderer::draw(const UiMesh& mesh, Vec2 canvasSize) {
    // Reset before the early return, so a frame that draws nothing reports 0 calls.
    drawCalls_ = 0;
    if (mesh.indices.empty() || canvasSize.x <= 0 || canvasSize.y <= 0 || !glAvailable() || !init()) return;

    const bool depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
               blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it accumulates properly: half opaque over an opaque target
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA as the source factor would give 0.75 and leave
    // the target partly transparent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(program_);
    glUniform2f(uScale_, 2.0f / canvasSize.x, 2.0f / canvasSize.y);
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(UiVertex)), mesh.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STREAM_DRAW);
    for (const UiDrawCmd& cmd : mesh.commands) {
        if (!cmd.indexCount) continue;
        const unsigned tex = cmd.texture ? cmd.texture->glName() : 0;
        glUniform1i(uTextured_, tex ? 1 : 0);  // a texture that failed to load draws plain
        glBindTexture(GL_TEXTURE_2D, tex);
        // With an element buffer bound, the last argument is a byte offset into it: firstIndex 6
        // means 24.
        glDrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                       (void*)(uintptr_t(cmd.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);

    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace zn::ui
