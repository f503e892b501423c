// The synthesised clip library: every clip exists, is audible without clipping, starts
// and ends without a click, loops without a seam, and sounds like what it is named.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace zn {
namespace {

// Loudest absolute sample in [from, to). The end is clamped to the clip's size, so the SIZE_MAX
// default covers the whole clip, and an empty range gives 0.
float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float m = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, std::abs(s[i]));
    return m;
}
// Squares are summed in double so that small samples still count in a long clip. An empty or
// inverted range returns 0 instead of dividing by zero.
float rms(const std::vector<float>& s, size_t from, size_t to) {
    double e = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i) e += double(s[i]) * s[i];
    return to > from ? float(std::sqrt(e / double(to - from))) : 0.0f;
}
// Fundamental by autocorrelation over a voiced stretch, searching 60..500 Hz.
float pitch(const std::vector<float>& s, size_t from, size_t len) {
    // The lag whose shifted copy matches best is taken as the period in samples, and a tie keeps
    // the shorter lag. Reads reach s[from + len - 1 + kRate / 60] without a bounds check, so the
    // caller must leave that much room after the window.
    int best = 0;
    double bestC = -1;
    for (int lag = synth::kRate / 500; lag <= synth::kRate / 60; ++lag) {
        double c = 0;
        for (size_t i = from; i < from + len; ++i) c += double(s[i]) * s[i + lag];
        if (c > bestC) { bestC = c; best = lag; }
    }
    return float(synth::kRate) / float(best);
}

