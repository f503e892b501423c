// SDL events turned into input state: keys, mouse, fingers, gamepad, quit.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/EventPump.h"
#include "tests/support/UiFixture.h"

namespace zn::test {
namespace {

// Builds SDL events by hand, passes them to an EventPump and checks what Input and the engine
// report afterwards. The fixture fills in the pump's two hooks: one maps window pixels to render
// pixels, the other counts the events handed on to the window. Keys, mouse buttons and gamepad
// input take effect as soon as the event is handled, so those tests run no frames. A frame is run
// where something has to settle first, such as an ended finger being dropped.
class EventPumpTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        pump = std::make_unique<EventPump>();
        // A 722 x 325 window showing the 1444 x 650 target: window pixels count double.
        pump->windowToRender = [](Vec2 p) { return Vec2(p.x * 2, 650 - p.y * 2); };
        pump->onWindowEvent = [this](const void*) { ++forwarded; };
    }
    // Takes the event by value, so a test can alter and resend its own copy. The pointer given to
    // handle is valid for the length of the call.
    void send(SDL_Event e) { pump->handle(&e); }
    SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }
    std::unique_ptr<EventPump> pump;
    int forwarded = 0;
};

TEST_F(EventPumpTest, KeysByTheirNames) {
    // A null button skips the button check, so W and Left are tested as keys alone.
    struct Case {
        SDL_Keycode sym;
        const char* key;
        const char* button;
    } cases[] = {
        {SDLK_w, "W", nullptr},          {SDLK_LEFT, "Left", nullptr}, {SDLK_SPACE, "Space", "Jump"},
        {SDLK_ESCAPE, "Escape", "Cancel"}, {SDLK_AC_BACK, "AC Back", "Cancel"}, {SDLK_LCTRL, "Left Ctrl", "Fire1"},
    };
    for (const Case& c : cases) {
        // No frame runs between the events, so the press edge is still there when getButtonDown
        // asks for it.
        send(key(SDL_KEYDOWN, c.sym));
        EXPECT_TRUE(input().getKey(c.key)) << c.key;
        if (c.button) {
            EXPECT_TRUE(input().getButtonDown(c.button)) << c.key;
        }
        send(key(SDL_KEYUP, c.sym));
        EXPECT_FALSE(input().getKey(c.key)) << c.key;
    }
    // Six keys with one down and one up each make 12 calls of the window hook.
    EXPECT_EQ(forwarded, 12) << "every event reaches the window first";
}

TEST_F(EventPumpTest, MouseIsAPointerInRenderPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // Window (100, 25) becomes render (100 * 2, 650 - 25 * 2) = (200, 600).
    e.button.x = 100;
    e.button.y = 25;
    send(e);
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().pointerPosition(), Vec2(200, 600)) << "y flipped, scaled to the target";
    EXPECT_TRUE(input().getButton("Fire1"));
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 110;
    m.motion.y = 25;
    // SDL gives the buttons held during a motion as a mask, so this is a drag. Ten window pixels
    // to the right make a delta of 20 render pixels.
    m.motion.state = SDL_BUTTON_LMASK;
    send(m);
    EXPECT_EQ(input().pointerDelta(), Vec2(20, 0));
    // Mouse events SDL makes up from touches are ignored: the fingers come on their own.
    m.motion.which = SDL_TOUCH_MOUSEID;
    // Taking this event would move the pointer to x = 600. It has to stay at 110 * 2 = 220.
    m.motion.x = 300;
    send(m);
    EXPECT_EQ(input().pointerPosition(), Vec2(220, 600));
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = 110;
    send(e);
    EXPECT_FALSE(input().pointerHeld());
    SDL_Event r{};
    r.type = SDL_MOUSEBUTTONDOWN;
    r.button.button = SDL_BUTTON_RIGHT;
    send(r);
    EXPECT_TRUE(input().getButton("Fire2"));
}

