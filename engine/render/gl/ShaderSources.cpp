/*
 * Holds the GLSL bodies for four passes as raw strings: lit meshes, shadow depth, effects and sky.
 * kLitVertex rebuilds each instance's matrix from attributes 4 to 7 and passes world position,
 * shadow coordinates and lamp indices to kLitFragment, which adds ambient, sun, up to eight lamps,
 * emission and fog. A negative index ends the lamp loop, so unused slots must come last.
 * kDepthVertex repeats the matrix and skinning steps, and a difference there would part shadows
 * from their meshes. MAX_VIEW_LIGHTS and the loop limit of 8 repeat kMaxViewLights and
 * kMaxLightsPerDraw and must change with them.
 */
#include "engine/render/gl/ShaderSources.h"

namespace zn::gl::shaders {

// Meshes are drawn instanced: the transform, colours and the lamps that reach each
// mesh come per instance (attribute locations 4 to 12).
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_vertexColor;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_color;
layout(location = 9) in vec4 a_emission;
layout(location = 10) in vec4 a_tiling;
layout(location = 11) in vec4 a_lights0;
layout(location = 12) in vec4 a_lights1;
uniform mat4 u_viewProj;
uniform mat4 u_shadowMatrix;
#ifdef SKINNED
layout(location = 13) in vec4 a_joints;
layout(location = 14) in vec4 a_weights;
uniform mat4 u_bones[SKIN_JOINTS];
#endif
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadow;
out vec3 v_vertexColor;
flat out vec4 v_color;
flat out vec4 v_emission;
flat out ivec4 v_lights0;
flat out ivec4 v_lights1;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
#ifdef SKINNED
    // Linear-blend skinning: the vertex follows up to four joints by its weights.
    model = model * (u_bones[int(a_joints.x)] * a_weights.x + u_bones[int(a_joints.y)] * a_weights.y +
                     u_bones[int(a_joints.z)] * a_weights.z + u_bones[int(a_joints.w)] * a_weights.w);
#endif
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_vertexColor = a_vertexColor.rgb;
#ifdef SKINNED
    // Joint matrices are rotations with one uniform scale: no inverse needed.
    v_normal = mat3(model) * a_normal;
#else
    v_normal = transpose(inverse(mat3(model))) * a_normal;
#endif
    v_uv = a_uv * a_tiling.xy;
    v_shadow = u_shadowMatrix * world;
    v_color = a_color;
    v_emission = a_emission;
    v_lights0 = ivec4(a_lights0);
    v_lights1 = ivec4(a_lights1);
    gl_Position = u_viewProj * world;
}
)";

// Colours arrive in display (gamma) space; light is summed in linear space and the result
// is encoded again, so lamp pools fall off the way they do at night.
const char* const kLitFragment = R"(
#define MAX_VIEW_LIGHTS 32
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadow;
in vec3 v_vertexColor;
flat in vec4 v_color;
flat in vec4 v_emission;  // rgb emission, a smoothness
flat in ivec4 v_lights0;
flat in ivec4 v_lights1;
out vec4 fragColor;

uniform sampler2D u_texture;
uniform int u_emissionMask;

uniform vec3 u_eye;
uniform vec3 u_ambient;
uniform vec3 u_sunDirection;   // towards the sun
uniform vec3 u_sunColor;       // colour times intensity, zero for none
uniform int u_shadowMode;      // 0 none, 1 hard, 2 soft
uniform float u_shadowStrength;
uniform highp sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;

uniform vec4 u_lightPosition[MAX_VIEW_LIGHTS];   // xyz position, w range
uniform vec4 u_lightColor[MAX_VIEW_LIGHTS];      // rgb colour times intensity, w 1 point 2 spot
uniform vec4 u_lightDirection[MAX_VIEW_LIGHTS];  // xyz spot direction, w cosine of the half angle

uniform vec4 u_fog;  // rgb colour, a density (0: no fog)

vec3 toLinear(vec3 c) { return c * c; }
vec3 toDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }

float sunShadow(vec3 n) {
    if (u_shadowMode == 0) return 1.0;
    vec3 p = v_shadow.xyz / v_shadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, u_sunDirection), 0.0, 1.0);
    float bias = 0.0008 + 0.0025 * slope;
    float ref = p.z - bias;
    float lit;
    if (u_shadowMode == 1) {
        lit = texture(u_shadowMap, vec3(p.xy, ref));
    } else {
        // Four bilinear comparisons: a 4 x 4 texel filtered edge.
        vec2 o = u_shadowTexel * 1.0;
        lit = 0.25 * (texture(u_shadowMap, vec3(p.xy + vec2(-o.x, -o.y), ref)) +
                      texture(u_shadowMap, vec3(p.xy + vec2( o.x, -o.y), ref)) +
                      texture(u_shadowMap, vec3(p.xy + vec2(-o.x,  o.y), ref)) +
                      texture(u_shadowMap, vec3(p.xy + vec2( o.x,  o.y), ref)));
    }
    return mix(1.0, lit, u_shadowStrength);
}

