// What the UI turns into triangles (headless): fills, opacity, text, the repaint hook
// and the toast.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiTree.h"
#include "tests/support/UiFixture.h"

namespace zn::test {
namespace {

// Loads small UI trees from JSON text, lets the UI system build its mesh, and checks positions,
// colours and order in the triangles, with no window needed. Bounds reduces a mesh to its
// surrounding box and vertex count, which is enough where a scene draws a single shape. A change
// to a component shows only after the next buildFrame or frames call, so each check follows one.
// Text layout and UTF-8 decoding are tested directly, without a scene. Mesh coordinates run
// upwards, while the repaint hook's rectangles run downwards from the top.
struct Bounds {
    // The box starts inside out, so the first vertex replaces both corners. An empty mesh leaves
    // min above max.
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    size_t vertices = 0;
};
Bounds bounds(const ui::UiMesh& m) {
    Bounds b;
    for (const auto& v : m.vertices) {
        b.min = glm::min(b.min, v.pos);
        b.max = glm::max(b.max, v.pos);
    }
    b.vertices = m.vertices.size();
    return b;
}

class UiDrawTest : public UiTest {
protected:
    // One 200 x 100 image centred on the screen: x 622..822, y 275..375.
    UiImage* image() {
        // No anchors or position are given, so the box lies around the canvas centre at (722,
        // 325), the middle of a 1444 x 650 screen.
        loadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                                           {"type": "Image", "color": [1, 0, 0, 1]}]}]}]})");
        return obj("Canvas/Bar")->getComponent<UiImage>();
    }
};

TEST_F(UiDrawTest, FillAmountCutsTheImage) {
    struct Case {
        const char* name;
        FillMethod method;
        // For a horizontal fill 0 starts at the left and 1 at the right; for a vertical one 0 is
        // the bottom. The radial cases start at the top and turn clockwise, so a quarter covers
        // the top right.
        int origin;
        float amount;
        Vec2 min, max;
        // The count separates shapes that share a box: "half from the right" and "radial half"
        // both cover x 722..822, y 275..375, but the radial one has an extra vertex.
        size_t vertices;
    } cases[] = {
        {"full", FillMethod::Horizontal, 0, 1, {622, 275}, {822, 375}, 4},
        {"half from the left", FillMethod::Horizontal, 0, 0.5f, {622, 275}, {722, 375}, 4},
        {"half from the right", FillMethod::Horizontal, 1, 0.5f, {722, 275}, {822, 375}, 4},
        {"a quarter from the bottom", FillMethod::Vertical, 0, 0.25f, {622, 275}, {822, 300}, 4},
        {"radial quarter: top-right", FillMethod::Radial360, 0, 0.25f, {722, 325}, {822, 375}, 4},
        {"radial half: right side", FillMethod::Radial360, 0, 0.5f, {722, 275}, {822, 375}, 5},
        {"above 1 is full", FillMethod::Horizontal, 0, 3, {622, 275}, {822, 375}, 4},
    };
    UiImage* img = image();
    for (const Case& c : cases) {
        // One image serves all the cases, so each sets all three fields and nothing is left over
        // from the case before. A quarter from the bottom gives a top edge of 275 + 0.25 * 100 =
        // 300.
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        uiSystem->buildFrame();
        const Bounds b = bounds(uiSystem->mesh());
        EXPECT_EQ(b.vertices, c.vertices) << c.name;
        EXPECT_NEAR(b.min.x, c.min.x, 1e-3) << c.name;
        EXPECT_NEAR(b.min.y, c.min.y, 1e-3) << c.name;
        EXPECT_NEAR(b.max.x, c.max.x, 1e-3) << c.name;
        EXPECT_NEAR(b.max.y, c.max.y, 1e-3) << c.name;
    }
    // Values at or below zero must leave out the quad altogether, not produce one without area.
    for (float empty : {0.0f, -1.0f}) {
        img->fillAmount = empty;
        uiSystem->buildFrame();
        EXPECT_TRUE(uiSystem->mesh().vertices.empty()) << "fill " << empty << " draws nothing";
    }
}

