#pragma once
// Keys, named axes and buttons, and the pointer, gathered once per frame. Platform events
// (SDL), on-screen controls and the headless script all feed the same state.
#include <map>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace zn {

class Input : public System {
public:
    const char* systemName() const override { return "Input"; }

    // Keys by name, case-insensitive: "W", "A", "Space", "Escape", "Left Shift", "Up" ...
    bool getKey(const std::string& key) const;
    bool getKeyDown(const std::string& key) const;  // went down this frame
    bool getKeyUp(const std::string& key) const;    // went up this frame

    // Named axes in -1..1: "Horizontal", "Vertical" (WASD, arrows, sticks, steering
    // buttons), "Mouse X", "Mouse Y" (pointer motion this frame).
    float getAxis(const std::string& axis) const;
    // Named buttons: "Fire1" (Left Ctrl, left mouse), "Jump" (Space), "Cancel" (Escape
    // and the Android back button).
    bool getButton(const std::string& button) const;
    bool getButtonDown(const std::string& button) const;

    // --- feeding the state ---
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    // Holds an axis at a value until it is set again; NaN releases it.
    void setAxisOverride(const std::string& axis, float value);
    void clearAxisOverride(const std::string& axis);
    // On-screen controls add their contribution each frame (summed, then clamped).
    void addAxisContribution(const std::string& axis, float value);
    void setPointer(const Vec2& canvasPosition, bool down);
    void addPointerMotion(const Vec2& delta);
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointerDelta() const { return pointerDelta_; }

    // Rolls this-frame flags over; called first in every frame.
    void beginFrame() override;

private:
    static std::string norm(const std::string& k);
    std::set<std::string> held_, down_, up_;
    std::map<std::string, float> overrides_, contributions_, lastContributions_;
    Vec2 pointer_{0, 0}, pointerDelta_{0, 0}, pendingDelta_{0, 0};
    bool pointerHeld_ = false;
};

// The engine's input system; a headless run has one too.
Input& input();

}  // namespace zn
