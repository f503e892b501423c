/*
 * Builds GL programs from GLSL text and feeds their uniforms. build() puts the version prefix in
 * front of both stages, compiles and links them, and replaces the current program only once
 * linking has worked. The setters find uniforms through a cache of locations tied to that program.
 * They write to whichever program is in use, so use() has to come before set() and setArray().
 */
#include "engine/render/gl/Shader.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"

namespace zn::gl {
namespace {

// Returns 0 on failure, a name GL does not give to a shader. The failed shader is deleted here, so
// the caller has nothing to free.
GLuint compile(GLenum stage, const std::string& source, const std::string& name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zero byte keeps the text terminated even when the reported length is 0.
        std::vector<char> log(size_t(len) + 1, 0);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        logError("shader \"", name, "\" (", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                 ") does not compile: ", log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::string ShaderProgram::versionPrefix() {
    if (isGles())
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody) {
    const std::string prefix = versionPrefix();
    GLuint vs = compile(GL_VERTEX_SHADER, prefix + vertexBody, name);
    GLuint fs = compile(GL_FRAGMENT_SHADER, prefix + fragmentBody, name);
    // Checked only after both stages were compiled, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute slots are fixed so every mesh layout works with every program.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_normal");
    glBindAttribLocation(p, 2, "a_uv");
    glBindAttribLocation(p, 3, "a_color");
    // Attribute bindings take effect at link time, so they must be made before this call.
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len) + 1, 0);
        glGetProgramInfoLog(p, len, nullptr, log.data());
        logError("shader \"", name, "\" does not link: ", log.data());
        glDeleteProgram(p);
        return false;
    }
    // The old program lives until this point, so a failed rebuild leaves it usable. Locations hold
    // for one linked program only, hence the cleared cache.
    if (program_) glDeleteProgram(program_);
    program_ = p;
    locations_.clear();
    return true;
}

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name);
    // A missing uniform is cached too, as -1, which the glUniform calls silently ignore.
    locations_.emplace(name, loc);
    return loc;
}

void ShaderProgram::set(const char* n, int v) { glUniform1i(location(n), v); }
void ShaderProgram::set(const char* n, float v) { glUniform1f(location(n), v); }
void ShaderProgram::set(const char* n, const Vec2& v) { glUniform2fv(location(n), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* n, const Vec3& v) { glUniform3fv(location(n), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* n, const Vec4& v) { glUniform4fv(location(n), 1, glm::value_ptr(v)); }
void ShaderProgram::set(const char* n, const Mat4& v) {
    // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(location(n), 1, GL_FALSE, glm::value_ptr(v));
}
void ShaderProgram::set(const char* n, const glm::mat3& v) {
    glUniformMatrix3fv(location(n), 1, GL_FALSE, glm::value_ptr(v));
}
void ShaderProgram::setArray(const char* n, const Vec4* v, int count) {
    // The check also keeps v[0] from being read when the array is empty.
    if (count > 0) glUniform4fv(location(n), count, glm::value_ptr(v[0]));
}

void ShaderProgram::setArray(const char* n, const Mat4* v, int count) {
    if (count > 0) glUniformMatrix4fv(location(n), count, GL_FALSE, glm::value_ptr(v[0]));
}

}  // namespace zn::gl
