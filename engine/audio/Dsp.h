#pragma once
// Small signal-processing pieces for the synthesiser: noise, filters, envelopes.
#include <cmath>
#include <cstdint>
#include <vector>

namespace zn::synth {

constexpr float kTwoPi = 6.28318530718f;

// Deterministic white noise, so a clip is the same on every run.
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
    float uniform() { return 0.5f * (next() + 1.0f); }
};

// RBJ biquad filter.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    static Biquad lowpass(float freq, float q, float rate);
    static Biquad highpass(float freq, float q, float rate);
    static Biquad bandpass(float freq, float q, float rate);  // 0 dB peak gain
    float process(float x) {
        float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

struct OnePole {  // simple lowpass, cheap enough to retune every sample
    float y = 0;
    float process(float x, float freq, float rate) {
        float a = 1.0f - std::exp(-kTwoPi * freq / rate);
        y += a * (x - y);
        return y;
    }
};

inline float decay(float t, float tau) { return t < 0 ? 0.0f : std::exp(-t / tau); }
// Rises over `attack`, then decays with `tau`.
inline float hit(float t, float attack, float tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}
inline float softClip(float x) { return std::tanh(x); }

// Scales to the given peak.
void normalize(std::vector<float>& s, float peak);
// Short fades at both ends so a one-shot starts and stops without a click.
void fadeEnds(std::vector<float>& s, float inSeconds, float outSeconds, float rate);
// Turns `length + overlap` samples into a seamless loop of `length` by cross-fading the
// overlap into the start.
void makeLoop(std::vector<float>& s, size_t length);

}  // namespace zn::synth
