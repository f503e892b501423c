#pragma once
// What a person holding the phone can do, for the bots: push the stick relative to the
// camera, tap and hold the HUD's buttons (or the desktop keys where a button is not shown),
// turn the camera with the look axes, crouch, and find the way along the navigation mesh.
// Nothing here calls into the game's components to make something happen: the bots act
// only through these controls and read what the screen would show.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zn {

class Object;
class ThirdPersonController;

class BotHands {
public:
    // True when `o` is a live object shown in the hierarchy (what a person could see or tap).
    static bool shown(const Object* o);
    static bool shown(const std::string& objectName);
    // Real seconds since the engine started: bots keep their own timing in these.
    static double now();

    // The player's body, or null while there is none.
    ThirdPersonController* body() const;
    bool alive() const;
    Vec3 position() const;

    // The stick: a world direction (its length up to 1 is how far the stick is pushed).
    void steer(const Vec3& worldDirection);
    void stop() { steer(Vec3(0)); }
    // A tap on a shown HUD button; false when it is not shown.
    bool tap(const std::string& button);
    // The same for a button known by its object (where several share a name).
    bool tap(Object* button);
    // A HUD button held like a finger holds it; with no such button shown, the desktop key.
    void hold(const std::string& button, const std::string& key, bool down);
    // A tap of the attack control, as a finger on the punch button gives.
    void tapAttack();
    // Crouch on or off through the crouch button (or C), at most one press in 0.3 s.
    void setCrouch(bool on);
    // Running on or off through the run toggle button while it is shown, likewise.
    void setRunning(bool on);
    // Turns the camera (and the crosshair at the screen's centre) towards `point`.
    void look(const Vec3& point);
    // Lets go of the look axes and the fire button.
    void stopShooting();
    bool gunInHand() const;
    // The HUD shows the hammer button while the hammer is in hand.
    bool hammerInHand() const;
    bool crosshairOnEnemy() const;

    // The next corner on the navigation mesh's path from `from` to `to` (re-planned when
    // the goal moves or every half second); `to` itself when the mesh has no path.
    Vec3 nextCorner(const Vec3& from, const Vec3& to);
    // Steers along the navigation mesh towards `goal`; true once within `within` metres.
    bool walkTo(const Vec3& goal, float within = 0.5f);
    // Takes the thumb off the stick altogether, so the axes it pushed are left to the
    // on-screen controls that feed the same axes (the steering and pedal buttons of a car).
    void letGoOfStick();

    // A finger on the shown on-screen steering wheel `wheel`, dragged round its rim until
    // the wheel stands at `value` (-1 full left .. 1 full right). False when it is not shown.
    bool turnWheel(const std::string& wheel, float value);
    // Lifts the finger off the wheel; the wheel springs back to the middle by itself.
    void releaseWheel();

    // Saves a screenshot in the data folder where a renderer runs (nothing headless).
    static void screenshot(const std::string& file);
    // Lets go of every axis, button and key the bot holds.
    void releaseAll();

    double lastPress() const { return lastPress_; }

private:
    std::map<std::string, bool> held_;  // by button name: what this bot holds down
    std::map<std::string, std::string> heldKey_;
    double lastPress_ = -10;
    bool looking_ = false;
    std::string wheel_;        // the wheel a finger is on, or empty
    float wheelFingerAngle_ = 0;  // where on the rim: clockwise degrees from the top
    std::vector<Vec3> path_;
    Vec3 pathGoal_{1e9f, 0, 0};
    double pathTime_ = -10;
};

// A flattened copy of `v` (y = 0): the bots plan on the ground plane.
inline Vec3 flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

}  // namespace zn
