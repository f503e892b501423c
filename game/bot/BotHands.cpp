#include "game/bot/BotHands.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Pointer.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/OnScreenControls.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerScript.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/ThirdPersonInput.h"

namespace zn {

namespace {

// The finger the bot steers with: apart from the mouse (0) and the fingers a person uses first.
constexpr int kWheelFinger = 9;

void sendPointer(Object* o, bool down, bool up, const PointerEvent& ev = {}) {
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled()) {
            if (down) h->onPointerDown(ev);
            if (up) {
                h->onPointerUp(ev);
                if (down) h->onPointerClick(ev);
            }
        }
}

}  // namespace

bool BotHands::shown(const Object* o) { return o && o->activeInHierarchy() && !o->destroyed(); }
bool BotHands::shown(const std::string& objectName) { return shown(scenes().find(objectName)); }
double BotHands::now() { return time().unscaledTime; }

ThirdPersonController* BotHands::body() const {
    return GameManager::instance && GameManager::instance->player
               ? GameManager::instance->player->getComponent<ThirdPersonController>()
               : nullptr;
}

bool BotHands::alive() const {
    const ThirdPersonController* b = body();
    return b && !b->isDead;
}

Vec3 BotHands::position() const {
    const ThirdPersonController* b = body();
    return b ? b->transform().position() : Vec3(0);
}

void BotHands::steer(const Vec3& dir) {
    // Stick input is relative to the camera, as ThirdPersonInput reads it.
    Vec3 fwd = kForward;
    if (GameManager::instance && GameManager::instance->player_Cam)
        fwd = GameManager::instance->player_Cam->transform().forward();
    fwd = flat(fwd);
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : kForward;
    const Vec3 right{fwd.z, 0, -fwd.x};
    Vec3 d = flat(dir);
    if (glm::length(d) > 1) d = glm::normalize(d);
    input().setAxisOverride("Horizontal", glm::dot(d, right));
    input().setAxisOverride("Vertical", glm::dot(d, fwd));
}

bool BotHands::tap(const std::string& button) { return tap(scenes().find(button)); }

bool BotHands::tap(Object* o) {
    if (!shown(o)) return false;
    sendPointer(o, true, true);
    lastPress_ = now();
    return true;
}

void BotHands::hold(const std::string& button, const std::string& key, bool down) {
    bool& held = held_[button];
    if (down == held) return;
    held = down;
    if (down) {
        Object* o = scenes().find(button);
        if (shown(o)) {
            sendPointer(o, true, false);
            heldKey_.erase(button);
        } else {
            input().keyDown(key);
            heldKey_[button] = key;
        }
        return;
    }
    // Let go of what was pressed: the key if the button was not shown then.
    if (auto k = heldKey_.find(button); k != heldKey_.end()) {
        input().keyUp(k->second);
        heldKey_.erase(k);
    } else if (Object* o = scenes().find(button); shown(o)) {
        sendPointer(o, false, true);
    }
}

void BotHands::tapAttack() {
    input().keyDown("Mouse 0");
    input().keyUp("Mouse 0");
}

void BotHands::setCrouch(bool on) {
    ThirdPersonController* b = body();
    if (!b || b->wantsToCrouch == on || now() - lastPress_ < 0.3) return;
    if (!tap("CrouchButton")) {
        input().keyDown("C");
        lastPress_ = now();
    }
}

void BotHands::setRunning(bool on) {
    ThirdPersonController* b = body();
    const auto* in = b ? b->object().getComponent<ThirdPersonInput>() : nullptr;
    // The desktop key only presses the same button, so a hidden button means no running.
    if (!in || in->isRunning == on || now() - lastPress_ < 0.3) return;
    tap("RunButton");
}

bool BotHands::gunInHand() const {
    // The HUD shows the fire button instead of the punch and hammer buttons when a gun is taken.
    return GameManager::instance && shown(GameManager::instance->FireButton);
}

bool BotHands::hammerInHand() const {
    return GameManager::instance && shown(GameManager::instance->MeleeButton1);
}

bool BotHands::crosshairOnEnemy() const {
    // The crosshair turns green over something a shot hurts, as the player sees it.
    const ThirdPersonController* b = body();
    const auto* p = b ? b->object().getComponent<PlayerScript>() : nullptr;
    return p && shown(p->crosshairgreen);
}

void BotHands::look(const Vec3& point) {
    // The look axes turn the camera as a right stick or a drag on the screen does.
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 want = point - cam->transform().position();
    if (glm::length(want) < 1e-3f) return;
    const Vec3 d = glm::normalize(want);
    const Vec3 f = cam->transform().forward();
    auto yawOf = [](const Vec3& v) { return std::atan2(v.x, v.z) * kRad2Deg; };
    // Camera pitch is positive looking down.
    auto pitchOf = [](const Vec3& v) { return -std::asin(std::clamp(v.y, -1.0f, 1.0f)) * kRad2Deg; };
    const float yawError = deltaAngle(yawOf(f), yawOf(d));
    const float pitchError = pitchOf(d) - pitchOf(f);
    const auto* camera = GameManager::instance && GameManager::instance->player_Cam
                             ? GameManager::instance->player_Cam->getComponent<ThirdPersonCamera>()
                             : nullptr;
    const float degreesPerUnit = camera && camera->orbitSpeed > 0 ? camera->orbitSpeed : 3.0f;
    // Half the error each frame: the camera orbits as it turns, so it closes in over a few frames.
    input().setAxisOverride("Mouse X", std::clamp(0.5f * yawError / degreesPerUnit, -3.0f, 3.0f));
    input().setAxisOverride("Mouse Y", std::clamp(-0.5f * pitchError / degreesPerUnit, -3.0f, 3.0f));
    looking_ = true;
}

