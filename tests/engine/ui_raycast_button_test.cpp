// The UI raycast order and buttons, in a loaded scene with the real pointer path.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "tests/support/UiFixture.h"

namespace zn::test {
namespace {

// Log shared by the whole file: the probe's operations append to it in the order the button calls
// them, and the tests compare the full sequence. It outlives a single test, so set-up empties it,
// and so does a test that checks more than one sequence.
std::vector<std::string> gPresses;

// Receiver for the button's scene bindings. The names registered in describe are the ones the JSON
// gives as "operation", so a rename has to be made in both places or the binding no longer
// matches.
class PressProbe : public Component {
public:
    static void describe(Type<PressProbe>& t) {
        t.op("Clicked", &PressProbe::Clicked).op("Down", &PressProbe::Down).op("Up", &PressProbe::Up);
    }
    void Clicked() { gPresses.push_back("click"); }
    void Down() { gPresses.push_back("down"); }
    void Up() { gPresses.push_back("up"); }
};
ZN_COMPONENT(PressProbe)

// Screen 1444 x 650, centre (722, 325).
const char* kScene = R"({"objects": [
  {"name": "Probe", "components": [{"type": "PressProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]},
      {"type": "Image", "color": [0, 0, 0, 1]}]},
    {"name": "Panel", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 300]}, {"type": "Image"}], "children": [
      {"name": "Btn", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
        {"type": "Button",
         "onClick": [{"target": "Probe", "component": "PressProbe", "operation": "Clicked"}],
         "onDown": [{"target": "Probe", "component": "PressProbe", "operation": "Down"}],
         "onUp": [{"target": "Probe", "component": "PressProbe", "operation": "Up"}]}], "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "Play"}]}]}]},
    {"name": "Glass", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 1], "pivot": [1, 0.5], "sizeDelta": [300, 0]},
      {"type": "Image", "raycastTarget": false}]},
    {"name": "Hidden", "active": false, "components": [
      {"type": "RectTransform", "sizeDelta": [1000, 600]}, {"type": "Image"}]},
    {"name": "Off", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [100, 100]},
      {"type": "Image", "enabled": false}]}]},
  {"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
    {"name": "Corner", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
      {"type": "Image"}]}]}
]})";

class UiRaycastTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        gPresses.clear();
        loadText(kScene);
        // One frame runs on the loaded scene before a test begins, so the tests start from a scene
        // that is already running.
        frames(1);
    }
    std::string hitName(Vec2 p) {
        Object* o = uiRaycast(p);
        return o ? o->name : "(none)";
    }
};

