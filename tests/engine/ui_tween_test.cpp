// Panel tweens (one toggle opens and closes, game or real time) and property tweens.
#include <gtest/gtest.h>

#include "engine/ui/PropertyTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/UiTree.h"
#include "tests/support/UiFixture.h"

namespace zn::test {
namespace {

// Builds the panel that the UiTween tests share. Those tests call Toggle, step a known number of
// frames of known length and compare the state with elapsed time over duration. A toggle changes
// the open state at once, while the look follows over the frames and the object is switched off
// only when closing has finished.
class UiTweenTest : public UiTest {
protected:
    // Loads a fresh scene on each call, so component pointers have to be fetched again afterwards,
    // as the loop over game and real time does. The easing is fixed to Linear so that progress is
    // plain elapsed time over duration: 0.3 s of 0.5 s gives 0.6.
    UiTween* panel(const std::string& kind, bool startOpen, bool realtime, float duration = 0.5f) {
        loadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [
              {"type": "RectTransform", "anchoredPosition": [10, 20], "sizeDelta": [400, 300]},
              {"type": "Image"},
              {"type": "UiTween", "kind": ")" + kind + R"(", "startOpen": )" + (startOpen ? "true" : "false") +
                 R"(, "realtime": )" + (realtime ? "true" : "false") + R"(, "duration": )" + std::to_string(duration) +
                 R"(, "easing": "Linear"}]}]}]})");
        return obj("Canvas/Panel")->getComponent<UiTween>();
    }
};

TEST_F(UiTweenTest, OneToggleOpensAndTheNextCloses) {
    UiTween* t = panel("Scale", false, false);
    Object* o = obj("Canvas/Panel");
    EXPECT_FALSE(o->activeSelf()) << "a panel that starts closed is switched off";
    EXPECT_FALSE(t->isOpen());
    EXPECT_EQ(uiRaycast({722, 325}), nullptr);

    // The toggle itself switches the object on, and isOpen tells where the panel is heading, not
    // whether it has arrived.
    t->Toggle();
    EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(t->isOpen());
    frames(3, 0.1f);
    EXPECT_NEAR(t->progress(), 0.6f, 1e-4);
    EXPECT_NEAR(o->transform().localScale.x, 0.6f, 1e-4);
    frames(3, 0.1f);
    // Six frames make 0.6 s, past the 0.5 s duration. Progress has to stop at exactly 1, hence the
    // exact comparison.
    EXPECT_EQ(t->progress(), 1.0f);
    EXPECT_FALSE(t->isAnimating());
    // The point is shifted by the panel's anchored position of (10, 20), which makes it the
    // panel's centre.
    EXPECT_EQ(uiRaycast({722 + 10, 325 + 20}), o);

    EXPECT_TRUE(t->call("Toggle")) << "the operation scenes bind";
    EXPECT_FALSE(t->isOpen());
    // After 0.4 s of the 0.5 s closing, the object must still be on, or the end of the animation
    // would not be seen. The next two frames pass the end.
    frames(4, 0.1f);
    EXPECT_TRUE(o->activeSelf()) << "still closing";
    frames(2, 0.1f);
    EXPECT_FALSE(o->activeSelf()) << "closed: switched off";
}

TEST_F(UiTweenTest, GameTimeTweensStopUnderPauseRealTimeOnesRunOn) {
    for (bool realtime : {false, true}) {
        UiTween* t = panel("Fade", true, realtime, 1.0f);
        auto* rt = obj("Canvas/Panel")->getComponent<RectTransform>();
        // The pause is set before the toggle, so the game-time tween gets no time at all: five
        // frames fade the real-time one from 1 to 0.5 and leave the other at 1.
        engine->time().timeScale = 0;
        t->Toggle();
        frames(5, 0.1f);
        if (realtime) EXPECT_NEAR(rt->groupAlpha, 0.5f, 1e-4) << "real time runs under a pause";
        else EXPECT_EQ(rt->groupAlpha, 1.0f) << "game time stands still";
        engine->time().timeScale = 1;
        // The game-time tween gets just its full 1 s here, so fewer frames would leave it open.
        // Setting the scale back to 1 beforehand is what lets it finish.
        frames(10, 0.1f);
        EXPECT_FALSE(obj("Canvas/Panel")->activeSelf()) << (realtime ? "real" : "game") << " time: closed at last";
    }
}

TEST_F(UiTweenTest, ToggleMidwayTurnsRound) {
    UiTween* t = panel("Scale", false, false, 1.0f);
    t->Toggle();
    frames(4, 0.1f);
    // Turning round keeps the progress: 0.4 s opened gives 0.4, one frame of closing leaves 0.3,
    // and 0.7 s more of opening reaches 1. Starting again from either end would miss these
    // numbers.
    t->Toggle();
    EXPECT_FALSE(t->isOpen());
    frames(1, 0.1f);
    EXPECT_NEAR(t->progress(), 0.3f, 1e-4) << "closes from where it was";
    t->Toggle();
    frames(7, 0.1f);
    EXPECT_EQ(t->progress(), 1.0f);
    // The open scale has to be the panel's own, not the partial scale it had when it was turned
    // round.
    EXPECT_NEAR(obj("Canvas/Panel")->transform().localScale.x, 1.0f, 1e-5) << "back to its own scale";
}

TEST_F(UiTweenTest, SlideComesInFromTheSide) {
    UiTween* t = panel("Slide", true, false, 0.5f);
    auto* rt = obj("Canvas/Panel")->getComponent<RectTransform>();
    t->Toggle();
    frames(6, 0.1f);
    EXPECT_FALSE(obj("Canvas/Panel")->activeSelf());
    // Closed means one screen height, 650, below the scene's y of 20, so -630. The panel keeps
    // that position while switched off.
    EXPECT_NEAR(rt->anchoredPosition.y, 20 - 650, 1e-3) << "closed below the screen";
    t->Toggle();
    frames(1, 0.1f);
    // One frame is 0.1 s of 0.5 s, so a fifth of the way is done and 80% of the 650 is left: 20 -
    // 520 = -500.
    EXPECT_NEAR(rt->anchoredPosition.y, 20 - 650 * 0.8f, 1e-3);
    frames(5, 0.1f);
    EXPECT_NEAR(rt->anchoredPosition.x, 10, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition.y, 20, 1e-3) << "open where the scene put it";
}

TEST_F(UiTweenTest, SettingsChangedByCodeApplyToTheNextToggle) {
    UiTween* t = panel("Fade", true, false, 3.0f);
    // What the car transition does: 0.7 s of real time for one fade, then back to 3 s.
    t->duration = 0.7f;
    t->realtime = true;
    engine->time().timeScale = 0;
    t->Toggle();
    // Seven frames are exactly the new 0.7 s, and game time is stopped. The panel closes only if
    // both the new duration and the real-time setting are used.
    frames(7, 0.1f);
    EXPECT_FALSE(obj("Canvas/Panel")->activeSelf());
    t->duration = 0;
    t->Toggle();
    // No frame runs after the toggle, so the toggle itself has to apply the end state; dividing by
    // the duration is not an option here.
    EXPECT_EQ(obj("Canvas/Panel")->getComponent<RectTransform>()->groupAlpha, 1.0f) << "zero duration is at once";
    t->duration = -2;  // bad value: logged, taken as 0
    t->Toggle();
    frames(1, 0.1f);
    EXPECT_FALSE(obj("Canvas/Panel")->activeSelf());
}

TEST_F(UiTweenTest, ObjectSwitchedOffFromOutsideCountsAsClosed) {
    UiTween* t = panel("Scale", true, false, 0.5f);
    obj("Canvas/Panel")->SetActive(false);
    // The tween last had the panel open, but the object was switched off behind its back. The
    // toggle has to go by the object and open it, not close it a second time.
    t->Toggle();
    EXPECT_TRUE(t->isOpen());
    EXPECT_TRUE(obj("Canvas/Panel")->activeSelf());
    // Read before any frame runs: the scale is already 0, so the panel does not appear at full
    // size first.
    EXPECT_EQ(obj("Canvas/Panel")->transform().localScale.x, 0.0f) << "opens from nothing";
}

class PropertyTweenTest : public UiTest {};

TEST_F(PropertyTweenTest, StylesOverTime) {
    struct Case {
        const char* style;
        // Kept to multiples of the 0.25 s frame. Adding 0.5 before the cast rounds to the nearest
        // count, as in 1.25 / 0.25 + 0.5 = 5.5, which gives 5 frames.
        float seconds;
        float x;
        bool enabledAfter;
    } cases[] = {
        {"Once", 0.5f, 5, true},       {"Once", 1.25f, 10, false},   {"Loop", 0.5f, 5, true},
        {"Loop", 1.25f, 2.5f, true},   {"PingPong", 1.25f, 7.5f, true}, {"PingPong", 2.5f, 5, true},
        {"PingPong", 0.25f, 2.5f, true},
    };
    for (const Case& c : cases) {
        loadText(std::string(R"({"objects": [{"name": "Pickup", "components": [
            {"type": "PositionTween", "from": [0, 1, 0], "to": [10, 1, 0], "duration": 1, "style": ")") +
                 c.style + R"("}]}]})");
        auto* tw = obj("Pickup")->getComponent<PositionTween>();
        frames(int(c.seconds / 0.25f + 0.5f), 0.25f);
        // At 1.25 s Once stays at its end, 10, and disables itself; Loop wraps to 0.25, giving
        // 2.5; PingPong is 0.25 into its way back, giving 7.5. At 2.5 s PingPong is half-way
        // through its third leg, giving 5.
        EXPECT_NEAR(obj("Pickup")->transform().localPosition.x, c.x, 1e-4) << c.style << " at " << c.seconds;
        EXPECT_EQ(tw->enabled(), c.enabledAfter) << c.style << " at " << c.seconds;
    }
}

