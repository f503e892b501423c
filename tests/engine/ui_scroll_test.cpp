// A masked scroll view: positions, dragging, clipping of drawing and presses.
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTree.h"
#include "tests/support/UiFixture.h"

namespace zn::test {
namespace {

// A 300 x 200 view at the screen centre (x 572..872) onto a 900-wide strip of three cards.
const char* kStrip = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [300, 200]}, {"type": "RectMask"},
                                  {"type": "ScrollRect", "content": "Strip", "horizontalNormalizedPosition": 0}], "children": [
    {"id": "Strip", "name": "Strip", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [900, 200]},
      {"type": "Image", "color": [0.2, 0.2, 0.2, 1]}], "children": [
      {"name": "Card1", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [150, 0], "sizeDelta": [280, 180]}, {"type": "Image"}]},
      {"name": "Card2", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [450, 0], "sizeDelta": [280, 180]}, {"type": "Image"}]},
      {"name": "Card3", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [750, 0], "sizeDelta": [280, 180]}, {"type": "Image"}]}]}]}]}]})";

class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        loadText(kStrip);
        frames(1);
        scroll = obj("Canvas/View")->getComponent<ScrollRect>();
    }
    std::string hit(Vec2 p) {
        Object* o = uiRaycast(p);
        return o ? o->name : "(none)";
    }
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, PositionPicksTheCardInView) {
    struct Case {
        float position;
        const char* centre;
    } cases[] = {{0, "Card1"}, {0.5f, "Card2"}, {1, "Card3"}, {7, "Card3"}, {-1, "Card1"}};
    for (const Case& c : cases) {
        scroll->horizontalNormalizedPosition = c.position;
        frames(1);
        EXPECT_EQ(hit({722, 325}), c.centre) << c.position;
        EXPECT_GE(scroll->horizontalNormalizedPosition, 0.0f);
        EXPECT_LE(scroll->horizontalNormalizedPosition, 1.0f) << "kept within 0..1";
    }
}

TEST_F(ScrollTest, MaskHidesAndShieldsWhatIsOutside) {
    // Card2 lies right of the view at position 0: not hit, and nothing drawn out there.
    EXPECT_EQ(hit({950, 325}), "(none)");
    uiSystem->buildFrame();
    for (const auto& v : uiSystem->mesh().vertices) {
        EXPECT_GE(v.pos.x, 572 - 1e-3);
        EXPECT_LE(v.pos.x, 872 + 1e-3);
    }
    EXPECT_FALSE(uiSystem->mesh().vertices.empty());
}

TEST_F(ScrollTest, DraggingScrolls) {
    // The press lands on the strip between cards; the scroll view above it takes the drag.
    input().setPointer({722 + 145, 325}, true);
    frames(1);
    input().setPointer({722 + 145 - 300, 325}, true);  // one card to the left
    frames(1);
    input().setPointer({722 + 145 - 300, 325}, false);
    frames(1);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition, 0.5f, 1e-4);
    EXPECT_EQ(hit({722, 325}), "Card2");
}

}  // namespace
}  // namespace zn::test
