/*
 * Holds the state of keys, axes, pointer and fingers, and answers the game's queries about it. Key
 * and axis names are lowered on the way in and on lookup, so case never matters. Held keys persist
 * until released, while press and release edges last one frame. beginFrame() retires the previous
 * frame's edges and finished touches, so it has to run before that frame's platform events are fed
 * in. Pointer changes are also queued in order for whoever calls takePointerEvents().
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"

namespace zn {

namespace {

// The latest Input made (normally the engine's). Systems live as long as their engine,
// so a plain pointer is enough; the destructor clears it.
Input* gLive = nullptr;

// Names in this table must be lower case, since they are compared with normalised names. An axis
// that is not clamped may exceed 1, as a fast look movement does.
struct AxisKeys {
    const char* axis;
    std::vector<const char*> negative, positive;
    bool clamped;
};
const std::vector<AxisKeys>& axisTable() {
    static const std::vector<AxisKeys> t = {
        {"horizontal", {"a", "left"}, {"d", "right"}, true},
        {"vertical", {"s", "down"}, {"w", "up"}, true},
        {"mouse x", {}, {}, false},
        {"mouse y", {}, {}, false},
    };
    return t;
}

// Keys that hold each named button, besides the key named like the button itself.
const std::map<std::string, std::vector<std::string>>& buttonTable() {
    // Keys and buttons are both written in lower case to match norm().
    static const std::map<std::string, std::vector<std::string>> t = {
        {"fire1", {"left ctrl", "mouse 0", "gamepad righttrigger", "gamepad x"}},
        {"fire2", {"left alt", "mouse 1", "gamepad y"}},
        {"fire3", {"left shift", "mouse 2", "gamepad rightshoulder"}},
        {"jump", {"space", "gamepad a"}},
        {"submit", {"return", "keypad enter"}},
        {"cancel", {"escape", "ac back", "gamepad b", "gamepad back"}},
    };
    return t;
}

constexpr size_t kMaxQueuedPointerEvents = 512;

}  // namespace

Input::Input() { gLive = this; }
Input::~Input() {
    // A newer Input may have taken over the pointer already; destroying the older one must not
    // clear it.
    if (gLive == this) gLive = nullptr;
}

Input* Input::current() { return gLive; }

// The running engine's Input comes first, then the latest one constructed, then a lasting
// fallback, so callers always get a valid object.
Input& input() {
    if (Engine::exists())
        if (Input* i = Engine::current().system<Input>()) return *i;
    if (gLive) return *gLive;
    static Input* standalone = new Input();  // never freed: outlives static destructors
    return *standalone;
}

std::string Input::norm(const std::string& k) {
    std::string s = k;
    // The cast matters: tolower() is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Input::getKey(const std::string& key) const { return held_.count(norm(key)) > 0; }
bool Input::getKeyDown(const std::string& key) const { return down_.count(norm(key)) > 0; }
bool Input::getKeyUp(const std::string& key) const { return up_.count(norm(key)) > 0; }

void Input::keyDown(const std::string& key) {
    std::string k = norm(key);
    if (k.empty()) return;
    if (held_.insert(k).second) edgeSet(true).insert(k);  // a repeat of a held key is no new press
}

// Presses that arrive while the frame runs (a bot, an on-screen control in its Update)
// count as this frame's input in the next frame, as if the platform had delivered them
// then; otherwise components that updated earlier in the frame would never see them.
std::set<std::string>& Input::edgeSet(bool down) {
    // With no engine there are no phases, so edges count at once.
    const bool now = !Engine::exists() || Engine::current().time().inInputPhase;
    if (down) return now ? down_ : lateDown_;
    return now ? up_ : lateUp_;
}

void Input::keyUp(const std::string& key) {
    std::string k = norm(key);
    // Releasing a key that is not held gives no edge, so each release follows a press.
    if (held_.erase(k)) edgeSet(false).insert(k);
}

// Tests a button against one of the key sets: held, pressed or released. The button's own name is
// tried first, so any key name also works as a button.
bool Input::anyKey(const std::string& button, const std::set<std::string>& keys) const {
    std::string b = norm(button);
    if (keys.count(b)) return true;
    auto it = buttonTable().find(b);
    if (it == buttonTable().end()) return false;
    for (const auto& k : it->second)
        if (keys.count(k)) return true;
    return false;
}

bool Input::getButton(const std::string& button) const { return anyKey(button, held_); }
bool Input::getButtonDown(const std::string& button) const { return anyKey(button, down_); }
bool Input::getButtonUp(const std::string& button) const { return anyKey(button, up_); }

// An override replaces everything and is returned unclamped. Otherwise keys, device and
// contributions are summed: "d" held plus a stick at 0.6 makes 1.6, which "Horizontal" clamps to
// 1.
float Input::getAxis(const std::string& axis) const {
    std::string a = norm(axis);
    if (auto it = overrides_.find(a); it != overrides_.end()) return it->second;
    float v = 0;
    bool clamped = true;
    for (const auto& row : axisTable()) {
        if (a != row.axis) continue;
        clamped = row.clamped;
        // The break counts each direction once, so "a" and "left" together still give -1; opposite
        // keys cancel to 0.
        for (const char* k : row.negative)
            if (held_.count(k)) { v -= 1; break; }
        for (const char* k : row.positive)
            if (held_.count(k)) { v += 1; break; }
    }
    if (auto it = deviceAxes_.find(a); it != deviceAxes_.end()) v += it->second;
    // Reads the sum collected during the previous frame, so each component sees the same value
    // whatever the update order.
    if (auto it = lastContributions_.find(a); it != lastContributions_.end()) v += it->second;
    return clamped ? std::clamp(v, -1.0f, 1.0f) : v;
}

void Input::setAxisOverride(const std::string& axis, float value) {
    // NaN serves as the "no override" value.
    if (std::isnan(value)) clearAxisOverride(axis);
    else overrides_[norm(axis)] = value;
}

void Input::clearAxisOverride(const std::string& axis) { overrides_.erase(norm(axis)); }

void Input::addAxisContribution(const std::string& axis, float value) {
    // Several callers in a frame add up; one NaN or infinity would spoil the sum, so those are
    // skipped.
    if (std::isfinite(value)) contributions_[norm(axis)] += value;
}

void Input::setDeviceAxis(const std::string& axis, float value) {
    // A missing entry reads as 0, so a centred stick is simply removed.
    if (!std::isfinite(value) || value == 0) deviceAxes_.erase(norm(axis));
    else deviceAxes_[norm(axis)] = value;
}

// --- pointer and fingers ---------------------------------------------------------------

void Input::pushPointer(PointerInput::Kind kind, int finger, const Vec2& pos, const Vec2& delta) {
    if (pointerEvents_.size() >= kMaxQueuedPointerEvents) {
        // Nobody drains the queue (no UI in this run): keep only recent events, but never
        // drop a Down or Up, or a press would be left hanging.
        auto firstMove = std::find_if(pointerEvents_.begin(), pointerEvents_.end(),
                                      [](const PointerInput& p) { return p.kind == PointerInput::Move; });
        if (firstMove != pointerEvents_.end()) pointerEvents_.erase(firstMove);
        else pointerEvents_.erase(pointerEvents_.begin());
    }
    PointerInput p;
    p.kind = kind;
    p.event.position = pos;
    p.event.finger = finger;
    p.delta = delta;
    pointerEvents_.push_back(p);
}

std::vector<PointerInput> Input::takePointerEvents() {
    std::vector<PointerInput> out;
    // Swapping hands over the queue and leaves it empty, so each event is delivered once.
    out.swap(pointerEvents_);
    return out;
}

const Touch* Input::touch(int finger) const {
    for (const auto& t : touches_)
        if (t.finger == finger) return &t;
    return nullptr;
}

void Input::fingerDown(int finger, const Vec2& pos) {
    for (auto& t : touches_) {
        if (t.finger != finger) continue;
        if (t.phase != Touch::Ended) { fingerMove(finger, pos); return; }  // already down
        // The old entry is reused, so one finger never has two. The touch now reads as Began,
        // while the queue still holds the earlier Up before this Down.
        t = Touch{finger, pos, {0, 0}, Touch::Began};                      // lifted and pressed again
        pushPointer(PointerInput::Down, finger, pos, {0, 0});
        return;
    }
    touches_.push_back(Touch{finger, pos, {0, 0}, Touch::Began});
    pushPointer(PointerInput::Down, finger, pos, {0, 0});
}

void Input::fingerMove(int finger, const Vec2& pos) {
    for (auto& t : touches_) {
        if (t.finger != finger || t.phase == Touch::Ended) continue;
        Vec2 d = pos - t.position;
        if (d == Vec2(0, 0)) return;
        // Moves within a frame add up: (3, 0) then (2, 1) leaves a delta of (5, 1), while the
        // queue gets both steps.
        t.delta += d;
        t.position = pos;
        // A finger that lands and moves in the same frame stays Began, so the press is not hidden
        // from code that polls touches.
        if (t.phase != Touch::Began) t.phase = Touch::Moved;
        pushPointer(PointerInput::Move, finger, pos, d);
        return;
    }
}

void Input::fingerUp(int finger, const Vec2& pos) {
    for (auto& t : touches_) {
        if (t.finger != finger || t.phase == Touch::Ended) continue;
        // The last movement is applied first, because fingerMove() ignores a finger that has
        // already ended.
        fingerMove(finger, pos);
        t.phase = Touch::Ended;
        pushPointer(PointerInput::Up, finger, pos, {0, 0});
        return;
    }
}

void Input::setPointer(const Vec2& pos, bool down) {
    Vec2 delta = pos - pointer_;
    // A fresh press adds no motion: the pointer jumps to the press point, and that jump is not a
    // drag.
    if (down && !pointerHeld_) {
        pointer_ = pos;
        pointerHeld_ = true;
        keyDown("Mouse 0");
        fingerDown(0, pos);
    } else if (down) {
        pointer_ = pos;
        addPointerMotion(delta);
        fingerMove(0, pos);
    } else if (pointerHeld_) {
        pointer_ = pos;
        addPointerMotion(delta);
        pointerHeld_ = false;
        fingerUp(0, pos);
        keyUp("Mouse 0");
    } else {
        pointer_ = pos;
        addPointerMotion(delta);
    }
}

void Input::addPointerMotion(const Vec2& delta) {
    if (std::isfinite(delta.x) && std::isfinite(delta.y)) pointerDelta_ += delta;
}

void Input::releaseAll() {
    // Written straight into this frame's releases rather than through edgeSet(). Axis overrides
    // are left in place.
    for (const auto& k : held_) up_.insert(k);
    held_.clear();
    for (auto& t : touches_)
        if (t.phase != Touch::Ended) {
            // Ended touches stay in the list until the next beginFrame(), so polling code can
            // still see them end.
            t.phase = Touch::Ended;
            pushPointer(PointerInput::Up, t.finger, t.position, {0, 0});
        }
    pointerHeld_ = false;
    deviceAxes_.clear();
    contributions_.clear();
    lastContributions_.clear();
}

void Input::beginFrame() {
    // After the swap the late edges are current and the old ones sit in the late sets, which are
    // then cleared. A key tapped during the previous frame's update thus shows both its press and
    // its release now.
    down_.swap(lateDown_);
    up_.swap(lateUp_);
    lateDown_.clear();
    lateUp_.clear();
    lastContributions_.swap(contributions_);
    contributions_.clear();
    pointerDelta_ = {0, 0};
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == Touch::Ended; }),
                   touches_.end());
    for (auto& t : touches_) {
        // Fingers still down start the frame as Stationary; a move event then turns them to Moved.
        t.phase = Touch::Stationary;
        t.delta = {0, 0};
    }
}

}  // namespace zn