TEST_F(PropertyTweenTest, RestartThenEnable) {
    loadText(R"({"objects": [{"name": "Model", "components": [
        {"type": "PositionTween", "from": [0, 0, 0], "to": [0, 0, 4], "duration": 1, "enabled": false},
        {"type": "ScaleTween", "from": [1, 1, 1], "to": [1.2, 1.2, 1.2], "duration": 0.5, "style": "PingPong"}]}]})");
    Object* o = obj("Model");
    auto* pos = o->getComponent<PositionTween>();
    auto* scale = o->getComponent<ScaleTween>();
    frames(2, 0.25f);
    EXPECT_EQ(o->transform().localPosition.z, 0.0f) << "a disabled tween does nothing";
    EXPECT_NEAR(o->transform().localScale.x, 1.2f, 1e-4) << "pulses while enabled";
    // The menu's model slide: new ends, back to the start, enable.
    pos->from = {0, 0, 2};
    pos->to = {0, 0, 6};
    // Restart puts the start value on the object at once, even though the tween is disabled, and
    // leaves enabling to the caller.
    pos->Restart();
    EXPECT_EQ(o->transform().localPosition.z, 2.0f);
    pos->setEnabled(true);
    // Half of the 1 s duration takes z from 2 to 4, midway to the new end of 6.
    frames(2, 0.25f);
    EXPECT_NEAR(o->transform().localPosition.z, 4.0f, 1e-4);
    // The crosshair: disable the pulse and set the scale by hand; it stays.
    scale->setEnabled(false);
    o->transform().localScale = Vec3(0.4f);
    // A tween still writing the scale would overwrite the value set by hand during these frames.
    frames(3, 0.25f);
    EXPECT_EQ(o->transform().localScale.x, 0.4f);
    EXPECT_TRUE(pos->call("Restart"));
    EXPECT_EQ(o->transform().localPosition.z, 2.0f);
}

TEST_F(PropertyTweenTest, RealTimeRunsUnderPause) {
    loadText(R"({"objects": [{"name": "A", "components": [
        {"type": "ScaleTween", "from": [0, 0, 0], "to": [1, 1, 1], "duration": 1, "realtime": true}]},
        {"name": "B", "components": [
        {"type": "ScaleTween", "from": [0, 0, 0], "to": [1, 1, 1], "duration": 1}]}]})");
    engine->time().timeScale = 0;
    frames(2, 0.25f);
    EXPECT_NEAR(obj("A")->transform().localScale.x, 0.5f, 1e-4);
    // B stays at its "from" value, as no game time passes for it.
    EXPECT_NEAR(obj("B")->transform().localScale.x, 0.0f, 1e-4);
}

}  // namespace
}  // namespace zn::test
