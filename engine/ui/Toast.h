#pragma once
// A short message over everything for about two seconds (real time, so a paused game
// shows it too). A new toast replaces the one showing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

void showToast(const std::string& text, float seconds = 2.0f);
// The toast on screen now, or "".
std::string currentToast();
// Seconds it stays on screen from now (0 when none).
float toastRemaining();

// Scene binding for the same: op "Show"(text).
class Toast : public Component {
public:
    static void describe(Type<Toast>& t);
    float duration = 2.0f;
    void Show(std::string text) { showToast(text, duration); }
};

}  // namespace zn