TEST_F(EventPumpTest, FingersGetSmallIdsAndReuseThem) {
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        send(e);
    };
    finger(SDL_FINGERDOWN, 9001, 0.1f, 0.5f);
    finger(SDL_FINGERDOWN, 42, 0.9f, 0.5f);
    ASSERT_EQ(input().touches().size(), 2u);
    // Ids are handed out from 1 in order of arrival, whatever ids SDL uses, because 0 belongs to
    // the mouse pointer.
    EXPECT_EQ(input().touches()[0].finger, 1);
    EXPECT_EQ(input().touches()[1].finger, 2);
    finger(SDL_FINGERUP, 9001, 0.1f, 0.5f);
    // An ended touch stays listed until the next frame. Running one drops the old finger 1, so the
    // touch(1) found below can be no other than SDL finger 7.
    frames(1);
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    EXPECT_NE(input().touch(1), nullptr) << "the freed id is taken again";
    finger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f);  // unknown finger: ignored
    // SDL fingers 42 and 7 remain. A touch created from a motion without a down would have raised
    // the count to 3.
    EXPECT_EQ(input().touches().size(), 2u);
}

TEST_F(EventPumpTest, GamepadStickAndButtons) {
    SDL_Event a{};
    a.type = SDL_CONTROLLERAXISMOTION;
    a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    a.caxis.value = 32767;
    send(a);
    a.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's Y axis grows downwards, so the sign is turned: -16384 / 32767 becomes about +0.50002,
    // hence the wider tolerance. Outside the dead zone the value passes without being rescaled.
    a.caxis.value = -16384;  // pushed up half way
    send(a);
    EXPECT_NEAR(input().getAxis("Horizontal"), 1, 1e-4);
    EXPECT_NEAR(input().getAxis("Vertical"), 0.5, 1e-3);
    // 3000 / 32767 is about 0.09 and has to read as exactly 0, so a stick resting slightly off
    // centre causes no drift.
    a.caxis.value = 3000;  // inside the dead zone
    send(a);
    EXPECT_EQ(input().getAxis("Vertical"), 0.0f);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    send(b);
    EXPECT_TRUE(input().getButton("Jump"));
    b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    send(b);
    EXPECT_TRUE(input().getButtonDown("Cancel"));
}

TEST_F(EventPumpTest, ClosingTheWindowQuits) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    send(q);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 0);
}

TEST_F(EventPumpTest, FocusLossReleasesEverything) {
    send(key(SDL_KEYDOWN, SDLK_w));
    input().fingerDown(1, {10, 10});
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send(w);
    EXPECT_FALSE(input().getKey("W"));
    // The finger is marked Ended and not erased, so code that reads touches still sees it finish.
    EXPECT_EQ(input().touch(1)->phase, Touch::Ended);
}

// A phone's lifecycle events and a desktop window's focus take the same path: one pause per
// change, however many events report it; the platform ending the app saves and quits.
TEST_F(EventPumpTest, LifecycleEventsPauseAndResumeTheApplicationOnce) {
    // Keeps the calls in order, so a repeated pause shows up as an extra entry where a simple flag
    // would hide it.
    struct Pauses : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* probe = scene().createObject("probe")->addComponent<Pauses>();
    frames(1);
    auto app = [&](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        send(e);
    };
    auto focus = [&](Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        send(e);
    };
    // The two background events may give one true and the two foreground events one false. The
    // focus pair then adds a second true and false.
    app(SDL_APP_WILLENTERBACKGROUND);
    app(SDL_APP_DIDENTERBACKGROUND);
    EXPECT_TRUE(engine->applicationPaused());
    app(SDL_APP_WILLENTERFOREGROUND);
    app(SDL_APP_DIDENTERFOREGROUND);
    focus(SDL_WINDOWEVENT_FOCUS_LOST);
    focus(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false, true, false}));
    // The application is running again at this point, so its end has to bring one more pause
    // before the quit request.
    app(SDL_APP_TERMINATING);
    EXPECT_EQ(probe->seen.back(), true) << "saved on the way out";
    EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace zn::test
