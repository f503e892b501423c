/*
 * Draws one full-screen triangle that copies a picture into another target while softening its
 * jagged edges, adding the glow in the same pass so that it needs no blending. init() must succeed
 * on a live context first, since it builds the program and sets the state that apply() relies on.
 * The fragment shader returns flat areas early after five samples and spends four more only where
 * the brightness steps.
 */
#include "engine/render/gl/EdgeSmoothing.h"

#include "engine/render/gl/Gl.h"

namespace zn::gl {
namespace {

// Needs no vertex buffer: ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so clip corners (-1,-1),
// (3,-1) and (-1,3), one triangle that covers the whole screen.
const char* const kVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The local contrast of the four neighbours finds an edge and its direction; two taps
// along the edge, and two further out when they agree, give the blended colour.
const char* const kFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform sampler2D u_glow;
uniform float u_glowIntensity;
uniform vec2 u_texel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(u_source, v_uv).rgb;
    float lm = luma(m);
    float ln = luma(texture(u_source, v_uv + vec2(0.0, u_texel.y)).rgb);
    float ls = luma(texture(u_source, v_uv - vec2(0.0, u_texel.y)).rgb);
    float le = luma(texture(u_source, v_uv + vec2(u_texel.x, 0.0)).rgb);
    float lw = luma(texture(u_source, v_uv - vec2(u_texel.x, 0.0)).rgb);
    float lo = min(lm, min(min(ln, ls), min(le, lw)));
    float hi = max(lm, max(max(ln, ls), max(le, lw)));
    vec3 glow = u_glowIntensity > 0.0 ? texture(u_glow, v_uv).rgb * u_glowIntensity : vec3(0.0);
    if (hi - lo < max(0.04, hi * 0.125)) { fragColor = vec4(m + glow, 1.0); return; }
    vec2 dir = vec2(-(ln - ls), le - lw);
    float reduce = max((ln + ls + le + lw) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    vec3 a = 0.5 * (texture(u_source, v_uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(u_source, v_uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(u_source, v_uv - dir * 0.5).rgb + texture(u_source, v_uv + dir * 0.5).rgb);
    float lb = luma(b);
    fragColor = vec4(((lb < lo || lb > hi) ? a : b) + glow, 1.0);
}
)";

}  // namespace

EdgeSmoothing::~EdgeSmoothing() {
    if (contextAlive() && vao_) glDeleteVertexArrays(1, &vao_);
}

bool EdgeSmoothing::init() {
    ready_ = program_.build("edge smoothing", kVertex, kFragment);
    if (!ready_) return false;
    // The core profile refuses to draw without a bound vertex array, even an empty one.
    glGenVertexArrays(1, &vao_);
    program_.use();
    program_.set("u_source", 0);
    program_.set("u_glow", 1);
    return true;
}

// The target is bound before the checks, so it is left bound even when nothing is drawn. Source
// and target must be different buffers, as a texture can't be read while it is drawn into.
void EdgeSmoothing::apply(const FrameBuffer& source, const FrameBuffer& target, unsigned glow, float glowIntensity) {
    target.bind();
    if (!ready_ || !source.valid() || !source.colorTexture()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    program_.use();
    program_.set("u_texel", Vec2(1.0f / float(source.width()), 1.0f / float(source.height())));
    // Without a glow texture the intensity is forced to 0, and the shader then skips the glow
    // lookup.
    program_.set("u_glowIntensity", glow ? glowIntensity : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glow);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.colorTexture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace zn::gl