TEST_F(UiDrawTest, DisabledOrTransparentDrawsNothing) {
    UiImage* img = image();
    uiSystem->buildFrame();
    ASSERT_EQ(uiSystem->mesh().vertices.size(), 4u);
    // Alpha is in the top byte and red in the lowest, so opaque red is FF at both ends with green
    // and blue zero between.
    EXPECT_EQ(uiSystem->mesh().vertices[0].rgba, 0xFF0000FFu);
    img->setEnabled(false);
    uiSystem->buildFrame();
    EXPECT_TRUE(uiSystem->mesh().vertices.empty());
    img->setEnabled(true);
    obj("Canvas/Bar")->getComponent<RectTransform>()->groupAlpha = 0.5f;
    uiSystem->buildFrame();
    // 255 * 0.5 = 127.5, which rounds up to 128. The shift leaves only the alpha byte.
    EXPECT_EQ(uiSystem->mesh().vertices[0].rgba >> 24, 128u) << "group opacity halves the alpha";
}

TEST_F(UiDrawTest, CanvasScalesWithTheRenderSize) {
    image();
    ui::setRenderSize({2888, 1300});  // twice the lines: everything twice as big
    uiSystem->buildFrame();
    const Bounds b = bounds(uiSystem->mesh());
    // The left edge goes from 622 to 1244, and the top edge below from 375 to 750.
    EXPECT_NEAR(b.min.x, 1244, 1e-3);
    EXPECT_NEAR(b.max.y, 750, 1e-3);
    // The point lies just inside the doubled box, x 1244..1644 and y 550..750, and well outside
    // the unscaled one, so hit testing has to use the same scale as drawing.
    EXPECT_EQ(uiRaycast({1250, 560}), obj("Canvas/Bar"));
}

TEST_F(UiDrawTest, TextIsLaidOutInsideItsBox) {
    const ui::Rect box{{0, 0}, {300, 200}};
    ui::TextStyle style;
    style.fontSize = 20;
    ui::TextLayout one, wrapped;
    // This one-line layout comes first because its measured width sets the narrow box and the
    // expected centres further down, so the test needs no fixed glyph widths.
    ui::layoutText("Level Complete", style, box, one);
    ASSERT_GT(one.quads.size(), 10u) << "the font loads and glyphs are placed";
    EXPECT_EQ(one.lines, 1);
    EXPECT_GT(one.size.x, 100);
    EXPECT_LT(one.size.x, 300);
    for (const auto& q : one.quads) EXPECT_GE(q.p0.x, 0) << "upper left starts at the left edge";

    // A box one and a half phrases wide holds one phrase a line.
    const ui::Rect narrow{{0, 0}, {one.size.x * 1.5f, 200}};
    ui::layoutText("Level Complete Level Complete Level Complete", style, narrow, wrapped);
    EXPECT_EQ(wrapped.lines, 3) << "wraps at spaces";
    // Half a pixel is allowed, as a glyph's quad need not end exactly where its measured width
    // does.
    for (const auto& q : wrapped.quads) EXPECT_LE(q.p1.x, narrow.max.x + 0.5f);

    struct Case {
        ui::TextAnchor a;
        float expectCentreX, expectCentreY;
    } cases[] = {
        {ui::TextAnchor::MiddleCenter, 150, 100},
        {ui::TextAnchor::LowerRight, 300 - one.size.x / 2, one.size.y / 2},
    };
    for (const Case& c : cases) {
        style.alignment = c.a;
        ui::TextLayout l;
        ui::layoutText("Level Complete", style, box, l);
        // The text's centre is taken from the outer edges of its quads. For lower right it is half
        // a text width in from 300: a text 130 wide would be centred at 235.
        float minX = 1e9f, maxX = -1e9f;
        for (const auto& q : l.quads) { minX = std::min(minX, q.p0.x); maxX = std::max(maxX, q.p1.x); }
        EXPECT_NEAR((minX + maxX) / 2, c.expectCentreX, 3) << int(c.a);
    }
    ui::TextLayout lines;
    // The style is shared and the loop left it at the last case's alignment, so it is set back
    // here.
    style.alignment = ui::TextAnchor::UpperLeft;
    ui::layoutText("a\nb\n\nc", style, box, lines);
    EXPECT_EQ(lines.lines, 4) << "newlines, an empty line included";
}