void BotHands::stopShooting() {
    hold("FireButton", "Mouse 0", false);
    if (!looking_) return;
    looking_ = false;
    input().clearAxisOverride("Mouse X");
    input().clearAxisOverride("Mouse Y");
}

Vec3 BotHands::nextCorner(const Vec3& from, const Vec3& to) {
    const double t = now();
    if (distance(to, pathGoal_) > 0.75f || t - pathTime_ > 0.5) {
        path_.clear();
        if (NavSystem* nav = Engine::current().system<NavSystem>()) nav->mesh().findPath(from, to, &path_);
        pathGoal_ = to;
        pathTime_ = t;
    }
    // The path was planned from where the player stood then: corners it has walked past
    // since (it is already beyond them along the next leg) are behind it, not ahead.
    size_t first = 0;
    while (first + 1 < path_.size() &&
           glm::dot(flat(path_[first + 1] - path_[first]), flat(from - path_[first])) > 0)
        ++first;
    for (size_t i = first; i < path_.size(); ++i)
        if (distance(flat(path_[i]), flat(from)) > 0.4f) return path_[i];
    return to;
}

bool BotHands::walkTo(const Vec3& goal, float within) {
    const Vec3 me = position();
    if (distance(flat(goal), flat(me)) <= within) {
        stop();
        return true;
    }
    // The stick all the way towards the next corner, eased off only in the last metre.
    Vec3 d = flat(nextCorner(me, goal) - me);
    if (glm::length(d) > 1e-4f) d = glm::normalize(d) * std::min(1.0f, distance(flat(goal), flat(me)));
    steer(d);
    return false;
}

void BotHands::letGoOfStick() {
    input().clearAxisOverride("Horizontal");
    input().clearAxisOverride("Vertical");
}

bool BotHands::turnWheel(const std::string& wheelName, float value) {
    Object* o = scenes().find(wheelName);
    auto* wheel = shown(o) ? o->getComponent<SteeringWheel>() : nullptr;
    auto* rect = wheel ? o->getComponent<RectTransform>() : nullptr;
    if (!rect) {
        if (wheel_ == wheelName) wheel_.clear();
        return false;
    }
    // A finger on the rim at `angle` (clockwise from the top), in render pixels.
    auto fingerAt = [&](float angle) {
        PointerEvent ev;
        ev.finger = kWheelFinger;
        // The wheel turns its own picture, so the rim is measured in pixels, not in its frame.
        const ui::Affine2& m = rect->toPixels();
        const float radius = 0.4f * rect->size().x * std::hypot(m.a, m.b);
        const float a = angle * kDeg2Rad;
        ev.position = rect->pixelCenter() + Vec2(std::sin(a), std::cos(a)) * std::max(radius, 8.0f);
        return ev;
    };
    if (wheel_ != wheelName) {
        releaseWheel();
        wheel_ = wheelName;
        wheelFingerAngle_ = wheel->angle();
        sendPointer(o, true, false, fingerAt(wheelFingerAngle_));
    }
    const float limit = std::fabs(wheel->maxAngle) > 0 ? std::fabs(wheel->maxAngle) : 180.0f;
    const float want = std::clamp(value, -1.0f, 1.0f) * limit;
    // A hand turns a wheel by at most a quarter turn a frame; the wheel follows the finger's
    // turn around its centre, so the step is taken from where the wheel stands now.
    const float step = std::clamp(want - wheel->angle(), -90.0f, 90.0f);
    if (std::fabs(step) < 0.5f) return true;
    wheelFingerAngle_ += step;
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled()) h->onDrag(fingerAt(wheelFingerAngle_), Vec2(0));
    return true;
}

void BotHands::releaseWheel() {
    if (wheel_.empty()) return;
    if (Object* o = scenes().find(wheel_); shown(o)) {
        PointerEvent ev;
        ev.finger = kWheelFinger;
        sendPointer(o, false, true, ev);
    }
    wheel_.clear();
}

void BotHands::screenshot(const std::string& file) {
    if (Engine::current().system<RenderSystem>()) requestScreenshot(Engine::current().config().dataDir + "/" + file);
}

void BotHands::releaseAll() {
    stopShooting();
    releaseWheel();
    for (auto& [button, down] : held_)
        if (down) hold(button, heldKey_.count(button) ? heldKey_[button] : std::string(), false);
    input().clearAxisOverride("Horizontal");
    input().clearAxisOverride("Vertical");
    input().clearAxisOverride("Mouse X");
    input().clearAxisOverride("Mouse Y");
}

}  // namespace zn
