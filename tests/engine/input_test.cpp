// Keys, axes, buttons, the pointer and fingers of zn::Input, frame by frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"

namespace zn {
namespace {

// Drives Input without an engine: the tests report keys, pointers and fingers themselves and call
// beginFrame where a new frame would start. Key, button and touch state changes as soon as it is
// reported, while beginFrame ends what lasts one frame: press and release edges, the pointer delta
// and ended fingers. Axis contributions work the other way round, gathered during one frame and
// readable after the next beginFrame. Pointer events collect in a queue that beginFrame leaves
// alone and takePointerEvents hands over.
TEST(Input, KeyEdgesLastOneFrame) {
    Input in;
    in.beginFrame();
    in.keyDown("W");
    EXPECT_TRUE(in.getKey("w")) << "names are case-insensitive";
    EXPECT_TRUE(in.getKeyDown("W"));
    in.keyDown("W");  // key repeat
    in.beginFrame();
    EXPECT_TRUE(in.getKey("W"));
    EXPECT_FALSE(in.getKeyDown("W")) << "a repeat is no new press";
    in.keyUp("W");
    EXPECT_TRUE(in.getKeyUp("W"));
    EXPECT_FALSE(in.getKey("W"));
    in.beginFrame();
    EXPECT_FALSE(in.getKeyUp("W"));
    // Down and up within one frame: both edges seen, not held.
    in.keyDown("Space");
    in.keyUp("Space");
    EXPECT_TRUE(in.getKeyDown("space"));
    EXPECT_TRUE(in.getKeyUp("space"));
    EXPECT_FALSE(in.getKey("space"));
    // Q is not held, so there is nothing to release and no edge may appear.
    in.keyUp("Q");  // never pressed
    EXPECT_FALSE(in.getKeyUp("Q"));
}

TEST(Input, AxesFromKeys) {
    struct Case {
        std::vector<const char*> keys;
        float horizontal, vertical;
    } cases[] = {
        {{}, 0, 0},
        {{"D"}, 1, 0},
        {{"A"}, -1, 0},
        {{"Left"}, -1, 0},
        {{"Right", "Up"}, 1, 1},
        {{"S"}, 0, -1},
        {{"Down", "S"}, 0, -1},  // two keys for one direction still give 1
        {{"A", "D"}, 0, 0},      // opposite keys cancel
        {{"W", "Up", "D", "Right"}, 1, 1},
    };
    for (const Case& c : cases) {
        // A fresh Input for each case keeps held keys from carrying over. No beginFrame is needed,
        // as keys count towards an axis at once.
        Input in;
        for (const char* k : c.keys) in.keyDown(k);
        // An axis asks whether a direction is held, not by how many keys: {"Down", "S"} gives -1,
        // while {"A", "D"} gives 1 - 1 = 0.
        EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), c.horizontal) << c.keys.size() << " keys";
        EXPECT_FLOAT_EQ(in.getAxis("Vertical"), c.vertical) << c.keys.size() << " keys";
    }
}

TEST(Input, ContributionsAreReadNextFrameAndClamped) {
    Input in;
    in.addAxisContribution("Horizontal", 0.5f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0) << "not before the frame rolls over";
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
    // The two contributions and the key add up to 0.8 + 0.7 + 1 = 2.5, which is cut to 1.
    in.addAxisContribution("Horizontal", 0.8f);
    in.addAxisContribution("Horizontal", 0.7f);
    in.keyDown("Right");
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 1) << "key plus stick clamps to 1";
    in.keyUp("Right");
    // Nothing was added since the last beginFrame, so the axis falls to 0. A control therefore has
    // to add its value anew in each frame it is held.
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0) << "a control that stops adding stops counting";
    // Horizontal is a deflection between -1 and 1, but Mouse X is an amount of motion, and cutting
    // it would lose fast drags.
    in.addAxisContribution("Mouse X", 3.5f);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 3.5f) << "camera drag is not clamped";
    // One NaN in the sum would turn the whole axis into NaN and spread to whatever is moved by it.
    in.addAxisContribution("Horizontal", NAN);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0) << "NaN from a broken control is ignored";
}

TEST(Input, OverridesHoldUntilReleased) {
    Input in;
    // A stays down for the whole test, so the axis has -1 to fall back to when the override ends.
    in.keyDown("A");
    in.setAxisOverride("Horizontal", 0.25f);
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("horizontal"), 0.25f) << "an override wins over keys";
    in.beginFrame();
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.25f) << "and stays";
    // NaN is the release value because 0 is itself a usable override, meaning "hold the axis at
    // rest". The release works at once, without beginFrame.
    in.setAxisOverride("Horizontal", NAN);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -1);
    // A device axis is readable at once, unlike a contribution, and setting it to 0 brings the
    // axis back to rest.
    in.setDeviceAxis("Vertical", -0.6f);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), -0.6f) << "gamepad stick";
    in.setDeviceAxis("Vertical", 0);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0);
}