// The centre of the screen is x 722, so the panel covers x 522..922 and the button 622..822, which
// puts 872 on the panel alone. The inactive "Hidden" is 1000 x 600 around the same centre and
// comes after the panel, so it would win several of these points if inactive objects were hit.
TEST_F(UiRaycastTest, ReturnsTheTopmostTarget) {
    struct Case {
        Vec2 point;
        const char* hit;
    } cases[] = {
        {{722, 325}, "Label"},       // the label is drawn last, over its button
        {{722 + 150, 325}, "Panel"}, // in the panel, beside the button
        {{300, 325}, "Back"},
        {{1400, 325}, "Back"},       // under glass that takes no rays
        {{50, 50}, "Corner"},        // the canvas with the higher sorting order
        {{50, 600}, "Back"},         // a disabled image is not hit
        {{-10, 325}, "(none)"},
    };
    for (const Case& c : cases) EXPECT_EQ(hitName(c.point), c.hit) << c.point.x << "," << c.point.y;

    // The full list runs from front to back: a child comes before its parent, and the panel before
    // the backdrop that was listed ahead of it in the scene.
    const auto all = uiRaycastAll({722, 325});
    std::vector<std::string> names;
    for (Object* o : all) names.push_back(o->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Label", "Btn", "Panel", "Back"}));
}

// No frame runs between the changes and the queries here, so each raycast has to work from the
// transforms and activation as they stand at that moment.
TEST_F(UiRaycastTest, FollowsActivationScaleAndMoves) {
    obj("Canvas/Panel")->SetActive(false);
    EXPECT_EQ(hitName({722, 325}), "Back") << "an inactive panel and its children are not hit";
    obj("Canvas/Panel")->SetActive(true);
    // The button and label shrink with their parent, so none of the three may be hit and the ray
    // goes on to the backdrop.
    obj("Canvas/Panel")->transform().localScale = {0, 0, 1};
    EXPECT_EQ(hitName({722, 325}), "Back") << "a panel scaled to nothing is not hit";
    obj("Canvas/Panel")->transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(hitName({722 + 150, 325}), "Back") << "half size: 100 px from the centre is outside";
    // At half scale the panel reaches 100 px from the centre and the button 50 px, so a point 90
    // px out is on the panel but clear of the button.
    EXPECT_EQ(hitName({722 + 90, 325}), "Panel");
    obj("Canvas/Panel")->transform().localScale = {1, 1, 1};
    // Moving the transform (as a position tween does) moves the element.
    obj("Canvas/Panel")->transform().localPosition = {-400, 0, 0};
    EXPECT_EQ(hitName({722 - 400, 325}), "Label");
    // Writing the local position has to flow back into the anchored position. With anchors and
    // pivot at their centred defaults the two are the same number, -400.
    EXPECT_NEAR(obj("Canvas/Panel")->getComponent<RectTransform>()->anchoredPosition.x, -400, 1e-3);
    // World positions of UI objects are render pixels.
    const Vec3 w = obj("Canvas/Panel/Btn")->transform().position();
    // The button sits at its panel's centre, so it moves along: 722 - 400 = 322.
    EXPECT_NEAR(w.x, 322, 1e-3);
    EXPECT_NEAR(w.y, 325, 1e-3);
}

TEST_F(UiRaycastTest, ButtonPressSequences) {
    auto* button = obj("Canvas/Panel/Btn")->getComponent<Button>();
    struct Case {
        const char* name;
        bool interactable;
        // Where the finger lifts. (300, 325) lies on the backdrop, outside the button: the button
        // that took the press still gets its "up", but no click.
        Vec2 releaseAt;
        std::vector<std::string> expected;
    } cases[] = {
        {"tap", true, {722, 325}, {"down", "up", "click"}},
        {"slide off before lifting", true, {300, 325}, {"down", "up"}},
        {"not interactable", false, {722, 325}, {}},
    };
    for (const Case& c : cases) {
        gPresses.clear();
        button->interactable = c.interactable;
        // Press and release each get a frame of their own, so that the button is seen going down
        // before it is seen let go.
        input().setPointer({722, 325}, true);
        frames(1);
        // A button that is not interactable must not enter the pressed state at all, which is why
        // its case expects no "up" either.
        EXPECT_EQ(button->pressed(), c.interactable) << c.name;
        input().setPointer(c.releaseAt, false);
        frames(1);
        EXPECT_EQ(gPresses, c.expected) << c.name;
        EXPECT_FALSE(button->pressed()) << c.name;
    }
}

// Unlike the "not interactable" case above, the button has already sent "down" when it is turned
// off. It therefore owes an "up", or whatever the press started would stay held.
TEST_F(UiRaycastTest, ReleaseArrivesAfterTurningNonInteractable) {
    auto* button = obj("Canvas/Panel/Btn")->getComponent<Button>();
    input().setPointer({722, 325}, true);
    frames(1);
    button->interactable = false;
    input().setPointer({722, 325}, false);
    frames(1);
    EXPECT_EQ(gPresses, (std::vector<std::string>{"down", "up"})) << "held actions are let go, no click";
}

TEST_F(UiRaycastTest, ButtonLooks) {
    auto* button = obj("Canvas/Panel/Btn")->getComponent<Button>();
    auto* image = obj("Canvas/Panel/Btn")->getComponent<UiImage>();
    // The button sets its tint while a frame runs, so each change of state below is followed by
    // one frame before the colour is read.
    frames(1);
    EXPECT_EQ(image->tint, button->normalColor);
    input().setPointer({722, 325}, true);
    frames(1);
    EXPECT_EQ(image->tint, button->pressedColor);
    input().setPointer({722, 325}, false);
    button->interactable = false;  // as game code sets it
    frames(1);
    EXPECT_EQ(image->tint, button->disabledColor);
    // Checks that the tint reaches the colour used for drawing and not just the field that stores
    // it.
    EXPECT_EQ(image->drawColor().a, button->disabledColor.a);
    // The label keeps its own look unless the button tints what is under it too.
    auto* label = obj("Canvas/Panel/Btn/Label")->getComponent<Text>();
    EXPECT_EQ(label->tint, Color(1, 1, 1, 1));
    // The button's state does not change here, only the option, and the label must still pick up
    // the disabled colour on the next frame.
    button->tintChildren = true;
    frames(1);
    EXPECT_EQ(label->tint, button->disabledColor);
    button->interactable = true;
    frames(1);
    EXPECT_EQ(label->tint, button->normalColor);
}

TEST_F(UiRaycastTest, ScriptedPressesTakeTheSamePath) {
    // What the headless runner does for "press": call the handler directly.
    auto* button = obj("Canvas/Panel/Btn")->getComponent<Button>();
    // A default event is enough, since the handlers here are called directly on the button with no
    // raycast to choose it.
    PointerEvent ev;
    button->onPointerDown(ev);
    button->onPointerUp(ev);
    button->onPointerClick(ev);
    EXPECT_EQ(gPresses, (std::vector<std::string>{"down", "up", "click"}));
    gPresses.clear();
    button->interactable = false;
    // The handlers themselves turn down a press while the button is not interactable, so the rule
    // holds for direct calls as well as for real fingers.
    button->onPointerDown(ev);
    button->onPointerUp(ev);
    button->onPointerClick(ev);
    EXPECT_TRUE(gPresses.empty());
    gPresses.clear();
    button->interactable = true;
    // Running the operation by name fires the click list alone, with no "down" or "up" around it.
    EXPECT_TRUE(button->call("Click"));
    EXPECT_EQ(gPresses, (std::vector<std::string>{"click"}));
}

TEST_F(UiRaycastTest, PressOnNothingReachesNoButton) {
    // The backdrop is an image that takes the ray but has no button, so the tap ends there and the
    // log stays empty.
    tap({300, 325});
    EXPECT_TRUE(gPresses.empty());
    EXPECT_FALSE(uiSystem->fingerOnUi(0));
    input().setPointer({722, 325}, true);
    frames(1);
    // The finger is still held on the button at this point; the check before it was made after the
    // tap had ended.
    EXPECT_TRUE(uiSystem->fingerOnUi(0));
    // The button's object goes away while pressed: it lets its held action go once, and
    // the later release finds nothing to call.
    scene().destroy(obj("Canvas/Panel/Btn"));
    // Lets the removal take effect while the finger is still down, so that the release below comes
    // when the button is gone.
    frames(1);
    input().setPointer({722, 325}, false);
    frames(1);
    // One "up" and no click: the release must neither repeat the "up" nor count as a tap on the
    // removed button.
    EXPECT_EQ(gPresses, (std::vector<std::string>{"down", "up"}));
}

}  // namespace
}  // namespace zn::test
