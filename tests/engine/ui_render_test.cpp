// The UI drawn with GL into an offscreen target, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/Toast.h"
#include "tests/support/GlTarget.h"
#include "tests/support/UiFixture.h"

namespace zn::test {
namespace {

uint8_t channel(uint32_t rgba, int i) { return uint8_t(rgba >> (8 * i)); }

const char* kMenu = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Red", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "anchoredPosition": [40, 0], "sizeDelta": [200, 200]},
    {"type": "Image", "color": [1, 0, 0, 1]}]},
  {"name": "Play", "components": [
    {"type": "RectTransform", "sizeDelta": [320, 110]},
    {"type": "Image", "sprite": "rounded", "color": [0.1, 0.7, 0.2, 1]}, {"type": "Button"}], "children": [
    {"name": "Label", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Text", "text": "PLAY", "fontSize": 56, "bold": true, "alignment": "MiddleCenter"}]}]},
  {"name": "Health", "components": [
    {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-40, -40], "sizeDelta": [300, 30]},
    {"type": "Image", "color": [1, 1, 0, 1], "fillAmount": 0.5}]},
  {"name": "Knob", "components": [
    {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-200, 150], "sizeDelta": [160, 160]},
    {"type": "Image", "sprite": "circle", "color": [0, 0.5, 1, 0.8]}]},
  {"name": "Title", "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80]},
    {"type": "Text", "text": "Zanter — Level 1 Complete", "fontSize": 36, "color": [1, 1, 1, 1], "alignment": "UpperCenter"}]}]}]})";

// GL 3.3 core (desktop) and GL ES 3.0 (phones) run the same shader source.
class UiRenderTest : public UiTest, public ::testing::WithParamInterface<bool> {
protected:
    GlTarget target{1444, 650, GetParam()};
};
INSTANTIATE_TEST_SUITE_P(Contexts, UiRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "gles" : "core"; });

TEST_P(UiRenderTest, DrawsOverTheFrameTarget) {
    if (!target.ok()) GTEST_SKIP() << "no offscreen GL here";
    loadText(kMenu);
    frames(1);
    showToast("Saved");
    // As in a frame: the renderer leaves its target bound, then the UI draws into it.
    target.clear(0.05f, 0.05f, 0.15f);
    uiSystem->render();
    const auto px = target.read();
    if (const char* out = std::getenv("ZN_UI_PNG")) target.writePng(out);

    const uint32_t red = target.at(px, 140, 325);
    EXPECT_GT(channel(red, 0), 240);
    EXPECT_LT(channel(red, 1), 10);
    const uint32_t bg = target.at(px, 400, 500);
    EXPECT_LT(channel(bg, 0), 20) << "the 3D view shows where there is no UI";
    EXPECT_GT(channel(bg, 2), 30);
    // The button: green at its left end, white letters in its middle.
    const uint32_t green = target.at(px, 722 - 140, 325);
    EXPECT_GT(channel(green, 1), 160);
    EXPECT_LT(channel(green, 0), 40);
    int whiteInLabel = 0;
    for (int y = 300; y < 350; ++y)
        for (int x = 662; x < 782; ++x)
            if (channel(target.at(px, x, y), 0) > 200 && channel(target.at(px, x, y), 2) > 200) ++whiteInLabel;
    EXPECT_GT(whiteInLabel, 300) << "the label's letters are drawn";
    // Rounded corners: the very corner of the button stays background.
    EXPECT_LT(channel(target.at(px, 722 - 159, 325 - 54), 1), 60);
    // The bar is filled halfway from its left end (x 1104..1404 at y 565..595).
    EXPECT_GT(channel(target.at(px, 1104 + 50, 580), 1), 240);
    EXPECT_LT(channel(target.at(px, 1404 - 50, 580), 1), 40);
    // Translucent circle: blended over the background, not its corner.
    const uint32_t knob = target.at(px, 1244, 150);
    EXPECT_GT(channel(knob, 2), 200);
    EXPECT_LT(channel(target.at(px, 1244 - 78, 150 - 78), 2), 60);
    // Colour, sprites and text are all drawn from shared atlas pages, one call per run of
    // a page. (Which page a texture lands on depends on what the process drew before, so
    // a fresh process draws all of this in one call and a long one may need a few.)
    const auto& cmds = uiSystem->mesh().commands;
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(uiSystem->lastDrawCalls(), int(cmds.size()));
    for (size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].texture->width(), 2048) << "drawn from an atlas page, not a texture of its own";
        if (i) { EXPECT_NE(cmds[i].texture, cmds[i - 1].texture) << "neighbours on one page share a call"; }
    }
}

}  // namespace
}  // namespace zn::test
