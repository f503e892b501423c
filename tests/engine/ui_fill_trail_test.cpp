// A bar's trail behind its fill: it rises with the fill at once, and after a drop holds
// and then slides down to it; a second hit while it holds holds it again.
#include <gtest/gtest.h>

#include "engine/ui/FillTrail.h"
#include "engine/ui/Image.h"
#include "tests/support/UiFixture.h"

namespace zn::test {
namespace {

class UiFillTrailTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        loadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Trail", "components": [{"type": "RectTransform"}, {"type": "Image", "fillAmount": 1},
            {"type": "FillTrail", "source": "Fill", "hold": 0.5, "speed": 1}]},
          {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fillAmount": 1}]}]}]})");
        frames(1, 0.05f);
    }
    float& fill() { return obj("Canvas/Fill")->getComponent<UiImage>()->fillAmount; }
    float trail() { return obj("Canvas/Trail")->getComponent<UiImage>()->fillAmount; }
    void seconds(float s) { frames(int(s / 0.05f + 0.5f), 0.05f); }
};

TEST_F(UiFillTrailTest, HoldsAfterADropThenSlidesDownAndRisesAtOnce) {
    fill() = 0.6f;
    seconds(0.4f);
    EXPECT_FLOAT_EQ(trail(), 1.0f) << "holds what the hit took";
    fill() = 0.5f;  // a second hit restarts the hold
    seconds(0.4f);
    EXPECT_FLOAT_EQ(trail(), 1.0f);
    seconds(0.3f);
    EXPECT_LT(trail(), 1.0f) << "then slides";
    EXPECT_GT(trail(), 0.5f);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(trail(), 0.5f) << "and stops at the fill";
    fill() = 0.9f;  // healed
    seconds(0.05f);
    EXPECT_FLOAT_EQ(trail(), 0.9f);
}

}  // namespace
}  // namespace zn::test