TEST(UiText, DecodesUtf8AndSurvivesBadBytes) {
    // One, two and three bytes long in UTF-8, so each character takes a different path through the
    // decoder.
    EXPECT_EQ(ui::decodeUtf8("Aé€"), (std::vector<int>{'A', 0xE9, 0x20AC}));
    // 0xC3 announces a second byte that is not there. It becomes one replacement character, and
    // the text before it is kept.
    EXPECT_EQ(ui::decodeUtf8("a\xC3"), (std::vector<int>{'a', 0xFFFD})) << "cut short";
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one. 0xFF cannot occur in UTF-8, and decoding goes on with the next byte.
    EXPECT_EQ(ui::decodeUtf8("\xFF" "b"), (std::vector<int>{0xFFFD, 'b'}));
}

// A component drawing through the repaint hook, like the minimap overlay.
class OverlayProbe : public Component {
public:
    // Left, top, width and height as fractions of the screen, turned into pixels at each repaint
    // so the rectangle follows the render size.
    Vec4 rectOffset{0.81f, 0.02f, 0.18f, 0.28f};
    void OnGUI() override {
        const Vec2 s = gui::screenSize();
        // The 7 is the texture number by which the canvas order test finds this quad again in the
        // mesh.
        gui::drawTexture({rectOffset.x * s.x, rectOffset.y * s.y, rectOffset.z * s.x, rectOffset.w * s.y}, 7);
    }
};
// Registers the type so that scene text can create it by name.
ZN_COMPONENT(OverlayProbe)

TEST_F(UiDrawTest, RepaintHookDrawsIntoScreenRectangles) {
    ui::setRenderSize({1920, 1080});
    loadText(R"({"objects": [{"name": "Minimap", "components": [{"type": "OverlayProbe"}]}]})");
    frames(1);
    const auto& drawn = gui::drawnThisFrame();
    ASSERT_EQ(drawn.size(), 1u);
    // On 1920 x 1080 the left edge is 0.81 * 1920 = 1555.2, and a width of 0.18 * 1920 = 345.6
    // puts the right edge at 1900.8. Vertically, 0.02 * 1080 = 21.6 and 302.4 more make 324.
    EXPECT_NEAR(drawn[0].rect.x, 1555.2, 1e-3);
    EXPECT_NEAR(drawn[0].rect.x + drawn[0].rect.width, 1900.8, 1e-3);
    EXPECT_NEAR(drawn[0].rect.y, 21.6, 1e-3);
    EXPECT_NEAR(drawn[0].rect.y + drawn[0].rect.height, 324, 1e-3);
    // Screen y runs down: near the top of the screen is high in the y-up mesh.
    const Bounds b = bounds(uiSystem->mesh());
    EXPECT_NEAR(b.max.y, 1080 - 21.6, 1e-2);
    EXPECT_NEAR(b.min.y, 1080 - 324, 1e-2);
    frames(1);
    EXPECT_EQ(gui::drawnThisFrame().size(), 1u) << "one draw per repaint, not piling up";
    // An inactive object gets no repaint call, and the list of the frame before must not linger.
    obj("Minimap")->SetActive(false);
    frames(1);
    EXPECT_TRUE(gui::drawnThisFrame().empty());
}

