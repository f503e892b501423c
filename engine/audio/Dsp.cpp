/*
 * Computes biquad coefficients and finishes whole sample buffers in place. The three filter
 * builders share one denominator and differ in the numerator they pass to make, which divides
 * through by a0 so that process needs no such term. A Biquad they return has empty memory, so
 * assigning it over a running filter drops z1 and z2.
 */
#include "engine/audio/Dsp.h"

#include <algorithm>

namespace zn::synth {
namespace {
Biquad make(float b0, float b1, float b2, float a0, float a1, float a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}
}  // namespace

Biquad Biquad::lowpass(float freq, float q, float rate) {
    float w = kTwoPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}
Biquad Biquad::highpass(float freq, float q, float rate) {
    float w = kTwoPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}
Biquad Biquad::bandpass(float freq, float q, float rate) {
    float w = kTwoPi * freq / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    return make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

void normalize(std::vector<float>& s, float peak) {
    float m = 0;
    for (float x : s) m = std::max(m, std::abs(x));
    // Leaves a silent or empty buffer alone, where dividing by a zero peak would spoil the
    // samples.
    if (m < 1e-9f) return;
    float k = peak / m;
    for (float& x : s) x *= k;
}

void fadeEnds(std::vector<float>& s, float inSeconds, float outSeconds, float rate) {
    size_t in = std::min(s.size(), size_t(inSeconds * rate));
    size_t out = std::min(s.size(), size_t(outSeconds * rate));
    for (size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

void makeLoop(std::vector<float>& s, size_t length) {
    if (s.size() <= length) return;
    size_t overlap = s.size() - length;
    for (size_t i = 0; i < overlap; ++i) {
        // At i = 0 w is 0, so s[0] becomes s[length], the sample that followed s[length - 1]; this
        // makes the loop point continuous.
        float w = float(i) / float(overlap);
        // Equal power: noise keeps its loudness through the seam.
        s[i] = s[i] * std::sqrt(w) + s[length + i] * std::sqrt(1 - w);
    }
    s.resize(length);
}

}  // namespace zn::synth