TEST(SynthClips, EveryContractClipIsAudibleAndClean) {
    struct Case { const char* name; float minLen, maxLen; bool loop; };
    const Case cases[] = {
        {"click", 0.01f, 0.1f, false},  {"punch", 0.15f, 0.6f, false},  {"hammer", 0.4f, 1.5f, false},
        {"gunshot", 0.3f, 1.2f, false}, {"explosion", 1.5f, 4.0f, false}, {"spark", 0.5f, 2.0f, false},
        {"grunt", 0.2f, 0.8f, false},   {"grunt2", 0.2f, 0.8f, false},   {"grunt3", 0.2f, 0.8f, false},
        {"laugh_male", 0.8f, 3.0f, false}, {"laugh_female", 0.8f, 3.0f, false}, {"cash", 0.4f, 1.5f, false},
        {"engine", 1.0f, 4.0f, true},   {"rain", 2.0f, 8.0f, true},
        {"lamp_hum", 1.0f, 4.0f, true}, {"spark_snap", 0.2f, 0.6f, false}, {"spark_snap2", 0.2f, 0.6f, false},
        {"whoosh", 0.2f, 0.5f, false},  {"whoosh2", 0.2f, 0.5f, false},  {"cloth", 0.15f, 0.4f, false},
        {"cloth2", 0.15f, 0.4f, false}, {"jump", 0.15f, 0.5f, false},    {"land", 0.15f, 0.5f, false},
        {"reload", 0.6f, 1.5f, false},  {"empty_click", 0.03f, 0.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        synth::Generated g = synth::generate(c.name);
        // An assert rather than an expect, because front() and back() below need at least one
        // sample.
        ASSERT_FALSE(g.samples.empty());
        float len = float(g.samples.size()) / synth::kRate;
        EXPECT_GE(len, c.minLen);
        EXPECT_LE(len, c.maxLen);
        EXPECT_EQ(g.loop, c.loop);
        // Checked ahead of the peak tests because std::max(m, NaN) keeps m, so peak() would skip
        // over a NaN sample and still pass.
        for (float x : g.samples) ASSERT_TRUE(std::isfinite(x));
        EXPECT_LE(peak(g.samples), 0.99f);
        EXPECT_GE(peak(g.samples), 0.3f);
        // A lone spike could satisfy the peak floor above, so the average level over the whole
        // clip needs a floor too.
        EXPECT_GT(rms(g.samples, 0, g.samples.size()), 0.02f);
        if (!c.loop) {
            EXPECT_LT(std::abs(g.samples.front()), 0.05f);
            EXPECT_LT(std::abs(g.samples.back()), 0.01f);
        } else {
            // The jump from the last sample to the first is no bigger than the usual step.
            float seam = std::abs(g.samples.front() - g.samples.back());
            // The bound is the largest step between neighbours anywhere in the clip, so it adapts
            // to each loop: one whose biggest step is 0.2 may have a seam of up to 0.2.
            double step = 0;
            for (size_t i = 1; i < g.samples.size(); ++i) step = std::max(step, double(std::abs(g.samples[i] - g.samples[i - 1])));
            EXPECT_LE(seam, step);
        }
        EXPECT_EQ(synth::generate(c.name).samples, g.samples);  // deterministic
    }
    // An unknown name yields an empty result rather than an exception, so callers can test for it
    // by looking at the samples.
    EXPECT_TRUE(synth::generate("kazoo").samples.empty());
}

// The loudness figures count each clip in its group: a mix-up would report a footstep
// as a hit or the music as ambience.
TEST(SynthClips, EveryClipBelongsToTheGroupItIsHeardIn) {
    const std::pair<const char*, SoundGroup> cases[] = {
        {"music_calm", SoundGroup::Music},     {"sting_failed", SoundGroup::Music},  {"city_night", SoundGroup::Ambience},
        {"rain", SoundGroup::Ambience},        {"thunder", SoundGroup::Ambience},    {"bark", SoundGroup::Voices},
        {"grunt2", SoundGroup::Voices},        {"laugh_female", SoundGroup::Voices}, {"punch3", SoundGroup::Hits},
        {"knockout", SoundGroup::Hits},        {"whoosh2", SoundGroup::Hits},        {"reload", SoundGroup::Hits},
        {"empty_click", SoundGroup::Hits},     {"footstep3", SoundGroup::Steps},     {"cloth", SoundGroup::Steps},
        {"land", SoundGroup::Steps},           {"engine", SoundGroup::Vehicles},     {"lamp_hum", SoundGroup::SetPieces},
        {"spark_snap", SoundGroup::SetPieces}, {"spark", SoundGroup::SetPieces},     {"click", SoundGroup::Interface},
    };
    for (const auto& [name, group] : cases) {
        // The group is checked on three routes: straight from the generator, through the named
        // clip, and on a copy shifted by 50 cents, which has to carry the group over from its
        // source.
        EXPECT_EQ(synth::generate(name).group, group) << name;
        EXPECT_EQ(AudioClip::named(name).data()->group, group) << name;
        EXPECT_EQ(AudioClip::named(name).pitched(50).data()->group, group) << name;
    }
}

TEST(SynthClips, ImpactsFrontLoadTheirEnergy) {
    for (const char* name : {"punch", "gunshot", "hammer", "explosion"}) {
        auto s = synth::generate(name).samples;
        size_t tenth = s.size() / 10;
        // A factor of 3 in RMS is a factor of 9 in mean power. If the first tenth measures 0.3,
        // the last tenth must stay below 0.1.
        EXPECT_GT(rms(s, 0, tenth), 3 * rms(s, s.size() - tenth, s.size())) << name;
    }
}

TEST(SynthClips, FemaleLaughIsPitchedAboveTheMaleOne) {
    auto male = synth::generate("laugh_male").samples;
    auto female = synth::generate("laugh_female").samples;
    // The middle of the first syllable is voiced in both.
    float pm = pitch(male, size_t(0.08f * synth::kRate), 2048);
    float pf = pitch(female, size_t(0.07f * synth::kRate), 2048);
    EXPECT_GT(pm, 90);
    EXPECT_LT(pm, 200);
    // A ratio, so the two voices keep their distance if both are retuned: a male pitch of 120 Hz
    // asks for more than 192 Hz. With pm under 200 the bound stays under 320 Hz, inside the 500 Hz
    // limit of the search.
    EXPECT_GT(pf, 1.6f * pm);
    // Syllables: loud bursts separated by quieter gaps.
    int bursts = 0;
    bool loud = false;
    // Windows of 10 ms, long enough for a level reading and short enough to show the gaps between
    // syllables.
    const size_t win = synth::kRate / 100;
    for (size_t i = 0; i + win < male.size(); i += win) {
        bool now = rms(male, i, i + win) > 0.04f;
        // Counts changes from quiet to loud, so a syllable spanning several windows counts once:
        // quiet, loud, loud, quiet, loud makes two bursts.
        if (now && !loud) ++bursts;
        loud = now;
    }
    EXPECT_GE(bursts, 4);
}

TEST(AudioClipPitch, AStepUpIsHigherAndShorterAndTheSameEachTime) {
    const AudioClip laugh = AudioClip::named("laugh_male");
    const AudioClip up = laugh.pitched(1200), down = laugh.pitched(-700);
    EXPECT_EQ(laugh.pitched(0), laugh);
    EXPECT_EQ(laugh.pitched(1200), up) << "made once, then kept";
    EXPECT_EQ(up.name(), "laugh_male");
    const auto& base = laugh.data()->samples;
    // Shifts are in cents, and 1200 of them double the playback rate, which halves the sample
    // count. The margin of two samples allows for rounding.
    EXPECT_NEAR(double(up.data()->samples.size()), base.size() / 2.0, 2.0);
    // Down 700 cents is seven semitones: 2^(-7/12) is about 0.667, so the clip grows to about 1.5
    // times its length.
    EXPECT_NEAR(double(down.data()->samples.size()), base.size() / std::pow(2.0, -7.0 / 12.0), 2.0);
    // An octave up: the voiced part's pitch doubles.
    const float p = pitch(base, size_t(0.08f * synth::kRate), 2048);
    // Start and length are half of those used on the base clip, because the shifted copy runs
    // twice as fast: 0.04 s here is the same moment of the laugh as 0.08 s there.
    const float q = pitch(up.data()->samples, size_t(0.04f * synth::kRate), 1024);
    EXPECT_NEAR(q / p, 2.0f, 0.15f);
}

TEST(AudioClipField, ReadsLibraryNamesAndRejectsOthers) {
    // Reading a clip needs a context but resolves no objects or prefabs here, so both overrides
    // are bare stubs.
    struct Ctx : ReadContext {
        void objectRef(const std::string&, std::function<void(Object*)>) override {}
        bool prefabExists(const std::string&) override { return false; }
    } ctx;
    AudioClip c;
    FieldTraits<AudioClip>::read(Value("cash"), c, ctx);
    ASSERT_TRUE(c);
    EXPECT_EQ(c.name(), "cash");
    EXPECT_NEAR(c.length(), 1.0f, 0.01f);
    // Writing gives back the library name, so a saved field can be read in again.
    EXPECT_EQ(FieldTraits<AudioClip>::write(c), Value("cash"));
    EXPECT_THROW(FieldTraits<AudioClip>::read(Value("kazoo"), c, ctx), FieldError);
    EXPECT_THROW(FieldTraits<AudioClip>::read(Value(3), c, ctx), FieldError);
    // An empty Value is accepted and clears the field, unlike the unknown name and the number
    // above, which throw.
    FieldTraits<AudioClip>::read(Value(), c, ctx);
    EXPECT_FALSE(c);
    std::vector<AudioClip> list;
    FieldTraits<std::vector<AudioClip>>::read(Value(ValueList{"grunt", "grunt2"}), list, ctx);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].name(), "grunt2");
}

}  // namespace
}  // namespace zn
