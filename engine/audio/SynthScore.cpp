#include "engine/audio/SynthScore.h"

#include <cmath>

#include "engine/audio/Dsp.h"

namespace zn::synth::score {
namespace {

constexpr float R = float(kRate);
constexpr float kBeat = kBar / 4;

std::vector<float> buffer(float seconds) { return std::vector<float>(size_t(seconds * R), 0.0f); }

float midiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Adds `note` into the ring `out` from sample `at`, wrapping at its end: whatever rings
// past the end of a loop sounds again at its start.
void place(std::vector<float>& out, const std::vector<float>& note, float atSeconds, float gain) {
    const size_t n = out.size();
    const size_t at = size_t(atSeconds * R) % n;
    for (size_t i = 0; i < note.size(); ++i) out[(at + i) % n] += note[i] * gain;
}

// A soft pad note: detuned saws and a sine under a gentle lowpass, slow in and out.
std::vector<float> padNote(float hz, float hold, float cutoff) {
    const float attack = 0.35f, release = 0.7f;
    auto s = buffer(hold + release);
    Biquad lp = Biquad::lowpass(cutoff, 0.6f, R);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        float saw = (std::fmod(hz * 1.004f * t, 1.0f) + std::fmod(hz * 0.996f * t + 0.3f, 1.0f)) - 1.0f;
        float env = t < attack ? t / attack : t < hold ? 1.0f : 1.0f - (t - hold) / release;
        s[i] = lp.process(0.5f * saw + 0.5f * std::sin(kTwoPi * hz * t)) * env;
    }
    return s;
}

// A struck bell-like tone (sine and a soft octave) for arpeggios and stings.
std::vector<float> bellNote(float hz, float tau) {
    auto s = buffer(tau * 5);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        s[i] = (std::sin(kTwoPi * hz * t) + 0.3f * std::sin(kTwoPi * 2 * hz * t) * decay(t, tau * 0.4f)) *
               hit(t, 0.004f, tau);
    }
    return s;
}

// A round bass note: sine with a touch of its octave.
std::vector<float> bassNote(float hz, float length, float tau) {
    auto s = buffer(length);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        float tail = std::min(1.0f, (length - t) / 0.03f);
        s[i] = (std::sin(kTwoPi * hz * t) + 0.25f * std::sin(kTwoPi * 2 * hz * t)) * hit(t, 0.006f, tau) * tail;
    }
    return s;
}

// A pulsing synth bass: a saw through a lowpass that closes as the note dies.
std::vector<float> pluckBass(float hz, float length) {
    auto s = buffer(length);
    OnePole lp;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        float saw = std::fmod(hz * t, 1.0f) * 2 - 1;
        float tail = std::min(1.0f, (length - t) / 0.02f);
        s[i] = lp.process(saw, 250 + 1400 * decay(t, 0.05f), R) * hit(t, 0.003f, 0.18f) * tail;
    }
    return s;
}

std::vector<float> kick() {
    auto s = buffer(0.4f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        phase += kTwoPi * (45 + 90 * decay(t, 0.035f)) / R;
        s[i] = std::sin(phase) * hit(t, 0.002f, 0.16f);
    }
    return s;
}

std::vector<float> snare(uint32_t seed) {
    auto s = buffer(0.25f);
    Noise n(seed);
    Biquad band = Biquad::bandpass(1800, 0.7f, R);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        s[i] = band.process(n.next()) * 1.6f * decay(t, 0.06f) + 0.5f * std::sin(kTwoPi * 185 * t) * decay(t, 0.04f);
    }
    return s;
}

std::vector<float> hat(uint32_t seed, float tau) {
    auto s = buffer(tau * 6);
    Noise n(seed);
    Biquad hp = Biquad::highpass(7000, 0.7f, R);
    for (size_t i = 0; i < s.size(); ++i) s[i] = hp.process(n.next()) * hit(i / R, 0.001f, tau);
    return s;
}

struct Chord {
    int root;        // midi note of the root in the bass octave
    bool minor;
};

std::vector<int> tones(const Chord& c) { return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7}; }