void main() {
    vec4 texel = texture(u_texture, v_uv);
    vec3 albedo = toLinear(v_color.rgb * v_vertexColor * texel.rgb);
    float smoothness = v_emission.a;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 viewDir = normalize(u_eye - v_world);
    // Smooth surfaces get broad, strong highlights: on wet asphalt a lamp leaves a long
    // glare on the road towards the viewer.
    float shininess = mix(6.0, 56.0, smoothness);
    float specStrength = smoothness * smoothness * 3.0;

    vec3 light = toLinear(u_ambient);
    vec3 specular = vec3(0.0);
    float ndl = dot(n, u_sunDirection);
    if (ndl > 0.0 && dot(u_sunColor, u_sunColor) > 0.0) {
        float s = sunShadow(n);
        vec3 c = toLinear(u_sunColor) * s;
        light += c * ndl;
        vec3 h = normalize(u_sunDirection + viewDir);
        specular += c * pow(max(dot(n, h), 0.0), shininess) * specStrength;
    }
    for (int k = 0; k < 8; ++k) {
        int i = k < 4 ? v_lights0[k] : v_lights1[k - 4];
        if (i < 0) break;
        vec3 toLight = u_lightPosition[i].xyz - v_world;
        float d = length(toLight);
        float range = u_lightPosition[i].w;
        if (d >= range) continue;
        vec3 l = toLight / max(d, 1e-4);
        float x = d / range;
        float falloff = clamp(1.0 - x * x, 0.0, 1.0);
        float att = falloff * falloff / (1.0 + 6.0 * x * x);
        if (u_lightColor[i].w > 1.5) {
            float cosAngle = dot(-l, u_lightDirection[i].xyz);
            float outer = u_lightDirection[i].w;
            att *= smoothstep(outer, mix(outer, 1.0, 0.25), cosAngle);
        }
        float lambert = max(dot(n, l), 0.0);
        vec3 c = toLinear(u_lightColor[i].rgb) * att;
        light += c * lambert;
        vec3 h = normalize(l + viewDir);
        specular += c * pow(max(dot(n, h), 0.0), shininess) * specStrength * step(0.0, dot(n, l));
    }
    vec3 emission = toLinear(v_emission.rgb);
    if (u_emissionMask == 1) emission *= texel.a * texel.rgb;
    vec3 color = albedo * light + specular + emission;
    if (u_fog.a > 0.0) {
        float dist = length(u_eye - v_world) * u_fog.a;
        float f = exp(-dist * dist);
        color = mix(toLinear(u_fog.rgb), color, f);
    }
    fragColor = vec4(toDisplay(color), v_color.a);
}
)";

// Shadow casters are drawn instanced: one draw per shared mesh, model matrices per instance.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_lightMatrix;
#ifdef SKINNED
layout(location = 13) in vec4 a_joints;
layout(location = 14) in vec4 a_weights;
uniform mat4 u_bones[SKIN_JOINTS];
#endif
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
#ifdef SKINNED
    model = model * (u_bones[int(a_joints.x)] * a_weights.x + u_bones[int(a_joints.y)] * a_weights.y +
                     u_bones[int(a_joints.z)] * a_weights.z + u_bones[int(a_joints.w)] * a_weights.w);
#endif
    gl_Position = u_lightMatrix * model * vec4(a_position, 1.0);
}
)";

// The colour is a constant because the result that matters is depth, which the rasteriser takes
// from the gl_Position of kDepthVertex. kLitFragment reads u_shadowMap through a sampler2DShadow,
// which compares depths and returns how much of the sample is lit. Nothing is discarded here, so a
// texture with transparent parts still casts the shadow of its full triangles. This shader adds no
// offset to the depth either. sunShadow() subtracts the bias when it compares: 0.0008 for a
// surface facing the sun, 0.0018 where the cosine is 0.6, and 0.0033 at a grazing angle. Without
// it surfaces would shadow themselves in stripes.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Takes positions already in world space: there is no model matrix, and a_position is both
// projected and measured against u_eye as it stands. The fog factor follows the same curve as in
// kLitFragment, exp(-d * d) with d as distance times density. At density 0.02 a vertex 50 units
// away has d = 1 and keeps about 0.37 of its alpha; density 0 gives exp(0) = 1, so nothing fades
// and no separate switch is needed. The factor is worked out per vertex and interpolated, so it is
// exact at the corners and approximate across a very large triangle.
const char* const kEffectVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_eye;
uniform float u_fogDensity;
out vec2 v_uv;
out vec4 v_color;
out float v_fog;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    float d = length(u_eye - a_position) * u_fogDensity;
    v_fog = exp(-d * d);
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Effects fade into the fog instead of taking its colour: a far spark simply vanishes.
const char* const kEffectFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_fog;
uniform sampler2D u_texture;
uniform int u_additive;
out vec4 fragColor;
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    c.a *= v_fog;
    if (u_additive == 1) fragColor = vec4(c.rgb * c.a, 1.0);
    else fragColor = c;
}
)";

// A triangle over the whole view; the fragment finds its view ray to shade the sky.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProj;
uniform vec3 u_top;
uniform vec3 u_horizon;
out vec4 fragColor;
void main() {
    vec4 a = u_inverseViewProj * vec4(v_ndc, -1.0, 1.0);
    vec4 b = u_inverseViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float t = pow(clamp(dir.y, 0.0, 1.0), 0.45);
    vec3 sky = mix(u_horizon, u_top, t);
    // A dark sky gets faint stars: a hash of the view direction on a fine grid.
    float night = clamp(1.0 - dot(u_top, vec3(0.3, 0.6, 0.1)) * 12.0, 0.0, 1.0);
    if (night > 0.0 && dir.y > 0.05) {
        vec3 cell = floor(dir * 300.0);
        float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        float star = step(0.997, h) * (0.4 + 0.6 * fract(h * 1000.0));
        sky += vec3(star * night * smoothstep(0.05, 0.3, dir.y) * 0.8);
    }
    fragColor = vec4(sky, 1.0);
}
)";

}  // namespace zn::gl::shaders
