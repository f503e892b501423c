/*
 * Synthesises the built-in clips on demand. generate finds a name in the table that makers holds,
 * runs its function and stamps the table's group on the result; nothing is cached, so a second
 * call does the work again. A typical one-shot fills a zeroed buffer sample by sample, scales it
 * to a peak and then fades the ends. The loops built here instead render some extra time, fold it
 * into their start and skip the fades, which would leave a dip at the seam. Filters, phases and
 * seeded noise are local to a call, which makes the output repeatable.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/audio/Dsp.h"
#include "engine/audio/SynthFoley.h"
#include "engine/audio/SynthScore.h"

namespace zn::synth {
namespace {

constexpr float R = float(kRate);

std::vector<float> buffer(float seconds) { return std::vector<float>(size_t(seconds * R), 0.0f); }

// A soft UI tick: a short high blip with a breath of noise.
Generated click() {
    auto s = buffer(0.04f);
    Noise n(11);
    Biquad hp = Biquad::highpass(3000, 0.7f, R);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        s[i] = std::sin(kTwoPi * 2200 * t) * decay(t, 0.005f) + 0.35f * hp.process(n.next()) * decay(t, 0.002f);
    }
    normalize(s, 0.7f);
    fadeEnds(s, 0.0005f, 0.01f, R);
    return {s, false};
}

// Fist on a body: a falling low thump, a slap of filtered noise.
Generated punch() {
    auto s = buffer(0.35f);
    Noise n(23);
    Biquad slap = Biquad::bandpass(1400, 0.8f, R);
    Biquad thud = Biquad::lowpass(280, 0.7f, R);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        float f = 45 + 85 * decay(t, 0.03f);
        // The pitch moves, from 130 Hz at the start to about 76 Hz after 0.03 s and on towards 45,
        // so the phase is summed step by step. Computing sin(kTwoPi * f * t) from the current f
        // would give the wrong pitch.
        phase += kTwoPi * f / R;
        float body = std::sin(phase) * hit(t, 0.002f, 0.07f);
        float w = n.next();
        s[i] = 1.1f * body + 1.6f * slap.process(w) * decay(t, 0.012f) + 0.9f * thud.process(w) * hit(t, 0.001f, 0.05f);
        s[i] = softClip(1.5f * s[i]);
    }
    normalize(s, 0.9f);
    fadeEnds(s, 0.0003f, 0.05f, R);
    return {s, false};
}

// Hammer on metal: inharmonic partials of a struck bar over a dull impact.
Generated hammer() {
    auto s = buffer(1.0f);
    Noise n(37);
    Biquad knock = Biquad::lowpass(900, 0.7f, R);
    const float f0 = 420;
    const float ratio[] = {1.0f, 2.756f, 5.404f, 8.933f, 13.34f};
    const float amp[] = {1.0f, 0.6f, 0.35f, 0.2f, 0.1f};
    const float tau[] = {0.45f, 0.28f, 0.15f, 0.08f, 0.05f};
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        float ring = 0;
        // Partial p starts p radians into its cycle, so the five do not all begin from zero
        // together. The higher ones fade faster, leaving the 420 Hz tone to ring longest.
        for (int p = 0; p < 5; ++p) ring += amp[p] * std::sin(kTwoPi * f0 * ratio[p] * t + p) * decay(t, tau[p]);
        float impact = knock.process(n.next()) * decay(t, 0.02f) * 3.0f + n.next() * decay(t, 0.002f) * 0.6f;
        s[i] = 0.6f * ring + impact;
    }
    normalize(s, 0.85f);
    fadeEnds(s, 0.0002f, 0.1f, R);
    return {s, false};
}

// Pistol shot: a sharp crack, a body of noise whose brightness falls, a low boom and a
// short tail as if off the walls of a street.
Generated gunshot() {
    auto s = buffer(0.9f);
    Noise n(41);
    OnePole body, tail;
    Biquad tailBand = Biquad::bandpass(700, 0.6f, R);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        float w = n.next();
        float crack = w * decay(t, 0.003f);
        float b = body.process(w, 600 + 5000 * decay(t, 0.02f), R) * hit(t, 0.0005f, 0.06f) * 2.5f;
        phase += kTwoPi * (35 + 50 * decay(t, 0.04f)) / R;
        float boom = std::sin(phase) * hit(t, 0.002f, 0.1f) * 0.9f;
        // hit returns 0 for negative time, so the echo stays silent for 0.03 s and then swells
        // over 0.02 s. Both filters run from the first sample regardless, so they have settled by
        // then.
        float echo = tailBand.process(tail.process(w, 1500, R)) * hit(t - 0.03f, 0.02f, 0.25f) * 1.2f;
        s[i] = softClip(2.0f * (crack + b + boom + echo));
    }
    normalize(s, 0.95f);
    fadeEnds(s, 0.0001f, 0.15f, R);
    return {s, false};
}

// Explosion: a crack, a deep boom, rolling rumble and falling debris.
Generated explosion() {
    auto s = buffer(3.2f);
    Noise n(53), d(59);
    OnePole rumbleLp, crackLp;
    Biquad debrisBand = Biquad::bandpass(2500, 1.2f, R);
    float brown = 0, phase = 0, debrisEnv = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        float w = n.next();
        // A leaky sum of the noise, strong in the lows. With input within -1..1 the factor 0.995
        // keeps it from passing 0.05 / 0.005 = 10.
        brown = 0.995f * brown + 0.05f * w;
        float rumble = rumbleLp.process(brown, 180 + 400 * decay(t, 0.3f), R) * hit(t, 0.01f, 0.9f) * 6.0f;
        float crack = crackLp.process(w, 3500, R) * hit(t, 0.0005f, 0.04f) * 2.0f;
        phase += kTwoPi * (24 + 40 * decay(t, 0.25f)) / R;
        float boom = std::sin(phase) * hit(t, 0.005f, 0.45f);
        // Debris: sparse pops, most of them early.
        if (t > 0.15f && d.uniform() < 0.0009f * decay(t - 0.15f, 0.9f)) debrisEnv = 0.3f + 0.7f * d.uniform();
        // A pop sets the envelope afresh instead of adding to it, so close pops do not pile up. It
        // then halves in about 460 samples, near 0.01 s. Pops begin at roughly 0.0009 * 44100, or
        // 40 a second, and thin out from there.
        debrisEnv *= 0.9985f;
        float debris = debrisBand.process(d.next()) * debrisEnv;
        s[i] = softClip(1.4f * (rumble + crack + boom + debris));
    }
    normalize(s, 0.95f);
    fadeEnds(s, 0.0005f, 0.6f, R);
    return {s, false};
}

// Electric spark crackle: dense random snaps over a flickering buzz.
Generated spark() {
    auto s = buffer(1.3f);
    Noise n(61), pick(67);
    Biquad snapHp = Biquad::highpass(2500, 0.7f, R);
    Biquad buzzBand = Biquad::bandpass(3200, 2.0f, R);
    Biquad tame = Biquad::lowpass(9000, 0.7f, R);
    float snap = 0, flicker = 0.5f;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        if (pick.uniform() < 0.004f) snap = 0.4f + 0.6f * pick.uniform();
        snap *= 0.992f;
        // Picks a new buzz level every 441 samples, which is 0.01 s. Sample 0 qualifies too, so
        // the starting 0.5 is replaced before use.
        if (i % 441 == 0) flicker = 0.2f + 0.8f * pick.uniform();
        float saw = std::fmod(t * 100.0f, 1.0f) * 2 - 1;  // mains hum, rich in harmonics
        float buzz = buzzBand.process(saw + 0.3f * n.next()) * flicker * 0.5f;
        s[i] = snapHp.process(n.next()) * snap * 1.5f + buzz;
        s[i] = tame.process(s[i]) * hit(t, 0.005f, 0.6f);
    }
    normalize(s, 0.8f);
    fadeEnds(s, 0.001f, 0.2f, R);
    return {s, false};
}

// A voice: a glottal pulse train through three formant filters, with breath.
struct Voice {
    float f1, f2, f3;  // formants of the vowel
    Biquad b1, b2, b3;
    Biquad soften = Biquad::lowpass(4500, 0.7f, R);  // takes the hiss off the breath
    Noise breath{71};
    // Counted in cycles from 0 to 1, not in radians like the other phases here, and carried over
    // between samples.
    float phase = 0;
    Voice(float a, float b, float c) : f1(a), f2(b), f3(c) {
        b1 = Biquad::bandpass(f1, 5, R);
        b2 = Biquad::bandpass(f2, 7, R);
        b3 = Biquad::bandpass(f3, 9, R);
    }
    // One sample at pitch f0 with voiced loudness `voiced` and breath loudness `aspirate`.
    float sample(float f0, float voiced, float aspirate) {
        phase += f0 / R;
        if (phase >= 1) phase -= 1;
        float glottal = (phase < 0.4f ? std::sin(kPi * phase / 0.4f) : 0.0f);  // open phase of the folds
        // The pulse, a half sine over 0.4 of the cycle, averages 0.4 * 2 / pi, about 0.25.
        // Subtracting that centres the source near zero, so the filters are not fed a constant
        // offset.
        float src = (glottal - 0.25f) * voiced + breath.next() * aspirate;
        return soften.process(b1.process(src) * 1.0f + b2.process(src) * 0.6f + b3.process(src) * 0.3f);
    }
    static constexpr float kPi = 3.14159265f;
};

// A hit grunt: "uh!" with a falling pitch.
Generated grunt(float f0, float f1, float f2, uint32_t seed) {
    auto s = buffer(0.42f);
    Voice v(f1, f2, 2400);
    v.breath = Noise(seed);
    Noise jitter(seed + 1);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        float env = hit(t, 0.025f, 0.12f);
        // The 0.42 is the buffer length above and must change with it: the pitch then ends a
        // quarter below f0, so 115 Hz slides to about 86.
        float pitch = f0 * (1.0f - 0.25f * t / 0.42f) * (1 + 0.01f * jitter.next());
        s[i] = v.sample(pitch, env, 0.25f * env + 0.3f * decay(t, 0.02f));
    }
    normalize(s, 0.85f);
    fadeEnds(s, 0.002f, 0.08f, R);
    return {s, false};
}

// A laugh: "ha-ha-ha..." syllables with an "h" of breath before each, the pitch falling.
Generated laugh(float f0Start, float f0End, float f1, float f2, float f3, float syllable, int count, uint32_t seed) {
    const float gap = syllable * 0.45f;
    const float total = count * (syllable + gap) + 0.25f;
    auto s = buffer(total);
    Voice v(f1, f2, f3);
    v.breath = Noise(seed);
    Noise jitter(seed + 3);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        // Time is cut into slots of one syllable plus its gap, and local is the time within slot
        // k. With a 0.15 s syllable a slot is 0.2175 s, so t = 0.5 falls in k = 2 at local =
        // 0.065. Slots from count on are the closing 0.25 s.
        int k = int(t / (syllable + gap));
        float local = t - k * (syllable + gap);
        float voiced = 0, aspirate = 0, f0 = f0End;
        if (k < count) {
            float prog = float(k) / float(std::max(1, count - 1));
            f0 = f0Start + (f0End - f0Start) * prog;
            f0 *= 1.0f + 0.12f * (1 - local / syllable);  // each "ha" falls a little
            float loud = 1.0f - 0.45f * prog;
            if (local < 0.035f) aspirate = 0.8f * loud * (local / 0.035f);
            else if (local < syllable) {
                float u = (local - 0.035f) / (syllable - 0.035f);
                // u spans the voiced part after the 0.035 s breath. The sine peaks near u = 0.385
                // and is back to about zero at 0.77, where min holds it, so the voice stops before
                // the syllable does. For a 0.15 s syllable the peak comes at about 0.079 s and the
                // voice ends at about 0.123 s.
                voiced = loud * std::sin(3.14159f * std::min(1.0f, u * 1.3f)) * (u < 0.77f ? 1.0f : (1 - u) / 0.23f);
                aspirate = 0.15f * voiced;
            }
        }
        // Runs in the gaps too, with both loudnesses at zero, so the formant filters ring out
        // there instead of stopping dead.
        s[i] = v.sample(f0 * (1 + 0.015f * jitter.next()), voiced, aspirate);
    }
    normalize(s, 0.85f);
    fadeEnds(s, 0.002f, 0.1f, R);
    return {s, false};
}

// Cash pickup: the till's clunk, then two bright bells and a jingle of coins.
Generated cash() {
    auto s = buffer(1.0f);
    Noise n(83), pick(89);
    Biquad clunk = Biquad::bandpass(600, 1.0f, R);
    struct Bell { float start, freq, tau, amp; };
    const Bell bells[] = {{0.05f, 1568, 0.35f, 1.0f}, {0.05f, 3136, 0.2f, 0.4f}, {0.05f, 4704, 0.1f, 0.2f},
                          {0.16f, 2093, 0.45f, 1.0f}, {0.16f, 4186, 0.25f, 0.35f}, {0.16f, 6279, 0.1f, 0.15f}};
    std::vector<std::pair<float, float>> coins;  // start, frequency
    // Starts fall between 0.22 and 0.62 s. Braces evaluate left to right, so the start takes its
    // random number before the frequency; swapping them would change the clip.
    for (int c = 0; c < 7; ++c) coins.push_back({0.22f + 0.4f * pick.uniform(), 4500 + 2500 * pick.uniform()});
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        float v = clunk.process(n.next()) * decay(t, 0.02f) * 2.0f;
        for (const Bell& b : bells)
            if (t >= b.start) v += b.amp * std::sin(kTwoPi * b.freq * (t - b.start)) * hit(t - b.start, 0.001f, b.tau) * 0.5f;
        for (auto [st, f] : coins)
            if (t >= st) v += 0.12f * std::sin(kTwoPi * f * (t - st)) * decay(t - st, 0.03f);
        s[i] = v;
    }
    normalize(s, 0.8f);
    fadeEnds(s, 0.0005f, 0.15f, R);
    return {s, false};
}

// Car engine at a steady idle: firing pulses of a four-cylinder at about 900 rpm, a
// throaty resonance and intake noise. Every frequency fits the loop length exactly.
Generated engine() {
    const float length = 2.0f;
    const float overlap = 0.25f;
    auto s = buffer(length + overlap);
    Noise n(97), var(101);
    Biquad throat = Biquad::bandpass(110, 1.5f, R);
    Biquad intake = Biquad::bandpass(420, 1.0f, R);
    const float firing = 30;  // Hz: 60 pulses in the loop
    std::vector<float> pulseAmp(64);
    for (float& a : pulseAmp) a = 0.8f + 0.4f * var.uniform();
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        float cyc = t * firing;
        int k = int(cyc);
        float local = (cyc - k) / firing;
        // k % 60 makes pulse 60, the first of the overlap, as loud as pulse 0, so makeLoop blends
        // pulses that match. local is the seconds since the pulse began: t = 0.05 gives cyc = 1.5,
        // k = 1 and local = 0.5 / 30, about 0.017.
        float pulse = pulseAmp[k % 60] * std::sin(kTwoPi * 95 * local) * decay(local, 0.009f);
        float hum = 0.35f * std::sin(kTwoPi * 30 * t) + 0.25f * std::sin(kTwoPi * 60 * t + 0.5f) +
                    0.12f * std::sin(kTwoPi * 90 * t + 1.1f);
        float air = intake.process(n.next()) * (0.3f + 0.7f * decay(local, 0.01f)) * 0.8f;
        s[i] = softClip(1.2f * (throat.process(pulse) * 3.0f + pulse * 0.6f + hum * 0.5f + air));
    }
    // Must come before normalize: it cuts 2.25 s back to 2 s and mixes two stretches, where
    // aligned waves can add up to about 1.4 times their level. Normalizing afterwards catches that
    // new peak.
    makeLoop(s, size_t(length * R));
    normalize(s, 0.6f);
    return {s, true};
}

// Steady rain: a wash of filtered noise, close drops, a low patter.
Generated rain() {
    const float length = 4.0f;
    const float overlap = 0.5f;
    auto s = buffer(length + overlap);
    Noise n(103), drops(107), dn(109);
    Biquad wash = Biquad::bandpass(2500, 0.4f, R);
    Biquad patter = Biquad::lowpass(500, 0.7f, R);
    Biquad dropBand = Biquad::bandpass(3000, 6, R);
    OnePole pinkish;
    float dropEnv = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float w = n.next();
        if (drops.uniform() < 0.0025f) {
            dropEnv = 0.3f + 0.7f * drops.uniform();
            // A fresh filter gives the drop its own pitch, from 1800 to 5300 Hz, and clears z1 and
            // z2, so the last drop's ringing is cut off. About 0.0025 * 44100, or 110, drops fall
            // each second.
            dropBand = Biquad::bandpass(1800 + 3500 * drops.uniform(), 6, R);
        }
        dropEnv *= 0.996f;
        float drop = dropBand.process(dn.next()) * dropEnv * 2.5f;
        s[i] = wash.process(pinkish.process(w, 6000, R)) * 0.9f + patter.process(w) * 0.5f + drop;
    }
    makeLoop(s, size_t(length * R));
    normalize(s, 0.5f);
    return {s, true};
}

// An enemy's alert bark: a sharp "hey!" that rises, louder and shorter than a grunt.
Generated bark(float f0, uint32_t seed) {
    auto s = buffer(0.38f);
    Voice v(560, 1800, 2500);  // the vowel of "hey"
    v.breath = Noise(seed);
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        // The voice waits 0.04 s while the breath rises to 0.9, then takes over, with the breath
        // dropping to a fifth of it.
        float env = hit(t - 0.04f, 0.02f, 0.14f);
        float aspirate = t < 0.04f ? 0.9f * t / 0.04f : 0.2f * env;  // the "h"
        s[i] = v.sample(f0 * (1.0f + 0.3f * std::min(1.0f, t / 0.2f)), env, aspirate);
    }
    normalize(s, 0.9f);
    fadeEnds(s, 0.002f, 0.06f, R);
    return {s, false};
}

// The knock-out blow: a punch with a deep boom under it and a crunch on top.
Generated knockout() {
    Generated g = punch();
    auto& s = g.samples;
    // s refers to g's own samples, so g returns what is written here. The finished punch lasts
    // 0.35 s; the zeros added up to 0.7 s give the boom room to die away.
    s.resize(size_t(0.7f * R), 0.0f);
    Noise n(43);
    Biquad crunch = Biquad::bandpass(900, 1.2f, R);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = i / R;
        phase += kTwoPi * (38 + 60 * decay(t, 0.06f)) / R;
        s[i] = softClip(1.3f * (s[i] + 1.2f * std::sin(phase) * hit(t, 0.003f, 0.22f) +
                                1.2f * crunch.process(n.next()) * hit(t - 0.01f, 0.002f, 0.03f)));
    }
    normalize(s, 0.95f);
    fadeEnds(s, 0.0003f, 0.15f, R);
    return g;
}

// The same sound a little higher or lower (and shorter or longer), for variations.
Generated pitched(Generated g, float ratio) {
    // Stepping through the source by ratio changes the length by the same factor: of punch's
    // roughly 15435 samples, 1.08 leaves about 14291, while 0.92 stretches them to about 16777.
    std::vector<float> out(size_t(float(g.samples.size()) / ratio));
    for (size_t i = 0; i < out.size(); ++i) {
        const float at = float(i) * ratio;
        // Reads between two neighbours: at ratio 1.08, i = 1 lands at 1.08 and mixes 0.92 of
        // sample 1 with 0.08 of sample 2. The cap keeps k + 1 inside the buffer. The source must
        // hold at least two samples, because size() - 2 is unsigned and would wrap.
        const size_t k = std::min(size_t(at), g.samples.size() - 2);
        const float f = at - float(k);
        out[i] = g.samples[k] * (1 - f) + g.samples[k + 1] * f;
    }
    g.samples = std::move(out);
    return g;
}

using Maker = std::function<Generated()>;
struct Entry {
    Maker make;
    SoundGroup group;
};
const std::map<std::string, Entry>& makers() {
    using G = SoundGroup;
    // Built on the first call and shared from then on; building it runs no maker. clipNames and
    // generate both read it, so a new row reaches both. Names must differ, as a map keeps one
    // entry per key.
    static const std::map<std::string, Entry> m = {
        {"click", {click, G::Interface}},
        {"punch", {punch, G::Hits}},
        {"hammer", {hammer, G::Hits}},
        {"gunshot", {gunshot, G::Hits}},
        {"explosion", {explosion, G::Hits}},
        {"spark", {spark, G::SetPieces}},
        {"grunt", {[] { return grunt(115, 620, 1100, 7); }, G::Voices}},
        {"grunt2", {[] { return grunt(100, 700, 1220, 13); }, G::Voices}},
        {"grunt3", {[] { return grunt(135, 540, 960, 19); }, G::Voices}},
        {"laugh_male", {[] { return laugh(150, 112, 750, 1200, 2500, 0.15f, 6, 29); }, G::Voices}},
        {"laugh_female", {[] { return laugh(300, 235, 900, 1450, 2950, 0.12f, 7, 31); }, G::Voices}},
        {"cash", {cash, G::Interface}},
        {"engine", {engine, G::Vehicles}},
        {"rain", {rain, G::Ambience}},
        {"bark", {[] { return bark(150, 47); }, G::Voices}},
        {"bark2", {[] { return bark(125, 53); }, G::Voices}},
        {"knockout", {knockout, G::Hits}},
        {"punch2", {[] { return pitched(punch(), 1.08f); }, G::Hits}},
        {"punch3", {[] { return pitched(punch(), 0.92f); }, G::Hits}},
        {"hammer2", {[] { return pitched(hammer(), 1.06f); }, G::Hits}},
        {"footstep", {[] { return score::footstep(501, 1.0f); }, G::Steps}},
        {"footstep2", {[] { return score::footstep(503, 0.9f); }, G::Steps}},
        {"footstep3", {[] { return score::footstep(509, 1.12f); }, G::Steps}},
        {"city_night", {score::cityAmbience, G::Ambience}},
        {"siren", {score::siren, G::Ambience}},
        {"thunder", {score::thunder, G::Ambience}},
        {"music_menu", {score::musicMenu, G::Music}},
        {"music_calm", {score::musicCalm, G::Music}},
        {"music_tense", {score::musicTense, G::Music}},
        {"sting_complete", {score::stingComplete, G::Music}},
        {"sting_failed", {score::stingFailed, G::Music}},
        {"lamp_hum", {foley::lampHum, G::SetPieces}},
        {"spark_snap", {[] { return foley::sparkSnap(1001); }, G::SetPieces}},
        {"spark_snap2", {[] { return foley::sparkSnap(1013); }, G::SetPieces}},
        {"whoosh", {[] { return foley::whoosh(1101, 1.0f); }, G::Hits}},
        {"whoosh2", {[] { return foley::whoosh(1109, 0.8f); }, G::Hits}},
        {"cloth", {[] { return foley::cloth(1201); }, G::Steps}},
        {"cloth2", {[] { return foley::cloth(1213); }, G::Steps}},
        {"jump", {foley::jump, G::Steps}},
        {"land", {foley::land, G::Steps}},
        {"reload", {foley::reload, G::Hits}},
        {"empty_click", {foley::emptyClick, G::Hits}},
    };
    return m;
}

}  // namespace

const std::vector<std::string>& clipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        // The map iterates in key order, so the names come out sorted, not in table order.
        for (auto& [k, f] : makers()) v.push_back(k);
        return v;
    }();
    return names;
}

Generated generate(const std::string& name) {
    auto it = makers().find(name);
    // An unknown name still carries the default group Hits, so the empty samples are the sign to
    // test for.
    if (it == makers().end()) return {};
    Generated g = it->second.make();
    g.group = it->second.group;
    return g;
}

}  // namespace zn::synth
