#pragma once
// The GLSL bodies of the renderer's programs, written once for GL 3.3 core and GL ES 3.0
// (ShaderProgram puts the version line in front).
namespace zn::gl::shaders {

// Lights a mesh can receive in one draw; the renderer picks the ones that reach it.
constexpr int kMaxLightsPerDraw = 8;
// Lamps a view can use at once; each mesh picks its kMaxLightsPerDraw among them.
constexpr int kMaxViewLights = 32;

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace zn::gl::shaders