// Pads and a bass note for every bar of the progression.
void harmony(std::vector<float>& out, const std::vector<Chord>& bars, float padGain, float bassGain, float cutoff) {
    for (size_t b = 0; b < bars.size(); ++b) {
        const float at = b * kBar;
        for (int t : tones(bars[b])) place(out, padNote(midiHz(float(t + 24)), kBar, cutoff), at, padGain);
        place(out, bassNote(midiHz(float(bars[b].root)), kBar, 0.9f), at, bassGain);
    }
}

Generated finish(std::vector<float> s, float peak, bool loop) {
    normalize(s, peak);
    if (!loop) fadeEnds(s, 0.002f, 0.2f, R);
    return {std::move(s), loop};
}

// A minor, F, C, G: the levels' progression.
const std::vector<Chord> kLevelBars = {{45, true}, {41, false}, {48, false}, {43, false}};

}  // namespace

Generated musicCalm() {
    auto s = buffer(kBar * kLevelBars.size());
    harmony(s, kLevelBars, 0.22f, 0.35f, 1100);
    // A slow arpeggio over the chords: a quiet street at night.
    const int pattern[] = {0, 2, 1, 2};
    for (size_t b = 0; b < kLevelBars.size(); ++b) {
        auto t = tones(kLevelBars[b]);
        for (int k = 0; k < 4; ++k)
            place(s, bellNote(midiHz(float(t[size_t(pattern[k])] + 36)), 0.35f), b * kBar + k * kBeat + kBeat / 2, 0.12f);
    }
    return finish(std::move(s), 0.55f, true);
}

Generated musicTense() {
    auto s = buffer(kBar * kLevelBars.size());
    harmony(s, kLevelBars, 0.12f, 0.0f, 1800);
    auto k = kick(), sn = snare(5);
    for (size_t b = 0; b < kLevelBars.size(); ++b) {
        const float bar = b * kBar;
        for (int beat = 0; beat < 4; ++beat) {
            place(s, k, bar + beat * kBeat, 0.9f);
            if (beat % 2 == 1) place(s, sn, bar + beat * kBeat, 0.45f);
        }
        for (int e = 0; e < 8; ++e) {
            place(s, hat(uint32_t(100 + b * 8 + e), e % 2 ? 0.012f : 0.02f), bar + e * kBeat / 2, 0.12f);
            // Driving eighths on the root, an octave jump on the last of each half bar.
            const int note = kLevelBars[b].root + 12 + (e % 4 == 3 ? 12 : 0);
            place(s, pluckBass(midiHz(float(note)), kBeat / 2), bar + e * kBeat / 2, 0.35f);
        }
    }
    for (float& v : s) v = softClip(1.3f * v);
    return finish(std::move(s), 0.7f, true);
}

Generated musicMenu() {
    // D minor, B flat, F, A: a moodier turn for the title screen.
    const std::vector<Chord> bars = {{38, true}, {46, false}, {41, false}, {45, false}};
    auto s = buffer(kBar * 2 * bars.size());  // two bars a chord: slower than the level
    for (size_t b = 0; b < bars.size(); ++b) {
        const float at = b * 2 * kBar;
        for (int t : tones(bars[b])) place(s, padNote(midiHz(float(t + 24)), 2 * kBar, 1300), at, 0.2f);
        place(s, bassNote(midiHz(float(bars[b].root)), 2 * kBar, 1.4f), at, 0.35f);
        auto t = tones(bars[b]);
        const int pattern[] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e)
            place(s, bellNote(midiHz(float(t[size_t(pattern[e])] + 36 + (e == 4 ? 12 : 0))), 0.5f), at + e * kBeat, 0.13f);
        place(s, kick(), at, 0.5f);
        place(s, kick(), at + kBar, 0.5f);
    }
    return finish(std::move(s), 0.55f, true);
}

Generated stingComplete() {
    auto s = buffer(2.6f);
    const int notes[] = {60, 64, 67, 72};
    for (int i = 0; i < 4; ++i) place(s, bellNote(midiHz(float(notes[i] + 12)), 0.5f), i * 0.11f, 0.3f);
    for (int t : {48, 55, 64, 72}) place(s, padNote(midiHz(float(t)), 1.4f, 2500), 0.44f, 0.15f);
    return finish(std::move(s), 0.8f, false);
}

