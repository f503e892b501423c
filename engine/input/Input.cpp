#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"

namespace zn {

std::string Input::norm(const std::string& k) {
    std::string s = k;
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

bool Input::getKey(const std::string& key) const { return held_.count(norm(key)) > 0; }
bool Input::getKeyDown(const std::string& key) const { return down_.count(norm(key)) > 0; }
bool Input::getKeyUp(const std::string& key) const { return up_.count(norm(key)) > 0; }

void Input::keyDown(const std::string& key) {
    const std::string k = norm(key);
    if (held_.insert(k).second) down_.insert(k);
}

void Input::keyUp(const std::string& key) {
    const std::string k = norm(key);
    if (held_.erase(k)) up_.insert(k);
}

void Input::setAxisOverride(const std::string& axis, float value) {
    if (std::isnan(value)) overrides_.erase(norm(axis));
    else overrides_[norm(axis)] = value;
}

void Input::clearAxisOverride(const std::string& axis) { overrides_.erase(norm(axis)); }

void Input::addAxisContribution(const std::string& axis, float value) { contributions_[norm(axis)] += value; }

float Input::getAxis(const std::string& axisName) const {
    const std::string axis = norm(axisName);
    if (auto it = overrides_.find(axis); it != overrides_.end()) return it->second;
    float v = 0;
    auto keys = [&](const char* neg1, const char* neg2, const char* pos1, const char* pos2) {
        if (getKey(neg1) || getKey(neg2)) v -= 1;
        if (getKey(pos1) || getKey(pos2)) v += 1;
    };
    if (axis == "horizontal") keys("a", "left", "d", "right");
    else if (axis == "vertical") keys("s", "down", "w", "up");
    else if (axis == "mouse x") v += pointerDelta_.x * 0.1f;
    else if (axis == "mouse y") v += pointerDelta_.y * 0.1f;
    if (auto it = lastContributions_.find(axis); it != lastContributions_.end()) v += it->second;
    if (axis == "horizontal" || axis == "vertical") v = std::clamp(v, -1.0f, 1.0f);
    return v;
}

bool Input::getButton(const std::string& button) const {
    const std::string b = norm(button);
    if (b == "fire1") return getKey("left ctrl") || getKey("mouse 0");
    if (b == "jump") return getKey("space");
    if (b == "cancel") return getKey("escape") || getKey("ac back");
    return getKey(button);
}

bool Input::getButtonDown(const std::string& button) const {
    const std::string b = norm(button);
    if (b == "fire1") return getKeyDown("left ctrl") || getKeyDown("mouse 0");
    if (b == "jump") return getKeyDown("space");
    if (b == "cancel") return getKeyDown("escape") || getKeyDown("ac back");
    return getKeyDown(button);
}

void Input::setPointer(const Vec2& p, bool down) {
    pointer_ = p;
    pointerHeld_ = down;
}

void Input::addPointerMotion(const Vec2& d) { pendingDelta_ += d; }

void Input::beginFrame() {
    down_.clear();
    up_.clear();
    pointerDelta_ = pendingDelta_;
    pendingDelta_ = {0, 0};
    lastContributions_ = std::move(contributions_);
    contributions_.clear();
}

Input& input() {
    if (Engine::exists())
        if (Input* i = Engine::current().system<Input>()) return *i;
    static Input fallback;
    return fallback;
}

}  // namespace zn
