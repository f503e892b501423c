#pragma once
// Keys, named axes and buttons, and the pointer, gathered once per frame. Platform events
// (SDL), on-screen controls and the headless script all feed the same state.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Pointer.h"
#include "engine/core/System.h"

namespace zn {

// One finger on the screen (the mouse is finger 0), in canvas pixels, origin bottom left.
struct Touch {
    enum Phase { Began, Moved, Stationary, Ended };
    int finger = 0;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};  // motion this frame
    Phase phase = Began;
};

// A pointer event waiting for the UI to dispatch it (see UiSystem).
struct PointerInput {
    enum Kind { Down, Move, Up };
    Kind kind = Down;
    PointerEvent event;
    Vec2 delta{0, 0};
};

class Input : public System {
public:
    Input();
    ~Input() override;
    const char* systemName() const override { return "Input"; }

    // Keys by name, case-insensitive: "W", "A", "Space", "Escape", "Left Shift", "Up" ...
    // The mouse buttons are "Mouse 0" (left), "Mouse 1" (right), "Mouse 2" (middle);
    // gamepad buttons "Gamepad A", "Gamepad B", "Gamepad Start" ...
    bool getKey(const std::string& key) const;
    bool getKeyDown(const std::string& key) const;  // went down this frame
    bool getKeyUp(const std::string& key) const;    // went up this frame

    // Named axes: "Horizontal", "Vertical" in -1..1 (WASD, arrows, gamepad stick,
    // on-screen stick and steering buttons); "Mouse X", "Mouse Y" (camera drag areas and
    // the right gamepad stick, not clamped: a fast swipe gives more than 1).
    float getAxis(const std::string& axis) const;
    // Named buttons: "Fire1" (Left Ctrl, left mouse), "Fire2" (Left Alt, right mouse),
    // "Fire3" (Left Shift, middle mouse), "Jump" (Space), "Submit" (Return), "Cancel"
    // (Escape and the Android back button). A key named like the button ("Fire1") holds
    // it too: on-screen buttons and scripts press buttons that way.
    bool getButton(const std::string& button) const;
    bool getButtonDown(const std::string& button) const;
    bool getButtonUp(const std::string& button) const;

    // --- feeding the state ---
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    // Holds an axis at a value until it is set again; NaN releases it.
    void setAxisOverride(const std::string& axis, float value);
    void clearAxisOverride(const std::string& axis);
    // On-screen controls add their contribution each frame (summed, then clamped). What
    // is added during a frame is read in the next one, so the order of components in a
    // frame does not matter.
    void addAxisContribution(const std::string& axis, float value);
    // A device axis held at a value until changed (gamepad sticks).
    void setDeviceAxis(const std::string& axis, float value);
    // The mouse (finger 0): moving, pressing and releasing. A press also holds "Mouse 0".
    void setPointer(const Vec2& canvasPosition, bool down);
    void addPointerMotion(const Vec2& delta);
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerDelta() const { return pointerDelta_; }

    // Touch fingers (ids above 0; 0 is the mouse).
    void fingerDown(int finger, const Vec2& canvasPosition);
    void fingerMove(int finger, const Vec2& canvasPosition);
    void fingerUp(int finger, const Vec2& canvasPosition);
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* touch(int finger) const;

    // Pointer events since the last call, oldest first, for the UI to dispatch.
    std::vector<PointerInput> takePointerEvents();

    // Releases every key, finger and axis (focus lost, scene reset in tests).
    void releaseAll();

    // Rolls this-frame flags over; called first in every frame.
    void beginFrame() override;

    // The engine's input system when one was added; otherwise a standalone one (tools).
    static Input* current();

private:
    static std::string norm(const std::string& k);
    bool anyKey(const std::string& button, const std::set<std::string>& keys) const;
    void pushPointer(PointerInput::Kind kind, int finger, const Vec2& pos, const Vec2& delta);

    std::set<std::string>& edgeSet(bool down);
    std::set<std::string> held_, down_, up_, lateDown_, lateUp_;
    std::map<std::string, float> overrides_, contributions_, lastContributions_, deviceAxes_;
    std::vector<Touch> touches_;
    std::vector<PointerInput> pointerEvents_;
    Vec2 pointer_{0, 0}, pointerDelta_{0, 0};
    bool pointerHeld_ = false;
};

// The engine's input system; a headless run has one too.
Input& input();

}  // namespace zn