Generated stingFailed() {
    auto s = buffer(2.8f);
    const int notes[] = {69, 65, 62, 57};
    for (int i = 0; i < 4; ++i) place(s, bellNote(midiHz(float(notes[i])), 0.45f), i * 0.28f, 0.3f);
    place(s, bassNote(midiHz(33), 2.6f, 0.9f), 1.0f, 0.6f);
    for (int t : {45, 48, 51}) place(s, padNote(midiHz(float(t)), 1.2f, 700), 1.0f, 0.18f);
    return finish(std::move(s), 0.8f, false);
}

Generated cityAmbience() {
    const float length = 12.0f, overlap = 1.0f;
    auto s = buffer(length + overlap);
    Noise n(211), w(223);
    Biquad rumble = Biquad::lowpass(160, 0.7f, R);
    Biquad hiss = Biquad::bandpass(900, 0.5f, R);
    OnePole wind;
    float brown = 0;
    // Cars passing on far streets: swells of road noise, centred at these times.
    const float passes[] = {1.5f, 4.8f, 7.0f, 10.2f};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / R;
        const float tl = std::fmod(t, length);
        float swell = 0;
        for (float c : passes) {
            float d = std::fabs(tl - c);
            d = std::min(d, length - d);
            swell += std::exp(-d * d / 0.9f);
        }
        brown = 0.997f * brown + 0.03f * n.next();
        const float traffic = rumble.process(brown) * (1.0f + 0.8f * swell) * 2.2f + hiss.process(n.next()) * 0.05f * swell;
        // Wind: noise through a lowpass whose corner drifts; every drift fits the loop.
        const float gust = 0.5f + 0.3f * std::sin(kTwoPi * tl / length) + 0.2f * std::sin(kTwoPi * 3 * tl / length + 1);
        const float air = wind.process(w.next(), 300 + 500 * gust, R) * (0.25f + 0.35f * gust);
        s[i] = traffic + air;
    }
    makeLoop(s, size_t(length * R));
    normalize(s, 0.5f);
    return {s, true};
}

Generated siren() {
    auto s = buffer(7.0f);
    Biquad distance = Biquad::lowpass(1800, 0.7f, R);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / R;
        const float wail = 0.5f - 0.5f * std::cos(kTwoPi * t / 2.2f);
        phase += kTwoPi * (650 + 550 * wail) / R;
        const float tone = std::sin(phase) + 0.35f * std::sin(2 * phase) + 0.15f * std::sin(3 * phase);
        // Comes closer, passes, goes away.
        const float env = std::sin(3.14159265f * t / 7.0f);
        s[i] = distance.process(tone) * env * env;
    }
    return finish(std::move(s), 0.5f, false);
}

Generated thunder() {
    auto s = buffer(5.0f);
    Noise n(307);
    OnePole lp;
    float brown = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / R;
        brown = 0.998f * brown + 0.04f * n.next();
        const float roll = 0.6f * hit(t, 0.25f, 1.6f) + 0.5f * hit(t - 0.9f, 0.1f, 0.8f);
        s[i] = lp.process(brown, 120 + 500 * decay(t, 0.5f), R) * roll * 4.0f;
    }
    return finish(std::move(s), 0.8f, false);
}

Generated footstep(uint32_t seed, float tone) {
    auto s = buffer(0.16f);
    Noise n(seed);
    Biquad scuff = Biquad::bandpass(1800 * tone, 1.0f, R);
    Biquad heel = Biquad::lowpass(350 * tone, 0.7f, R);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = i / R;
        const float w = n.next();
        const float thump = std::sin(kTwoPi * 90 * tone * t) * hit(t, 0.001f, 0.02f);
        s[i] = 0.8f * thump + 2.0f * heel.process(w) * hit(t, 0.001f, 0.018f) +
               0.9f * scuff.process(w) * hit(t - 0.02f, 0.004f, 0.03f);
    }
    return finish(std::move(s), 0.7f, false);
}

}  // namespace zn::synth::score
