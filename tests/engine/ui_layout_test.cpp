// Rectangle arithmetic: anchors, pivot, offsets and the maps that place elements.
#include <gtest/gtest.h>

#include "engine/ui/RectLayout.h"

namespace zn::ui {
namespace {

// Compares the two axes separately and within 1e-4, because the expected values are worked out by
// hand while the code under test computes in floats. EXPECT rather than ASSERT lets a bad x and a
// bad y both show, and the text passed in tells which case and quantity went wrong.
void expectNear(Vec2 a, Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

TEST(UiLayout, PlacesElementsByAnchorsPivotAndOffsets) {
    // Parent 800 x 600 around its centre pivot.
    const Rect parent{{-400, -300}, {400, 300}};
    struct Case {
        const char* name;
        RectSpec rect;
        // The local minimum is measured from the element's own pivot, so it comes to minus pivot
        // times size. The stretched case has size 800 - 20 by 600 - 20, hence 780 x 580 and a
        // minimum of (-390, -290). The crossed case would be 800 - 900 = -100 wide and is held at
        // 0.
        Vec2 pivotInParent, size, localMin;
    } cases[] = {
        {"centred default", {}, {0, 0}, {100, 100}, {-50, -50}},
        {"lower-left corner, pivot lower-left", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40}}, {-390, -280}, {50, 40}, {0, 0}},
        {"upper-right corner, pivot upper-right", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 30}}, {395, 295}, {30, 30}, {-30, -30}},
        {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, {0, 0}, {780, 580}, {-390, -290}},
        {"horizontal band at the top", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 300}, {800, 80}, {-400, -80}},
        {"crossed offsets clamp to nothing", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-900, 0}}, {0, 0}, {0, 600}, {0, -300}},
    };
    for (const Case& c : cases) {
        const RectPlacement p = place(c.rect, parent);
        expectNear(p.pivotInParent, c.pivotInParent, std::string(c.name) + " pivot");
        expectNear(p.size, c.size, std::string(c.name) + " size");
        expectNear(p.local.min, c.localMin, std::string(c.name) + " min");
        expectNear(p.local.size(), c.size, std::string(c.name) + " local size");
    }
}

TEST(UiLayout, OffsetsAndPositionDescribeTheSameRectangle) {
    RectSpec s;
    s.anchorMin = {0, 0};
    s.anchorMax = {1, 1};
    s.pivot = {0.25f, 0.75f};
    // The offsets are distances from the anchors, so the size delta is their difference: -30 - 10
    // = -40 and -40 - 20 = -60.
    setOffsets(s, {10, 20}, {-30, -40});
    expectNear(offsetMin(s), {10, 20}, "offsetMin round trip");
    expectNear(offsetMax(s), {-30, -40}, "offsetMax round trip");
    expectNear(s.sizeDelta, {-40, -60}, "sizeDelta");
    // The rectangle spans the parent less the offsets.
    const Rect parent{{0, 0}, {200, 100}};
    const RectPlacement p = place(s, parent);
    // The local rectangle is relative to the pivot, so the pivot's place in the parent has to be
    // added to get parent coordinates.
    expectNear(p.pivotInParent + p.local.min, {10, 20}, "lower-left corner");
    expectNear(p.pivotInParent + p.local.max, {170, 60}, "upper-right corner");
}

TEST(UiLayout, AffineMapsComposeAndInvert) {
    // The rightmost map is applied first: (1, 0) is scaled to (2, 0), turned to (0, 2), then moved
    // to (100, 52). Swapping the factors would give another map.
    const Affine2 m = Affine2::translate({100, 50}) * Affine2::rotate(kPi / 2) * Affine2::scale({2, 3});
    expectNear(m.apply({1, 0}), {100, 52}, "x axis: scaled 2, turned to +y");
    expectNear(m.apply({0, 1}), {97, 50}, "y axis: scaled 3, turned to -x");
    Affine2 inv;
    // Stops the test on failure, since the next check would read an inverse that was not filled
    // in.
    ASSERT_TRUE(m.inverse(inv));
    expectNear(inv.apply(m.apply({7, -4})), {7, -4}, "inverse undoes");
    EXPECT_FALSE(Affine2::scale({0, 1}).inverse(inv)) << "a zero scale has no inverse";
}

}  // namespace
}  // namespace zn::ui
