/*
 * Reads ad settings from a generic Value, one table row per input shape, and checks that a bad
 * field falls back to its default without spoiling its neighbours. Fill modes are then converted
 * to names and back, and unknown names must be refused.
 */
#include <gtest/gtest.h>

#include "engine/services/AdSettings.h"

namespace zn::ads {
namespace {

TEST(AdSettings, ReadsTheAdsObjectAndKeepsDefaultsForBadValues) {
    struct Case {
        const char* name;
        Value ads;
        float latency;
        FillMode fill;
        float closeDelay;
    };
    // Expected defaults come from a default-built AdSettings, so the rows stay right when a
    // default changes.
    AdSettings d;
    const Case cases[] = {
        {"absent", Value(), d.latency, d.fill, d.interstitialCloseDelay},
        {"not an object", Value("fast"), d.latency, d.fill, d.interstitialCloseDelay},
        {"all set", Value(ValueMap{{"latency", 0.25}, {"fill", "nofill"}, {"interstitialCloseDelay", 3}}), 0.25f,
         FillMode::NoFill, 3.0f},
        {"flaky", Value(ValueMap{{"fill", "flaky"}}), d.latency, FillMode::Flaky, d.interstitialCloseDelay},
        {"negative latency", Value(ValueMap{{"latency", -1}, {"fill", "fill"}}), d.latency, FillMode::Fill,
         d.interstitialCloseDelay},
        {"wrong types", Value(ValueMap{{"latency", "soon"}, {"fill", 1}, {"interstitialCloseDelay", true}}),
         d.latency, d.fill, d.interstitialCloseDelay},
        {"unknown fill", Value(ValueMap{{"fill", "sometimes"}}), d.latency, d.fill, d.interstitialCloseDelay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null Value becomes a null pointer, so the first row covers a missing object and the
        // second one a present object of the wrong type.
        AdSettings s = readAdSettings(c.ads.isNull() ? nullptr : &c.ads);
        EXPECT_FLOAT_EQ(s.latency, c.latency);
        EXPECT_EQ(s.fill, c.fill);
        EXPECT_FLOAT_EQ(s.interstitialCloseDelay, c.closeDelay);
    }
}

TEST(AdSettings, FillModeNames) {
    for (FillMode m : {FillMode::Fill, FillMode::NoFill, FillMode::Flaky})
        EXPECT_EQ(parseFillMode(fillModeName(m)), m);
    // Names match by exact case.
    EXPECT_EQ(parseFillMode("FILL"), std::nullopt);
    EXPECT_EQ(parseFillMode(""), std::nullopt);
    EXPECT_FALSE(setFillMode("never")) << "an unknown mode is refused";
}

}  // namespace
}  // namespace zn::ads