TEST(Input, NamedButtons) {
    // Several keys share one button, and a button's own name works as a key: the pair {"Fire1",
    // "Fire1"} is what lets an on-screen button press Fire1 directly.
    struct Case {
        const char* key;
        const char* button;
    } cases[] = {
        {"Left Ctrl", "Fire1"}, {"Mouse 0", "Fire1"},  {"Fire1", "Fire1"},  {"Gamepad RightTrigger", "Fire1"},
        {"Space", "Jump"},      {"Escape", "Cancel"},  {"AC Back", "Cancel"}, {"Gamepad B", "Cancel"},
        {"Return", "Submit"},   {"Left Alt", "Fire2"},
    };
    for (const Case& c : cases) {
        Input in;
        in.keyDown(c.key);
        EXPECT_TRUE(in.getButton(c.button)) << c.key << " holds " << c.button;
        EXPECT_TRUE(in.getButtonDown(c.button)) << c.key;
        // The press edge ends here while the key stays down, so the release below gets its edge in
        // a later frame than the press.
        in.beginFrame();
        EXPECT_FALSE(in.getButtonDown(c.button)) << c.key;
        in.keyUp(c.key);
        EXPECT_TRUE(in.getButtonUp(c.button)) << c.key;
        EXPECT_FALSE(in.getButton(c.button)) << c.key;
    }
    // Space holds Jump, and it must not leak into the other buttons.
    Input in;
    in.keyDown("Space");
    EXPECT_FALSE(in.getButton("Fire1"));
    EXPECT_FALSE(in.getButton("Cancel"));
}

TEST(Input, MouseIsFingerZeroAndQueuesPointerEvents) {
    Input in;
    in.setPointer({100, 200}, false);  // hover: no event
    EXPECT_TRUE(in.takePointerEvents().empty());
    // The position is the same as in the hover before, so the press queues a Down without a Move.
    in.setPointer({100, 200}, true);
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_TRUE(in.getButtonDown("Fire1")) << "the left button is Mouse 0";
    ASSERT_NE(in.touch(0), nullptr);
    EXPECT_EQ(in.touch(0)->phase, Touch::Began);
    in.beginFrame();
    EXPECT_EQ(in.touch(0)->phase, Touch::Stationary);
    in.setPointer({110, 195}, true);
    EXPECT_EQ(in.touch(0)->phase, Touch::Moved);
    EXPECT_EQ(in.touch(0)->delta, Vec2(10, -5));
    EXPECT_EQ(in.pointerDelta(), Vec2(10, -5));
    // The release comes at a new position, so it queues a Move to (120, 195) and then an Up. With
    // the earlier Down and Move that makes four events.
    in.setPointer({120, 195}, false);
    EXPECT_EQ(in.touch(0)->phase, Touch::Ended);
    EXPECT_FALSE(in.getButton("Fire1"));
    const auto events = in.takePointerEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, PointerInput::Down);
    EXPECT_EQ(events[1].kind, PointerInput::Move);
    EXPECT_EQ(events[1].delta, Vec2(10, -5));
    EXPECT_EQ(events[2].kind, PointerInput::Move);
    EXPECT_EQ(events[3].kind, PointerInput::Up);
    EXPECT_EQ(events[3].event.position, Vec2(120, 195));
    in.beginFrame();
    EXPECT_EQ(in.touch(0), nullptr) << "ended fingers go the next frame";
    EXPECT_EQ(in.pointerDelta(), Vec2(0, 0));
}

TEST(Input, FingersAreTrackedApart) {
    Input in;
    in.fingerDown(1, {10, 10});
    in.fingerDown(2, {500, 300});
    in.fingerMove(2, {520, 310});
    in.fingerMove(3, {0, 0});  // never went down: ignored
    EXPECT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touch(1)->position, Vec2(10, 10));
    EXPECT_EQ(in.touch(2)->position, Vec2(520, 310));
    // Once finger 1 is gone, finger 2 is found at index 0. Positions in touches() are not finger
    // ids, so look a finger up with touch(id).
    in.fingerUp(1, {12, 10});
    in.beginFrame();
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_EQ(in.touches()[0].finger, 2);
    // Ending the touch is not enough: an Up has to be queued as well, or a control pressed by that
    // finger would not hear of the release.
    in.releaseAll();
    EXPECT_EQ(in.touch(2)->phase, Touch::Ended) << "focus loss lifts every finger";
    auto ev = in.takePointerEvents();
    EXPECT_EQ(ev.back().kind, PointerInput::Up);
}

TEST(Input, UndrainedQueueKeepsPressesAndReleases) {
    Input in;
    in.fingerDown(1, {0, 0});
    // One Down, 1999 Moves and one Up make 2001 events while nobody drains the queue. The limit of
    // 512 has to be met at the cost of Moves, since a lost Down or Up would leave a control
    // without its press or stuck in it.
    for (int i = 1; i < 2000; ++i) in.fingerMove(1, {float(i), 0});
    in.fingerUp(1, {2000, 0});
    const auto ev = in.takePointerEvents();
    EXPECT_LE(ev.size(), 512u);
    EXPECT_EQ(ev.front().kind, PointerInput::Down);
    EXPECT_EQ(ev.back().kind, PointerInput::Up);
}

}  // namespace
}  // namespace zn
