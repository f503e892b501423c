#include "engine/audio/SynthFoley.h"

#include <cmath>

#include "engine/audio/Dsp.h"

namespace zn::synth::foley {
namespace {

constexpr float R = float(kRate);

std::vector<float> buffer(float seconds) { return std::vector<float>(size_t(seconds * R), 0.0f); }

Generated oneShot(std::vector<float> s, float peak, float fadeOut) {
    normalize(s, peak);
    fadeEnds(s, 0.0005f, fadeOut, R);
    return {std::move(s), false};
}

// A small metal part striking another: a bright tick over two short inharmonic rings.
void metalTick(std::vector<float>& s, float at, float freq, float gain, Noise& n) {
    Biquad hp = Biquad::highpass(2500, 0.7f, R);
    const size_t from = size_t(at * R);
    for (size_t i = from; i < s.size() && i < from + size_t(0.12f * R); ++i) {
        const float t = float(i - from) / R;
        const float ring = std::sin(kTwoPi * freq * t) * decay(t, 0.012f) + 0.5f * std::sin(kTwoPi * freq * 2.63f * t) * decay(t, 0.007f);
        s[i] += gain * (ring + 1.5f * hp.process(n.next()) * decay(t, 0.002f));
    }
}

}  // namespace

Generated lampHum() {
    // Two seconds of 100 Hz (the ballast's twice-mains buzz) with its harmonics: every
    // partial fits the loop a whole number of times, so it repeats with no seam.
    const float length = 2.0f;
    auto s = buffer(length);
    Noise n(401);
    Biquad buzzBand = Biquad::bandpass(1200, 1.5f, R);
    std::vector<float> hiss(s.size());
    for (float& h : hiss) h = buzzBand.process(n.next());
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / R;
        const float slow = 0.85f + 0.15f * std::sin(kTwoPi * 1.5f * t);  // a gentle waver, 3 per loop
        const float hum = std::sin(kTwoPi * 100 * t) + 0.5f * std::sin(kTwoPi * 200 * t + 0.7f) +
                          0.3f * std::sin(kTwoPi * 300 * t + 1.3f) + 0.12f * std::sin(kTwoPi * 500 * t + 2.1f);
        s[i] = (hum + 0.15f * hiss[i]) * slow;
    }
    normalize(s, 0.5f);
    return {std::move(s), true};
}

Generated sparkSnap(uint32_t seed) {
    auto s = buffer(0.45f);
    Noise n(seed), pick(seed + 7);
    Biquad hp = Biquad::highpass(1800, 0.7f, R);
    const int snaps = 2 + int(pick.uniform() * 2.0f);
    for (int k = 0; k < snaps; ++k) {
        const size_t from = size_t((0.01f + 0.3f * pick.uniform()) * R);
        const float gain = 0.5f + 0.5f * pick.uniform();
        for (size_t i = from; i < s.size() && i < from + size_t(0.06f * R); ++i) {
            const float t = float(i - from) / R;
            s[i] += gain * hp.process(n.next()) * decay(t, 0.006f + 0.01f * pick.uniform());
        }
    }
    return oneShot(std::move(s), 0.8f, 0.03f);
}

Generated whoosh(uint32_t seed, float tone) {
    // Noise through a band that sweeps up and down again as the arm passes.
    const float len = 0.32f;
    auto s = buffer(len);
    Noise n(seed);
    Biquad band;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / R;
        const float u = t / len;
        const float swell = std::sin(3.14159265f * u) * std::sin(3.14159265f * u);
        // Retuned every sample; the filter's memory carries on while its corner moves.
        Biquad moved = Biquad::bandpass((350 + 1100 * swell) * tone, 1.2f, R);
        moved.z1 = band.z1, moved.z2 = band.z2;
        band = moved;
        s[i] = band.process(n.next()) * swell;
    }
    return oneShot(std::move(s), 0.6f, 0.04f);
}

Generated cloth(uint32_t seed) {
    // Soft, grainy noise in two brushes, low in the highs: fabric on fabric.
    auto s = buffer(0.28f);
    Noise n(seed), grain(seed + 3);
    Biquad band = Biquad::bandpass(2200, 0.8f, R);
    Biquad soft = Biquad::lowpass(5000, 0.7f, R);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / R;
        const float env = hit(t, 0.03f, 0.05f) + 0.6f * hit(t - 0.11f, 0.025f, 0.05f);
        const float g = 0.5f + grain.uniform();
        s[i] = soft.process(band.process(n.next()) * g) * env;
    }
    return oneShot(std::move(s), 0.45f, 0.05f);
}

Generated jump() {
    // Two soles scuffing off the ground and a short out-breath.
    auto s = buffer(0.3f);
    Noise n(601), b(607);
    Biquad scuff = Biquad::bandpass(1500, 1.0f, R);
    Biquad breath = Biquad::bandpass(900, 0.9f, R);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / R;
        s[i] = 1.2f * scuff.process(n.next()) * (hit(t, 0.004f, 0.025f) + 0.7f * hit(t - 0.03f, 0.004f, 0.02f)) +
               0.5f * breath.process(b.next()) * hit(t - 0.02f, 0.03f, 0.07f);
    }
    return oneShot(std::move(s), 0.6f, 0.05f);
}

Generated land() {
    // Both feet at once: a low thump, the soles' slap and a little grit.
    auto s = buffer(0.35f);
    Noise n(701);
    Biquad slap = Biquad::bandpass(1100, 0.9f, R);
    Biquad low = Biquad::lowpass(220, 0.7f, R);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / R;
        phase += kTwoPi * (55 + 60 * decay(t, 0.03f)) / R;
        const float w = n.next();
        s[i] = std::sin(phase) * hit(t, 0.002f, 0.06f) + 1.8f * low.process(w) * hit(t, 0.002f, 0.04f) +
               0.9f * slap.process(w) * (hit(t, 0.001f, 0.015f) + 0.5f * hit(t - 0.018f, 0.001f, 0.012f));
    }
    return oneShot(std::move(s), 0.75f, 0.06f);
}

Generated reload() {
    // Magazine out (a release click and a slide), magazine in (a firm clack), the slide
    // pulled back and let go.
    auto s = buffer(1.05f);
    Noise n(801), rub(809);
    metalTick(s, 0.02f, 2400, 0.6f, n);
    Biquad slide = Biquad::bandpass(3000, 1.5f, R);
    for (size_t i = size_t(0.06f * R); i < size_t(0.22f * R); ++i)
        s[i] += 0.25f * slide.process(rub.next()) * std::sin(3.14159265f * (i / R - 0.06f) / 0.16f);
    metalTick(s, 0.48f, 1700, 1.0f, n);
    Biquad rack = Biquad::bandpass(2600, 1.2f, R);
    for (size_t i = size_t(0.74f * R); i < size_t(0.84f * R); ++i)
        s[i] += 0.35f * rack.process(rub.next()) * std::sin(3.14159265f * (i / R - 0.74f) / 0.1f);
    metalTick(s, 0.84f, 2100, 0.9f, n);
    metalTick(s, 0.86f, 1300, 0.5f, n);
    return oneShot(std::move(s), 0.75f, 0.08f);
}

Generated emptyClick() {
    auto s = buffer(0.12f);
    Noise n(901);
    metalTick(s, 0.0f, 3100, 1.0f, n);
    return oneShot(std::move(s), 0.7f, 0.03f);
}

}  // namespace zn::synth::foley
