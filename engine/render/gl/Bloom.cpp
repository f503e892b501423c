/*
 * Adds a glow to a rendered frame: bright parts are drawn into a quarter-size target, blurred
 * across and then down, and added back on top. init() must succeed first; until then prepare()
 * returns 0, which stands for no glow. prepare() does the shrinking and blurring between two
 * textures it reuses while the size stays the same, and apply() adds the result to the frame. Both
 * set the GL state they need and finish with fixed values instead of restoring what they found.
 */
#include "engine/render/gl/Bloom.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Gl.h"

namespace zn::gl {
namespace {

// One triangle made from gl_VertexID, with no vertex buffer: ids 0, 1 and 2 give (0,0), (2,0) and
// (0,2), which land at (-1,-1), (3,-1) and (-1,3) and cover the whole screen.
const char* const kFullScreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four bilinear taps cover the 4 x 4 source pixels of each quarter-size pixel.
const char* const kBrightFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel;      // one source pixel
uniform float u_threshold;
out vec4 fragColor;
void main() {
    vec3 c = 0.25 * (texture(u_source, v_uv + u_texel * vec2(-1.0, -1.0)).rgb +
                     texture(u_source, v_uv + u_texel * vec2( 1.0, -1.0)).rgb +
                     texture(u_source, v_uv + u_texel * vec2(-1.0,  1.0)).rgb +
                     texture(u_source, v_uv + u_texel * vec2( 1.0,  1.0)).rgb);
    float b = max(c.r, max(c.g, c.b));
    // A soft knee: glow grows smoothly from the threshold instead of switching on.
    float k = clamp((b - u_threshold) / (1.0 - u_threshold + 1e-4), 0.0, 1.0);
    fragColor = vec4(c * k * k, 1.0);
}
)";

// A 17-texel Gaussian (sigma 4) in nine bilinear taps, along u_direction. One wide round
// each way rather than two narrow ones: on software GL every extra pass is a wait for the
// rasterizer threads, which costs more than the taps.
const char* const kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_direction;  // one texel along the blur
out vec4 fragColor;
void main() {
    vec3 c = texture(u_source, v_uv).rgb * 0.1032;
    c += (texture(u_source, v_uv + u_direction * 1.477).rgb + texture(u_source, v_uv - u_direction * 1.477).rgb) * 0.1910;
    c += (texture(u_source, v_uv + u_direction * 3.446).rgb + texture(u_source, v_uv - u_direction * 3.446).rgb) * 0.1404;
    c += (texture(u_source, v_uv + u_direction * 5.415).rgb + texture(u_source, v_uv - u_direction * 5.415).rgb) * 0.0807;
    c += (texture(u_source, v_uv + u_direction * 7.385).rgb + texture(u_source, v_uv - u_direction * 7.385).rgb) * 0.0363;
    fragColor = vec4(c, 1.0);
}
)";

// Outputs only the scaled glow; the sum with the frame is made by the blending set in apply().
const char* const kAddFragment = R"(
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_intensity;
out vec4 fragColor;
void main() { fragColor = vec4(texture(u_source, v_uv).rgb * u_intensity, 1.0); }
)";

}  // namespace

// Without a live context no GL call may be made, and the objects went with it. GL ignores name 0
// in these deletes, so targets that were never made need no test.
Bloom::~Bloom() {
    if (!contextAlive()) return;
    if (vao_) glDeleteVertexArrays(1, &vao_);
    glDeleteFramebuffers(2, fbo_);
    glDeleteTextures(2, tex_);
}

bool Bloom::init() {
    // The && chain stops at the first program that fails to build, and no vertex array is made
    // then.
    ready_ = bright_.build("bloom bright", kFullScreenVertex, kBrightFragment) &&
             blur_.build("bloom blur", kFullScreenVertex, kBlurFragment) &&
             add_.build("bloom add", kFullScreenVertex, kAddFragment);
    if (!ready_) return false;
    glGenVertexArrays(1, &vao_);
    for (ShaderProgram* p : {&bright_, &blur_, &add_}) {
        p->use();
        // Uniforms stay with their program, so pointing the sampler at unit 0 once is enough; the
        // passes only bind textures there.
        p->set("u_source", 0);
    }
    return true;
}

bool Bloom::ensureTargets(int width, int height) {
    // A nonzero fbo_[0] means the targets exist, so nothing is allocated again until the size
    // changes.
    if (fbo_[0] && width == width_ && height == height_) return true;
    if (fbo_[0]) {
        glDeleteFramebuffers(2, fbo_);
        glDeleteTextures(2, tex_);
    }
    glGenFramebuffers(2, fbo_);
    glGenTextures(2, tex_);
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, tex_[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The blur samples between texels and relies on linear filtering. The minifying filter
        // must also be one without mipmaps, as only level 0 is filled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps taps beyond the border from bringing in glow from the opposite side.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_[i], 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            logWarn("bloom: its ", width, "x", height, " targets are incomplete; no glow");
            glDeleteFramebuffers(2, fbo_);
            glDeleteTextures(2, tex_);
            // Zeroed so the next call tries again and the destructor doesn't delete these names a
            // second time.
            fbo_[0] = fbo_[1] = tex_[0] = tex_[1] = 0;
            return false;
        }
    }
    // Recorded only once both targets are complete, so a failed size never counts as ready.
    width_ = width;
    height_ = height;
    return true;
}

void Bloom::apply(const FrameBuffer& frame) {
    const unsigned glow = prepare(frame);
    // prepare() leaves its own target bound, so the frame is bound again here, before the early
    // return, and callers get it back either way.
    frame.bind();
    if (!glow) return;
    glEnable(GL_BLEND);
    // Plain addition: 0.5 in the frame and 0.2 of glow give 0.7.
    glBlendFunc(GL_ONE, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    add_.use();
    add_.set("u_intensity", intensity);
    glBindTexture(GL_TEXTURE_2D, glow);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

unsigned Bloom::prepare(const FrameBuffer& frame) {
    if (!ready_ || !frame.valid() || !frame.colorTexture()) return 0;
    // A 1444x650 frame gives 361x162; the floor of 1 keeps tiny frames from asking for an empty
    // target.
    const int w = std::max(1, frame.width() / 4), h = std::max(1, frame.height() / 4);
    if (!ensureTargets(w, h)) return 0;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    glViewport(0, 0, w, h);
    // Bright parts, a quarter the size.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[0]);
    bright_.use();
    // One pixel of the full frame, not of the small target, because the taps step through the
    // source.
    bright_.set("u_texel", Vec2(1.0f / float(frame.width()), 1.0f / float(frame.height())));
    // With a threshold of 0.8, a pixel whose largest channel is 0.9 gets k of about 0.5 and keeps
    // a quarter of its colour, since k is squared.
    bright_.set("u_threshold", threshold);
    glBindTexture(GL_TEXTURE_2D, frame.colorTexture());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // One separable blur round, across then down.
    blur_.use();
    // Reads the first texture and writes the second; a pass must not sample the texture it draws
    // into.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[1]);
    blur_.set("u_direction", Vec2(1.0f / float(w), 0));
    glBindTexture(GL_TEXTURE_2D, tex_[0]);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The second pass goes back over the bright image, which is no longer needed, so two targets
    // are enough and the result ends in tex_[0].
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[0]);
    blur_.set("u_direction", Vec2(0, 1.0f / float(h)));
    glBindTexture(GL_TEXTURE_2D, tex_[1]);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    // Still owned by this object: the next prepare() overwrites it, and a change of size deletes
    // it.
    return tex_[0];
}

}  // namespace zn::gl
