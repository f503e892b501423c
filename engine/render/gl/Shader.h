#pragma once
// A linked GL program built from one GLSL body shared by desktop GL and GL ES: the
// version line and precision defaults are put in front to suit the context.
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace zn::gl {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure logs the compiler output under `name` and returns false.
    bool build(const std::string& name, const std::string& vertexBody, const std::string& fragmentBody);
    bool valid() const { return program_ != 0; }
    void use() const;
    unsigned id() const { return program_; }

    // Uniform setters look the location up once; unknown names are ignored (the
    // compiler drops unused uniforms, which is not an error).
    int location(const char* name);
    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, const Vec2& v);
    void set(const char* name, const Vec3& v);
    void set(const char* name, const Vec4& v);
    void set(const char* name, const Mat4& v);
    void set(const char* name, const glm::mat3& v);
    void setArray(const char* name, const Vec4* v, int count);
    void setArray(const char* name, const Mat4* v, int count);

    // The prefix that makes a body compile on the current context.
    static std::string versionPrefix();

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace zn::gl