// Where the repaint hook lands among the canvases: over a game canvas of any order,
// under an overlay canvas (a full-screen ad), so the ad covers the minimap too.
TEST_F(UiDrawTest, RepaintHookDrawsBetweenGameCanvasesAndOverlays) {
    // These must match the colours in the scene text below, since the bar and the backdrop are
    // found in the mesh by colour alone.
    const uint32_t red = ui::packColor({1, 0, 0, 1}), dark = ui::packColor({0, 0, 0.2f, 1});
    struct Case {
        int fullScreenOrder;
        bool coversMinimap;
    };
    // The two middle cases sit on either side of the limit: one below it still counts as a game
    // canvas, the limit itself already as an overlay.
    for (const Case& c : {Case{0, false}, Case{Canvas::kOverlaySortingOrder - 1, false},
                          Case{Canvas::kOverlaySortingOrder, true}, Case{Canvas::kOverlaySortingOrder + 5, true}}) {
        SCOPED_TRACE(c.fullScreenOrder);
        const std::string order = std::to_string(c.fullScreenOrder);
        loadText(R"({"objects": [
          {"name": "Minimap", "components": [{"type": "OverlayProbe"}]},
          {"name": "FullScreen", "components": [{"type": "Canvas", "sortingOrder": )" + order + R"(}], "children": [
            {"name": "Backdrop", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                {"type": "Image", "color": [0, 0, 0.2, 1]}]}]},
          {"name": "Hud", "components": [{"type": "Canvas", "sortingOrder": 10}], "children": [
            {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [100, 20]}, {"type": "Image", "color": [1, 0, 0, 1]}]}]}]})");
        frames(1);
        const ui::UiMesh& mesh = uiSystem->mesh();
        // The first vertex of each: the minimap quad is the one drawn from the external texture.
        auto firstVertexOf = [&](uint32_t rgba) {
            for (size_t i = 0; i < mesh.vertices.size(); ++i)
                if (mesh.vertices[i].rgba == rgba) return int(i);
            // Not found gives -1, which the ASSERT_GE checks below turn into a failure before any
            // order is compared.
            return -1;
        };
        int minimap = -1;
        // The minimap is found by its texture. A command's first index leads to its first vertex,
        // which makes it comparable with the two found by colour.
        for (const ui::UiDrawCmd& cmd : mesh.commands)
            if (cmd.texture == ui::externalTexture(7) && cmd.indexCount) minimap = int(mesh.indices[cmd.firstIndex]);
        const int bar = firstVertexOf(red), backdrop = firstVertexOf(dark);
        ASSERT_GE(minimap, 0);
        ASSERT_GE(bar, 0);
        ASSERT_GE(backdrop, 0);
        // A higher vertex number means drawn later and so on top. The HUD has order 10 and stays
        // under the minimap in every case.
        EXPECT_LT(bar, minimap) << "the minimap is over the HUD";
        EXPECT_EQ(backdrop > minimap, c.coversMinimap);
    }
}

TEST_F(UiDrawTest, ToastShowsForTwoSecondsOfRealTime) {
    EXPECT_EQ(currentToast(), "");
    // Game time stands still, so the toast can only run out if it counts real time.
    engine->time().timeScale = 0;
    showToast("No Video is Availble, Please Try Later.");
    frames(1, 0.5f);
    EXPECT_EQ(currentToast(), "No Video is Availble, Please Try Later.");
    EXPECT_GT(uiSystem->mesh().vertices.size(), 40u) << "box and text are drawn";
    // Two more frames bring the total to 1.5 seconds, still within the two. The 0.6 after that
    // makes 2.1.
    frames(2, 0.5f);
    EXPECT_NE(currentToast(), "");
    frames(1, 0.6f);
    EXPECT_EQ(currentToast(), "") << "gone after about two seconds, paused game or not";
    // The scene has no other UI, so an empty mesh shows that box and text are both gone.
    EXPECT_TRUE(uiSystem->mesh().vertices.empty());
    showToast("first");
    // No frame runs between the two calls, so the replacement happens in the call itself and the
    // first text is not queued.
    showToast("second");
    EXPECT_EQ(currentToast(), "second") << "a new toast replaces the old";
}

}  // namespace
}  // namespace zn::test
